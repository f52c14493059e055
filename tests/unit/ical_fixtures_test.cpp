// Calendars as Google, Outlook, Apple's Calendar and Thunderbird export them
// (tests/e2e/ical/, written after RFC 5545 and the shapes those programs
// are known to write), read in London in 2041: zones with their own summer
// times (New York changes three weeks before London, Sydney's summer is in
// January), Outlook's 1601 rules, triggers, all-day events, folded lines and
// escaped commas. The end-to-end test imports the same files through the
// program.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ical/ics_calendar.h"
#include "ical/import_plan.h"
#include "ical_fixture.h"
#include "platform/file.h"

namespace {

using namespace icaltest;

struct Row {
    std::string time;
    uint32_t mode;
    bool oneOff;
    std::string days;  // "SMTWTFS", '-' for unticked
    std::string text;  // ANSI (Windows-1252)
    uint32_t action;
};

std::vector<Row> ImportFixture(const char* name, uint64_t now, uint32_t& skipped, uint32_t& linesNotRead) {
#ifdef _WIN32
    const std::string path = std::string("Z:") + VOK_SOURCE_DIR + "/tests/e2e/ical/" + name;
#else
    const std::string path = std::string(VOK_SOURCE_DIR) + "/tests/e2e/ical/" + name;
#endif
    platform::File file;
    EXPECT_TRUE(file.Open(path.c_str(), platform::FileMode::ReadOnlyShared)) << path;
    std::string bytes(static_cast<size_t>(file.Size()), '\0');
    file.ReadAt(0, &bytes[0], static_cast<uint32_t>(bytes.size()));
    ics::CalendarDraft calendar;
    EXPECT_EQ(ics::ParseResult::Calendar, ics::ParseCalendar(bytes.data(), bytes.size(), calendar)) << name;
    ics::ImportPlan plan;
    ics::PlanImport(calendar, now, plan);
    skipped = plan.skipped;
    linesNotRead = plan.linesNotRead;
    std::vector<Row> rows;
    for (const ics::ImportedAlarm& a : plan.alarms) {
        std::string days;
        for (uint32_t d = 0; d < 7; ++d) days += a.Days[d] ? "SMTWTFS"[d] : '-';
        rows.push_back({Show(a.Time), a.RepeatMode, a.OneOff, days, a.Text, a.Action});
    }
    return rows;
}

void ExpectFixture(const char* name, uint64_t now, const std::vector<Row>& expected, uint32_t expectedSkipped,
                   uint32_t expectedLinesNotRead = 0) {
    uint32_t skipped = 0, linesNotRead = 0;
    const std::vector<Row> rows = ImportFixture(name, now, skipped, linesNotRead);
    EXPECT_EQ(expectedSkipped, skipped) << name;
    EXPECT_EQ(expectedLinesNotRead, linesNotRead) << name;
    ASSERT_EQ(expected.size(), rows.size()) << name;
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(expected[i].time, rows[i].time) << name << " " << expected[i].text;
        EXPECT_EQ(expected[i].mode, rows[i].mode) << name << " " << expected[i].text;
        EXPECT_EQ(expected[i].oneOff, rows[i].oneOff) << name << " " << expected[i].text;
        EXPECT_EQ(expected[i].days, rows[i].days) << name << " " << expected[i].text;
        EXPECT_EQ(expected[i].text, rows[i].text) << name;
        EXPECT_EQ(expected[i].action, rows[i].action) << name << " " << expected[i].text;
    }
}

class IcalFixtures : public InLondon {
protected:
    void SetUp() override { UseLondon(At(2041, 3, 31, 1), At(2041, 10, 27, 1), At(2041, 1, 1)); }

    void Expect(const char* name, const std::vector<Row>& expected, uint32_t expectedSkipped,
                uint32_t expectedLinesNotRead = 0) {
        ExpectFixture(name, now_, expected, expectedSkipped, expectedLinesNotRead);
    }
};

