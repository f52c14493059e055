// The flat toolbar shared by the editor and the list window, with the
// image list of bitmaps 100..112 and the tooltip texts of both.
#pragma once
#include <windows.h>
#include <cstdint>

struct ToolButton {
    int image;     // bitmap index 0..12, or -1 for a separator
    int command;   // IDT_* command id
    bool check;    // a check button (command 3)
};

// The toolbar's own control id in its parent.
constexpr int kAlarmToolbarId = 59;

// Its images at the parent's DPI.
HWND CreateAlarmToolbar(HWND parent, const ToolButton* buttons, int count);
// Images and buttons for another DPI (the parent's WM_DPICHANGED).
void SetToolbarDpi(HWND toolbar, UINT dpi);
// The side of its images in pixels: 16, 24 or 32.
int ToolbarImageSize(HWND toolbar);
// The tooltip text of a toolbar command, for both toolbars; nullptr for none.
const char* ToolbarTipText(uint32_t command);

// Answers a toolbar's tooltip text request (TTN_GETDISPINFOA or W, from
// WM_NOTIFY) with ToolbarTipText; false for any other notification.
bool AnswerToolbarTip(LPARAM notification);
