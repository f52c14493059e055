// What events become, read in London (2031: BST from 30 March to 26
// October) from files written in other zones: floating, UTC and zoned
// times, all-day events, triggers, rules the program can say and rules it
// cannot, and what is skipped. Each case runs with a fake London and, where
// the system's zone is London's, with the system's own conversions
// (natively TZ is set here; under Wine run with TZ=Europe/London).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>

#include <string>
#include <utility>
#include <vector>

#include "ical/ics_calendar.h"
#include "ical/import_plan.h"
#include "ical_fixture.h"
#include "platform/clock.h"

namespace {

using namespace icaltest;

const char* const kNewYorkZone =
    "BEGIN:VTIMEZONE\r\nTZID:America/New_York\r\n"
    "BEGIN:DAYLIGHT\r\nTZOFFSETFROM:-0500\r\nTZOFFSETTO:-0400\r\nDTSTART:19700308T020000\r\n"
    "RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=2SU\r\nEND:DAYLIGHT\r\n"
    "BEGIN:STANDARD\r\nTZOFFSETFROM:-0400\r\nTZOFFSETTO:-0500\r\nDTSTART:19701101T020000\r\n"
    "RRULE:FREQ=YEARLY;BYMONTH=11;BYDAY=1SU\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n";

struct Expected {
    Expected(std::string t, uint32_t m = 0, bool o = false, uint32_t c = 10, uint32_t u = 0, std::string d = "",
             uint32_t ord = 0, uint32_t before = 0)
        : time(std::move(t)), mode(m), oneOff(o), count(c), unit(u), days(std::move(d)), ordinal(ord),
          daysBefore(before) {}
    std::string time;  // local, as Show writes it
    uint32_t mode;
    bool oneOff;
    uint32_t count, unit;
    std::string days;  // ticked days as "SMTWTFS" letters, '-' for the others
    uint32_t ordinal, daysBefore;  // the monthly modes' place in the month
};

// "0,1,...,n-1"
std::string Numbers(int n) {
    std::string list;
    for (int i = 0; i < n; ++i) list += (i ? "," : "") + std::to_string(i);
    return list;
}

class IcalImport : public InLondon {
protected:
    void SetUp() override { UseLondon(At(2031, 3, 30, 1), At(2031, 10, 26, 1), At(2031, 1, 1, 12)); }

    ics::ImportPlan Plan(const std::string& body) { return PlanOf(body, now_); }

    static std::string Days(const uint32_t (&days)[7]) {
        std::string s;
        for (uint32_t d = 0; d < 7; ++d) s += days[d] ? "SMTWTFS"[d] : '-';
        return s;
    }

