// VTIMEZONE definitions as calendar programs write them, turned into onsets:
// the northern and southern hemisphere, the hour a change skips and the hour
// it repeats, and Outlook's rules that start in 1601.
#include <gtest/gtest.h>

#include <string>

#include "ical/ics_calendar.h"
#include "ical/time_zone.h"
#include "ical_fixture.h"

namespace {

using namespace icaltest;

const char* const kNewYork =
    "BEGIN:VTIMEZONE\r\nTZID:America/New_York\r\nX-LIC-LOCATION:America/New_York\r\n"
    "BEGIN:DAYLIGHT\r\nTZOFFSETFROM:-0500\r\nTZOFFSETTO:-0400\r\nTZNAME:EDT\r\nDTSTART:19700308T020000\r\n"
    "RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=2SU\r\nEND:DAYLIGHT\r\n"
    "BEGIN:STANDARD\r\nTZOFFSETFROM:-0400\r\nTZOFFSETTO:-0500\r\nTZNAME:EST\r\nDTSTART:19701101T020000\r\n"
    "RRULE:FREQ=YEARLY;BYMONTH=11;BYDAY=1SU\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n";

const char* const kOutlookBerlin =
    "BEGIN:VTIMEZONE\r\nTZID:W. Europe Standard Time\r\n"
    "BEGIN:STANDARD\r\nDTSTART:16011028T030000\r\nRRULE:FREQ=YEARLY;BYDAY=-1SU;BYMONTH=10\r\n"
    "TZOFFSETFROM:+0200\r\nTZOFFSETTO:+0100\r\nEND:STANDARD\r\n"
    "BEGIN:DAYLIGHT\r\nDTSTART:16010325T020000\r\nRRULE:FREQ=YEARLY;BYDAY=-1SU;BYMONTH=3\r\n"
    "TZOFFSETFROM:+0100\r\nTZOFFSETTO:+0200\r\nEND:DAYLIGHT\r\nEND:VTIMEZONE\r\n";

// Apple's form: an old rule that ended (UNTIL), then today's rule.
const char* const kSydney =
    "BEGIN:VTIMEZONE\r\nTZID:Australia/Sydney\r\n"
    "BEGIN:STANDARD\r\nDTSTART:19960331T030000\r\nRRULE:FREQ=YEARLY;UNTIL=20070324T160000Z;BYMONTH=3;BYDAY=-1SU\r\n"
    "TZOFFSETFROM:+1100\r\nTZOFFSETTO:+1000\r\nEND:STANDARD\r\n"
    "BEGIN:STANDARD\r\nDTSTART:20080406T030000\r\nRRULE:FREQ=YEARLY;BYMONTH=4;BYDAY=1SU\r\n"
    "TZOFFSETFROM:+1100\r\nTZOFFSETTO:+1000\r\nEND:STANDARD\r\n"
    "BEGIN:DAYLIGHT\r\nDTSTART:20081005T020000\r\nRRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=1SU\r\n"
    "TZOFFSETFROM:+1000\r\nTZOFFSETTO:+1100\r\nEND:DAYLIGHT\r\nEND:VTIMEZONE\r\n";

ics::ZoneRules Build(const char* zone) {
    const std::string text = Calendar(zone);
    ics::CalendarDraft calendar;
    EXPECT_EQ(ics::ParseResult::Calendar, ics::ParseCalendar(text.data(), text.size(), calendar));
    ics::ZoneRules rules;
    ics::WorkBudget budget{10000000};
    EXPECT_EQ(1u, calendar.zones.size());
    EXPECT_TRUE(rules.Build(calendar.zones.at(0), budget));
    return rules;
}

struct ZoneCase {
    const char* what;
    uint64_t wall;
    uint64_t utc;
};

void Check(const ics::ZoneRules& zone, const ZoneCase& c, bool roundTrip = true) {
    EXPECT_EQ(Show(c.utc), Show(zone.WallToUtc(c.wall))) << c.what;
    if (roundTrip) {
        EXPECT_EQ(Show(c.wall), Show(zone.UtcToWall(c.utc))) << c.what;
    }
}

TEST(IcalZone, NewYorkAsGoogleWritesIt) {
    const ics::ZoneRules zone = Build(kNewYork);
    Check(zone, {"winter", At(2031, 1, 15, 9), At(2031, 1, 15, 14)});
    Check(zone, {"summer", At(2031, 7, 15, 9), At(2031, 7, 15, 13)});
    Check(zone, {"just before the change", At(2031, 3, 9, 1, 59), At(2031, 3, 9, 6, 59)});
    Check(zone, {"just after it", At(2031, 3, 9, 3), At(2031, 3, 9, 7)});
    // 02:30 on 9 March 2031 never shows on a New York clock: read on the
    // clock before the gap, it is 07:30 UTC (03:30 EDT).
    Check(zone, {"in the gap", At(2031, 3, 9, 2, 30), At(2031, 3, 9, 7, 30)}, false);
    // 01:30 on 2 November 2031 shows twice: the first, still EDT.
    Check(zone, {"in the repeated hour", At(2031, 11, 2, 1, 30), At(2031, 11, 2, 5, 30)});
    Check(zone, {"before the first onset", At(1960, 6, 1, 12), At(1960, 6, 1, 17)}, false);
}

TEST(IcalZone, OutlooksRulesFrom1601) {
    const ics::ZoneRules zone = Build(kOutlookBerlin);
    Check(zone, {"winter", At(2031, 1, 15, 10), At(2031, 1, 15, 9)});
    Check(zone, {"summer", At(2031, 10, 15, 10), At(2031, 10, 15, 8)});
    Check(zone, {"after the last Sunday of October", At(2031, 10, 26, 12), At(2031, 10, 26, 11)});
}

TEST(IcalZone, SydneysSummerIsInJanuaryAndItsOldRuleEnded) {
    const ics::ZoneRules zone = Build(kSydney);
    Check(zone, {"summer", At(2031, 1, 10, 8), At(2031, 1, 9, 21)});
    Check(zone, {"winter", At(2031, 7, 10, 8), At(2031, 7, 9, 22)});
    // The first Sunday of April 2031 is the 6th; under the old rule the
    // change would have been on 30 March.
    Check(zone, {"between the old and the new day", At(2031, 4, 1, 12), At(2031, 4, 1, 1)});
}

TEST(IcalZone, AZoneWithoutOffsetsIsUnusable) {
    const std::string text = Calendar(
        "BEGIN:VTIMEZONE\r\nTZID:Nowhere\r\nBEGIN:STANDARD\r\nDTSTART:19700101T000000\r\nEND:STANDARD\r\n"
        "END:VTIMEZONE\r\n");
    ics::CalendarDraft calendar;
    ASSERT_EQ(ics::ParseResult::Calendar, ics::ParseCalendar(text.data(), text.size(), calendar));
    ics::ZoneRules rules;
    ics::WorkBudget budget{1000};
    EXPECT_FALSE(rules.Build(calendar.zones.at(0), budget));
}

}  // namespace
