// The tray icon and its menu (owned by the hidden main window).
#pragma once
#include <windows.h>
#include <shellapi.h>
#include <cstdint>
#include "platform/handles.h"

void AddTrayIcon(const char* tip);
void RefreshTrayTip();  // "Alarms Being Modified" while the list is open, else StatusText
void RemoveTrayIcon();
// The registered "TaskbarCreated" message: the icon is added again.
void OnTaskbarCreated();
void OnTrayMessage(WPARAM iconId, LPARAM mouseMessage);  // message 1029
void OnTrayCommand(uint32_t id);                          // menu command ids 2000..2027

// The shell shows at most 63 characters of a tip.
constexpr uint32_t kTrayTipSize = 64;
// text, or when it is longer than a tip holds, its start cut at a character
// (a word where one is near) and ended with "...". out holds kTrayTipSize.
void CutTrayTip(const char* text, char* out);
// The list window, the Options dialog or the alarm editor is open: the menu
// is the short one and no other window is opened.
bool WindowsInTheWay();
// The tray menu as the next right click would show it.
UniqueMenu BuildTrayMenu();

// What was last handed to the shell, for tests and for re-adding the icon.
const char* CurrentTrayTip();
bool TrayIconWanted();  // added and not removed on purpose
const NOTIFYICONDATAA& LastTrayRecord();
DWORD LastTrayOperation();  // NIM_ADD, NIM_MODIFY or NIM_DELETE
