#include "scheduler/sleep.h"

#include "core/alarm_time.h"
#include "core/state.h"
#include "platform/clock.h"
#include "platform/power.h"
#include "platform/timers.h"
#include "scheduler/catch_up.h"
#include "scheduler/schedule.h"

void NoteSuspend() {
    SuspendedAt = Now();
    WokenForAlarm = false;
    // Nothing fires in the sleep: the resume recomputes what is due. Should
    // no resume come (a sleep that failed), the re-check plans again soon.
    if (AlarmTimerArmed) {
        platform::StopMainTimer(TimerAlarm);
        AlarmTimerArmed = false;
    }
    platform::StartMainTimer(TimerRecheck, kSuspendRecheckMilliseconds);
}

void ResumeAfterSleep(bool automatic) {
    const uint64_t wake = platform::WakeTimerInstant();
    if (automatic && wake != 0 && platform::UniversalNow() + kWokenForAlarmSlack >= wake)
        WokenForAlarm = true;
    BeginSleepCatchUp(SuspendedAt, Now());
    if (!ListOpen && !Firing) RecomputeSchedule();
}
