// The "Next Alarms" list window (class "AlarmBox").
#pragma once
#include <windows.h>

LRESULT CALLBACK ListWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void FillList(HWND listView);
