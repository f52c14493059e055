// The schedule: the search for the alarm that fires next, the recompute that
// arms the main window's timer for it (with the start-up catch-up of missed
// alarms), the tray tip text, and the adding of new alarms.
//
// Only live records whose Enabled is exactly 1 take part. Every time stored
// or compared is on the local wall clock; only the length of a timer's wait
// is measured in universal time, so that a change of daylight-saving time
// between arming and expiry moves nothing.
//
// How the main window uses it:
//
//   timer 1 (TimerAlarm):  StopMainTimer(TimerAlarm);
//                          if (!AlarmIsDue()) break;   // re-armed, or nothing to do
//                          Firing = true; ... fire NextAlarm ... ;
//                          Firing = false; RecomputeSchedule();
//   timer 2 (TimerRecheck): StopMainTimer(TimerRecheck); ...;
//                          RecomputeSchedule() unless the list is open or an
//                          alarm is firing. Timer 2 bridges every wait that is
//                          longer than a timer can hold.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/alarm_time.h"
#include "scheduler/alarm_wait.h"

// The start value of the search's running minimum: high 32 bits 99,999,999,
// low 32 bits 99 (8 January 2962, 16:35:30.5 local). No alarm at or after it
// is ever found.
constexpr AlarmTime kSearchLimit = (99999999ULL << 32) | 99ULL;



// The alarm after `previous` (0 for none) with the search time `searchTime`:
// first the next live enabled record after `previous` in slot order whose time
// equals the search time exactly; otherwise the enabled record with the
// earliest time later than the search time (the lowest slot among equals).
// An alarm that has fired at its time is never found.
// Returns the record (0 for none) and sets foundTime to its time (to
// kSearchLimit when none). Uses its own record numbers: CurrentRecord and
// WorkingAlarm stay as they were. The list window walks the coming alarms by
// passing each row's record and time back in.
uint32_t FindNextAlarm(uint32_t previous, AlarmTime searchTime, AlarmTime& foundTime);

// One of the coming alarms.
struct ComingAlarm {
    AlarmTime time;
    uint32_t record;
    uint32_t ordinal;  // its alarm number, LiveOrdinal of the record
};
// The first `limit` alarms to come after `after`, in the order in which
// FindNextAlarm hands them out one by one, walked from `after` with no
// previous record: enabled live alarms later than `after` and before
// kSearchLimit, by time, and at equal times by slot. The rows of the list
// window.
void ComingAlarms(AlarmTime after, uint32_t limit, std::vector<ComingAlarm>& alarms);

// Records again what the file refused to record of earlier firings
// (scheduler/fired_mark.h; also while alarms are off or paused, never while
// an alarm fires or the editor is open), moves passed repeating alarms on,
// finds NextAlarm, arms timer 1 (or timer 2 for a wait too long for timer 1),
// sets AlarmTimerArmed and writes the tray tip (StatusText, TipRecord, the
// WorkingAlarm time). Does nothing else while alarms are off or an alarm is
// firing; arms nothing while alarms are paused
// (the pause text goes into the tip, also while the editor is open) or while
// the alarm editor is open (every opener of the editor recomputes when it has
// closed). A LastAlarmTime later than now (the clock set back, the hour that
// comes twice) is pulled back to now (saved) before the search, so that an
// alarm set in between fires; those that fired there are marked and are not
// found again (scheduler/fired_mark.h). While StartupCatchUp is set the
// recompute is the catch-up (scheduler/catch_up.h): each alarm it owes fires
// once, in time order, one per recompute, casual ones are let go; when none
// is left, LastAlarmTime moves to its moment (saved), and the alarms due
// since then are found as in a running program. With nothing to come,
// TipRecord becomes 0 and the tip says kNoAlarmsText.
void RecomputeSchedule();

// The firing step's guard, called when timer 1 expires, before anything is
// fired. True when NextAlarm's time has come on the local wall clock: the
// alarm is to fire now (and becomes the record after which the next search
// looks for alarms of the same time). False when there is nothing to fire:
// no NextAlarm, or the editor is open (AlarmTimerArmed is cleared; the
// editor's opener recomputes when it closes), or the timer expired early
// (timer 1 or timer 2 is armed again for the rest of the wait).
bool AlarmIsDue();

// "<time> on <date>" in the user's default time format and short date format
// (each formatted into a 250-character buffer), cut to size. The text of the
// tray tip and of the list window's "Time" column. Empty for a time that
// names no calendar date.
void FormatAlarmTime(AlarmTime time, char* text, size_t size);

// Reads Action, Text, FilePath and Parameters of TipRecord into WorkingAlarm
// and writes StatusText = "Next alarm at <time text> -\"<Text>\"" for the
// WorkingAlarm time.
void BuildNextAlarmTip();

// Adds a record for a new alarm: a copy of the normal template with the time
// now (EditorMode NewCopy), or the slot as it is when there is no template
// (EditorMode NewDefaults). Sets CurrentRecord; returns the new record, 0
// (changing nothing) when none could be added. Record numbers the scheduler
// holds follow their records when the add moved them.
uint32_t AddNewAlarm();
// Makes the record just added a copy of the normal template with the time
// now (status Live); false, changing nothing, when there is no template.
bool StartFromNormalTemplate(uint32_t record);

