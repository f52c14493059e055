// The recurrence walk against the examples of RFC 5545 section 3.8.5.3, the
// program's own month and year rules (31st, 29 February), and rules made to
// never end or never match: they end by the budget, not by a hang.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ical/ics_time.h"
#include "ical/recurrence.h"
#include "ical_fixture.h"

namespace {

using namespace icaltest;

// Runs a rule from start and returns up to limit occurrences as text. The limit is needed because
// many rules have no end. Checks use EXPECT, since gtest's ASSERT macros return without a value
// and cannot stand in a function that returns one.
std::vector<std::string> Walk(const std::string& rruleText, uint64_t start, size_t limit,
                              uint64_t until = ics::kNoUntil, uint64_t skipTo = 0) {
    ics::RecurrenceRule rule;
    EXPECT_TRUE(ics::ParseRecurrenceRule(rruleText, rule)) << rruleText;
    // The parsed rule holds UNTIL as text, while the walk takes its end as ticks, so it is
    // converted here. An UNTIL in the rule replaces the until argument. Only the ticks are used: a
    // trailing Z does not shift them, and the end is compared with the wall times as written.
    if (rule.hasUntil) {
        ics::IcsTime t;
        EXPECT_TRUE(ics::ParseDateTime(rule.until, "", t));
        until = t.ticks;
    }
    // Declared before the walk that is given it, so it outlives the walk. A rule that finds
    // nothing ends when this is spent.
    ics::WorkBudget budget{1000000};
    ics::RecurrenceWalk walk(rule, start, until, budget);
    // Zero stands for no skip, so a walk cannot be asked to skip to tick 0.
    if (skipTo) walk.SkipTo(skipTo);
    std::vector<std::string> out;
    // Next fills this in. The loop tests the size first, so once limit is reached no further
    // occurrence is searched for.
    uint64_t wall = 0;
    while (out.size() < limit && walk.Next(wall)) out.push_back(Show(wall));
    return out;
}

// The length of first is also the number of occurrences asked for. A list shorter than the rule's
// run checks only its beginning, and a list as long as COUNT does not show that the walk stops
// there.
struct RfcCase {
    const char* what;
    const char* rule;
    uint64_t start;
    std::vector<std::string> first;
};

// The start is the first occurrence even where the rule does not match it: "Friday the 13th"
// begins on Tuesday 2 September 1997 and only then goes to 13 February 1998. Days that a month
// lacks are left out, not moved: the 31st goes from January to March, and 29 February from 2032 to
// 2036.
TEST(IcalRecurrence, FollowsTheExamplesOfRfc5545) {
    // The two WKST cases differ only in where a week begins. From Tuesday 5 August 1997 with
    // Monday weeks, Sunday the 10th is still in the first week, and two weeks on come the 19th and
    // 24th. With Sunday weeks the first week is 3 to 9 August, whose Sunday lies before the start,
    // so the next active week gives the 17th and 19th.
    const RfcCase cases[] = {
        {"daily for 10 occurrences", "FREQ=DAILY;COUNT=10", At(1997, 9, 2, 9),
         {"1997-09-02 09:00:00", "1997-09-03 09:00:00", "1997-09-04 09:00:00", "1997-09-05 09:00:00",
          "1997-09-06 09:00:00", "1997-09-07 09:00:00", "1997-09-08 09:00:00", "1997-09-09 09:00:00",
          "1997-09-10 09:00:00", "1997-09-11 09:00:00"}},
        {"every other day", "FREQ=DAILY;INTERVAL=2", At(1997, 9, 2, 9),
         {"1997-09-02 09:00:00", "1997-09-04 09:00:00", "1997-09-06 09:00:00"}},
        {"every 10 days, 5 occurrences", "FREQ=DAILY;INTERVAL=10;COUNT=5", At(1997, 9, 2, 9),
         {"1997-09-02 09:00:00", "1997-09-12 09:00:00", "1997-09-22 09:00:00", "1997-10-02 09:00:00",
          "1997-10-12 09:00:00"}},
        {"weekly until 7 October", "FREQ=WEEKLY;UNTIL=19971007T000000Z", At(1997, 9, 2, 9),
         {"1997-09-02 09:00:00", "1997-09-09 09:00:00", "1997-09-16 09:00:00", "1997-09-23 09:00:00",
          "1997-09-30 09:00:00"}},
        {"every other week on Tuesday and Thursday", "FREQ=WEEKLY;INTERVAL=2;WKST=SU;BYDAY=TU,TH;COUNT=8",
         At(1997, 9, 2, 9),
         {"1997-09-02 09:00:00", "1997-09-04 09:00:00", "1997-09-16 09:00:00", "1997-09-18 09:00:00",
          "1997-09-30 09:00:00", "1997-10-02 09:00:00", "1997-10-14 09:00:00", "1997-10-16 09:00:00"}},
        {"WKST=MO", "FREQ=WEEKLY;INTERVAL=2;COUNT=4;BYDAY=TU,SU;WKST=MO", At(1997, 8, 5, 9),
         {"1997-08-05 09:00:00", "1997-08-10 09:00:00", "1997-08-19 09:00:00", "1997-08-24 09:00:00"}},
        {"WKST=SU", "FREQ=WEEKLY;INTERVAL=2;COUNT=4;BYDAY=TU,SU;WKST=SU", At(1997, 8, 5, 9),
         {"1997-08-05 09:00:00", "1997-08-17 09:00:00", "1997-08-19 09:00:00", "1997-08-31 09:00:00"}},
        {"first Friday, 10 times", "FREQ=MONTHLY;COUNT=10;BYDAY=1FR", At(1997, 9, 5, 9),
         {"1997-09-05 09:00:00", "1997-10-03 09:00:00", "1997-11-07 09:00:00", "1997-12-05 09:00:00",
          "1998-01-02 09:00:00", "1998-02-06 09:00:00", "1998-03-06 09:00:00", "1998-04-03 09:00:00",
          "1998-05-01 09:00:00", "1998-06-05 09:00:00"}},
        {"second-to-last Monday", "FREQ=MONTHLY;COUNT=6;BYDAY=-2MO", At(1997, 9, 22, 9),
         {"1997-09-22 09:00:00", "1997-10-20 09:00:00", "1997-11-17 09:00:00", "1997-12-22 09:00:00",
          "1998-01-19 09:00:00", "1998-02-16 09:00:00"}},
        {"third-to-last day of the month", "FREQ=MONTHLY;BYMONTHDAY=-3", At(1997, 9, 28, 9),
         {"1997-09-28 09:00:00", "1997-10-29 09:00:00", "1997-11-28 09:00:00", "1997-12-29 09:00:00",
          "1998-01-29 09:00:00", "1998-02-26 09:00:00"}},
        {"2nd and 15th", "FREQ=MONTHLY;COUNT=10;BYMONTHDAY=2,15", At(1997, 9, 2, 9),
         {"1997-09-02 09:00:00", "1997-09-15 09:00:00", "1997-10-02 09:00:00", "1997-10-15 09:00:00",
          "1997-11-02 09:00:00", "1997-11-15 09:00:00", "1997-12-02 09:00:00", "1997-12-15 09:00:00",
          "1998-01-02 09:00:00", "1998-01-15 09:00:00"}},
        {"20th Monday of the year", "FREQ=YEARLY;BYDAY=20MO", At(1997, 5, 19, 9),
         {"1997-05-19 09:00:00", "1998-05-18 09:00:00", "1999-05-17 09:00:00"}},
        {"Monday of week 20", "FREQ=YEARLY;BYWEEKNO=20;BYDAY=MO", At(1997, 5, 12, 9),
         {"1997-05-12 09:00:00", "1998-05-11 09:00:00", "1999-05-17 09:00:00"}},
        {"Thursdays in March", "FREQ=YEARLY;BYMONTH=3;BYDAY=TH", At(1997, 3, 13, 9),
         {"1997-03-13 09:00:00", "1997-03-20 09:00:00", "1997-03-27 09:00:00", "1998-03-05 09:00:00"}},
        {"Friday the 13th", "FREQ=MONTHLY;BYDAY=FR;BYMONTHDAY=13", At(1997, 9, 2, 9),
         {"1997-09-02 09:00:00", "1998-02-13 09:00:00", "1998-03-13 09:00:00", "1998-11-13 09:00:00",
          "1999-08-13 09:00:00", "2000-10-13 09:00:00"}},
        {"US election day", "FREQ=YEARLY;INTERVAL=4;BYMONTH=11;BYDAY=TU;BYMONTHDAY=2,3,4,5,6,7,8",
         At(1996, 11, 5, 9), {"1996-11-05 09:00:00", "2000-11-07 09:00:00", "2004-11-02 09:00:00"}},
        {"last work day of the month", "FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-1", At(1997, 9, 30, 9),
         {"1997-09-30 09:00:00", "1997-10-31 09:00:00", "1997-11-28 09:00:00", "1997-12-31 09:00:00",
          "1998-01-30 09:00:00", "1998-02-27 09:00:00"}},
        {"every 3 hours until 17:00", "FREQ=HOURLY;INTERVAL=3;UNTIL=19970902T170000Z", At(1997, 9, 2, 9),
         {"1997-09-02 09:00:00", "1997-09-02 12:00:00", "1997-09-02 15:00:00"}},
        {"every 15 minutes, 6 times", "FREQ=MINUTELY;INTERVAL=15;COUNT=6", At(1997, 9, 2, 9),
         {"1997-09-02 09:00:00", "1997-09-02 09:15:00", "1997-09-02 09:30:00", "1997-09-02 09:45:00",
          "1997-09-02 10:00:00", "1997-09-02 10:15:00"}},
        {"every 20 minutes from 9 to 16:40", "FREQ=MINUTELY;INTERVAL=20;BYHOUR=9,10,11,12,13,14,15,16",
         At(1997, 9, 2, 16, 20), {"1997-09-02 16:20:00", "1997-09-02 16:40:00", "1997-09-03 09:00:00"}},
        {"the 31st, months that have one", "FREQ=MONTHLY", At(2031, 1, 31, 7),
         {"2031-01-31 07:00:00", "2031-03-31 07:00:00", "2031-05-31 07:00:00", "2031-07-31 07:00:00",
          "2031-08-31 07:00:00", "2031-10-31 07:00:00", "2031-12-31 07:00:00"}},
        {"29 February, leap years only", "FREQ=YEARLY", At(2032, 2, 29, 8),
         {"2032-02-29 08:00:00", "2036-02-29 08:00:00", "2040-02-29 08:00:00", "2044-02-29 08:00:00"}},
        {"14 months from 15 November", "FREQ=MONTHLY;INTERVAL=14", At(2002, 11, 15),
         {"2002-11-15 00:00:00", "2004-01-15 00:00:00", "2005-03-15 00:00:00"}},
        {"time zones' last Sunday in October", "FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU", At(1970, 10, 25, 3),
         {"1970-10-25 03:00:00", "1971-10-31 03:00:00", "1972-10-29 03:00:00"}},
    };
    for (const RfcCase& c : cases) EXPECT_EQ(c.first, Walk(c.rule, c.start, c.first.size())) << c.what;
}

TEST(IcalRecurrence, EndsWhereCountAndUntilSay) {
    // The limit of 100 is far above the expected count, so it is the rule that ends the walk and
    // not the helper.
    EXPECT_EQ(3u, Walk("FREQ=DAILY;COUNT=3", At(2030, 1, 1), 100).size());
    // The end is inclusive: midnight on 1, 2, 3, 4 and 5 January are five occurrences.
    EXPECT_EQ(5u, Walk("FREQ=DAILY;UNTIL=20300105", At(2030, 1, 1), 100, At(2030, 1, 6) - 1).size());
    // An end before the start leaves nothing, not even the start itself, which otherwise comes
    // first.
    EXPECT_TRUE(Walk("FREQ=DAILY", At(2030, 1, 2), 5, At(2030, 1, 1)).empty());  // until before start
}

// Stepping every 7 seconds from 1601 to 2030 would take about 1.9 billion steps, far beyond the
// helper's budget of 1,000,000. Getting two results is therefore the proof of a jump. In the
// second rule 1 June 2030 is a Saturday, so the first match is Monday the 3rd.
TEST(IcalRecurrence, SkipsAheadWithoutWalkingTheYearsBetween) {
    // Seconds since 1601, asked for at 2030: one jump, not billions of steps.
    const std::vector<std::string> seconds = Walk("FREQ=SECONDLY;INTERVAL=7", At(1601, 1, 1), 2, ics::kNoUntil,
                                                  At(2030, 6, 1, 12));
    ASSERT_EQ(2u, seconds.size());
    // Show writes the largest unit first at fixed width, so comparing the strings compares the
    // times. The first occurrence at or after noon is at most 6 seconds past it, because the jump
    // must stay on the 7-second grid that began in 1601.
    EXPECT_LE("2030-06-01 12:00:00", seconds[0]);
    EXPECT_GT("2030-06-01 12:00:08", seconds[0]);
    // Hours limited to Mondays jump over the other days a day at a time.
    EXPECT_EQ((std::vector<std::string>{"2030-06-03 08:00:00", "2030-06-03 09:00:00"}),
              Walk("FREQ=HOURLY;BYDAY=MO;BYHOUR=8,9", At(2000, 1, 3, 8), 2, ics::kNoUntil, At(2030, 6, 1)));
}

TEST(IcalRecurrence, RulesThatNeverMatchEndByTheBudget) {
    // The dates named do not exist: 30 and 31 February, 31 April. The minute rule starts at minute
    // 0 and moves by 2, and as an hour has 60 minutes, the minute stays even across hours and
    // days.
    const char* never[] = {
        "FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=30",
        "FREQ=SECONDLY;BYMONTH=2;BYMONTHDAY=31",
        "FREQ=MINUTELY;INTERVAL=2;BYMINUTE=1",  // an even start never meets an odd minute
        "FREQ=DAILY;BYDAY=MO;BYMONTHDAY=31;BYMONTH=4",
    };
    for (const char* text : never) {
        ics::RecurrenceRule rule;
        ASSERT_TRUE(ics::ParseRecurrenceRule(text, rule)) << text;
        // A fresh budget for each rule, because the one before may have used its own up.
        ics::WorkBudget budget{200000};
        ics::RecurrenceWalk walk(rule, At(2030, 1, 1), ics::kNoUntil, budget);
        uint64_t wall = 0;
        ASSERT_TRUE(walk.Next(wall)) << text;  // DTSTART itself
        // False is also what Next returns at an ordinary end, so the return value alone does not
        // tell a spent budget from a finished rule.
        EXPECT_FALSE(walk.Next(wall)) << text;
    }
}

TEST(IcalRecurrence, RefusesRulesItCannotRead) {
    // Most numbers lie just past their range: day 32, month 13, hour 24. Day 0 is refused because
    // days count from 1, or from -1 backwards. 54MO is refused because no year has more than 53
    // Mondays. NOPE fails for lack of an equals sign.
    const char* bad[] = {
        "",
        "INTERVAL=2",              // no FREQ
        "FREQ=FORTNIGHTLY",
        "FREQ=DAILY;INTERVAL=0",
        "FREQ=DAILY;COUNT=-1",
        "FREQ=MONTHLY;BYMONTHDAY=32",
        "FREQ=MONTHLY;BYMONTHDAY=0",
        "FREQ=YEARLY;BYMONTH=13",
        "FREQ=WEEKLY;BYDAY=XX",
        "FREQ=MONTHLY;BYDAY=54MO",
        "FREQ=DAILY;BYHOUR=24",
        "FREQ=DAILY;NOPE",
    };
    for (const char* text : bad) {
        ics::RecurrenceRule rule;
        EXPECT_FALSE(ics::ParseRecurrenceRule(text, rule)) << text;
    }
    ics::RecurrenceRule rule;
    // Case does not matter, and an unknown part in the form name=value is passed over, unlike the
    // bare NOPE above.
    EXPECT_TRUE(ics::ParseRecurrenceRule("freq=weekly;byday=mo,we;x-name=ignored", rule));
    EXPECT_EQ(2u, rule.byDay.size());
}

TEST(IcalTime, ReadsDatesTimesDurationsAndOffsets) {
    // One variable serves all the reads below, so each successful read must set the form anew: the
    // plain date comes right after a zoned time and must not stay Zoned.
    ics::IcsTime t;
    ASSERT_TRUE(ics::ParseDateTime("20300115T093000", "", t));
    // With neither a Z nor a TZID the time belongs to no zone.
    EXPECT_EQ(ics::TimeForm::Floating, t.form);
    EXPECT_EQ(At(2030, 1, 15, 9, 30), t.ticks);
    ASSERT_TRUE(ics::ParseDateTime("20300115T093000Z", "Europe/Paris", t));
    EXPECT_EQ(ics::TimeForm::Utc, t.form);  // Z wins over a TZID
    ASSERT_TRUE(ics::ParseDateTime("20300115T093000", "Europe/Paris", t));
    EXPECT_EQ(ics::TimeForm::Zoned, t.form);
    EXPECT_EQ("Europe/Paris", t.zone);
    ASSERT_TRUE(ics::ParseDateTime("20300115", "", t));
    EXPECT_EQ(ics::TimeForm::Date, t.form);
    // Second 60 is accepted but read as 59, so the time stays in the same minute and year.
    ASSERT_TRUE(ics::ParseDateTime("20301231T235960", "", t));  // a leap second
    EXPECT_EQ(At(2030, 12, 31, 23, 59, 59), t.ticks);
    // In order: a digit short, a day February lacks, hour 25, a time without seconds, a wrong
    // separator, a year before 1601 where the ticks begin, and the dashed form.
    for (const char* bad : {"2030011", "20300230", "20300115T250000", "20300115T0930", "20300115X093000",
                            "15000101T000000", "2030-01-15T09:30:00"})
        EXPECT_FALSE(ics::ParseDateTime(bad, "", t)) << bad;

    // Signed, because a reminder before its event is a negative duration. The constants are cast
    // before they are multiplied, so the products are signed too.
    const struct {
        const char* text;
        int64_t ticks;
    } durations[] = {
        {"PT0S", 0},
        {"-PT15M", -15 * int64_t(kMinute)},
        {"-P1D", -int64_t(kDay)},
        {"P1W", 7 * int64_t(kDay)},
        {"-P0DT15H0M0S", -15 * int64_t(kHour)},
        {"+PT1H30M", 90 * int64_t(kMinute)},
    };
    for (const auto& d : durations) {
        // Starts at 1 so that the PT0S case shows a zero really being written and not merely left
        // over.
        int64_t ticks = 1;
        ASSERT_TRUE(ics::ParseDuration(d.text, ticks)) << d.text;
        EXPECT_EQ(d.ticks, ticks) << d.text;
    }
    int64_t ticks = 0;
    // A number needs its unit, hours need the T before them, and days must not follow it. The last
    // text would overflow 64-bit ticks and has to be refused, not wrapped.
    for (const char* bad : {"", "P", "PT", "15M", "PT15", "P1H", "PT1D", "P99999999999D"})
        EXPECT_FALSE(ics::ParseDuration(bad, ticks)) << bad;

    ASSERT_TRUE(ics::ParseUtcOffset("-0500", ticks));
    EXPECT_EQ(-5 * int64_t(kHour), ticks);
    // The last two digits are minutes, not a fraction: 5 × 60 + 30 = 330.
    ASSERT_TRUE(ics::ParseUtcOffset("+0530", ticks));
    EXPECT_EQ(330 * int64_t(kMinute), ticks);
    // The sign is required, even for an offset east of UTC.
    EXPECT_FALSE(ics::ParseUtcOffset("0500", ticks));
    // The final argument asks for the UTC form, which adds the Z.
    EXPECT_EQ("20300115T093000Z", ics::FormatDateTime(At(2030, 1, 15, 9, 30), true));
}

}  // namespace
