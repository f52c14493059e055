// The alarm notice (dialog 1006).
#pragma once
#include <windows.h>
#include <cstdint>

void AlarmNotice(HWND owner);      // modal; WorkingAlarm is loaded
void SnoozeAlarm(uint32_t preset);
