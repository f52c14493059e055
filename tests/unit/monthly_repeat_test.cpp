// "Week Day of Month" and "Last Day of Month": their steps as tables, the
// first occurrence from a date, and the repeat in words.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "schedule_fixture.h"
#include "store/repeat_rule.h"

namespace {

using namespace schedtest;

// Checks the two monthly repeat modes from three sides: the step from a past time to the next one,
// the first date of a series from a chosen day, and the text that describes the repeat. WeekDay
// and LastDay build the rules, including damaged ones, and each table pairs a rule with its
// expected result. A rule that makes no sense must leave the time alone, give no first date and
// have no words, so the same bad values turn up in several tables.
constexpr uint32_t kLast = kLastOrdinal;

// ordinal-th day (letters of "SMTWtFs", one for a good rule) every count months.
RepeatRule WeekDay(uint32_t ordinal, const char* day, uint32_t count = 1) {
    RepeatRule rule;
    rule.RepeatMode = RepeatWeekDayOfMonth;
    rule.RepeatCount = count;
    rule.Ordinal = ordinal;
    // Case tells the days apart: T is Tuesday and t Thursday, S is Sunday and s Saturday. An empty
    // string ticks nothing, which makes a damaged rule.
    for (uint32_t d = 0; d < 7; ++d) rule.Days[d] = Ticked(day, d);
    return rule;
}

// daysBefore counts back from the month's end, 0 being the last day itself. 27 is the largest
// value the tables accept: in a February of 28 days it still gives the 1st, while 28 would fall
// outside the month.
RepeatRule LastDay(uint32_t daysBefore, uint32_t count = 1) {
    RepeatRule rule;
    rule.RepeatMode = RepeatLastDayOfMonth;
    rule.RepeatCount = count;
    rule.DaysBefore = daysBefore;
    return rule;
}

// next is compared only when moves is true; rows that must not move put 0 there.
struct Case {
    const char* what;
    RepeatRule rule;
    AlarmTime time;
    AlarmTime now;
    bool moves;
    AlarmTime next;
};

// Steps are counted in whole months from the month of time, not from now. With the 2nd Tuesday
// every 3 months from January 2000, the series' months are January, April, July and October; on 20
// May 2024 April's date is past, so the answer is 9 July. If time lies off the series, its own
// month is tried first: from 5 January the 2nd Tuesday is 9 January, not February's. A result
// equal to now is accepted, but a time equal to now is not moved.
TEST(MonthlyRepeat, NextOccurrenceTable) {
    const Case cases[] = {
        // Tuesdays of February 2024: 6, 13, 20, 27; of April: 2, 9, 16, 23, 30.
        {"the last Tuesday of a month with four", WeekDay(kLast, "T"), At(2024, 1, 30, 8), At(2024, 1, 30, 9),
         true, At(2024, 2, 27, 8)},
        {"the last Tuesday of a month with five", WeekDay(kLast, "T"), At(2024, 3, 26, 8), At(2024, 3, 27),
         true, At(2024, 4, 30, 8)},
        {"the 4th Tuesday of a month with five is not its last", WeekDay(4, "T"), At(2024, 3, 26, 8),
         At(2024, 3, 27), true, At(2024, 4, 23, 8)},
        {"a fifth is no choice: a damaged ordinal keeps the time", WeekDay(6, "T"), At(2024, 1, 30, 8),
         At(2024, 2, 1), false, 0},
        {"an ordinal of 0 keeps the time", WeekDay(0, "T"), At(2024, 1, 30, 8), At(2024, 2, 1), false, 0},
        {"no day ticked keeps the time", WeekDay(2, ""), At(2024, 1, 9, 8), At(2024, 2, 1), false, 0},
        {"two days ticked: the first one counts", WeekDay(1, "MF"), At(2024, 1, 1, 8), At(2024, 1, 2), true,
         At(2024, 2, 5, 8)},
        {"the 2nd Tuesday every 2 months", WeekDay(2, "T", 2), At(2024, 1, 9, 19), At(2024, 1, 10), true,
         At(2024, 3, 12, 19)},
        {"the 4th Thursday of November every 12 months", WeekDay(4, "t", 12), At(2024, 11, 28, 18),
         At(2024, 11, 29), true, At(2025, 11, 27, 18)},
        {"left since 2000: straight to the series' next", WeekDay(2, "T", 3), At(2000, 1, 11, 9),
         At(2024, 5, 20), true, At(2024, 7, 9, 9)},
        {"the series may land on now exactly", WeekDay(1, "M"), At(2024, 1, 1, 9), At(2024, 2, 5, 9), true,
         At(2024, 2, 5, 9)},
        {"time of day and milliseconds kept", WeekDay(3, "s"), At(2024, 1, 20, 23, 59, 59, 999),
         At(2024, 1, 21), true, At(2024, 2, 17, 23, 59, 59, 999)},
        {"a date off the series steps from its own month", WeekDay(2, "T"), At(2024, 1, 5, 8), At(2024, 1, 6),
         true, At(2024, 1, 9, 8)},
        {"a damaged count of 0 steps as 1", WeekDay(1, "W", 0), At(2024, 1, 3, 8), At(2024, 1, 4), true,
         At(2024, 2, 7, 8)},
        {"months beyond the calendar", WeekDay(1, "W", 0xFFFFFFFF), At(2024, 1, 3, 8), At(2024, 1, 4), true,
         kNeverTime},
        // The wall clock's time of day on both sides of a change (London:
        // 31 March and 27 October 2024).
        {"last Sunday 08:00 over the spring change", WeekDay(kLast, "S"), At(2024, 2, 25, 8), At(2024, 2, 26),
         true, At(2024, 3, 31, 8)},
        {"last Sunday 01:30, in the hour the clocks skip", WeekDay(kLast, "S"), At(2024, 2, 25, 1, 30),
         At(2024, 2, 26), true, At(2024, 3, 31, 1, 30)},
        {"the last day over the autumn change", LastDay(0), At(2024, 9, 30, 7), At(2024, 9, 30, 8), true,
         At(2024, 10, 31, 7)},
        // The last day, and days before it, in months of 31, 30, 29 and 28.
        {"31 January to 29 February", LastDay(0), At(2024, 1, 31, 8), At(2024, 2, 1), true, At(2024, 2, 29, 8)},
        {"29 February to 31 March", LastDay(0), At(2024, 2, 29, 8), At(2024, 3, 1), true, At(2024, 3, 31, 8)},
        {"31 March to 30 April", LastDay(0), At(2024, 3, 31, 8), At(2024, 4, 1), true, At(2024, 4, 30, 8)},
        {"31 January 2023 to 28 February", LastDay(0), At(2023, 1, 31, 8), At(2023, 2, 1), true,
         At(2023, 2, 28, 8)},
        {"1 before: 30 January to 28 February 2024", LastDay(1), At(2024, 1, 30, 8), At(2024, 2, 1), true,
         At(2024, 2, 28, 8)},
        {"1 before: 27 February 2023 to 30 March", LastDay(1), At(2023, 2, 27, 8), At(2023, 2, 28), true,
         At(2023, 3, 30, 8)},
        {"27 before: 4 January to 1 February 2023", LastDay(27), At(2023, 1, 4, 8), At(2023, 1, 5), true,
         At(2023, 2, 1, 8)},
        {"27 before in a leap February: the 2nd", LastDay(27), At(2024, 1, 4, 8), At(2024, 1, 5), true,
         At(2024, 2, 2, 8)},
        {"28 before is no choice: the time is kept", LastDay(28), At(2024, 1, 3, 8), At(2024, 1, 5), false, 0},
        {"the last day every 2 months", LastDay(0, 2), At(2024, 1, 31, 8), At(2024, 2, 1), true,
         At(2024, 3, 31, 8)},
        {"the last day every 12 months, in a leap year", LastDay(0, 12), At(2023, 2, 28, 8), At(2023, 3, 1),
         true, At(2024, 2, 29, 8)},
        {"time exactly now is not moved", LastDay(0), At(2024, 1, 31, 8), At(2024, 1, 31, 8), false, 0},
    };
    for (const Case& c : cases) {
        AlarmTime next = 0;
        // The false says that this is not the start-up catch-up.
        const bool moved = NextOccurrence(c.rule, c.time, c.now, false, next);
        EXPECT_EQ(c.moves, moved) << c.what;
        // When moved differs from the table, the line above has already reported it, and next
        // would have nothing useful to compare.
        if (c.moves && moved) {
            EXPECT_EQ(Show(c.next), Show(next)) << c.what;
        }
    }
}

// The last Friday of each month of 2024, one step at a time as the alarm fires.
TEST(MonthlyRepeat, LastFridayAcrossAYear) {
    const RepeatRule rule = WeekDay(kLast, "F");
    AlarmTime t = At(2024, 1, 26, 17, 30);
    std::vector<std::string> seen;
    for (int i = 0; i < 12; ++i) {
        AlarmTime next = 0;
        // Now is put 1 ms past the alarm because a time equal to now is not moved; without it the
        // first step would return false.
        ASSERT_TRUE(NextOccurrence(rule, t, t + kMs, false, next));
        // Keeps the date only, the first ten characters.
        seen.push_back(Show(next).substr(0, 10));
        // Each result starts the next step, so an error would carry on into later months. From 23
        // February, the fourth Friday, the series must reach 29 March, the fifth: "last" has to be
        // worked out afresh for each month.
        t = next;
    }
    const std::vector<std::string> expected = {"2024-02-23", "2024-03-29", "2024-04-26", "2024-05-31",
                                               "2024-06-28", "2024-07-26", "2024-08-30", "2024-09-27",
                                               "2024-10-25", "2024-11-29", "2024-12-27", "2025-01-31"};
    EXPECT_EQ(expected, seen);
}

// What an alarm saved in a monthly mode is set to: the first day of its
// series on or after the date chosen; the series' months count from there.
TEST(MonthlyRepeat, FirstOccurrenceFromADate) {
    struct First {
        const char* what;
        RepeatRule rule;
        AlarmTime from;
        bool found;
        AlarmTime first;
    } cases[] = {
        {"before the 2nd Tuesday: this month's", WeekDay(2, "T"), At(2024, 1, 5, 8), true, At(2024, 1, 9, 8)},
        {"on it: the date itself", WeekDay(2, "T"), At(2024, 1, 9, 8), true, At(2024, 1, 9, 8)},
        {"past it: next month's", WeekDay(2, "T"), At(2024, 1, 10, 8), true, At(2024, 2, 13, 8)},
        {"past it, every 2 months: two months on", WeekDay(2, "T", 2), At(2024, 1, 10, 8), true,
         At(2024, 3, 12, 8)},
        {"the last day of a leap February", LastDay(0), At(2024, 2, 10, 6, 15), true, At(2024, 2, 29, 6, 15)},
        {"past the day before the last", LastDay(1), At(2024, 4, 30, 6), true, At(2024, 5, 30, 6)},
        {"a damaged ordinal: none", WeekDay(0, "T"), At(2024, 1, 5, 8), false, 0},
        {"not a monthly mode: none", RepeatRule(), At(2024, 1, 5, 8), false, 0},
    };
    // Unlike NextOccurrence, this takes no now, and a date already on the series is returned as it
    // is. If the month's day is past, the search goes on by the rule's count: from 10 January
    // 2024, every 2 months, the 2nd Tuesday of January (the 9th) is gone, so the answer is 12
    // March and February is passed over.
    for (const First& c : cases) {
        AlarmTime first = 0;
        EXPECT_EQ(c.found, FirstOccurrenceFrom(c.rule, c.from, first)) << c.what;
        if (c.found) {
            EXPECT_EQ(Show(c.first), Show(first)) << c.what;
        }
    }
}

TEST(MonthlyRepeat, TheRepeatInWords) {
    RepeatRule every = WeekDay(1, "T");
    // The ordinal and the day stay valid, so only the mode can be the reason for the empty text.
    every.RepeatMode = RepeatEvery;
    const struct {
        RepeatRule rule;
        const char* words;
    } cases[] = {
        {WeekDay(2, "T"), "2nd Tue every month"},
        {WeekDay(kLast, "F", 2), "last Fri every 2 months"},
        {WeekDay(4, "t", 12), "4th Thu every year"},
        {WeekDay(1, "M", 24), "1st Mon every 24 months"},
        {LastDay(0), "last day every month"},
        {LastDay(1, 3), "1 day before the last day every 3 months"},
        {LastDay(5), "5 days before the last day every month"},
        {WeekDay(0, "T"), ""},  // damaged
        {WeekDay(2, ""), ""},
        {LastDay(28), ""},
        {every, ""},  // the other modes' labels say it
    };
    for (const auto& c : cases) {
        // Filled beforehand, so that a rule without words must really clear the buffer and not
        // just leave it as it was.
        char text[64] = "x";
        DescribeRepeat(c.rule, text, sizeof text);
        EXPECT_STREQ(c.words, text);
    }
    // Room for seven characters and the terminator: "2nd Tue every month" is cut to "2nd Tue" and
    // still ends properly.
    char small[8];
    DescribeRepeat(WeekDay(2, "T"), small, sizeof small);
    EXPECT_STREQ("2nd Tue", small);
    char after[64] = "Rent";
    // The size passed is that of the whole buffer, not of the room left after "Rent".
    AppendRepeatWords(LastDay(0), after, sizeof after);
    EXPECT_STREQ("Rent (last day every month)", after);
    char alone[64] = "";
    // With no text before it, the bracket comes without a leading space.
    AppendRepeatWords(LastDay(0), alone, sizeof alone);
    EXPECT_STREQ("(last day every month)", alone);
    char plain[64] = "Rent";
    // No words, no brackets: the text stays exactly as it was.
    AppendRepeatWords(every, plain, sizeof plain);
    EXPECT_STREQ("Rent", plain);
}

}  // namespace
