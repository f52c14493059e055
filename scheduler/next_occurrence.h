// The next occurrence of a repeating alarm: moves the times of passed
// alarms on and writes them back into the alarm table.
//
// RepeatMode: 0 Just Once and 1 Delete After are never moved; 2 Repeat Every
// steps by RepeatCount x RepeatUnit (exact ticks for the fixed units, calendar
// steps that never clip the day for Months and Years); 3 Set on Boot is
// re-based on now, then stepped, only while StartupCatchUp is set; 4 Selected
// Days moves to the first ticked week day after today at the same time of day;
// 5 Week Day of Month and 6 Last Day of Month step RepeatCount months at a
// time, to the Ordinal-th ticked week day or DaysBefore days before the last
// day of the month, at the same time of day.
#pragma once
#include <cstdint>
#include "core/alarm_time.h"
#include "store/repeat_rule.h"

// 30827-12-31 23:59:59.999, the last moment the calendar can show: the time
// written when a series runs off the calendar, so that the alarm is never
// found again (it lies after every search's running minimum) yet can still
// be shown.
constexpr AlarmTime kNeverTime = 0x7FFF35F4F06C58F0ULL;

// The next time of one alarm after `now`, by its repeat rule; false when
// the mode leaves the time as it is. Free of the table, so that the import
// and tests can use it too.
bool NextOccurrence(const RepeatRule& rule, AlarmTime time, AlarmTime now, bool catchUp,
                    AlarmTime& next);

// For the monthly modes: the first day of the series at the rule's place on
// or after the date of `time` (the series steps its months from that date's
// month), at its time of day (what an alarm saved or imported in such
// a mode is set to, so that it never fires on a day outside its series).
// False for the other modes and a damaged rule.
bool FirstOccurrenceFrom(const RepeatRule& rule, AlarmTime time, AlarmTime& first);

// Visits every live record (Enabled not looked at) and writes back the moved
// times. Leaves CurrentRecord and WorkingAlarm alone. An alarm that has fired
// at its time (scheduler/fired_mark.h) moves on, even while the clock still
// shows that very tick. Outside the catch-up, switched-on alarms that fell
// due while the program stood ready (TurnsUntil, core/state.h) and that the
// search will still find keep their time: alarms of the same moment, those
// in the hour the clocks skip and the first time shown after it all fire,
// each in its turn. Other passed ones were due while the program was busy
// and move on.
void AdvancePastAlarms();
// The same, but while a catch-up is still to run, the alarms it will fire
// (MissedBeforeCatchUp) keep their time, and those due before the sleep it
// catches up count on from the suspend; those made or due since its moment
// move on as in a running program. The catch-up runs it first; the list
// window shows what it leaves.
void AdvanceAlarmsNotMissed();
