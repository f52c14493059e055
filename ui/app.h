// The two handles every window of the program needs: the module that holds
// the resources and classes, and the hidden main window that owns the timers
// and the tray icon. Set once at start-up (tests set them for themselves).
#pragma once
#include <windows.h>

extern HINSTANCE AppInstance;
extern HWND MainWindow;
