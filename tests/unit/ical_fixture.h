// What the iCalendar tests share: calendars written as lists of lines, and
// times as calendar fields.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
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

enum class Zone { Fake, System };

// Tests that read times in London: with a fake London for one year (summer
// time between two universal instants) and, where the system's zone is
// London's, with the system's own conversions (natively TZ is set here;
// under Wine the run sets TZ=Europe/London).
class InLondon : public ::testing::TestWithParam<Zone> {
protected:
    // springUtc, fallUtc: the year's changes; now: local now for the test.
    void UseLondon(uint64_t springUtc, uint64_t fallUtc, uint64_t now) {
#ifndef _WIN32
        const char* tz = std::getenv("TZ");
        savedTz_ = tz ? tz : "";
        hadTz_ = tz != nullptr;
        setenv("TZ", "Europe/London", 1);
        tzset();
        changedTz_ = true;
#endif
        platform::FakeZone zone;
        if (GetParam() == Zone::System) {
            zone.system = true;
            uint64_t summer = 0;
            const uint64_t middle = springUtc + (fallUtc - springUtc) / 2;
            if (!platform::os::UniversalToLocal(middle, summer) || summer != middle + kHour)
                GTEST_SKIP() << "the system's time zone is not Europe/London";
        } else {
            zone.offsetBefore = 0;
            zone.offsetAfter = int64_t(kHour);
            zone.changeAt = springUtc;
            zone.changeBackAt = fallUtc;
        }
        platform::SetFakeZone(zone);
        now_ = now;
        platform::SetFakeNow(now_);
    }
    void TearDown() override {
        platform::ClearFakeClock();
#ifndef _WIN32
        if (!changedTz_) return;
        if (hadTz_)
            setenv("TZ", savedTz_.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
#endif
    }

    uint64_t now_ = 0;

private:
    std::string savedTz_;
    bool hadTz_ = false;
    bool changedTz_ = false;
};

inline std::string ZoneName(const ::testing::TestParamInfo<Zone>& info) {
    return info.param == Zone::Fake ? "Fake" : "System";
}

}  // namespace icaltest
