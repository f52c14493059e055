// Quick Alarm lines: each form of words with the moment it names from a
// fixed now, the repeat it makes, its text; lines that name no moment.
#include <gtest/gtest.h>

#include <string>

#include "platform/clock.h"
#include "scheduler/quick_parse.h"
#include "schedule_fixture.h"
#include "store/alarm_table.h"

namespace {

using platform::DateOrder;
using schedtest::At;
using schedtest::Show;

// Feeds lines of typed text to ParseQuickAlarm and compares the alarm it fills in with an expected
// moment, text and repeat. Each table of cases is read against a fixed now, and Expect parses
// every row with the English words and checks the result field by field. Lines that must be
// refused are checked for a false answer alone. The summer time test and the description test
// change settings of the platform layer, so each puts them back at its end.
struct Case {
    const char* line;
    AlarmTime expected;
    const char* text;
    // A row that stops after the text expects an alarm that goes off once and has no day ticked.
    uint32_t mode = RepeatJustOnce;
    // Compared only when mode is RepeatEvery. Rows with selected days write 0, 0 here just to
    // reach the days that follow.
    uint32_t count = 0;
    uint32_t unit = 0;
    const char* days = "";  // the ticked days as letters of "SMTWtFs"
};

// Index 0 is Sunday, so case tells the doubled letters apart: S is Sunday and s Saturday, T is
// Tuesday and t Thursday.
std::string DaysOf(const QuickAlarm& alarm) {
    std::string days;
    // The letters come out in week order from Sunday, whatever order the line named the days in,
    // so an expected string must be in that order too: "MWF", "Ss".
    for (int d = 0; d < 7; ++d)
        if (alarm.Days[d]) days += "SMTWtFs"[d];
    return days;
}

// Must return void, because ASSERT_TRUE leaves the function with a plain return. That return ends
// this one case only; the caller's loop goes on with the next row.
void Expect(const Case& c, AlarmTime now, DateOrder order = DateOrder::DayMonthYear) {
    QuickAlarm alarm;
    // A refused line stops here, since the fields of the alarm mean nothing after a false answer.
    ASSERT_TRUE(ParseQuickAlarm(c.line, now, EnglishQuickWords(order), alarm)) << c.line;
    EXPECT_EQ(Show(c.expected), Show(alarm.Time)) << c.line;
    EXPECT_STREQ(c.text, alarm.Text) << c.line;
    EXPECT_EQ(c.mode, alarm.RepeatMode) << c.line;
    // For other modes the count and unit are left unchecked, whatever the parser put there.
    if (c.mode == RepeatEvery) {
        EXPECT_EQ(c.count, alarm.RepeatCount) << c.line;
        EXPECT_EQ(c.unit, alarm.RepeatUnit) << c.line;
    }
    // Checked in every mode, so a single alarm or an "every 2 hours" with a stray ticked day fails
    // as well.
    EXPECT_EQ(c.days, DaysOf(alarm)) << c.line;
}

// Monday 21 December 2026, 10:00:00.
const AlarmTime kNow = At(2026, 12, 21, 10, 0, 0);

// Amounts are added to now and may follow one another, with or without "and": 10:00 plus 1 h plus
// 30 min is 11:30, and 1 w 2 hr leads to the 28th at 12:00.
TEST(QuickParse, AfterAWhile) {
    // In "in 3 days 14:00" the amount picks the date and the clock time replaces the 10:00 of now.
    // The first "in" of "Meet in Paris in 2 h" has no amount after it, so it stays in the text.
    const Case cases[] = {
        {"in 10 min Tea", At(2026, 12, 21, 10, 10), "Tea"},
        {"in 10min Tea", At(2026, 12, 21, 10, 10), "Tea"},
        {"in 1h 30m Call Bob", At(2026, 12, 21, 11, 30), "Call Bob"},
        {"in 1 hour and 30 minutes", At(2026, 12, 21, 11, 30), ""},
        {"in 2 hours Oven", At(2026, 12, 21, 12, 0), "Oven"},
        {"in an hour", At(2026, 12, 21, 11, 0), ""},
        {"in 45 s Egg", At(2026, 12, 21, 10, 0, 45), "Egg"},
        {"in 45 seconds", At(2026, 12, 21, 10, 0, 45), ""},
        {"in 5 sec", At(2026, 12, 21, 10, 0, 5), ""},
        {"in 3 days Bins", At(2026, 12, 24, 10, 0), "Bins"},
        {"in 3 d", At(2026, 12, 24, 10, 0), ""},
        {"in 2 weeks Review", At(2027, 1, 4, 10, 0), "Review"},
        {"in 1 w 2 hr", At(2026, 12, 28, 12, 0), ""},
        {"in 3 days 14:00 Call", At(2026, 12, 24, 14, 0), "Call"},
        // Any case, any order.
        {"IN 10 MIN Tea", At(2026, 12, 21, 10, 10), "Tea"},
        {"Tea in 10 Min", At(2026, 12, 21, 10, 10), "Tea"},
        {"Meet in Paris in 2 h", At(2026, 12, 21, 12, 0), "Meet in Paris"},
    };
    for (const Case& c : cases) Expect(c, kNow);
}

// A time on its own means its next occurrence strictly after now. At 10:00, 14:30 is today, while
// 9:00 and 10:00 itself move to the 22nd. 12am is 0:00 and so falls tomorrow; 12pm is noon today.
TEST(QuickParse, ClockTimes) {
    // Numbers that form no time stay in the text, as in "3 apples" and "1:2". A comma is dropped
    // where the time words after it are taken out, but kept inside the text, as in "Bob, Ann".
    const Case cases[] = {
        {"14:30 Meeting", At(2026, 12, 21, 14, 30), "Meeting"},
        {"at 14:30 Meeting", At(2026, 12, 21, 14, 30), "Meeting"},
        {"14:30:15", At(2026, 12, 21, 14, 30, 15), ""},
        {"9:00 Stand-up", At(2026, 12, 22, 9, 0), "Stand-up"},  // passed today
        {"10:00", At(2026, 12, 22, 10, 0), ""},                 // now is not to come
        {"2:30pm", At(2026, 12, 21, 14, 30), ""},
        {"2:30 PM", At(2026, 12, 21, 14, 30), ""},
        {"2 pm", At(2026, 12, 21, 14, 0), ""},
        {"9am Gym", At(2026, 12, 22, 9, 0), "Gym"},
        {"11 a.m.", At(2026, 12, 21, 11, 0), ""},
        {"12am", At(2026, 12, 22, 0, 0), ""},
        {"12pm", At(2026, 12, 21, 12, 0), ""},
        {"noon Lunch", At(2026, 12, 21, 12, 0), "Lunch"},
        {"midnight", At(2026, 12, 22, 0, 0), ""},
        {"Buy 3 apples 18:00", At(2026, 12, 21, 18, 0), "Buy 3 apples"},
        {"Ratio 1:2, at 18:00", At(2026, 12, 21, 18, 0), "Ratio 1:2"},
        {"Call Bob, Ann at 18:00", At(2026, 12, 21, 18, 0), "Call Bob, Ann"},
    };
    for (const Case& c : cases) Expect(c, kNow);
}

// A day without a time means 9:00, and that default decides whether the day has passed. At 10:00
// on a Monday, "monday" is therefore a week ahead, while "mon 18:00" is still today.
TEST(QuickParse, DaysAndDates) {
    // A date without a year takes the first year in which it exists and is still to come, so "3
    // sept" lands in 2027 and "29/2" in 2028. "next fri" is the coming Friday, the 25th, not the
    // one after it; "next" only rules out today.
    const Case cases[] = {
        {"today 18:00", At(2026, 12, 21, 18, 0), ""},
        {"tomorrow", At(2026, 12, 22, 9, 0), ""},
        {"tomorrow 7:30 Dentist", At(2026, 12, 22, 7, 30), "Dentist"},
        {"Dentist 7:30 TOMORROW", At(2026, 12, 22, 7, 30), "Dentist"},
        {"mon 18:00", At(2026, 12, 21, 18, 0), ""},      // today, still to come
        {"monday 8:00", At(2026, 12, 28, 8, 0), ""},     // today's has passed
        {"monday", At(2026, 12, 28, 9, 0), ""},
        {"fri", At(2026, 12, 25, 9, 0), ""},
        {"on wednesday Call", At(2026, 12, 23, 9, 0), "Call"},
        {"thurs 20:00", At(2026, 12, 24, 20, 0), ""},
        {"next monday", At(2026, 12, 28, 9, 0), ""},
        {"next monday 18:00", At(2026, 12, 28, 18, 0), ""},  // never today
        {"next fri 14:00", At(2026, 12, 25, 14, 0), ""},
        {"24/12 Presents", At(2026, 12, 24, 9, 0), "Presents"},
        {"24/12/2027", At(2027, 12, 24, 9, 0), ""},
        {"24/12/27", At(2027, 12, 24, 9, 0), ""},
        {"24.12.2027", At(2027, 12, 24, 9, 0), ""},
        {"2027-12-24", At(2027, 12, 24, 9, 0), ""},
        {"24 dec", At(2026, 12, 24, 9, 0), ""},
        {"dec 24 18:30", At(2026, 12, 24, 18, 30), ""},
        {"24th of December", At(2026, 12, 24, 9, 0), ""},
        {"24 december 2027 Party", At(2027, 12, 24, 9, 0), "Party"},
        {"on 3 sept", At(2027, 9, 3, 9, 0), ""},
        {"21/12", At(2027, 12, 21, 9, 0), ""},           // today's 9:00 has passed
        {"21/12 18:00", At(2026, 12, 21, 18, 0), ""},
        {"1/1", At(2027, 1, 1, 9, 0), ""},
        {"29/2", At(2028, 2, 29, 9, 0), ""},             // the next leap year
    };
    for (const Case& c : cases) Expect(c, kNow);
}

// The order decides which number of a date is the day, so the same moment is written 24/12 in one
// order and 12/24 in another.
TEST(QuickParse, NumericDatesInTheUsersOrder) {
    Expect({"12/24", At(2026, 12, 24, 9, 0), ""}, kNow, DateOrder::MonthDayYear);
    Expect({"12/24/2027 Party", At(2027, 12, 24, 9, 0), "Party"}, kNow, DateOrder::MonthDayYear);
    Expect({"2027/12/24", At(2027, 12, 24, 9, 0), ""}, kNow, DateOrder::YearMonthDay);
    // A date that starts with a four-digit year is read as year, month, day even when the user's
    // order puts the month first.
    Expect({"2027-12-24", At(2027, 12, 24, 9, 0), ""}, kNow, DateOrder::MonthDayYear);
    QuickAlarm alarm;
    // With the month first, 24 would be a month. The line is refused; the numbers are not swapped
    // to make a date of them.
    EXPECT_FALSE(ParseQuickAlarm("24/12", kNow, EnglishQuickWords(DateOrder::MonthDayYear), alarm));
}

// Checks the first moment together with the repeat. On Monday at 10:00, "every mon, wed, fri 9:00"
// starts on Wednesday the 23rd, since Monday's 9:00 has passed, while "every mon and fri 18:00"
// starts today.
TEST(QuickParse, Repeats) {
    // Without a time, a repeat in hours or minutes starts one step from now, so 2 hours gives
    // 12:00, but "every week" starts at the next 9:00. A clock time or an "in" amount in the same
    // line sets the start instead: 14:00, or 11:00 for "in 1 h".
    const Case cases[] = {
        {"every day 7:00 Pills", At(2026, 12, 22, 7, 0), "Pills", RepeatEvery, 1, UnitDays},
        {"daily 7:00", At(2026, 12, 22, 7, 0), "", RepeatEvery, 1, UnitDays},
        {"every monday 9:00", At(2026, 12, 28, 9, 0), "", RepeatSelectedDays, 0, 0, "M"},
        {"every mon, wed, fri 9:00 Gym", At(2026, 12, 23, 9, 0), "Gym", RepeatSelectedDays, 0, 0, "MWF"},
        {"every mon and fri 18:00", At(2026, 12, 21, 18, 0), "", RepeatSelectedDays, 0, 0, "MF"},
        {"Gym every mon, wed, fri, 9:00", At(2026, 12, 23, 9, 0), "Gym", RepeatSelectedDays, 0, 0, "MWF"},
        {"weekdays 6:45", At(2026, 12, 22, 6, 45), "", RepeatSelectedDays, 0, 0, "MTWtF"},
        {"every weekday 6:45 Wake", At(2026, 12, 22, 6, 45), "Wake", RepeatSelectedDays, 0, 0, "MTWtF"},
        {"weekends 10:00", At(2026, 12, 26, 10, 0), "", RepeatSelectedDays, 0, 0, "Ss"},
        {"every 2 hours Stretch", At(2026, 12, 21, 12, 0), "Stretch", RepeatEvery, 2, UnitHours},
        {"every 15 min", At(2026, 12, 21, 10, 15), "", RepeatEvery, 15, UnitMinutes},
        {"every 2 hours 14:00", At(2026, 12, 21, 14, 0), "", RepeatEvery, 2, UnitHours},
        {"every week", At(2026, 12, 22, 9, 0), "", RepeatEvery, 1, UnitWeeks},
        {"every month 24/12", At(2026, 12, 24, 9, 0), "", RepeatEvery, 1, UnitMonths},
        {"every year 1 jan Happy new year", At(2027, 1, 1, 9, 0), "Happy new year", RepeatEvery, 1, UnitYears},
        {"every 3 days in 1 h", At(2026, 12, 21, 11, 0), "", RepeatEvery, 3, UnitDays},
    };
    for (const Case& c : cases) Expect(c, kNow);
}

// Thursday 31 December 2026, 23:50.
TEST(QuickParse, AcrossTheYearsEnd) {
    // Ten minutes before the new year, so nearly every answer must carry into the next day, month
    // and year: 23:50 plus 20 min is 0:10 on 1 January 2027.
    const AlarmTime now = At(2026, 12, 31, 23, 50);
    // "dec 31" names today, but its default 9:00 has passed, so it moves on a whole year. "fri" is
    // tomorrow, 1 January.
    const Case cases[] = {
        {"in 20 min", At(2027, 1, 1, 0, 10), ""},
        {"tomorrow", At(2027, 1, 1, 9, 0), ""},
        {"midnight", At(2027, 1, 1, 0, 0), ""},
        {"fri", At(2027, 1, 1, 9, 0), ""},
        {"dec 31", At(2027, 12, 31, 9, 0), ""},
        {"1/1", At(2027, 1, 1, 9, 0), ""},
        {"every weekday 6:45", At(2027, 1, 1, 6, 45), "", RepeatSelectedDays, 0, 0, "MTWtF"},
        {"in 2 weeks", At(2027, 1, 14, 23, 50), ""},
    };
    for (const Case& c : cases) Expect(c, now);
}

// London, the night the clocks go forward (29 March 2026, 01:00 UTC): the
// moments are wall times, as every alarm's are, and now is the fake clock's.
TEST(QuickParse, AcrossASummerTimeChange) {
    platform::FakeZone zone;
    // The offsets are in ticks. Before the change local time equals universal time; after it,
    // local time is one hour ahead.
    zone.offsetBefore = 0;
    zone.offsetAfter = int64_t(kTicksPerHour);
    zone.changeAt = At(2026, 3, 29, 1);
    platform::SetFakeZone(zone);
    platform::SetFakeUniversalNow(At(2026, 3, 28, 22, 30));
    // Read after the zone and the universal time are set, because both go into it. With an offset
    // of 0 it is 22:30 on the 28th, which the next check confirms.
    const AlarmTime now = Now();
    EXPECT_EQ(Show(At(2026, 3, 28, 22, 30)), Show(now));
    // Four hours are added on the wall clock: 22:30 becomes 2:30, although only three hours really
    // pass that night. 1:30 is skipped by the clocks, and the parser still names it.
    const Case cases[] = {
        {"tomorrow 9:00", At(2026, 3, 29, 9, 0), ""},
        {"in 1 day", At(2026, 3, 29, 22, 30), ""},
        {"in 4 hours", At(2026, 3, 29, 2, 30), ""},
        {"every day 1:30", At(2026, 3, 29, 1, 30), "", RepeatEvery, 1, UnitDays},
    };
    for (const Case& c : cases) Expect(c, now);
    // The fake clock outlives this test and would reach later ones. The line is reached even when
    // a case fails, since a fatal failure inside Expect leaves only Expect.
    platform::ClearFakeClock();
}

// A line is refused as a whole when any part of its moment is impossible or contradicts another;
// the bad part is not turned into text.
TEST(QuickParse, LinesNotUnderstood) {
    // 31/02 and 30 feb exist in no year, unlike 29/2, which waits for a leap year. "today" or a
    // written year pins the date, so a passed moment is not moved on. "in 2 months" fails although
    // "every month" is a valid repeat, and amounts of zero fail in both forms.
    const char* const lines[] = {
        "", "   ", "Tea", "in", "every", "every other day 9:00", "32/13", "25:00", "14:75", "13pm", "0am",
        "in -5 min", "in 99999999 days", "in 0 min", "in 2 months", "every 0 min", "31/02", "30 feb",
        "today 8:00",       // passed
        "24/12/2020",       // passed
        "in 10 min 14:00",  // two times
        "14:00 15:00", "tomorrow monday", "every day every week", "in 1 h in 2 h", "every monday tomorrow",
        "every 100000 days", "1/1/1500",
    };
    for (const char* line : lines) {
        QuickAlarm alarm;
        EXPECT_FALSE(ParseQuickAlarm(line, kNow, EnglishQuickWords(DateOrder::DayMonthYear), alarm)) << line;
    }
    QuickAlarm alarm;
    // A null line is answered like an empty one, with false.
    EXPECT_FALSE(ParseQuickAlarm(nullptr, kNow, EnglishQuickWords(DateOrder::DayMonthYear), alarm));
}

TEST(QuickParse, TextIsCutToTheField) {
    // Must be longer than kQuickTextChars, or nothing would be cut and TextCut would stay
    // unproven.
    const std::string text = "A very long reminder text that goes on and on beyond the field";
    QuickAlarm alarm;
    ASSERT_TRUE(ParseQuickAlarm(("in 5 min " + text).c_str(), kNow, EnglishQuickWords(DateOrder::DayMonthYear),
                                alarm));
    EXPECT_EQ(text.substr(0, kQuickTextChars), alarm.Text);
    // The flag is what lets DescribeQuickAlarm tell the user about the cut.
    EXPECT_TRUE(alarm.TextCut);
    // Only the first kQuickLineChars of a line are read: a time after them
    // is not seen.
    const std::string longLine = std::string(kQuickLineChars, 'x') + " in 5 min";
    // The x's fill all the characters that are read, so what remains is one long word that names
    // no moment.
    EXPECT_FALSE(ParseQuickAlarm(longLine.c_str(), kNow, EnglishQuickWords(DateOrder::DayMonthYear), alarm));
}

TEST(QuickParse, TheUsersOwnNames) {
    // The table is changed here and handed to each call, so the new names apply to this test
    // alone.
    QuickWords words = EnglishQuickWords(DateOrder::DayMonthYear);
    // Months count from 0, so 11 is December; the second index picks one of the names a month may
    // go by.
    std::snprintf(words.Months[11][0], kQuickNameSize, "dezember");
    // Days count from 0 at Sunday, so 1 is Monday. Only one of its names is replaced.
    std::snprintf(words.Days[1][1], kQuickNameSize, "mo");
    QuickAlarm alarm;
    // The dot after "mo" does not hide the name. Were "mo." taken for text, the line would parse
    // as 24 December.
    EXPECT_FALSE(ParseQuickAlarm("24 dezember mo.", kNow, words, alarm));  // two days
    ASSERT_TRUE(ParseQuickAlarm("24 dezember", kNow, words, alarm));
    EXPECT_EQ(Show(At(2026, 12, 24, 9, 0)), Show(alarm.Time));
    ASSERT_TRUE(ParseQuickAlarm("mo 18:00", kNow, words, alarm));
    EXPECT_EQ(Show(At(2026, 12, 21, 18, 0)), Show(alarm.Time));
}

TEST(QuickParse, Description) {
    // The strings below are compared letter by letter and hold for the portable formats, so the
    // switch has to come before the first description.
    platform::UsePortableFormats(true);
    char text[512];
    QuickAlarm alarm;
    ASSERT_TRUE(ParseQuickAlarm("every mon, wed 9:00 Gym", kNow, EnglishQuickWords(DateOrder::DayMonthYear), alarm));
    // From Monday 10:00 to Wednesday 9:00 is 47 hours, shown as 1 day and 23 hours.
    DescribeQuickAlarm(alarm, kNow, text, sizeof text);
    EXPECT_STREQ("Wednesday, 23 December 2026 09:00:00\r\nin 1 Dys, 23 Hrs, then every Mon, Wed\r\nText: Gym", text);
    ASSERT_TRUE(ParseQuickAlarm("in 10 min Tea", kNow, EnglishQuickWords(DateOrder::DayMonthYear), alarm));
    DescribeQuickAlarm(alarm, kNow, text, sizeof text);
    // An alarm that goes off once has no "then every" part.
    EXPECT_STREQ("Monday, 21 December 2026 10:10:00\r\nin 10 Mns\r\nText: Tea", text);
    ASSERT_TRUE(ParseQuickAlarm("every 2 hours", kNow, EnglishQuickWords(DateOrder::DayMonthYear), alarm));
    DescribeQuickAlarm(alarm, kNow, text, sizeof text);
    // The count shows only above one: "every 2 Hours" here, "every Day" for the daily alarm below.
    // An empty text still gets its "Text: " line.
    EXPECT_STREQ("Monday, 21 December 2026 12:00:00\r\nin 2 Hrs, then every 2 Hours\r\nText: ", text);
    // Fifty characters overflow the text field, which makes the description name the cut.
    const std::string daily = "daily 7:00 " + std::string(50, 'x');
    ASSERT_TRUE(ParseQuickAlarm(daily.c_str(),
                                kNow, EnglishQuickWords(DateOrder::DayMonthYear), alarm));
    DescribeQuickAlarm(alarm, kNow, text, sizeof text);
    EXPECT_EQ("Tuesday, 22 December 2026 07:00:00\r\nin 21 Hrs, then every Day\r\nText (cut to 39 characters): " +
                  std::string(39, 'x'),
              std::string(text));
    // Cut, never overrun.
    DescribeQuickAlarm(alarm, kNow, text, 10);
    // A size of 10 leaves room for nine characters and the closing zero, and "Tuesday, " is
    // exactly nine.
    EXPECT_STREQ("Tuesday, ", text);
    // Puts the shared setting back for the tests that follow.
    platform::UsePortableFormats(false);
}

}  // namespace
