// Calendar fields and tick counts: the two forms of a moment that the clock
// seam converts between. Ticks are 100-nanosecond steps since 1 January 1601.
#pragma once
#include <cstdint>

constexpr uint64_t kTicksPerMillisecond = 10000;
constexpr uint64_t kTicksPerSecond = 10000000;
constexpr uint64_t kTicksPerMinute = 60 * kTicksPerSecond;
constexpr uint64_t kTicksPerHour = 60 * kTicksPerMinute;
constexpr uint64_t kTicksPerDay = 864000000000ULL;

// Local calendar fields, laid out like the system's SYSTEMTIME.
struct CalendarTime {
    uint16_t Year = 0;
    uint16_t Month = 0;      // 1..12
    uint16_t DayOfWeek = 0;  // 0 Sunday .. 6 Saturday
    uint16_t Day = 0;        // 1..31
    uint16_t Hour = 0;
    uint16_t Minute = 0;
    uint16_t Second = 0;
    uint16_t Milliseconds = 0;
};
