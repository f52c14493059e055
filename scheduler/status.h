// The status text of the tray tip and the status box (portable).
#pragma once
#include <cstdint>

// The tip when nothing is to come (the list window says the same).
inline constexpr char kNoAlarmsText[] = "No alarms set!";
// The tip while alarms are off (the list window's status says the same).
inline constexpr char kAlarmsDisabledText[] = "Alarms Disabled";
// Rewrites StatusText for TrayTip 1 and 2; leaves it for TrayTip 0.
void ComputeStatus();
// "1 Dys, 1 Hrs, 1 Mns, 1 Scs"; empty for 0 seconds. Cut to size.
void DurationText(uint32_t seconds, char* out, uint32_t size);

// The end of the running pause (an alarm time), set when a pause starts. The
// pause end also goes into WorkingAlarm's time, but the editor and the test
// alarm reuse that copy during a pause; the countdown reads this one.
extern uint64_t PauseEnd;
