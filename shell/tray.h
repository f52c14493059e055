// The tray icon and its menu (owned by the hidden main window).
#pragma once
#include <windows.h>
#include <cstdint>

void AddTrayIcon(const char* tip);
void RefreshTrayTip();  // "Alarms Being Modified" while the list is open, else StatusText
void RemoveTrayIcon();
// The registered "TaskbarCreated" message: the icon is added again.
void OnTaskbarCreated();
void OnTrayMessage(WPARAM iconId, LPARAM mouseMessage);  // message 1029
void OnTrayCommand(uint32_t id);                          // menu command ids 2000..2027
