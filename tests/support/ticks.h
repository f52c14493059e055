// Durations in ticks (100 ns) for the tests, defined once.
#pragma once
#include <cstdint>

#include "platform/calendar.h"

constexpr uint64_t kMs = kTicksPerMillisecond;
constexpr uint64_t kSecond = kTicksPerSecond;
constexpr uint64_t kMinute = kTicksPerMinute;
constexpr uint64_t kHour = kTicksPerHour;
constexpr uint64_t kDay = kTicksPerDay;
