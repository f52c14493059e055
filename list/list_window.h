// The "Next Alarms" list window (class "AlarmBox").
#pragma once
#include <windows.h>
#include <shellapi.h>

LRESULT CALLBACK ListWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void FillList(HWND listView);
// Fills the list again when the window is open (after an import).
void RefillOpenList();
// WM_DROPFILES: imports the .ics files among them.
void OnDropFiles(HWND window, HDROP files);

inline constexpr char kListWindowClass[] = "AlarmBox";
inline constexpr char kListWindowCaption[] = "Next Alarms";
// The class of the list window: icons 500 and 501, arrow cursor, menu colour.
// True when the class is registered (also when it was already).
bool RegisterListWindowClass(HINSTANCE instance);
// Creates the window as the main window's request 1 asks: 450 x 300, centred
// on the screen, owned by owner, shown normally and brought to the front.
HWND CreateListWindow(HWND owner);
