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

class IcalFixtures : public InLondon {
protected:
    void SetUp() override { UseLondon(At(2041, 3, 31, 1), At(2041, 10, 27, 1), At(2041, 1, 1)); }

    std::vector<Row> Import(const char* name, uint32_t& skipped) {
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
        ics::PlanImport(calendar, now_, plan);
        skipped = plan.skipped;
        std::vector<Row> rows;
        for (const ics::ImportedAlarm& a : plan.alarms) {
            std::string days;
            for (uint32_t d = 0; d < 7; ++d) days += a.Days[d] ? "SMTWTFS"[d] : '-';
            rows.push_back({Show(a.Time), a.RepeatMode, a.OneOff, days, a.Text, a.Action});
        }
        return rows;
    }

    void Expect(const char* name, const std::vector<Row>& expected, uint32_t expectedSkipped) {
        uint32_t skipped = 0;
        const std::vector<Row> rows = Import(name, skipped);
        EXPECT_EQ(expectedSkipped, skipped) << name;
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
               {"2041-05-14 12:45:00", 0, true, "-------", "Projekt-Review", 6},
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

INSTANTIATE_TEST_SUITE_P(Zones, IcalFixtures, ::testing::Values(Zone::Fake, Zone::System), ZoneName);

}  // namespace
