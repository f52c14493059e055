// Alarm times: the calendar conversion (ours against the system's), the
// clock seam and its fake, the repeat units, the presets and the working copy.
#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <string>

#include "core/alarm_time.h"
#include "core/state.h"
#include "core/working_alarm.h"
#include "platform/clock.h"
#include "schedule_fixture.h"
#include "scheduler/next_occurrence.h"
#include "scheduler/schedule.h"
#include "store/alarm_table.h"

namespace {

using namespace schedtest;

// When valid is false, each conversion has to refuse the fields and not adjust them to a nearby
// date.
struct DateCase {
    CalendarTime fields;
    bool valid;
};

// Rows come in groups around an edge. 1900 and 2100 are common years because they divide by 100
// but not by 400, while 2000 and 2400 have a 29 February. 03:14:07 on 19 January 2038 is the last
// second a signed 32-bit count from 1970 can hold, and the next row is one past it. Time starts at
// 1601, so the last millisecond of 1600 is refused.
const DateCase kDates[] = {
    {CalendarAt(1601, 1, 1), true},
    {CalendarAt(1601, 1, 1, 0, 0, 0, 1), true},
    {CalendarAt(1601, 12, 31, 23, 59, 59, 999), true},
    {CalendarAt(1700, 2, 28, 12), true},
    {CalendarAt(1900, 2, 28), true},
    {CalendarAt(1900, 3, 1), true},
    {CalendarAt(1969, 12, 31, 23, 59, 59, 999), true},
    {CalendarAt(1970, 1, 1), true},
    {CalendarAt(2000, 2, 29, 6, 30), true},
    {CalendarAt(2002, 11, 15, 8), true},
    {CalendarAt(2004, 2, 29, 23, 59, 59, 999), true},
    {CalendarAt(2024, 3, 31, 1, 30), true},
    {CalendarAt(2038, 1, 19, 3, 14, 7), true},
    {CalendarAt(2038, 1, 19, 3, 14, 8), true},
    {CalendarAt(2100, 2, 28, 23, 59, 59, 999), true},
    {CalendarAt(2100, 3, 1), true},
    {CalendarAt(2400, 2, 29), true},
    {CalendarAt(2962, 1, 8, 16, 35, 30, 500), true},
    {CalendarAt(9999, 12, 31, 23, 59, 59, 999), true},
    {CalendarAt(30827, 12, 31, 23, 59, 59, 999), true},
    // Fields that name no real date or time.
    {CalendarAt(1600, 12, 31, 23, 59, 59, 999), false},
    {CalendarAt(1900, 2, 29), false},
    {CalendarAt(2003, 2, 29), false},
    {CalendarAt(2100, 2, 29), false},
    {CalendarAt(2024, 4, 31), false},
    {CalendarAt(2024, 6, 31), false},
    {CalendarAt(2024, 0, 10), false},
    {CalendarAt(2024, 13, 1), false},
    {CalendarAt(2024, 1, 0), false},
    {CalendarAt(2024, 1, 32), false},
    {CalendarAt(2024, 1, 1, 24), false},
    {CalendarAt(2024, 1, 1, 0, 60), false},
    {CalendarAt(2024, 1, 1, 0, 0, 60), false},
    {CalendarAt(2024, 1, 1, 0, 0, 0, 1000), false},
    {CalendarAt(0, 1, 1), false},
};

// Makes the label for failure messages, with no zero padding: 2024-3-31 1:30:0.0. The day of week
// is left out.
std::string Name(const CalendarTime& c) {
    char text[64];
    std::snprintf(text, sizeof text, "%u-%u-%u %u:%u:%u.%u", unsigned(c.Year), unsigned(c.Month),
                  unsigned(c.Day), unsigned(c.Hour), unsigned(c.Minute), unsigned(c.Second),
                  unsigned(c.Milliseconds));
    return text;
}

// Checks with EXPECT so that one call reports each field that differs. The day of week is compared
// too, so a caller with hand-written fields must first fill it in from a converted time.
void ExpectSameFields(const CalendarTime& a, const CalendarTime& b, const std::string& what) {
    EXPECT_EQ(a.Year, b.Year) << what;
    EXPECT_EQ(a.Month, b.Month) << what;
    EXPECT_EQ(a.DayOfWeek, b.DayOfWeek) << what;
    EXPECT_EQ(a.Day, b.Day) << what;
    EXPECT_EQ(a.Hour, b.Hour) << what;
    EXPECT_EQ(a.Minute, b.Minute) << what;
    EXPECT_EQ(a.Second, b.Second) << what;
    EXPECT_EQ(a.Milliseconds, b.Milliseconds) << what;
}

// On Win32 the system's side is SystemTimeToFileTime / FileTimeToSystemTime.
// Fields naming no date are refused by the seam itself: Wine's
// SystemTimeToFileTime takes 29 February of a common year (as 1 March).
TEST(CalendarConversion, OursEqualsTheSystemsOnATableOfDates) {
    for (const DateCase& d : kDates) {
        const std::string what = Name(d.fields);
        uint64_t ours = 0, system = 0, seam = 0;
        // Three routes take the same fields: our own arithmetic, the platform layer that the
        // program calls, and further down the system's conversion. The first two must agree with
        // the table on which dates exist.
        const bool oursOk = platform::PortableCalendarToTicks(d.fields, ours);
        const bool seamOk = platform::CalendarToTicks(d.fields, seam);
        EXPECT_EQ(d.valid, oursOk) << what;
        EXPECT_EQ(d.valid, seamOk) << what;
        EXPECT_EQ(d.valid, CalendarToTime(d.fields, seam)) << what;
        if (!d.valid) continue;
        const bool systemOk = platform::os::CalendarToTicks(d.fields, system);
        // ASSERT leaves the test here, since after a failure the tick values would mean nothing.
        ASSERT_TRUE(systemOk) << what;
        EXPECT_EQ(system, ours) << what;
        CalendarTime back, systemBack;
        ASSERT_TRUE(platform::PortableTicksToCalendar(ours, back)) << what;
        ASSERT_TRUE(platform::TicksToCalendar(ours, systemBack)) << what;
        ExpectSameFields(systemBack, back, what);
        // The day of week is taken from the result, because this table does not state it. Each
        // other field must come back unchanged, down to the millisecond.
        CalendarTime expected = d.fields;
        expected.DayOfWeek = back.DayOfWeek;
        ExpectSameFields(expected, back, what);
    }
}

// Days count from Sunday as 0, so 1 January 1601 is 1, a Monday, and 31 March 2024 is 0. The same
// date with and without a false day must give the same ticks.
TEST(CalendarConversion, DayOfWeekIsComputedAndIgnoredOnTheWayIn) {
    struct Case {
        CalendarTime fields;
        uint16_t dayOfWeek;
    } cases[] = {
        {CalendarAt(1601, 1, 1), 1},    {CalendarAt(1970, 1, 1), 4},   {CalendarAt(2000, 1, 1), 6},
        {CalendarAt(2002, 12, 17), 2},  {CalendarAt(2024, 3, 31), 0},  {CalendarAt(2100, 3, 1), 1},
        {CalendarAt(30827, 12, 31), 5},
    };
    for (const Case& c : cases) {
        uint64_t ticks = 0;
        CalendarTime withDay = c.fields;
        withDay.DayOfWeek = 3;  // nonsense: not looked at
        uint64_t same = 0;
        ASSERT_TRUE(platform::PortableCalendarToTicks(c.fields, ticks));
        ASSERT_TRUE(CalendarToTime(withDay, same));
        EXPECT_EQ(ticks, same) << Name(c.fields);
        CalendarTime back;
        ASSERT_TRUE(TimeToCalendar(ticks, back));
        EXPECT_EQ(c.dayOfWeek, back.DayOfWeek) << Name(c.fields);
    }
}

TEST(CalendarConversion, TicksFromTheFirstToTheLastConvertibleAndNoFurther) {
    // A tick is 100 nanoseconds, so 9999 is still millisecond 0 and 10000 is the first tick of
    // millisecond 1. kTicksPerDay - 1 is the last tick of 1 January 1601. The largest value lies
    // past kNeverTime and still converts.
    const uint64_t cases[] = {0, 1, 9999, 10000, kTicksPerDay - 1, 0x0123456789ABCDEFULL,
                              kSearchLimit, kNeverTime, 0x7FFFFFFFFFFFFFFFULL};
    for (uint64_t t : cases) {
        CalendarTime ours, system;
        ASSERT_TRUE(platform::PortableTicksToCalendar(t, ours)) << t;
        ASSERT_TRUE(platform::TicksToCalendar(t, system)) << t;
        ExpectSameFields(system, ours, std::to_string(t));
    }
    // The top bit marks the end of the range: from 0x8000000000000000 on, the conversion answers
    // false. Callers must check the result before using the fields.
    for (uint64_t t : {0x8000000000000000ULL, ~0ULL}) {
        CalendarTime c;
        EXPECT_FALSE(platform::PortableTicksToCalendar(t, c)) << t;
        EXPECT_FALSE(TimeToCalendar(t, c)) << t;
    }
}

// Every 997th day over the whole calendar, each at a different time of day.
TEST(CalendarConversion, SweepOfTheCalendarRoundTripsAgainstTheSystem) {
    // The step is a whole number of milliseconds, so no ticks are lost in the fields and the way
    // back can be compared exactly. 997 days is 142 weeks and 3 days, so the weekday changes at
    // each step too.
    const uint64_t step = 997 * kTicksPerDay + 3 * kTicksPerSecond + 7 * kTicksPerMillisecond;
    int checked = 0;
    for (uint64_t t = 0; t < kNeverTime; t += step, ++checked) {
        CalendarTime system, ours;
        ASSERT_TRUE(platform::TicksToCalendar(t, system)) << t;
        ASSERT_TRUE(platform::PortableTicksToCalendar(t, ours)) << t;
        ExpectSameFields(system, ours, std::to_string(t));
        uint64_t back = 0;
        ASSERT_TRUE(platform::PortableCalendarToTicks(system, back));
        EXPECT_EQ(t, back);
    }
    // Guards against a loop that ends early and passes with little checked. The calendar has about
    // 10.67 million days, which gives some 10,700 steps.
    EXPECT_GT(checked, 10000);
}

TEST(CalendarConversion, TheNamedLimitsAreTheirDates) {
    CalendarTime c;
    ASSERT_TRUE(TimeToCalendar(kSearchLimit, c));
    CalendarTime limit = CalendarAt(2962, 1, 8, 16, 35, 30, 503);  // the "16:35:30.5" of the running minimum
    // Only the date and time are pinned here, so the day of week is borrowed from the result to
    // make the full comparison pass.
    limit.DayOfWeek = c.DayOfWeek;
    ExpectSameFields(limit, c, "search limit");
    ASSERT_TRUE(TimeToCalendar(kNeverTime, c));
    CalendarTime last = CalendarAt(30827, 12, 31, 23, 59, 59, 999);
    last.DayOfWeek = c.DayOfWeek;
    ExpectSameFields(last, c, "never");
}

#ifndef _WIN32
// An independent check of our conversion natively: the C library's timegm.
TEST(CalendarConversion, OursEqualsTimegm) {
    for (const DateCase& d : kDates) {
        if (!d.valid) continue;
        // Starts zeroed so that the members not set below hold no stray values. The C library
        // counts years from 1900 and months from 0, hence the two subtractions.
        std::tm tm{};
        tm.tm_year = d.fields.Year - 1900;
        tm.tm_mon = d.fields.Month - 1;
        tm.tm_mday = d.fields.Day;
        tm.tm_hour = d.fields.Hour;
        tm.tm_min = d.fields.Minute;
        tm.tm_sec = d.fields.Second;
        // The constant is the number of seconds from 1601 to 1970. For 1 January 1601 timegm gives
        // -11644473600 and the sum is 0. A result of -1 is a real time here, 23:59:59 on 31
        // December 1969, so it cannot be read as an error.
        const int64_t seconds = static_cast<int64_t>(timegm(&tm)) + 11644473600LL;
        uint64_t ticks = 0;
        ASSERT_TRUE(platform::PortableCalendarToTicks(d.fields, ticks));
        // timegm knows whole seconds only, so the milliseconds are added on their own.
        EXPECT_EQ(uint64_t(seconds) * kTicksPerSecond + d.fields.Milliseconds * kTicksPerMillisecond, ticks)
            << Name(d.fields);
    }
}
#endif

TEST(AlarmTime, CompareIsUnsignedToTheTick) {
    EXPECT_EQ(0, CompareTimes(5, 5));
    EXPECT_EQ(-1, CompareTimes(5, 6));
    EXPECT_EQ(1, CompareTimes(6, 5));
    // As a signed number this value would be negative and sort before 1. Times have to be compared
    // unsigned.
    EXPECT_EQ(1, CompareTimes(0x8000000000000000ULL, 1));
    EXPECT_EQ(-1, CompareTimes(0, ~0ULL));
    // Set in the editor to the same minute, but made at different moments.
    EXPECT_NE(0, CompareTimes(At(2024, 5, 1, 9, 0, 0, 0), At(2024, 5, 1, 9, 0, 0, 1)));
}

// Months and years vary in length, so they have a label but 0 ticks and need calendar arithmetic.
// An unknown unit also gives 0 ticks, and it is the empty label that tells the two apart. Code
// that divides by the ticks must handle 0 first.
TEST(AlarmTime, RepeatUnits) {
    struct Case {
        uint32_t unit;
        const char* label;
        uint64_t ticks;
    } cases[] = {
        {0, "Seconds", 10000000ULL},      {1, "Minutes", 600000000ULL},
        {2, "Hours", 36000000000ULL},     {3, "Days", 864000000000ULL},
        {4, "Weeks", 6048000000000ULL},   {5, "Months", 0},
        {6, "Years", 0},                  {7, "", 0},
        {0xFFFFFFFF, "", 0},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(c.label, RepeatUnitLabel(c.unit)) << c.unit;
        EXPECT_EQ(c.ticks, RepeatUnitTicks(c.unit)) << c.unit;
    }
}

class PresetTest : public ScheduleTest {};

TEST_F(PresetTest, PresetFromNowForAllEight) {
    struct Case {
        const char* label;
        uint32_t ms;
    } cases[] = {
        {"5 Mn", 300000},   {"10 Mn", 600000},    {"15 Mn", 900000},    {"30 Mn", 1800000},
        {"1 Hr", 3600000},  {"6 Hr", 21600000},   {"12 Hr", 43200000},  {"1 Dy", 86400000},
    };
    const AlarmTime now = At(2002, 12, 17, 10, 15, 30, 250);
    platform::SetFakeNow(now);
    // The table above has eight rows in the order of the preset indexes. If kPresetCount grows, a
    // row must be added, or this loop reads past the end.
    for (uint32_t i = 0; i < kPresetCount; ++i) {
        EXPECT_STREQ(cases[i].label, PresetLabel(i));
        EXPECT_EQ(cases[i].ms, PresetMilliseconds(i));
        // Filled afresh on each turn because PresetFromNow appends its label to what is already
        // there.
        char text[64] = "This will disable alarms for ";
        // Cleared so that a call that failed to set the time would not pass on the value of the
        // turn before.
        WorkingAlarm.Time = 0;
        EXPECT_EQ(cases[i].ms, PresetFromNow(i, text, sizeof text));
        EXPECT_EQ(std::string("This will disable alarms for ") + cases[i].label, text);
        // Widened before the multiplication: one day is 86400000 ms, or 864000000000 ticks, far
        // more than 32 bits hold.
        EXPECT_EQ(now + uint64_t(cases[i].ms) * kMs, WorkingAlarm.Time) << i;
    }
    // "1 Dy" at 10:15:30.250 gives 10:15:30.250 the next day.
    PresetFromNow(7, nullptr, 0);
    EXPECT_EQ(At(2002, 12, 18, 10, 15, 30, 250), WorkingAlarm.Time);
}

TEST_F(PresetTest, LabelIsAppendedCutAndAnIndexOffTheListGivesNothing) {
    platform::SetFakeNow(At(2002, 12, 17, 10));
    char text[8] = "Wait ";
    // The array's spare bytes start as zeros, which would hide a missing terminator. With 'x' in
    // the last two places, the call itself has to write the end of the string at index 7.
    std::memset(text + 6, 'x', 2);
    PresetFromNow(1, text, 8);  // "Wait 10 Mn" cut to 7 characters
    EXPECT_STREQ("Wait 10", text);
    char full[6] = "12345";
    // The buffer is already full, five characters and the terminator, so there is no room for any
    // part of the label.
    PresetFromNow(0, full, sizeof full);
    EXPECT_STREQ("12345", full);
    EXPECT_STREQ("", PresetLabel(8));
    char other[16] = "x";
    // An index off the list adds no time and no text, but the working alarm's time is still set to
    // now. The call before had left it at 10:05, so the 10:00 checked below comes from this one.
    EXPECT_EQ(0u, PresetFromNow(8, other, sizeof other));
    EXPECT_STREQ("x", other);
    EXPECT_EQ(At(2002, 12, 17, 10), WorkingAlarm.Time);
}

class LoadWorkingAlarmTest : public ScheduleTest {};

TEST_F(LoadWorkingAlarmTest, CopiesTheRecordAsStoredAndDerivesTheFlags) {
    Alarm a;
    a.time = At(2004, 2, 29, 7, 30, 15, 125);
    a.mode = 2;
    a.count = 14;
    a.unit = 5;
    // Neither 0 nor 1, to show that the stored number is copied as it is and not reduced to a yes
    // or no.
    a.enabled = 2;
    a.text = "Wake up";
    const uint32_t r = Add(a);
    AlarmTable.WriteNumber(r, Field::RepeatSound, 1);
    AlarmTable.WriteNumber(r, Field::Action, 9);
    AlarmTable.WriteNumber(r, Field::CutOffWarn, 5);
    AlarmTable.WriteText(r, Field::FilePath, "C:\\sounds\\bell.wav");
    AlarmTable.WriteText(r, Field::Parameters, "/x");
    struct Case {
        uint32_t flags;
        bool casual, subtle, maths;
    } cases[] = {
        {0, false, false, false}, {1, true, false, false}, {2, false, true, false},
        {3, true, true, false},   {4, false, false, true}, {5, true, false, true},
        {7, true, true, true},    {8, false, false, true}, {0xFFFFFFFF, true, true, true},
    };
    // Casual follows bit 0 and Subtle bit 1. MathsTest is on for 4 and also for 8 alone, but off
    // for 3, so it does not depend on bit 2 only. The raw number is kept in Flags beside the three
    // answers.
    for (const Case& c : cases) {
        AlarmTable.WriteNumber(r, Field::Flags, c.flags);
        // LoadWorkingAlarm has no parameter and reads the record that CurrentRecord names, so this
        // must be set before the call.
        CurrentRecord = r;
        LoadWorkingAlarm();
        const WorkingAlarmRecord& w = WorkingAlarm;
        EXPECT_EQ(a.time, w.Time);
        EXPECT_EQ(2004, w.Calendar.Year);
        EXPECT_EQ(29, w.Calendar.Day);
        EXPECT_EQ(0, w.Calendar.DayOfWeek);  // a Sunday
        EXPECT_EQ(125, w.Calendar.Milliseconds);
        EXPECT_EQ(2u, w.RepeatMode);
        EXPECT_EQ(14u, w.RepeatCount);
        EXPECT_EQ(5u, w.RepeatUnit);
        EXPECT_EQ(1u, w.RepeatSound);
        EXPECT_EQ(2u, w.Enabled);
        EXPECT_EQ(9u, w.Action);
        EXPECT_EQ(5u, w.CutOffWarn);
        EXPECT_TRUE(w.CutOffInUse);
        EXPECT_STREQ("Wake up", w.Text);
        EXPECT_STREQ("C:\\sounds\\bell.wav", w.FilePath);
        EXPECT_STREQ("/x", w.Parameters);
        EXPECT_EQ(c.flags, w.Flags);
        EXPECT_EQ(c.casual, w.Casual) << c.flags;
        EXPECT_EQ(c.subtle, w.Subtle) << c.flags;
        EXPECT_EQ(c.maths, w.MathsTest) << c.flags;
    }
    // CutOffInUse is derived from the stored number: 5 turned it on above, and 0 turns it off.
    // CurrentRecord still names the same record, so loading again picks up the change.
    AlarmTable.WriteNumber(r, Field::CutOffWarn, 0);
    LoadWorkingAlarm();
    EXPECT_FALSE(WorkingAlarm.CutOffInUse);
}

TEST_F(LoadWorkingAlarmTest, LongTextsAreCutToTheirMembers) {
    // Both strings must come back whole, so the working copy needs room for 299 and 64 characters
    // with a terminator after each.
    const std::string text(299, 't');
    const std::string parameters(64, 'p');
    Alarm a;
    // The fixture's alarm holds only a pointer, so the string has to live until Add has used it.
    a.text = text.c_str();
    const uint32_t r = Add(a);
    AlarmTable.WriteText(r, Field::Parameters, parameters.c_str());
    CurrentRecord = r;
    LoadWorkingAlarm();
    EXPECT_EQ(text, WorkingAlarm.Text);
    EXPECT_EQ(parameters, WorkingAlarm.Parameters);
}

// --- the clock seam ---------------------------------------------------------

TEST(FakeClock, NowKeepsTheMillisecondsAndFollowsTheZone) {
    // The fake clock is shared by the whole test program, so a test clears it before setting its
    // own and again at the end.
    platform::ClearFakeClock();
    const AlarmTime local = At(2024, 3, 30, 20, 0, 0, 123);
    // The offset is local time minus universal time: with one hour set, 20:00 local is 19:00
    // universal.
    platform::SetFakeUniversalOffset(int64_t(kHour));
    platform::SetFakeNow(local);
    EXPECT_TRUE(platform::FakeClockActive());
    EXPECT_EQ(local, Now());
    EXPECT_EQ(local - kHour, platform::UniversalNow());
    platform::AdvanceFakeClock(1500 * kMs);
    EXPECT_EQ(local + 1500 * kMs, Now());
    platform::ClearFakeClock();
    EXPECT_FALSE(platform::FakeClockActive());
}

// London, 2024: clocks forward at 01:00 UTC on 31 March (01:00 -> 02:00 local).
TEST(FakeClock, ZoneWithOneChange) {
    platform::ClearFakeClock();
    platform::FakeZone zone;
    zone.offsetBefore = 0;
    zone.offsetAfter = int64_t(kHour);
    // The moment of change is in universal time. A local time would be ambiguous or missing around
    // the change itself.
    zone.changeAt = At(2024, 3, 31, 1);
    platform::SetFakeZone(zone);
    // Starts on the last millisecond before the change, so one more millisecond moves the local
    // clock from 00:59:59.999 to 02:00.
    platform::SetFakeUniversalNow(At(2024, 3, 31, 0, 59, 59, 999));
    EXPECT_EQ(At(2024, 3, 31, 0, 59, 59, 999), Now());
    platform::AdvanceFakeClock(kMs);
    EXPECT_EQ(At(2024, 3, 31, 2), Now());
    uint64_t u = 0;
    // 09:00 is after the change, so the later offset of one hour applies and gives 08:00
    // universal.
    ASSERT_TRUE(platform::LocalToUniversal(At(2024, 3, 31, 9), u));
    EXPECT_EQ(At(2024, 3, 31, 8), u);
    // A local time that never occurs still converts without an error. It can be recognised by
    // converting back, because no universal time maps to 01:30 on that day.
    ASSERT_TRUE(platform::LocalToUniversal(At(2024, 3, 31, 1, 30), u));  // skipped
    uint64_t back = 0;
    ASSERT_TRUE(platform::UniversalToLocal(u, back));
    EXPECT_NE(At(2024, 3, 31, 1, 30), back);
    platform::ClearFakeClock();
}

TEST(ClockSeam, RealNowIsTodayAndFollowsUniversalTime) {
    platform::ClearFakeClock();
    const AlarmTime local = Now();
    const uint64_t universal = platform::UniversalNow();
    CalendarTime c;
    ASSERT_TRUE(TimeToCalendar(local, c));
    // Uses the real clock, so the machine running the test must have its date set.
    EXPECT_GE(c.Year, 2020);
    uint64_t converted = 0;
    ASSERT_TRUE(platform::UniversalToLocal(universal, converted));
    // Taken a moment apart; no zone is more than 14 hours off.
    const uint64_t apart = converted > local ? converted - local : local - converted;
    // The smaller time was taken from the larger, because unsigned ticks would wrap round to a
    // huge value. Ten seconds leaves room for a slow machine between the two readings.
    EXPECT_LT(apart, 10 * kSecond);
    // One hour more than the widest zone, for either sign of the offset.
    EXPECT_LT(universal > local ? universal - local : local - universal, 15 * kHour);
}

TEST(ClockSeam, PortableFormats) {
    // The 999 milliseconds must be dropped and not rounded up, so the time reads 10:45:00.
    const CalendarTime c = CalendarAt(2002, 12, 17, 10, 45, 0, 999);
    char time[16], date[16];
    platform::PortableTimeText(c, time, sizeof time);
    platform::PortableDateText(c, date, sizeof date);
    EXPECT_STREQ("10:45:00", time);
    EXPECT_STREQ("17/12/2002", date);
    char small[4];
    // Four bytes hold three characters and the terminator, so the text is cut after "10:".
    platform::PortableTimeText(c, small, sizeof small);
    EXPECT_STREQ("10:", small);
#ifndef _WIN32
    // Away from Win32 the system's side must give the same texts as the portable one. On Win32
    // they depend on the user's settings, so no fixed text is expected there.
    platform::os::FormatTimeText(c, time, sizeof time);
    platform::os::FormatDateText(c, date, sizeof date);
    EXPECT_STREQ("10:45:00", time);
    EXPECT_STREQ("17/12/2002", date);
#endif
}

// The system's formats (the user's own on Win32): the tip's text is built
// from exactly them.
TEST(ClockSeam, AlarmTimeTextUsesTheUsersFormats) {
    platform::ClearFakeClock();
    const CalendarTime c = CalendarAt(2002, 12, 17, 10, 45, 0);
    char time[250], date[250], text[600];
    platform::FormatTimeText(c, time, sizeof time);
    platform::FormatDateText(c, date, sizeof date);
    // The layout belongs to the system, so only the minutes and the year are looked for.
    EXPECT_NE(std::string::npos, std::string(time).find("45")) << time;
    EXPECT_NE(std::string::npos, std::string(date).find("2002")) << date;
    FormatAlarmTime(At(2002, 12, 17, 10, 45), text, sizeof text);
    EXPECT_EQ(std::string(time) + " on " + date, text);
    char cut[12];
    // Twelve bytes leave room for the first 11 characters of the full text and the terminator.
    FormatAlarmTime(At(2002, 12, 17, 10, 45), cut, sizeof cut);
    EXPECT_EQ(std::string(text).substr(0, 11), cut);
    // This time is past the last one that converts. The buffer still holds the earlier text, so
    // the call has to empty it.
    FormatAlarmTime(~0ULL, text, sizeof text);
    EXPECT_STREQ("", text);
}

}  // namespace
