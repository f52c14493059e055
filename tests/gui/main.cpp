// GUI tests run on this thread, which owns every window they create.
#include <windows.h>
#include <ole2.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "tests/gui/gui_harness.h"

namespace {

// "--hand-over WINDOW TAG BYTES": this program, started again, as a second
// start of VokAlarm hands a file or a line over: WM_COPYDATA from a window of
// its own. The exit code is the answer (0 when none came).
int HandOverFromHere(char** argv) {
    HWND to = reinterpret_cast<HWND>(static_cast<uintptr_t>(std::strtoull(argv[2], nullptr, 10)));
    HWND from = CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    COPYDATASTRUCT data = {};
    data.dwData = static_cast<ULONG_PTR>(std::strtoull(argv[3], nullptr, 10));
    data.cbData = static_cast<DWORD>(std::strlen(argv[4]) + 1);
    data.lpData = argv[4];
    DWORD_PTR taken = FALSE;
    SendMessageTimeoutA(to, WM_COPYDATA, reinterpret_cast<WPARAM>(from), reinterpret_cast<LPARAM>(&data),
                        SMTO_ABORTIFHUNG, 10000, &taken);
    DestroyWindow(from);
    return static_cast<int>(taken);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 5 && std::strcmp(argv[1], "--hand-over") == 0) return HandOverFromHere(argv);
    testing::InitGoogleTest(&argc, argv);
    // The folder browser and dropped files need OLE on the UI thread.
    OleInitialize(nullptr);
    gui::Init();
    int result = RUN_ALL_TESTS();
    OleUninitialize();
    return result;
}
