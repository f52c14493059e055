// A second start's hand-over as the tests make it: WM_COPYDATA from a window
// of another process running this same program file (this test program,
// started again; main.cpp), or from this process, which is refused.
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>

namespace guitest {

// From this process: the hand-over of anybody but the program itself.
inline LRESULT HandOverFromHere(HWND to, ULONG_PTR tag, const std::string& bytes) {
    COPYDATASTRUCT data = {};
    data.dwData = tag;
    data.cbData = static_cast<DWORD>(bytes.size());
    data.lpData = const_cast<char*>(bytes.data());
    return SendMessageA(to, WM_COPYDATA, reinterpret_cast<WPARAM>(to), reinterpret_cast<LPARAM>(&data));
}

// As a second start does it; the answer (0 when none came). Only messages
// sent to this thread are taken meanwhile, so that what the hand-over posts
// is still to come when it returns.
inline LRESULT HandOver(HWND to, ULONG_PTR tag, const std::string& bytes) {
    char self[MAX_PATH];
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    std::string line = "\"" + std::string(self) + "\" --hand-over " +
                       std::to_string(reinterpret_cast<uintptr_t>(to)) + " " + std::to_string(tag) + " \"" +
                       std::string(bytes.c_str()) + "\"";
    STARTUPINFOA start = {};
    start.cb = sizeof start;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &start, &process))
        return -1;
    MSG message;
    const DWORD began = GetTickCount();
    while (WaitForSingleObject(process.hProcess, 10) == WAIT_TIMEOUT && GetTickCount() - began < 30000)
        PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    DWORD code = STILL_ACTIVE;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return static_cast<LRESULT>(code);
}

}  // namespace guitest
