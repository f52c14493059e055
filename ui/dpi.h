// Sizes in pixels at a window's DPI. Dialogs scale themselves through their
// font; what the program sizes in pixels of its own (the list window, its
// columns, the toolbar images, the status-bar parts, icons) is given for
// 96 DPI and goes through here.
#pragma once
#include <windows.h>

constexpr UINT kBaseDpi = 96;

// Sent from Windows 8.1 on; the headers define it only for newer targets.
#ifndef WM_DPICHANGED
#define WM_DPICHANGED 0x02E0
#endif

// The DPI the system runs the program at (the primary screen's at logon).
UINT SystemDpi();
// The window's own DPI: its monitor's where Windows tells it per window
// (Windows 10 1607 and later), the system's before that or for no window.
UINT DpiOf(HWND window);
// pixels at 96 DPI, at dpi; rounded to the nearest pixel.
int ScaleToDpi(int pixels, UINT dpi);
// A system metric (SM_CXSMICON, ...) at dpi.
int MetricAtDpi(int index, UINT dpi);

// The font of the same face at another DPI: font's size times to / from.
// The caller owns the result; nullptr when it cannot be made.
HFONT FontForDpi(HFONT font, UINT from, UINT to);
