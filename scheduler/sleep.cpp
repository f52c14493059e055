#include "scheduler/sleep.h"

#include "core/alarm_time.h"
#include "core/state.h"
#include "platform/clock.h"
#include "platform/power.h"
#include "scheduler/schedule.h"

void NoteSuspend() {
    SuspendedAt = Now();
    WokenForAlarm = false;
}

void ResumeAfterSleep(bool automatic) {
    const uint64_t wake = platform::WakeTimerInstant();
    if (automatic && wake != 0 && platform::UniversalNow() + kWokenForAlarmSlack >= wake)
        WokenForAlarm = true;
    BeginCatchUp(Now());
    if (!ListOpen && !Firing) RecomputeSchedule();
}
