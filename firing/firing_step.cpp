#include "firing/firing_step.h"

#include "core/settings_file.h"
#include "core/state.h"
#include "core/working_alarm.h"
#include "firing/actions.h"
#include "firing/fired_alarm.h"
#include "firing/notice.h"
#include "platform/timers.h"
#include "scheduler/schedule.h"
#include "store/alarm_table.h"

bool AlarmUsesNotice(uint32_t action, uint32_t cutOffWarn) {
    switch (ActionOf(action).shown) {
    case NoticeUse::Always: return true;
    case NoticeUse::Never: return false;
    default: return cutOffWarn != 0;
    }
}

namespace {

// An alarm of the same moment is due already once one has fired: its notice
// comes at once, not after the shortest wait a timer knows (10 ms and more).
// Not when the due one is the alarm just fired, still at its time: that one
// waits for the timer, as it would have, so that a record that cannot be
// moved on does not hold the thread.
bool FireNextIfDue(HWND mainWindow, uint32_t fired, AlarmTime firedTime) {
    if (!AlarmTimerArmed || NextAlarm == 0) return false;
    const AlarmTime next = ReadAlarmTime(AlarmTable, NextAlarm);
    if (Now() < next || (NextAlarm == fired && next == firedTime)) return false;
    return PostMessageA(mainWindow, WM_TIMER, TimerAlarm, 0) != 0;
}

}  // namespace

bool FireDueAlarm(HWND mainWindow) {
    platform::StopMainTimer(TimerAlarm);
    if (Firing) return false;
    // The editor works on CurrentRecord and WorkingAlarm: the firing must not
    // take them over. The editor's opener recomputes when it has closed.
    if (EditorOpen) {
        AlarmTimerArmed = false;
        RecomputeSchedule();
        return false;
    }
    if (!AlarmIsDue()) return false;

    Firing = true;
    CurrentRecord = NextAlarm;
    LoadWorkingAlarm();
    // What is recorded as fired is the alarm as held now: the notice's
    // snooze and the random pick change the working copy, the user may
    // change the record while the notice is open.
    HoldFiredAlarm(NextAlarm);
    const uint32_t fired = NextAlarm;
    const AlarmTime firedTime = WorkingAlarm.Time;
    const uint32_t action = WorkingAlarm.Action;

    if (PicksRandomFile(action)) PickAlarmFile();
    if (AlarmUsesNotice(action, WorkingAlarm.CutOffWarn))
        AlarmNotice(mainWindow);
    else
        RunAlarmAction(mainWindow);

    FinishFiredAlarm();  // the notice has done it before it went
    ReleaseFiredAlarm();

    Firing = false;
    RecomputeSchedule();
    return FireNextIfDue(mainWindow, fired, firedTime);
}
