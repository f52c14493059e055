// The real-time wait for an alarm and the timer that carries it.
#include "scheduler/alarm_wait.h"

#include "core/state.h"
#include "platform/clock.h"
#include "platform/power.h"
#include "platform/timers.h"

namespace {

bool ShowsLocal(uint64_t universal, AlarmTime local) {
    uint64_t shown = 0;
    return platform::UniversalToLocal(universal, shown) && shown == local;
}

}  // namespace

bool ClockHadShown(AlarmTime time, uint64_t universal) {
    uint64_t shown = 0;
    return platform::UniversalToLocal(universal, shown) && shown >= time;
}

uint64_t RealWaitTicks(AlarmTime time, AlarmTime localNow) {
    const uint64_t localWait = time - localNow;
    const uint64_t universalNow = platform::UniversalNow();
    // Two candidates: the system's conversion of the alarm's time, and the
    // instant that keeps today's offset. Where a change repeats an hour they
    // differ; the earlier one that still lies ahead is the first time the
    // wall clock shows the alarm's time.
    uint64_t best = UINT64_MAX;
    uint64_t converted = 0;
    if (platform::LocalToUniversal(time, converted) && converted >= universalNow &&
        ShowsLocal(converted, time))
        best = converted;
    uint64_t localAtUniversalNow = 0;
    if (!platform::UniversalToLocal(universalNow, localAtUniversalNow)) localAtUniversalNow = localNow;
    if (localAtUniversalNow >= time) return 0;  // the clock has reached it meanwhile
    const uint64_t sameOffset = time - (localAtUniversalNow - universalNow);
    if (sameOffset < best && ShowsLocal(sameOffset, time)) best = sameOffset;
    if (best != UINT64_MAX) return best - universalNow;

    // The clock never shows this time: a change skips it. It has passed as
    // soon as the clock jumps over it, which happens before the same-offset
    // instant; find that jump by halving.
    uint64_t low = universalNow;
    uint64_t high = sameOffset;
    uint64_t shown = 0;
    if (!platform::UniversalToLocal(high, shown) || shown < time) return localWait;
    while (high - low > 1) {
        const uint64_t middle = low + (high - low) / 2;
        if (platform::UniversalToLocal(middle, shown) && shown >= time)
            high = middle;
        else
            low = middle;
    }
    // Rounded up to the millisecond, so the timer cannot expire just before the jump.
    const uint64_t wait = high - universalNow;
    return (wait + kTicksPerMillisecond - 1) / kTicksPerMillisecond * kTicksPerMillisecond;
}

void ArmAlarmTimer(AlarmTime time) {
    const AlarmTime now = Now();
    if (now > time) {
        platform::CancelWakeTimer();  // it fires at once, awake
        platform::StartMainTimer(TimerAlarm, kLateAlarmMilliseconds);
        return;
    }
    const uint64_t wait = RealWaitTicks(time, now);
    // The wake timer runs on universal time, so that it holds across a
    // change of daylight-saving time as the alarm's wall-clock time does.
    if (Settings.WakeForAlarms == 1)
        platform::ArmWakeTimer(platform::UniversalNow() + wait);
    else
        platform::CancelWakeTimer();
    // Rounded up: the local clock counts whole milliseconds, so a wait cut
    // short by the fraction would expire just before the alarm is due.
    const uint64_t milliseconds = (wait + kTicksPerMillisecond - 1) / kTicksPerMillisecond;
    if (milliseconds > kMaxAlarmWaitMilliseconds) {
        // Longer than a timer holds (Windows would cut it short and fire the
        // alarm early): wait in steps, computing the rest again each time.
        platform::StartMainTimer(TimerRecheck, kRecheckMilliseconds);
        return;
    }
    platform::StartMainTimer(TimerAlarm, static_cast<uint32_t>(milliseconds));
}
