// The schedule recompute, the start-up catch-up and the search it runs on.
#include "scheduler/schedule.h"

#include <algorithm>

#include "core/settings_file.h"
#include "core/state.h"
#include "platform/clock.h"
#include "platform/power.h"
#include "platform/timers.h"
#include "scheduler/alarm_wait.h"
#include "scheduler/catch_up.h"
#include "scheduler/fired_mark.h"
#include "scheduler/next_occurrence.h"
#include "scheduler/status.h"
#include "store/alarm_table.h"
#include "store/text.h"

namespace {

bool HasFlag(uint32_t record, uint32_t bit) {
    return (AlarmTable.ReadNumber(record, Field::Flags) & bit) != 0;
}

bool IsEnabled(uint32_t record) {
    return AlarmTable.ReadNumber(record, Field::Enabled) == 1;
}

// A LastAlarmTime later than now (the clock was set back, the hour that
// comes twice, a damaged file) would hide every alarm set between now and it;
// the search goes on from now instead. What fired in between is marked and
// is not found again. Before the catch-up it goes on from the catch-up's
// moment, so that alarms due since the start are not taken for missed ones.
void PullBackLastAlarmTime(AlarmTime now) {
    AlarmTime limit = now;
    if (StartupCatchUp && CatchUpMoment < limit) limit = CatchUpMoment;
    if (!(Settings.LastAlarmTime > limit)) return;
    Settings.LastAlarmTime = limit;
    LastFiredRecord = 0;  // it fired at the old time, not at this one
    TurnsUntil = 0;
    WriteSettings();
}

// The catch-up: each non-casual alarm it owes fires once, one per
// recompute, and so does a one-off that passed before the sleep it catches up
// (as in a running program); casual ones are let go (marked, so that they
// never fire late). What is not its own moves on first. True with NextAlarm
// and `found` set when an alarm is to fire now; false when none is left, the
// catch-up has ended and the caller searches as usual.
bool CatchUpMissedAlarm(AlarmTime now, AlarmTime& found) {
    AdvanceAlarmsNotMissed();
    uint32_t previous = LastFiredRecord;
    AlarmTime searchTime = Settings.LastAlarmTime;
    uint32_t record = 0;
    for (;;) {
        record = FindNextAlarm(previous, searchTime, found);
        if (record == 0 || !MissedBeforeCatchUp(found) || !HasFlag(record, FlagBit::Casual)) break;
        MarkFired(record);
        previous = record;
        searchTime = found;
    }
    if (record != 0 && !(found > CatchUpMoment) && !(found > now)) {
        NextAlarm = record;  // timer 1 fires it at once; the walk goes on from it
        return true;
    }
    NextAlarm = 0;
    AdvancePastAlarms();  // still in the catch-up, so Set on Boot alarms are re-based
    StartupCatchUp = false;
    // Every enabled alarm between LastAlarmTime and the catch-up's moment has
    // fired or was walked over as casual; the search goes on from that
    // moment, while those due since fire as a running program fires them.
    const AlarmTime moment = CatchUpMoment < now ? CatchUpMoment : now;
    if (Settings.LastAlarmTime < moment) {
        Settings.LastAlarmTime = moment;
        WriteSettings();
    }
    LastFiredRecord = 0;
    return false;
}

// The alarm timer 1 waits for is due and has not fired.
bool ArmedAlarmOverdue() {
    if (NextAlarm == 0 || AlarmTable.RecordStatusOf(NextAlarm) != Live || FiredAtItsTime(NextAlarm)) return false;
    return ClockHadShown(ReadAlarmTime(AlarmTable, NextAlarm), platform::UniversalNow());
}

// The pause end is kept apart from the WorkingAlarm time, which the editor or
// a test alarm may have reused since the pause began.
void ShowPauseInTip() {
    char timeText[kStatusTextSize];
    FormatAlarmTime(PauseEnd, timeText, sizeof timeText);
    StatusText[0] = 0;
    AppendText(StatusText, kStatusTextSize, "Alarms Paused until ");
    AppendText(StatusText, kStatusTextSize, timeText);
}

// The tip names the next alarm that is not subtle; when every coming alarm
// is subtle it names the next one after all. "Magic 10" names the alarm
// numbered 10 while there is one (switched on), and the next alarm otherwise.
void ShowNextAlarmInTip(AlarmTime found) {
    if (Settings.TrayTip == 1) {
        const uint32_t tenth = AlarmTable.NthLive(10);
        if (tenth != 0 && IsEnabled(tenth)) {
            TipRecord = tenth;
            WorkingAlarm.Time = ReadAlarmTime(AlarmTable, tenth);
            BuildNextAlarmTip();
            return;
        }
    }
    TipRecord = NextAlarm;
    AlarmTime shown = found;
    if (HasFlag(NextAlarm, FlagBit::Subtle)) {
        uint32_t previous = NextAlarm;
        AlarmTime searchTime = found;
        for (;;) {
            AlarmTime time = 0;
            const uint32_t record = FindNextAlarm(previous, searchTime, time);
            if (record == 0) break;
            if (!HasFlag(record, FlagBit::Subtle)) {
                TipRecord = record;
                shown = time;
                break;
            }
            previous = record;
            searchTime = time;
        }
    }
    WorkingAlarm.Time = shown;
    BuildNextAlarmTip();
}

}  // namespace

