// The machine's sleep as the scheduler sees it. Window timers do not know
// that the machine slept: an alarm that fell due meanwhile would fire
// whenever its timer happens to expire. So the resume recomputes at once,
// and what fell due from the suspend on is caught up (scheduler/catch_up.h):
// each missed alarm fires once, in time order, casual ones do not,
// repeating ones then move on.
#pragma once
#include <cstdint>

// The machine is going to sleep: notes the moment and stops timer 1; the
// re-check timer stands in, in case no resume follows.
void NoteSuspend();
constexpr uint32_t kSuspendRecheckMilliseconds = 60000;

// The machine has woken up; automatic when it woke by itself (the wake
// timer, say) rather than for a user. Starts the catch-up and recomputes,
// unless a window that holds the alarms back is open (the list window, a
// notice): its closing recomputes.
void ResumeAfterSleep(bool automatic);

// How close to the wake timer's moment an automatic resume counts as woken
// for the alarm.
constexpr uint64_t kWokenForAlarmSlack = 120ULL * 10000000ULL;  // 2 minutes
