// Zones the file names without defining them, read from the system's own
// zone data by their IANA names, old aliases and Windows names; names that
// nobody knows; a definition the program cannot read for a zone the system
// knows; and a series taken over from one of its instances on. Read in
// London in 2041.
#include <gtest/gtest.h>

#include <string>

#include "ical/ics_calendar.h"
#include "ical/import_plan.h"
#include "ical_fixture.h"

namespace {

using namespace icaltest;

// Builds small calendars as text, plans their import at a fixed moment and compares each planned
// alarm's London wall time, its one-off or repeat settings and its unknown-zone flag. SetUp fixes
// London's two clock changes of 2041 and the present before a test body runs, and Plan hands that
// present to the importer, so what counts as past never depends on the real date. The suite runs
// once with Zone::Fake and once with Zone::System, and both must give the same times.
class IcalZoneNames : public InLondon {
protected:
    void SetUp() override { UseLondon(At(2041, 3, 31, 1), At(2041, 10, 27, 1), At(2041, 1, 1)); }

    ics::ImportPlan Plan(const std::string& body) { return PlanOf(body, now_); }
};

// Expected times are London's, so the season counts on both sides: 07:20 in Budapest in July is
// 05:20 UTC, which London shows as 06:20. A zone nobody knows has its wall time kept as if it were
// London's and sets UnknownZone, so 09:00 stays 09:00. Etc/UTC must not fall into that case: its
// 09:00 becomes 10:00.
TEST_P(IcalZoneNames, ZonesByNameComeFromTheSystem) {
    const struct {
        const char* what;
        std::string start;
        const char* time;
        bool unknown;
    } cases[] = {
        {"an IANA name", "DTSTART;TZID=Europe/Budapest:20410707T072000", "2041-07-07 06:20:00", false},
        {"an old alias", "DTSTART;TZID=US/Pacific:20410115T090000", "2041-01-15 17:00:00", false},
        {"a Windows name", "DTSTART;TZID=W. Europe Standard Time:20410715T090000", "2041-07-15 08:00:00", false},
        {"a Windows name with an odd form", "DTSTART;TZID=\"AUS Eastern Standard Time\":20410110T080000",
         "2041-01-09 21:00:00", false},
        {"libical's prefix", "DTSTART;TZID=/softwarestudio.org/Olson_20011030_5/America/New_York:20410115T090000",
         "2041-01-15 14:00:00", false},
        {"a name of UTC", "DTSTART;TZID=Etc/UTC:20410715T090000", "2041-07-15 10:00:00", false},
        {"nobody's zone", "DTSTART;TZID=Mars/Olympus_Mons:20410715T090000", "2041-07-15 09:00:00", true},
        {"a path", "DTSTART;TZID=../../../etc/localtime:20410715T090000", "2041-07-15 09:00:00", true},
    };
    for (const auto& c : cases) {
        const ics::ImportPlan plan = Plan("BEGIN:VEVENT\r\n" + c.start + "\r\nEND:VEVENT\r\n");
        // Stops the test here if the count is off, since the next lines index alarms[0].
        ASSERT_EQ(1u, plan.alarms.size()) << c.what;
        EXPECT_EQ(c.time, Show(plan.alarms[0].Time)) << c.what;
        EXPECT_EQ(c.unknown, plan.alarms[0].UnknownZone) << c.what;
    }
}

TEST_P(IcalZoneNames, RepeatsOnAnotherClockComeAsOneOffsUnlessTheyKeepInStep) {
    const ics::ImportPlan plan = Plan(
        // Chicago changes its clocks weeks before London.
        "BEGIN:VEVENT\r\nDTSTART;TZID=America/Chicago:20410107T090000\r\nRRULE:FREQ=WEEKLY\r\nEND:VEVENT\r\n"
        // UTC never changes; London does.
        "BEGIN:VEVENT\r\nDTSTART:20410107T200000Z\r\nRRULE:FREQ=WEEKLY\r\nEND:VEVENT\r\n"
        // Lisbon keeps London's clock all year.
        "BEGIN:VEVENT\r\nDTSTART;TZID=Europe/Lisbon:20410107T200000\r\nRRULE:FREQ=WEEKLY\r\nEND:VEVENT\r\n");
    ASSERT_EQ(3u, plan.alarms.size());
    EXPECT_EQ("2041-01-07 15:00:00", Show(plan.alarms[0].Time));
    // A weekly repeat on London's clock would go wrong: from 10 to 31 March 2041 Chicago is
    // already on summer time and London is not, so 09:00 there is 14:00 in London instead of
    // 15:00.
    EXPECT_TRUE(plan.alarms[0].OneOff);
    EXPECT_EQ("2041-01-07 20:00:00", Show(plan.alarms[1].Time));
    EXPECT_TRUE(plan.alarms[1].OneOff);
    EXPECT_EQ("2041-01-07 20:00:00", Show(plan.alarms[2].Time));
    EXPECT_FALSE(plan.alarms[2].OneOff);
    EXPECT_EQ(2u, plan.alarms[2].RepeatMode);
}

// The STANDARD block has no offsets, so no rules can be built from it. 08:00 shows that Berlin's
// summer time was still applied; treated as an unknown zone, the event would have stayed at 09:00.
TEST_P(IcalZoneNames, AnUnreadableDefinitionOfAKnownZoneGivesWayToTheSystems) {
    const ics::ImportPlan plan = Plan(
        "BEGIN:VTIMEZONE\r\nTZID:Europe/Berlin\r\nBEGIN:STANDARD\r\nDTSTART:19700101T000000\r\nEND:STANDARD\r\n"
        "END:VTIMEZONE\r\n"
        "BEGIN:VEVENT\r\nDTSTART;TZID=Europe/Berlin:20410715T090000\r\nEND:VEVENT\r\n");
    ASSERT_EQ(1u, plan.alarms.size());
    EXPECT_EQ("2041-07-15 08:00:00", Show(plan.alarms[0].Time));
}

TEST_P(IcalZoneNames, EveryReminderIsAnAlarmOfItsOwn) {
    const ics::ImportPlan plan = Plan(
        "BEGIN:VEVENT\r\nDTSTART:20410210T090000\r\nSUMMARY:Dentist\r\n"
        "BEGIN:VALARM\r\nACTION:DISPLAY\r\nTRIGGER:-P1D\r\nEND:VALARM\r\n"
        "BEGIN:VALARM\r\nACTION:AUDIO\r\nTRIGGER:-PT15M\r\nEND:VALARM\r\n"
        "BEGIN:VALARM\r\nACTION:DISPLAY\r\nTRIGGER;VALUE=DATE-TIME:20410210T070000Z\r\nEND:VALARM\r\n"
        "BEGIN:VALARM\r\nACTION:DISPLAY\r\nTRIGGER;VALUE=DATE-TIME:20401210T070000Z\r\nEND:VALARM\r\n"
        "END:VEVENT\r\n");
    ASSERT_EQ(3u, plan.alarms.size());  // the last reminder is past
    // One day before 09:00 on the 10th, then 15 minutes before it, then a fixed UTC time. Nothing
    // is planned for 09:00 itself: the reminders stand in for the start.
    EXPECT_EQ("2041-02-09 09:00:00", Show(plan.alarms[0].Time));
    EXPECT_EQ("2041-02-10 08:45:00", Show(plan.alarms[1].Time));
    EXPECT_EQ(5u, plan.alarms[1].Action);
    EXPECT_EQ("2041-02-10 07:00:00", Show(plan.alarms[2].Time));
    for (const ics::ImportedAlarm& a : plan.alarms) EXPECT_EQ("Dentist", a.Text);
    // A reminder dropped because it is past does not count as skipped.
    EXPECT_EQ(0u, plan.skipped);
}

TEST_P(IcalZoneNames, ThisAndFutureTakesTheSeriesOver) {
    const ics::ImportPlan plan = Plan(
        "BEGIN:VEVENT\r\nUID:s@x\r\nDTSTART:20401201T180000\r\nRRULE:FREQ=DAILY\r\nSUMMARY:Early\r\nEND:VEVENT\r\n"
        "BEGIN:VEVENT\r\nUID:s@x\r\nRECURRENCE-ID;RANGE=THISANDFUTURE:20410110T180000\r\n"
        "DTSTART:20410110T190000\r\nSUMMARY:Later\r\nEND:VEVENT\r\n");
    ASSERT_EQ(2u, plan.alarms.size());
    // The series ends before the instance: its next one only.
    EXPECT_EQ("Early", plan.alarms[0].Text);
    EXPECT_EQ("2041-01-01 18:00:00", Show(plan.alarms[0].Time));
    // A plain daily repeat would still ring at 18:00 on 10 January, beside the 19:00 series that
    // replaces it.
    EXPECT_TRUE(plan.alarms[0].OneOff);
    // The rest goes on an hour later, every day.
    EXPECT_EQ("Later", plan.alarms[1].Text);
    EXPECT_EQ("2041-01-10 19:00:00", Show(plan.alarms[1].Time));
    // The replacing event has no RRULE of its own: the daily step comes from the first event.
    EXPECT_EQ(2u, plan.alarms[1].RepeatMode);
    EXPECT_EQ(1u, plan.alarms[1].RepeatCount);
    EXPECT_EQ(3u, plan.alarms[1].RepeatUnit);
}

INSTANTIATE_TEST_SUITE_P(Zones, IcalZoneNames, ::testing::Values(Zone::Fake, Zone::System), ZoneName);

}  // namespace
