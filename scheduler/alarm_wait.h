// How long a timer waits for an alarm. Alarm times are local wall-clock
// times, but a timer runs in real time; when the offset from universal time
// changes between arming and expiry (daylight-saving time), the difference of
// two local times is an hour off. So the wait is measured in universal time:
// the first instant from now on at which the local clock shows the alarm's
// time, or, for a time that a change skips, the instant the clock jumps past it.
#pragma once
#include <cstdint>
#include "core/alarm_time.h"

// Timer 1 waits at most this long; a longer wait runs on timer 2 with
// kRecheckMilliseconds and is computed again when that expires.
constexpr uint32_t kMaxAlarmWaitMilliseconds = 0x7FFFFFFF;
constexpr uint32_t kRecheckMilliseconds = 50000000;
// The wait for an alarm whose time has already passed.
constexpr uint32_t kLateAlarmMilliseconds = 2;
// Real ticks from now until the local wall clock reaches `time` (local now
// `localNow`, not later than `time`). Falls back to the local difference when
// the system cannot convert.
uint64_t RealWaitTicks(AlarmTime time, AlarmTime localNow);


// True when the local wall clock showed `time`, or a later time, at the
// universal instant `universal` (it had reached or jumped past it).
bool ClockHadShown(AlarmTime time, uint64_t universal);

// Starts the timer for an alarm at `time`: timer 1 with 2 ms when the time
// has passed, timer 1 with the real wait (in whole ms, remainder dropped) when
// timer 1 can hold it, timer 2 with the re-check interval otherwise.
void ArmAlarmTimer(AlarmTime time);
