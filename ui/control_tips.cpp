/*
 * Makes a dialog's tooltip window and sends it one TTTOOLINFOA per control.
 */
#include "ui/control_tips.h"

#include <commctrl.h>

#include "ui/app.h"

HWND CreateControlTips(HWND dialog) {
    return CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT,
                           CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, dialog, nullptr, AppInstance, nullptr);
}

void SendControlTip(HWND tips, UINT message, HWND dialog, int control, const char* text) {
    TTTOOLINFOA tool = {};
    tool.cbSize = sizeof tool;
    // With TTF_IDISHWND, uId holds the control's window handle; TTF_SUBCLASS lets the tooltip
    // watch the control's mouse messages itself, so the dialog relays none.
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = dialog;
    tool.uId = reinterpret_cast<UINT_PTR>(GetDlgItem(dialog, control));
    tool.lpszText = const_cast<char*>(text);
    SendMessageA(tips, message, 0, reinterpret_cast<LPARAM>(&tool));
}
