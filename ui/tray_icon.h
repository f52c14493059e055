// The tray icon: the record handed to the shell, and its tip. The hidden main
// window owns it and gets its mouse messages (message 1029).
#pragma once
#include <windows.h>
#include <shellapi.h>
#include <cstdint>

void AddTrayIcon(const char* tip);
void RefreshTrayTip();  // "Alarms Being Modified" while the list is open, else StatusText
void RemoveTrayIcon();
// The registered "TaskbarCreated" message: the icon is added again.
void OnTaskbarCreated();

// The shell shows at most 63 characters of a tip.
constexpr uint32_t kTrayTipSize = 64;
// text, or when it is longer than a tip holds, its start cut at a character
// (a word where one is near) and ended with "...". out holds kTrayTipSize.
void CutTrayTip(const char* text, char* out);

// What was last handed to the shell, for tests and for re-adding the icon.
const char* CurrentTrayTip();
bool TrayIconWanted();  // added and not removed on purpose
const NOTIFYICONDATAA& LastTrayRecord();
DWORD LastTrayOperation();  // NIM_ADD, NIM_MODIFY or NIM_DELETE
