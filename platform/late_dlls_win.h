// System libraries that a start does not use: the file choosers (comdlg32,
// which brings two of the print spooler's) and sounds (winmm, which brings
// the audio compression manager). Each is loaded the first time one of its
// functions is called, not with the program: every library loaded with it
// is time before the first window is on screen, and these two with what
// they bring are the most of that a start can do without. They are loaded from the system
// folder only, never from the program's folder or the current one.
//
//     late::GetOpenFileNameA(&open);    // as GetOpenFileNameA
//
// A library or function that cannot be had fails the call: nothing is done
// and the result is FALSE, as the system's own failure would answer.
// Callable from any thread.
#pragma once
#include <windows.h>
#include <commdlg.h>
#include <mmsystem.h>

namespace late {

BOOL WINAPI GetOpenFileNameA(OPENFILENAMEA* dialog);
BOOL WINAPI GetSaveFileNameA(OPENFILENAMEA* dialog);

BOOL WINAPI PlaySoundA(const char* sound, HMODULE module, DWORD flags);

}  // namespace late
