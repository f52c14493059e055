// The help page: ProgramFolder + "ReadMe.htm", opened with the shell's
// default verb in a normal window, from the tray, the editor and the list
// window alike. A failure is not reported.
#pragma once
#include <windows.h>

void OpenHelpPage(HWND owner);  // owner may be null

// Tests put a recorder in place of the shell; null puts the shell back.
using HelpOpener = void (*)(HWND owner, const char* path);
void SetHelpOpener(HelpOpener opener);