TEST_P(IcalFixtures, Google) {
    Expect("google_work.ics",
           {
               // 09:00 in New York, already on summer time, is 13:00 in London;
               // the summer times part for weeks each year: the next one only.
               {"2041-03-18 12:50:00", 0, true, "-------", "Team standup, all hands", 6},
               {"2041-07-04 09:00:00", 0, false, "-------", "Independence Day", 6},
               {"2041-06-01 15:00:00", 0, false, "-------", "Call with Tokyo", 6},
               // 9 in the morning the day before the 1st: months would step from the 30th.
               {"2041-04-30 09:00:00", 0, true, "-------", "Rent due", 6},
           },
           1);  // the cancelled one
}

TEST_P(IcalFixtures, Outlook) {
    Expect("outlook_berlin.ics",
           {
               {"2041-10-15 08:45:00", 2, false, "-------", "Jahresgespr\xE4" "ch", 6},
               {"2041-05-14 12:45:00", 5, false, "--T----", "Projekt-Review", 6},  // the 2nd Tuesday
               {"2041-02-12 07:15:00", 0, false, "-------", "Zahnarzt, Dr. M\xFCller", 6},
           },
           0);
}

TEST_P(IcalFixtures, AppleCalendar) {
    Expect("apple_sydney.ics",
           {
               {"2041-01-09 20:00:00", 0, false, "-------", "Flight to Perth", 5},
               {"2041-06-19 09:00:00", 0, true, "-------", "Mum\x92s birthday", 6},
               // 07:00 on a Sydney Saturday in winter is 22:00 on a London
               // Friday; Sydney's summer is London's winter: the next one only.
               {"2041-07-05 22:00:00", 0, true, "-------", "Weekly yoga", 6},
           },
           0);
}

TEST_P(IcalFixtures, Thunderbird) {
    Expect("thunderbird_berlin.ics",
           {
               {"2041-01-08 16:30:00", 0, true, "-------", "Physio", 6},
               {"2041-01-01 07:00:00", 2, false, "-------",
                "Tabletten, Vitamine; dann Fr\xFChst\xFC" "ck \x96 nicht vergessen, auch am Wochenende", 6},
           },
           0);
}

// Zones the files name without defining them, names escaped as Outlook
// writes them, and zones defined for a few years only: London and New York
// (below) see the same instants on their own clocks.
TEST_P(IcalFixtures, GoogleWithoutZoneDefinitions) {
    Expect("google_budapest.ics",
           {
               // 07:20 in Budapest is 06:20 in London; both change their clocks together.
               {"2041-01-07 06:20:00", 4, false, "-M-----", "Heti megbesz\xE9l\xE9s", 6},
               {"2041-02-15 16:30:00", 0, false, "-------", "Vacsora", 6},
               // Google writes a time without a zone on its calendar's clock.
               {"2041-03-01 09:00:00", 0, false, "-------", "Fogorvos", 6},
               {"2041-03-20 09:00:00", 0, false, "-------", "Anya sz\xFClet\xE9snapja", 6},
           },
           0);
}

TEST_P(IcalFixtures, OutlookWithEscapedZoneNames) {
    Expect("outlook_kuala_lumpur.ics",
           {
               {"2041-01-11 01:30:00", 0, false, "-------", "Server reboot", 6},
               {"2041-06-07 12:45:00", 4, false, "-----F-", "Weekly figures", 6},
           },
           0);
}

TEST_P(IcalFixtures, AppleWithStructuredLocationAndFourReminders) {
    Expect("apple_structured_location.ics",
           {
               // 18:00 in Los Angeles is 02:00 the next day here: a day before,
               // a quarter of an hour before, and at 23:00 UTC; Apple's
               // placeholder of no reminder is none.
               {"2041-04-12 02:00:00", 0, false, "-------", "Dinner with Sam", 5},
               {"2041-04-13 01:45:00", 0, false, "-------", "Dinner with Sam", 6},
               {"2041-04-13 00:00:00", 0, false, "-------", "Dinner with Sam", 6},
               // Apple's floating times float.
               {"2041-05-01 07:00:00", 0, false, "-------", "Morning run", 6},
           },
           0, 1);
}

