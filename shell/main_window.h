// The hidden main window of the class "VOKADLG": timers, tray, requests.
#pragma once
#include <windows.h>

// Posted by a second start to the running main window: show the list window.
inline constexpr char kShowListMessageName[] = "VokAlarm.exe Show Next Alarms";
LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
