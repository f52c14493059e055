/*
 * Passes a block of bytes to another process's window and waits for its answer, and lets the
 * receiving side check a sender by comparing the two processes' program files.
 */
#include "shell/hand_over.h"

#include <psapi.h>

#include "platform/file.h"
#include "platform/handles.h"

namespace {

constexpr DWORD kHandOverMs = 10000;

}  // namespace

bool SentByThisProgram(HWND sender) {
    DWORD process = 0;
    if (!sender || !GetWindowThreadProcessId(sender, &process) || process == GetCurrentProcessId()) return false;
    UniqueKernelHandle handle(OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, process));
    if (!handle.Get()) return false;
    char theirs[MAX_PATH], ours[MAX_PATH];
    const DWORD length = GetModuleFileNameExA(handle.Get(), nullptr, theirs, MAX_PATH);
    const DWORD own = GetModuleFileNameA(nullptr, ours, MAX_PATH);
    // A length of 0 is a failure and one of MAX_PATH may mean a cut path: either refuses the
    // sender.
    return length > 0 && length < MAX_PATH && own > 0 && own < MAX_PATH && platform::SameFile(theirs, ours);
}

bool SendHandOver(HWND running, ULONG_PTR tag, const void* bytes, DWORD size, DWORD_PTR& answer) {
    answer = 0;
    // Lives until the return, so the receiver can still look up its process while it handles the
    // message.
    UniqueWindow sender(CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr));
    if (!sender.Get()) return false;
    COPYDATASTRUCT data = {};
    data.dwData = tag;
    data.cbData = size;
    data.lpData = const_cast<void*>(bytes);
    return SendMessageTimeoutA(running, WM_COPYDATA, reinterpret_cast<WPARAM>(sender.Get()),
                               reinterpret_cast<LPARAM>(&data), SMTO_ABORTIFHUNG, kHandOverMs, &answer) != 0;
}