    void ExpectAlarm(const std::string& what, const std::string& event, const Expected& e) {
        // Every file of these cases defines New York; most events do not use it.
        const ics::ImportPlan plan = Plan(std::string(kNewYorkZone) + "BEGIN:VEVENT\r\n" + event + "END:VEVENT\r\n");
        ASSERT_EQ(1u, plan.alarms.size()) << what;
        const ics::ImportedAlarm& a = plan.alarms[0];
        EXPECT_EQ(e.time, Show(a.Time)) << what;
        EXPECT_EQ(e.mode, a.RepeatMode) << what;
        EXPECT_EQ(e.oneOff, a.OneOff) << what;
        if (e.mode == 2 || e.mode == 5 || e.mode == 6) {
            EXPECT_EQ(e.count, a.RepeatCount) << what;
            EXPECT_EQ(e.unit, a.RepeatUnit) << what;
        }
        EXPECT_EQ(e.ordinal, a.Ordinal) << what;
        EXPECT_EQ(e.daysBefore, a.DaysBefore) << what;
        EXPECT_EQ(e.days.empty() ? "-------" : e.days, Days(a.Days)) << what;
    }

};

TEST_P(IcalImport, TimesComeToTheLocalClock) {
    const struct {
        const char* what;
        std::string event;
        Expected expected;
    } cases[] = {
        {"floating, as it is", "DTSTART:20310115T093000\r\n", {"2031-01-15 09:30:00"}},
        {"UTC in winter", "DTSTART:20310115T093000Z\r\n", {"2031-01-15 09:30:00"}},
        {"UTC in summer", "DTSTART:20310615T093000Z\r\n", {"2031-06-15 10:30:00"}},
        {"New York in winter", "DTSTART;TZID=America/New_York:20310115T090000\r\n",
         {"2031-01-15 14:00:00"}},
        // New York has gone to summer time (9 March), London not yet (30 March).
        {"New York in March", "DTSTART;TZID=America/New_York:20310317T090000\r\n",
         {"2031-03-17 13:00:00"}},
        {"a TZID the file does not define, as floating", "DTSTART;TZID=Mars/Olympus:20310115T090000\r\n",
         {"2031-01-15 09:00:00"}},
        {"a TZID named UTC", "DTSTART;TZID=UTC:20310615T090000\r\n", {"2031-06-15 10:00:00"}},
        {"all day, at 09:00", "DTSTART;VALUE=DATE:20310704\r\nDTEND;VALUE=DATE:20310705\r\n",
         {"2031-07-04 09:00:00"}},
        {"trigger 15 minutes before",
         "DTSTART:20310115T093000\r\nBEGIN:VALARM\r\nACTION:DISPLAY\r\nTRIGGER:-PT15M\r\nEND:VALARM\r\n",
         {"2031-01-15 09:15:00"}},
        {"Google's trigger form",
         "DTSTART:20310115T093000\r\nBEGIN:VALARM\r\nTRIGGER:-P0DT0H10M0S\r\nEND:VALARM\r\n",
         {"2031-01-15 09:20:00"}},
        {"trigger after the end", "DTSTART:20310115T093000\r\nDTEND:20310115T103000\r\n"
                                  "BEGIN:VALARM\r\nTRIGGER;RELATED=END:PT5M\r\nEND:VALARM\r\n",
         {"2031-01-15 10:35:00"}},
        {"an absolute trigger rings at its moment",
         "DTSTART:20310115T093000\r\nBEGIN:VALARM\r\nTRIGGER;VALUE=DATE-TIME:20310115T080000Z\r\nEND:VALARM\r\n",
         {"2031-01-15 08:00:00"}},
        // A calendar counts an all-day event's trigger from midnight.
        {"all day, 9 in the morning the day before",
         "DTSTART;VALUE=DATE:20310320\r\nBEGIN:VALARM\r\nTRIGGER:-PT15H\r\nEND:VALARM\r\n",
         {"2031-03-19 09:00:00"}},
    };
    for (const auto& c : cases) ExpectAlarm(c.what, c.event, c.expected);
}

TEST_P(IcalImport, RulesTheProgramCanSayBecomeRepeats) {
    const struct {
        const char* what;
        std::string event;
        Expected expected;
    } cases[] = {
        {"every 15 minutes", "DTSTART:20310201T080000\r\nRRULE:FREQ=MINUTELY;INTERVAL=15\r\n",
         {"2031-02-01 08:00:00", 2, false, 15, 1}},
        {"yearly, Outlook's form", "DTSTART:20310315T090000\r\nRRULE:FREQ=YEARLY;BYMONTHDAY=15;BYMONTH=3\r\n",
         {"2031-03-15 09:00:00", 2, false, 1, 6}},
        {"monthly on its own day", "DTSTART:20310131T070000\r\nRRULE:FREQ=MONTHLY;BYMONTHDAY=31\r\n",
         {"2031-01-31 07:00:00", 2, false, 1, 5}},
        {"every 2 weeks on its own day", "DTSTART:20310106T070000\r\nRRULE:FREQ=WEEKLY;INTERVAL=2;BYDAY=MO\r\n",
         {"2031-01-06 07:00:00", 2, false, 2, 4}},
        {"work days", "DTSTART:20310106T070000\r\nRRULE:FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR\r\n",
         {"2031-01-06 07:00:00", 4, false, 10, 0, "-MTWTF-"}},
        // Started years ago: the next one to come, and the series from it.
        {"daily since 2020", "DTSTART:20200601T063000\r\nRRULE:FREQ=DAILY\r\n",
         {"2031-01-02 06:30:00", 2, false, 1, 3}},
        {"an old EXDATE does not spoil the series",
         "DTSTART:20200601T063000\r\nRRULE:FREQ=DAILY\r\nEXDATE:20200603T063000\r\n",
         {"2031-01-02 06:30:00", 2, false, 1, 3}},
        // What is left out lies before the next one: from there on it is daily.
        {"the next ones left out", "DTSTART:20301201T180000\r\nRRULE:FREQ=DAILY\r\n"
                                   "EXDATE:20310101T180000,20310102T180000\r\n",
         {"2031-01-03 18:00:00", 2, false, 1, 3}},
        // 00:30 in Helsinki is 22:30 in London the evening before: Tuesday
        // and Thursday there are Monday and Wednesday here. Both change
        // their clocks at the same instants, so the days hold all year.
        {"days that move with the zone",
         "DTSTART;TZID=Europe/Helsinki:20310107T003000\r\n"
                                     "RRULE:FREQ=WEEKLY;BYDAY=TU,TH\r\n",
         {"2031-01-06 22:30:00", 4, false, 10, 0, "-M-W---"}},
        // Outlook's "every weekday".
        {"daily on week days", "DTSTART:20310106T073000\r\nRRULE:FREQ=DAILY;BYDAY=MO,TU,WE,TH,FR\r\n",
         {"2031-01-06 07:30:00", 4, false, 10, 0, "-MTWTF-"}},
        // The monthly modes, from the next one to come (1 January 2031 is a
        // Wednesday).
        {"the second Tuesday", "DTSTART:20301210T180000\r\nRRULE:FREQ=MONTHLY;BYDAY=2TU\r\n",
         {"2031-01-14 18:00:00", 5, false, 1, 5, "--T----", 2}},
        {"the last Friday every 2 months", "DTSTART:20301227T170000\r\nRRULE:FREQ=MONTHLY;INTERVAL=2;BYDAY=-1FR\r\n",
         {"2031-02-28 17:00:00", 5, false, 2, 5, "-----F-", 5}},
        {"the fourth Thursday of November", "DTSTART:20301128T120000\r\nRRULE:FREQ=YEARLY;BYMONTH=11;BYDAY=4TH\r\n",
         {"2031-11-27 12:00:00", 5, false, 12, 5, "----T--", 4}},
        {"the last day", "DTSTART:20301231T090000\r\nRRULE:FREQ=MONTHLY;BYMONTHDAY=-1\r\n",
         {"2031-01-31 09:00:00", 6, false, 1, 5, "", 0, 0}},
        {"3 days before the last, every 3 months",
         "DTSTART:20301028T090000\r\nRRULE:FREQ=MONTHLY;INTERVAL=3;BYMONTHDAY=-4\r\n",
         {"2031-01-28 09:00:00", 6, false, 3, 5, "", 0, 3}},
        {"days that move with the trigger",
         "DTSTART:20310106T060000\r\nRRULE:FREQ=WEEKLY;BYDAY=MO,FR\r\n"
         "BEGIN:VALARM\r\nTRIGGER:-PT8H\r\nEND:VALARM\r\n",
         {"2031-01-05 22:00:00", 4, false, 10, 0, "S---T--"}},
    };
    for (const auto& c : cases) ExpectAlarm(c.what, c.event, c.expected);
}

TEST_P(IcalImport, OtherRulesGiveTheirNextOccurrenceAsAOneOff) {
    const struct {
        const char* what;
        std::string event;
        Expected expected;
    } cases[] = {
        {"COUNT", "DTSTART:20301230T100000\r\nRRULE:FREQ=DAILY;COUNT=10\r\n", {"2031-01-02 10:00:00", 0, true}},
        {"UNTIL", "DTSTART:20301201T180000\r\nRRULE:FREQ=WEEKLY;UNTIL=20310301T000000Z\r\n",
         {"2031-01-05 18:00:00", 0, true}},
        {"second and fourth Tuesday", "DTSTART:20301210T180000\r\nRRULE:FREQ=MONTHLY;BYDAY=2TU,4TU\r\n",
         {"2031-01-14 18:00:00", 0, true}},
        {"the fifth Tuesday is no choice", "DTSTART:20301231T180000\r\nRRULE:FREQ=MONTHLY;BYDAY=5TU\r\n",
         {"2031-04-29 18:00:00", 0, true}},
        {"28 days before the last day is no choice",
         "DTSTART:20301203T180000\r\nRRULE:FREQ=MONTHLY;BYMONTHDAY=-29\r\n", {"2031-01-03 18:00:00", 0, true}},
        {"the second Tuesday, the evening before",
         "DTSTART;VALUE=DATE:20310114\r\nRRULE:FREQ=MONTHLY;BYDAY=2TU\r\n"
         "BEGIN:VALARM\r\nTRIGGER:-PT6H\r\nEND:VALARM\r\n",
         {"2031-01-13 18:00:00", 0, true}},
        {"last work day", "DTSTART:20301231T170000\r\nRRULE:FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-1\r\n",
         {"2031-01-31 17:00:00", 0, true}},
        {"an EXDATE still to come", "DTSTART:20310101T180000\r\nRRULE:FREQ=DAILY\r\nEXDATE:20310105T180000\r\n",
         {"2031-01-01 18:00:00", 0, true}},
        // A month steps the alarm's own date, which the trigger has moved.
        {"monthly, the evening before", "DTSTART;VALUE=DATE:20310201\r\nRRULE:FREQ=MONTHLY\r\n"
                                        "BEGIN:VALARM\r\nTRIGGER:-PT6H\r\nEND:VALARM\r\n",
         {"2031-01-31 18:00:00", 0, true}},
        {"yearly, on another date here", "DTSTART;TZID=America/New_York:20310131T230000\r\nRRULE:FREQ=YEARLY\r\n",
         {"2031-02-01 04:00:00", 0, true}},
        // New York changes its clocks weeks before London: a local repeat
        // would be an hour off then.
        {"weekly on New York's clock", "DTSTART;TZID=America/New_York:20310106T090000\r\nRRULE:FREQ=WEEKLY\r\n",
         {"2031-01-06 14:00:00", 0, true}},
        {"weekly in UTC", "DTSTART:20310106T200000Z\r\nRRULE:FREQ=WEEKLY;BYDAY=MO\r\n",
         {"2031-01-06 20:00:00", 0, true}},
        {"every other day, on week days", "DTSTART:20310106T073000\r\nRRULE:FREQ=DAILY;INTERVAL=2;BYDAY=MO,WE\r\n",
         {"2031-01-06 07:30:00", 0, true}},
        {"an RDATE on its own", "DTSTART:20300101T090000\r\nRDATE:20290101T090000,20310210T090000\r\n",
         {"2031-02-10 09:00:00", 0, true}},
    };
    for (const auto& c : cases) ExpectAlarm(c.what, c.event, c.expected);
}

TEST_P(IcalImport, SkipsWhatIsPastCancelledOrUnreadable) {
    const char* const skipped[] = {
        "DTSTART:20301231T120000\r\nSUMMARY:past\r\n",
        "DTSTART:20290101T090000\r\nRRULE:FREQ=DAILY;COUNT=3\r\n",        // a series that ended
        "DTSTART:20310201T090000\r\nSTATUS:CANCELLED\r\n",
        "SUMMARY:no start\r\n",
        "DTSTART:20310230T090000\r\n",                                     // 30 February
        "DTSTART:20310201T090000\r\nRRULE:FREQ=SOMETIMES\r\n",
        "DTSTART:20310201T090000\r\nRRULE:FREQ=DAILY\r\nRRULE:FREQ=WEEKLY\r\n",
        "DTSTART:20300201T090000\r\nRRULE:FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=30\r\n",  // never again
        "DTSTART;TZID=Broken:20310201T090000\r\n",
    };
    std::string body = "BEGIN:VTIMEZONE\r\nTZID:Broken\r\nBEGIN:STANDARD\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n";
    for (const char* event : skipped) body += std::string("BEGIN:VEVENT\r\n") + event + "END:VEVENT\r\n";
    const ics::ImportPlan plan = Plan(body);
    EXPECT_EQ(0u, plan.alarms.size());
    EXPECT_EQ(sizeof skipped / sizeof skipped[0], plan.skipped);
}

TEST_P(IcalImport, AMovedInstanceLeavesItsSeries) {
    // Google and Outlook write a changed occurrence as an event of its own
    // with the series' UID and RECURRENCE-ID.
    const ics::ImportPlan plan = Plan(
        "BEGIN:VEVENT\r\nUID:s@x\r\nDTSTART:20301201T180000\r\nRRULE:FREQ=DAILY\r\nSUMMARY:Series\r\nEND:VEVENT\r\n"
        "BEGIN:VEVENT\r\nUID:s@x\r\nRECURRENCE-ID:20310102T180000\r\nDTSTART:20310102T200000\r\n"
        "SUMMARY:Moved\r\nEND:VEVENT\r\n");
    ASSERT_EQ(2u, plan.alarms.size());
    EXPECT_EQ("Series", plan.alarms[0].Text);
    EXPECT_TRUE(plan.alarms[0].OneOff);  // the series has a hole to come
    EXPECT_EQ("2031-01-01 18:00:00", Show(plan.alarms[0].Time));
    EXPECT_EQ("Moved", plan.alarms[1].Text);
    EXPECT_EQ("2031-01-02 20:00:00", Show(plan.alarms[1].Time));
}

TEST_P(IcalImport, CalendarRemindersBecomeNoticesOrSounds) {
    const ics::ImportPlan plan = Plan(
        "BEGIN:VEVENT\r\nDTSTART:20310201T090000\r\nSUMMARY:Lunch\\, with Jo\r\nEND:VEVENT\r\n"
        "BEGIN:VEVENT\r\nDTSTART:20310201T090000\r\nSUMMARY:Chord\r\n"
        "BEGIN:VALARM\r\nACTION:AUDIO\r\nTRIGGER:-PT1M\r\nEND:VALARM\r\nEND:VEVENT\r\n");
    ASSERT_EQ(2u, plan.alarms.size());
    EXPECT_EQ("Lunch, with Jo", plan.alarms[0].Text);
    EXPECT_EQ(6u, plan.alarms[0].Action);  // "Window Only"
    EXPECT_EQ(1u, plan.alarms[0].Enabled);
    EXPECT_EQ(5u, plan.alarms[1].Action);  // "Default Sound"
}

TEST_P(IcalImport, AHundredThousandEventsArePlannedAndHostileRulesStayBounded) {
    std::string body;
    for (int i = 0; i < 100000; ++i)
        body += "BEGIN:VEVENT\r\nDTSTART:20300201T090000\r\nRRULE:FREQ=SECONDLY;BYMONTH=2;BYMONTHDAY=30\r\n"
                "END:VEVENT\r\n";
    body += "BEGIN:VEVENT\r\nDTSTART:20310301T090000\r\nSUMMARY:after them\r\nEND:VEVENT\r\n";
    const ics::ImportPlan plan = Plan(body);
    // The rules that never come again run out of work and are skipped; the
    // single event after them is still read.
    ASSERT_EQ(1u, plan.alarms.size());
    EXPECT_EQ("after them", plan.alarms[0].Text);
    EXPECT_EQ(100000u, plan.skipped);
}

// A rule of a few bytes that makes 31 million times a year, and one UID
// whose 100,000 masters share 100,000 moved instances: each is planned with
// bounded work (natively well under a second), and what the work cut is
// counted as skipped.
TEST_P(IcalImport, ExpandingRulesAndSharedOverridesStayBounded) {
    ics::ImportPlan plan = Plan(
        "BEGIN:VEVENT\r\nUID:x\r\nDTSTART:20310101T000000\r\nRRULE:FREQ=YEARLY;BYMONTH=1,2,3,4,5,6,7,8,9,10,11,12;"
        "BYMONTHDAY=1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27,28,29,30,31;"
        "BYHOUR=0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23;BYMINUTE=" + Numbers(60) +
        ";BYSECOND=" + Numbers(60) + ";BYSETPOS=1\r\nEND:VEVENT\r\n"
        "BEGIN:VEVENT\r\nDTSTART:20310301T090000\r\nSUMMARY:after it\r\nEND:VEVENT\r\n");
    ASSERT_EQ(1u, plan.alarms.size());
    EXPECT_EQ("after it", plan.alarms[0].Text);
    EXPECT_EQ(1u, plan.skipped);

    std::string body;
    for (int i = 0; i < 100000; ++i)
        body += "BEGIN:VEVENT\r\nUID:same\r\nDTSTART:20310201T090000\r\nRRULE:FREQ=DAILY\r\nEND:VEVENT\r\n"
                "BEGIN:VEVENT\r\nUID:same\r\nRECURRENCE-ID:2031" + std::string(i % 2 ? "03" : "04") + "01T090000\r\n"
                "DTSTART:20310301T100000\r\nEND:VEVENT\r\n";
    const auto started = std::chrono::steady_clock::now();
    plan = Plan(body);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("100,000 masters and overrides of one UID planned in %.2f s\n", seconds);
    EXPECT_EQ(200000u, plan.alarms.size() + plan.skipped);
}

INSTANTIATE_TEST_SUITE_P(Zones, IcalImport, ::testing::Values(Zone::Fake, Zone::System), ZoneName);

}  // namespace
