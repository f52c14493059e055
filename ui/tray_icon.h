// The tray icon: the record handed to the shell, and its tip. The hidden main
// window owns it and gets its mouse messages (message 1029).
#pragma once
#include <windows.h>
#include <shellapi.h>
#include <cstdint>

// The tip while the list window is open; also why a second start's "/add"
// was refused while a window works on the alarms (ui/quick_alarm_box.h).
extern const char kAlarmsBeingModified[];

void AddTrayIcon(const char* tip);
void RefreshTrayTip();  // kAlarmsBeingModified while the list is open, else StatusText
void RemoveTrayIcon();
// The registered "TaskbarCreated" message: the icon is added again.
void OnTaskbarCreated();
// After the menu was dismissed with Escape: the keyboard goes back to the
// notification area, where the user was.
void GiveTrayFocusBack();

// The fourth version of the notify-icon protocol (Windows Vista), whose
// names the headers for older systems leave out. Its callback carries the
// event in the low word of the long parameter, the icon id in the high
// word, and the place of the icon or the pointer in the word parameter.
constexpr UINT kTrayVersion4 = 4;
constexpr UINT kTrayShowTip = 0x80;  // NIF_SHOWTIP

// The shell shows at most 63 characters of a tip.
constexpr uint32_t kTrayTipSize = 64;
// text, or when it is longer than a tip holds, its start cut at a character
// (a word where one is near) and ended with "...". out holds kTrayTipSize.
void CutTrayTip(const char* text, char* out);

// What was last handed to the shell, for tests and for re-adding the icon.
const char* CurrentTrayTip();
bool TrayIconWanted();  // added and not removed on purpose
const NOTIFYICONDATAA& LastTrayRecord();
DWORD LastTrayOperation();  // NIM_ADD, NIM_MODIFY, NIM_DELETE or NIM_SETFOCUS
UINT TrayVersionAsked();    // the version of the last NIM_SETVERSION, 0 before one
