// The tooltips of a dialog's controls: one topmost tooltip window per
// dialog, and a tip for each control, shown while the mouse rests on it.
#pragma once
#include <windows.h>

HWND CreateControlTips(HWND dialog);
// message: TTM_ADDTOOLA for a new tip, TTM_UPDATETIPTEXTA for a new text.
void SendControlTip(HWND tips, UINT message, HWND dialog, int control, const char* text);
