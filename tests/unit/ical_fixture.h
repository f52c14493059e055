// What the iCalendar tests share: calendars written as lists of lines, and
// times as calendar fields.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>

#include "platform/calendar.h"
#include "platform/clock.h"

namespace icaltest {

constexpr uint64_t kSecond = kTicksPerSecond;
constexpr uint64_t kMinute = kTicksPerMinute;
constexpr uint64_t kHour = kTicksPerHour;
constexpr uint64_t kDay = kTicksPerDay;

inline uint64_t At(uint16_t year, uint16_t month, uint16_t day, uint16_t hour = 0, uint16_t minute = 0,
                   uint16_t second = 0) {
    CalendarTime c;
    c.Year = year;
    c.Month = month;
    c.Day = day;
    c.Hour = hour;
    c.Minute = minute;
    c.Second = second;
    uint64_t t = 0;
    EXPECT_TRUE(platform::PortableCalendarToTicks(c, t)) << year << "-" << month << "-" << day;
    return t;
}

inline std::string Show(uint64_t t) {
    CalendarTime c;
    if (!platform::PortableTicksToCalendar(t, c)) return "(no date)";
    char text[40];
    std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u:%02u", unsigned(c.Year), unsigned(c.Month),
                  unsigned(c.Day), unsigned(c.Hour), unsigned(c.Minute), unsigned(c.Second));
    return text;
}

// Lines joined with CRLF, each ended by one.
inline std::string Lines(std::initializer_list<std::string> lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

// A calendar around the given lines.
inline std::string Calendar(const std::string& body) {
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\n" + body + "END:VCALENDAR\r\n";
}

}  // namespace icaltest
