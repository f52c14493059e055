// The hand-over between two starts of the program: a second start sends the
// running instance what it was started for (a file to import, a "/add"
// line) with WM_COPYDATA from a window of its own, and the running instance
// takes it only from another process that runs this same program file.
#pragma once
#include <windows.h>

// The window is another process's that runs this very program file: any
// other process may not hand the program files to import or lines to add.
bool SentByThisProgram(HWND sender);

// Sends size bytes tagged tag to the running instance's window, from a
// window of this process, and waits a while for the answer. False when none
// came (no window to send from, the instance hung or gone).
bool SendHandOver(HWND running, ULONG_PTR tag, const void* bytes, DWORD size, DWORD_PTR& answer);
