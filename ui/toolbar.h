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
// The class of the status bar below the toolbar's windows, named once.
inline constexpr char kStatusBarClass[] = "msctls_statusbar32";

// Its images at the parent's DPI. A tab stop: arrows move between its
// buttons, Space or Enter presses the one with the focus.
constexpr int kMostToolButtons = 16;  // separators counted
HWND CreateAlarmToolbar(HWND parent, const ToolButton* buttons, int count);
template <int Count>
HWND CreateAlarmToolbar(HWND parent, const ToolButton (&buttons)[Count]) {
    static_assert(Count <= kMostToolButtons, "more buttons than a toolbar takes");
    return CreateAlarmToolbar(parent, buttons, Count);
}
// The keyboard handling of a tab stop, for CreateAlarmToolbar.
void TakeToolbarKeys(HWND toolbar);
// Images and buttons for another DPI (the parent's WM_DPICHANGED).
void SetToolbarDpi(HWND toolbar, UINT dpi);
// The side of its images in pixels: 16, 24 or 32.
int ToolbarImageSize(HWND toolbar);
// The tooltip text of a toolbar command, for both toolbars; nullptr for none.
const char* ToolbarTipText(uint32_t command);

// The key of each toolbar command, in both windows. A key of 0 is the
// window's own (Escape in a dialog), named in the tip but not pressed here.
struct ToolKey {
    uint32_t command;
    UINT key;
    bool ctrl;
    const char* name;  // as the tip shows it: "Ctrl+Page Down"
};
const ToolKey* ToolKeyOf(uint32_t command);  // nullptr for none
// The tip as the toolbar shows it: the text, then its key in brackets
// ("Next Alarm (Ctrl+Page Down)"). Empty for a command without a text.
void ToolbarTipWithKey(uint32_t command, char* out, uint32_t size);

// Presses a button as a click does: a check button changes its state, then
// the parent hears the command. Nothing for a disabled or missing button.
bool PressToolButton(HWND toolbar, uint32_t command);
// The command of a key pressed now (with the Ctrl key as it is) at target;
// 0 when it is none of the table's, or a key the edit control target uses
// itself (Ctrl+Delete in an edit deletes to the end of the line).
uint32_t ToolCommandForKey(HWND target, UINT key);
// A key typed at target, anywhere in the toolbar's parent: when it is a
// command's, presses its button and returns true.
bool PressToolbarKey(HWND toolbar, HWND target, UINT key);

// Answers a toolbar's tooltip text request (TTN_GETDISPINFOA or W, from
// WM_NOTIFY) with ToolbarTipWithKey; false for any other notification.
bool AnswerToolbarTip(LPARAM notification);
