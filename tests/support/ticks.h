// Durations in ticks (100 ns) for the tests, defined once, and the one way
// the tests turn a calendar moment into ticks.
#pragma once
#include <cstdint>

#include "platform/calendar.h"
#include "platform/clock.h"

constexpr uint64_t kMs = kTicksPerMillisecond;
constexpr uint64_t kSecond = kTicksPerSecond;
constexpr uint64_t kMinute = kTicksPerMinute;
constexpr uint64_t kHour = kTicksPerHour;
constexpr uint64_t kDay = kTicksPerDay;

// A moment on the local wall clock as calendar fields (DayOfWeek left 0).
inline CalendarTime CalendarAt(uint16_t year, uint16_t month, uint16_t day, uint16_t hour = 0,
                               uint16_t minute = 0, uint16_t second = 0, uint16_t ms = 0) {
    CalendarTime c;
    c.Year = year;
    c.Month = month;
    c.Day = day;
    c.Hour = hour;
    c.Minute = minute;
    c.Second = second;
    c.Milliseconds = ms;
    return c;
}

// Its ticks, by the program's own conversion (the same on every system). 0
// when the fields name no real date or time (31 April, 29 February 2003);
// *valid, if given, tells that apart from the first tick of 1601.
inline uint64_t TicksAt(uint16_t year, uint16_t month, uint16_t day, uint16_t hour = 0, uint16_t minute = 0,
                        uint16_t second = 0, uint16_t ms = 0, bool* valid = nullptr) {
    uint64_t ticks = 0;
    const bool real = platform::PortableCalendarToTicks(CalendarAt(year, month, day, hour, minute, second, ms), ticks);
    if (valid) *valid = real;
    return real ? ticks : 0;
}
