// The reader as tolerant as the widely used parsers: lines it cannot read
// are passed over and counted where the import does not use them, blank
// lines inside folds and lines that plainly go on from the one before are
// folds, and an event missing only what the import does not need comes in.
// What the import needs still refuses the file when it is damaged.
#include <gtest/gtest.h>

#include <string>

#include "ical/ics_calendar.h"
#include "ical/import_plan.h"
#include "ical_fixture.h"

namespace {

using namespace icaltest;
using ics::ParseResult;

TEST(IcalTolerant, UnreadableLinesOfUnusedPropertiesAreCountedAndPassedOver) {
    const struct {
        const char* what;
        std::string line;
        ParseResult result;
        uint32_t notRead;
    } cases[] = {
        {"a quote inside a quoted parameter", "X-APPLE-STRUCTURED-LOCATION;X-TITLE=\"Caf\xC3\xA9 \"Am Markt\"\":geo:1,2",
         ParseResult::Calendar, 1},
        {"a parameter without a value", "ATTENDEE;RSVP;CN=Jo:mailto:jo@example.org", ParseResult::Calendar, 1},
        {"an unclosed quote", "ORGANIZER;CN=\"Jo:mailto:jo@example.org", ParseResult::Calendar, 1},
        {"a name alone", "X-WHATEVER", ParseResult::Calendar, 1},
        {"a start the import needs", "DTSTART;TZID=\"Europe/Berlin:20410101T090000", ParseResult::Broken, 0},
        {"a rule the import needs", "RRULE;X=\"a\"b:FREQ=DAILY", ParseResult::Broken, 0},
    };
    for (const auto& c : cases) {
        const std::string text = Calendar(Lines({"BEGIN:VEVENT", "DTSTART:20410105T090000", c.line,
                                                 "SUMMARY:Still here", "END:VEVENT"}));
        ics::CalendarDraft calendar;
        EXPECT_EQ(c.result, ics::ParseCalendar(text.data(), text.size(), calendar)) << c.what;
        if (c.result != ParseResult::Calendar) continue;
        EXPECT_EQ(c.notRead, calendar.linesNotRead) << c.what;
        ASSERT_EQ(1u, calendar.events.size()) << c.what;
        EXPECT_EQ("Still here", calendar.events[0].summary) << c.what;
    }
}

TEST(IcalTolerant, BlankLinesAndPlainContinuationsAreFolds) {
    const std::string text = Calendar(
        "BEGIN:VEVENT\r\n"
        "SUMMARY:Board\r\n\r\n meeting\r\n"                     // a blank line inside a fold
        "DESCRIPTION:When: Friday\\, 14:00.\r\n"                 // Outlook's unfolded text
        "Where: Room 4.12\r\n"                                   // reads as a property of its own
        "*~*~*~*~*~*~*~*~*~*\r\n"                                // goes on from the line before
        "Please bring the figures.\r\n"
        "DTSTART\r\n ;TZID=Europe/Berlin\r\n\r\n :20410105T090000\r\n"  // old Mozilla's name alone
        "END:VEVENT\r\n");
    ics::CalendarDraft calendar;
    ASSERT_EQ(ParseResult::Calendar, ics::ParseCalendar(text.data(), text.size(), calendar));
    ASSERT_EQ(1u, calendar.events.size());
    const ics::EventDraft& e = calendar.events[0];
    EXPECT_EQ("Boardmeeting", e.summary);
    EXPECT_EQ("20410105T090000", e.start.value);
    EXPECT_EQ("Europe/Berlin", e.start.tzid);
    EXPECT_EQ(0u, calendar.linesNotRead);
    // A continuation of a component's END spoils its name: still damaged.
    const std::string broken = Calendar("BEGIN:VEVENT\r\nDTSTART:20410105T090000\r\nEND:VEVENT\r\nstray text\r\n");
    EXPECT_EQ(ParseResult::Broken, ics::ParseCalendar(broken.data(), broken.size(), calendar));
}

TEST(IcalTolerant, ZoneNamesAreUnescapedQuotedOrNot) {
    const std::string text = Calendar(Lines({
        "BEGIN:VTIMEZONE", "TZID:Kuala Lumpur\\, Singapore", "BEGIN:STANDARD", "DTSTART:16010101T000000",
        "TZOFFSETFROM:+0800", "TZOFFSETTO:+0800", "END:STANDARD", "END:VTIMEZONE",
        "BEGIN:VEVENT", "DTSTART;TZID=\"Kuala Lumpur, Singapore\":20410111T093000", "END:VEVENT",
        "BEGIN:VEVENT", "DTSTART;TZID=Kuala Lumpur\\, Singapore:20410111T093000", "END:VEVENT",
    }));
    ics::CalendarDraft calendar;
    ASSERT_EQ(ParseResult::Calendar, ics::ParseCalendar(text.data(), text.size(), calendar));
    ASSERT_EQ(1u, calendar.zones.size());
    EXPECT_EQ("Kuala Lumpur, Singapore", calendar.zones[0].tzid);
    ASSERT_EQ(2u, calendar.events.size());
    EXPECT_EQ("Kuala Lumpur, Singapore", calendar.events[0].start.tzid);
    EXPECT_EQ("Kuala Lumpur, Singapore", calendar.events[1].start.tzid);
}

class IcalTolerantImport : public InLondon {
protected:
    void SetUp() override { UseLondon(At(2041, 3, 31, 1), At(2041, 10, 27, 1), At(2041, 1, 1)); }
};

TEST_P(IcalTolerantImport, AnEventMissingOnlyWhatTheImportDoesNotNeedComesIn) {
    // No UID, DTSTAMP, SUMMARY or DTEND; a reminder without an action.
    const ics::ImportPlan plan = PlanOf(
        Lines({"BEGIN:VEVENT", "DTSTART:20410105T090000", "BEGIN:VALARM", "TRIGGER:-PT5M", "END:VALARM", "END:VEVENT"}),
        now_);
    ASSERT_EQ(1u, plan.alarms.size());
    EXPECT_EQ("2041-01-05 08:55:00", Show(plan.alarms[0].Time));
    EXPECT_EQ("", plan.alarms[0].Text);
}

INSTANTIATE_TEST_SUITE_P(Zones, IcalTolerantImport, ::testing::Values(Zone::Fake, Zone::System), ZoneName);

}  // namespace
