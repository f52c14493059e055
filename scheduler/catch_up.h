// The catch-up of alarms missed while the program was not running.
//
// Which alarms those are is fixed by one moment, CatchUpMoment (core/state.h):
// this run's start. An alarm due at or before it, and after LastAlarmTime,
// was missed, and the catch-up fires it once, late (unless casual). An alarm
// due after it, or made after it (in the list window that holds the catch-up
// back until it closes), was not missed: it follows the rules of a running
// program, so a past one-off fires once and a repeating one moves on.
#pragma once
#include "core/alarm_time.h"

// Starts a catch-up of the alarms missed before `moment`: sets
// StartupCatchUp and CatchUpMoment. The next recompute runs it.
void BeginCatchUp(AlarmTime moment);
// The same for the alarms that fell due while the machine slept, up to the
// resume's `moment`; "Set on Boot" alarms are not re-based (no start).
void BeginSleepCatchUp(AlarmTime moment);
// Whether the running catch-up re-bases "Set on Boot" alarms.
bool CatchUpRebasesBootAlarms();

// True while a catch-up is still to run and `time` lies at or before its
// moment: such an alarm belongs to the catch-up, which fires it.
bool MissedBeforeCatchUp(AlarmTime time);