uint32_t FindNextAlarm(uint32_t previous, AlarmTime searchTime, AlarmTime& foundTime) {
    if (previous != 0) {
        for (uint32_t r : LiveRecords(AlarmTable, previous)) {
            if (IsEnabled(r) && ReadAlarmTime(AlarmTable, r) == searchTime && !FiredAtItsTime(r)) {
                foundTime = searchTime;
                return r;
            }
        }
    }
    AlarmTime minimum = kSearchLimit;
    uint32_t found = 0;
    for (uint32_t r : LiveRecords(AlarmTable)) {
        if (IsEnabled(r)) {
            const AlarmTime time = ReadAlarmTime(AlarmTable, r);
            if (time > searchTime && time < minimum && !FiredAtItsTime(r)) {
                minimum = time;
                found = r;
            }
        }
    }
    foundTime = minimum;
    return found;
}

// Walking the search once per alarm would read the whole table once per
// alarm; one pass and a partial sort give the same alarms.
void ComingAlarms(AlarmTime after, uint32_t limit, std::vector<ComingAlarm>& alarms) {
    alarms.clear();
    uint32_t ordinal = 0;
    for (uint32_t r : LiveRecords(AlarmTable)) {
        ++ordinal;
        if (IsEnabled(r)) {
            const AlarmTime time = ReadAlarmTime(AlarmTable, r);
            if (time > after && time < kSearchLimit) alarms.push_back({time, r, ordinal});
        }
    }
    auto firing = [](const ComingAlarm& a, const ComingAlarm& b) {
        return a.time != b.time ? a.time < b.time : a.record < b.record;
    };
    // No two alarms are equal in this order, so a partial sort of them all
    // is the sort: one algorithm in the program instead of two.
    const size_t kept = std::min<size_t>(limit, alarms.size());
    std::partial_sort(alarms.begin(), alarms.begin() + kept, alarms.end(), firing);
    alarms.resize(kept);
}

void RecomputeSchedule() {
    // What the file refused to record of earlier firings goes first, so that
    // those alarms are neither found nor moved on as if they had not fired.
    // Not while an alarm fires or the editor works on a record.
    if (!Firing && !EditorOpen) RecordUnrecordedFirings();
    if (Settings.AlarmsOn == 0) platform::CancelWakeTimer();
    if (Settings.AlarmsOn == 0 || Firing) return;
    if (AlarmTimerArmed) {
        // Its timer is late (a recompute came first): the program stood
        // ready for what has fallen due by now.
        if (ArmedAlarmOverdue()) TurnsUntil = platform::UniversalNow();
        platform::StopMainTimer(TimerAlarm);
        AlarmTimerArmed = false;
    }
    // The pause text reads only the pause end, so a pause started while the
    // editor is open shows in the tip at once.
    if (Paused) {
        platform::CancelWakeTimer();
        if (Settings.TrayTip != 1) ShowPauseInTip();
        return;
    }
    // The firing step loads CurrentRecord and WorkingAlarm, which an open
    // editor is working on, and so does the tip: leave both to the recompute
    // that the editor's opener runs when it closes.
    if (EditorOpen) return;
    const AlarmTime now = Now();
    PullBackLastAlarmTime(now);
    AlarmTime found = kSearchLimit;
    if (!StartupCatchUp || !CatchUpMissedAlarm(now, found)) {
        AdvancePastAlarms();
        // The same-time search starts after the alarm that fired last, not
        // after NextAlarm: an alarm that was armed but has not fired must not
        // let an alarm that has fired at LastAlarmTime be found again.
        NextAlarm = FindNextAlarm(LastFiredRecord, Settings.LastAlarmTime, found);
    }
    if (NextAlarm == 0) {
        platform::CancelWakeTimer();
        TipRecord = 0;
        CopyTextCut(StatusText, kNoAlarmsText, kStatusTextSize);
        return;
    }
    ArmAlarmTimer(found);
    if (!StartupCatchUp) ShowNextAlarmInTip(found);
    AlarmTimerArmed = true;
}

bool AlarmIsDue() {
    if (NextAlarm == 0 || EditorOpen || Firing || Settings.AlarmsOn == 0 || Paused) {
        AlarmTimerArmed = false;
        return false;
    }
    const AlarmTime time = ReadAlarmTime(AlarmTable, NextAlarm);
    if (Now() >= time) {
        LastFiredRecord = NextAlarm;
        TurnsUntil = platform::UniversalNow();
        return true;
    }
    // Early: the timer cannot have held the whole wait. Wait for the rest.
    ArmAlarmTimer(time);
    AlarmTimerArmed = true;
    return false;
}
