// The firing of a due alarm: what the main window does when timer 1 expires.
#pragma once
#include <windows.h>
#include <cstdint>

// Whether an alarm of this action shows the notice (true) or acts at once,
// as its row in the action table says.
bool AlarmUsesNotice(uint32_t action, uint32_t cutOffWarn);

// Timer 1: fires NextAlarm (notice or direct action), records it as fired
// (firing/fired_alarm.h) and recomputes. Does nothing but
// clear the armed state while the alarm editor is open, and re-arms when the
// timer expired early. True when an alarm of the same moment is due already
// and fires next, at once (timer 1's message is posted for it).
bool FireDueAlarm(HWND mainWindow);
