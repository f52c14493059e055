// The alarm notice (dialog 1006).
#pragma once
#include <windows.h>
#include <cstdint>

void AlarmNotice(HWND owner);      // modal; WorkingAlarm is loaded
// Makes a notice for owner ahead, hidden, unless two wait ready; when it
// made one, asks for the next idle moment to make the other. Every
// AlarmNotice asks for it again once it is on screen and once it has closed.
void PrepareNotice(HWND owner);
// Adds the "Delete After" copy of the fired alarm at now plus the preset;
// a full table is told over owner.
void SnoozeAlarm(uint32_t preset, HWND owner);
