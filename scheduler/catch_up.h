// The catch-up of alarms the program could not fire: those missed while it
// was not running, and those due while the machine slept. One mechanism for
// both, with its moment and its rules.
//
// The moment (CatchUpMoment, core/state.h) is when the program could look
// again: this run's start, or the resume. An alarm due after it, or made
// after it (in the list window that holds the catch-up back until it
// closes), was not missed: it follows the rules of a running program, so a
// past one-off fires once and a repeating one moves on. Up to the moment:
// - a start owes every alarm due after LastAlarmTime (CatchUpOwedUntil is
//   the start): each fires once, late, unless casual, and "Set on Boot"
//   alarms are re-based when it ends;
// - a sleep owes only what fell due from its suspend on (CatchUpSleptFrom):
//   what had passed before the machine slept (while alarms were off or
//   paused) was already a running program's to drop or fire, and is treated
//   so: a one-off fires once, a repeating alarm counts from the suspend.
// A sleep while a catch-up is still to run adds to it and keeps its rules:
// what a start owes stays owed, "Set on Boot" included.
#pragma once
#include "core/alarm_time.h"

// Starts the catch-up of the alarms missed before a start at `moment`.
void BeginCatchUp(AlarmTime moment);
// Adds what fell due between `suspended` (0: not known, all since
// LastAlarmTime) and the resume at `moment`.
void BeginSleepCatchUp(AlarmTime suspended, AlarmTime moment);
// Whether the running catch-up re-bases "Set on Boot" alarms.
bool CatchUpRebasesBootAlarms();

// True while a catch-up is still to run and `time` is one of its alarms'
// times: the catch-up fires such an alarm (unless casual).
bool MissedBeforeCatchUp(AlarmTime time);
// True while a catch-up is still to run and `time` lies in what it does not
// own before its moment: after what it owes and before the suspend. A
// repeating alarm there counts on from the suspend (CatchUpSleptFrom).
bool DueBeforeTheSleep(AlarmTime time);
