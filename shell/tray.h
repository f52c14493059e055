// The tray icon's mouse messages and its menu (owned by the hidden main
// window); the icon record itself is ui/tray_icon.h.
#pragma once
#include <windows.h>
#include <cstdint>

#include "platform/handles.h"

// Message 1029, in the fourth version of the protocol (ui/tray_icon.h).
void OnTrayMessage(WPARAM place, LPARAM event);
void OnTrayCommand(uint32_t id);                          // menu command ids 2000..2027

// The list window, the Options dialog or the alarm editor is open: the menu
// is the short one and no other window is opened.
bool WindowsInTheWay();
// The tray menu as the next right click would show it.
UniqueMenu BuildTrayMenu();