TEST_P(IcalFixtures, OldMozillaWithBlankLinesInItsFolds) {
    Expect("mozilla_blank_lines.ics",
           {
               {"2041-03-05 07:15:00", 0, false, "-------", "Zahnarzt", 6},
               {"2041-02-12 15:00:00", 0, false, "-------", "Telefonkonferenz New York", 6},
           },
           0);
}

TEST_P(IcalFixtures, WordPressZoneForTwoYearsOnly) {
    Expect("wordpress_short_vtimezone.ics",
           {
               {"2041-02-10 09:00:00", 0, false, "-------", "Vorlesestunde f\xFCr Kinder", 6},
               // Summer time in Paris, though the file's zone ends in 2040.
               {"2041-06-20 18:00:00", 0, false, "-------", "Lesung am Sommerabend", 6},
           },
           0);
}

INSTANTIATE_TEST_SUITE_P(Zones, IcalFixtures, ::testing::Values(Zone::Fake, Zone::System), ZoneName);

class IcalFixturesNewYork : public InNewYork {
protected:
    void SetUp() override { UseNewYork(At(2041, 1, 1)); }
};

TEST_F(IcalFixturesNewYork, Google) {
    ExpectFixture("google_budapest.ics", now_,
                  {
                      // New York changes its clocks on other days than Budapest.
                      {"2041-01-07 01:20:00", 0, true, "-------", "Heti megbesz\xE9l\xE9s", 6},
                      {"2041-02-15 11:30:00", 0, false, "-------", "Vacsora", 6},
                      {"2041-03-01 04:00:00", 0, false, "-------", "Fogorvos", 6},
                      {"2041-03-20 09:00:00", 0, false, "-------", "Anya sz\xFClet\xE9snapja", 6},
                  },
                  0);
    ExpectFixture("google_work.ics", now_,
                  {
                      {"2041-03-18 08:50:00", 4, false, "-M-W-F-", "Team standup, all hands", 6},
                      {"2041-07-04 09:00:00", 0, false, "-------", "Independence Day", 6},
                      {"2041-06-01 10:00:00", 0, false, "-------", "Call with Tokyo", 6},
                      {"2041-04-30 09:00:00", 0, true, "-------", "Rent due", 6},
                  },
                  1);
}

TEST_F(IcalFixturesNewYork, Outlook) {
    ExpectFixture("outlook_kuala_lumpur.ics", now_,
                  {
                      {"2041-01-10 20:30:00", 0, false, "-------", "Server reboot", 6},
                      {"2041-06-07 07:45:00", 0, true, "-------", "Weekly figures", 6},
                  },
                  0);
}

TEST_F(IcalFixturesNewYork, Apple) {
    ExpectFixture("apple_structured_location.ics", now_,
                  {
                      {"2041-04-11 21:00:00", 0, false, "-------", "Dinner with Sam", 5},
                      {"2041-04-12 20:45:00", 0, false, "-------", "Dinner with Sam", 6},
                      {"2041-04-12 19:00:00", 0, false, "-------", "Dinner with Sam", 6},
                      {"2041-05-01 07:00:00", 0, false, "-------", "Morning run", 6},
                  },
                  0, 1);
}

TEST_F(IcalFixturesNewYork, OldMozillaAndWordPress) {
    ExpectFixture("mozilla_blank_lines.ics", now_,
                  {
                      {"2041-03-05 02:15:00", 0, false, "-------", "Zahnarzt", 6},
                      {"2041-02-12 10:00:00", 0, false, "-------", "Telefonkonferenz New York", 6},
                  },
                  0);
    ExpectFixture("wordpress_short_vtimezone.ics", now_,
                  {
                      {"2041-02-10 04:00:00", 0, false, "-------", "Vorlesestunde f\xFCr Kinder", 6},
                      {"2041-06-20 13:00:00", 0, false, "-------", "Lesung am Sommerabend", 6},
                  },
                  0);
}

}  // namespace
