// What the list window's files share: its child windows and the operations
// that its commands build on. There is one list window at a time (ListOpen),
// so its children are kept here rather than looked up by id: the list view's
// id is 0, which is no id to search for.
#pragma once
#include <windows.h>
#include <cstdint>

#include "core/alarm_time.h"
#include "platform/handles.h"
#include "ui/dpi.h"

struct ListWindowControls {
    HWND window = nullptr;
    HWND toolbar = nullptr;
    HWND status = nullptr;
    HWND list = nullptr;
    UINT dpi = kBaseDpi;     // what the sizes in pixels are for now
    UniqueGdiObject font;    // the list's and status bar's font after a DPI change
};
extern ListWindowControls ListControls;

// Recounts AlarmCount and rewrites the three status parts.
void RefreshListStatus();
// The "No." of the row with the keyboard focus; 0 for none or an empty "No.".
uint32_t FocusedAlarmNumber(HWND listView);
// Removes every row, fills the list again and refreshes the status bar.
void RefillList();
// Runs the editor on CurrentRecord as an opener does, then refills.
void OpenEditor(HWND window);
// Double-click and Enter: the editor on the focused row's alarm, if any.
void OpenFocusedAlarm(HWND window);

// list_layout.cpp: the window's place, its children's places and sizes, at
// the window's DPI.
RECT CentredListRect(UINT dpi);  // 450 x 300 at 96 DPI, centred on the screen
HWND CreateAlarmList(HWND window);
// Lays the children out for a client area of width by height pixels.
void LayOutList(int width, int height);
// WM_DPICHANGED: fonts, columns, toolbar images and the window for dpi.
void OnListDpiChanged(HWND window, UINT dpi, const RECT& suggested);

// The toolbar commands (ids IDT_*) and the close box.
void OnListCommand(HWND window, uint32_t command);
// A key pressed in the list view: Enter, Delete, Insert, Escape, F1 and
// Ctrl+Q (the Quick Alarm box).
void OnListKey(HWND window, WORD key);
void CloseListWindow(HWND window);
