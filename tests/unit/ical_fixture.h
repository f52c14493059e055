// What the iCalendar tests share: calendars written as lists of lines, and
// times as calendar fields.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>

#include "ical/ics_calendar.h"
#include "ical/import_plan.h"
#include "london_tz.h"
#include "platform/calendar.h"
#include "platform/clock.h"
#include "schedule_fixture.h"
#include "tests/support/ticks.h"

namespace icaltest {

using schedtest::At;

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

// The plan of a calendar around the given lines, read at local now.
inline ics::ImportPlan PlanOf(const std::string& body, uint64_t now) {
    const std::string text = Calendar(body);
    ics::CalendarDraft calendar;
    EXPECT_EQ(ics::ParseResult::Calendar, ics::ParseCalendar(text.data(), text.size(), calendar));
    ics::ImportPlan plan;
    ics::PlanImport(calendar, now, plan);
    return plan;
}

enum class Zone { Fake, System };

// Tests that read times in London: with a fake London (summer time between
// the two universal instants given, and in the other years on the European
// Union's days) and, where the system's zone is
// London's, with the system's own conversions (natively TZ is set here;
// under Wine the run sets TZ=Europe/London).
class InLondon : public ::testing::TestWithParam<Zone> {
protected:
    // springUtc, fallUtc: the year's changes; now: local now for the test.
    void UseLondon(uint64_t springUtc, uint64_t fallUtc, uint64_t now) {
        londonTz_.Set();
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
            // Repeats on another zone's clock are judged over two years.
            zone.europeanYears = true;
        }
        platform::SetFakeZone(zone);
        now_ = now;
        platform::SetFakeNow(now_);
    }
    void TearDown() override {
        platform::ClearFakeClock();
        londonTz_.Restore();
    }

    uint64_t now_ = 0;

private:
    LondonTz londonTz_;
};

// Tests that read times in New York, with the system's own conversions:
// natively TZ is set here; under Wine the run gives these tests (their
// names hold "NewYork") TZ=America/New_York.
class InNewYork : public ::testing::Test {
protected:
    void UseNewYork(uint64_t now) {
        tz_.Set("America/New_York");
        uint64_t summer = 0, winter = 0;
        if (!platform::os::UniversalToLocal(At(2041, 7, 1, 12), summer) || summer != At(2041, 7, 1, 8) ||
            !platform::os::UniversalToLocal(At(2041, 1, 1, 12), winter) || winter != At(2041, 1, 1, 7))
            GTEST_SKIP() << "the system's time zone is not America/New_York";
        platform::FakeZone zone;
        zone.system = true;
        platform::SetFakeZone(zone);
        now_ = now;
        platform::SetFakeNow(now_);
    }
    void TearDown() override {
        platform::ClearFakeClock();
        tz_.Restore();
    }

    uint64_t now_ = 0;

private:
    LondonTz tz_;
};

inline std::string ZoneName(const ::testing::TestParamInfo<Zone>& info) {
    return info.param == Zone::Fake ? "Fake" : "System";
}

}  // namespace icaltest
