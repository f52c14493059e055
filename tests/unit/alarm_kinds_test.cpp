// The tables of actions, repeat modes and repeat units: what every row must
// hold for the windows and steps that read it to agree with each other.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "core/alarm_time.h"
#include "ical/recurrence.h"
#include "ical/rule_as_repeat.h"
#include "scheduler/next_occurrence.h"
#include "store/alarm_kinds.h"

namespace {

const uint32_t kNumbersNoneHas[] = {kActionCount, kRepeatModeCount, kRepeatUnitCount, 99, 0xFFFFFFFF};

TEST(ActionKinds, EveryActionHasItsOwnLabelAndCode) {
    std::set<std::string> labels, codes;
    for (uint32_t a = 0; a < kActionCount; ++a) {
        SCOPED_TRACE(a);
        EXPECT_NE(0u, std::strlen(ActionLabel(a)));
        EXPECT_EQ(4u, std::strlen(ActionCode(a)));
        EXPECT_STREQ(ActionOf(a).code, ActionCode(a));
        labels.insert(ActionLabel(a));
        codes.insert(ActionCode(a));
    }
    EXPECT_EQ(kActionCount, labels.size());
    EXPECT_EQ(kActionCount, codes.size());
}

// The notice, the editor and the firing step each read another column of a
// row; these are the ways they would contradict each other.
TEST(ActionKinds, EachRowsColumnsAgree) {
    for (uint32_t a = 0; a < kActionCount; ++a) {
        SCOPED_TRACE(ActionLabel(a));
        const ActionKind& k = ActionOf(a);
        const bool warning = k.notice == NoticeKind::Warning;
        // The warning line is "<words> in progress...", shown for the warnings only.
        EXPECT_EQ(warning, k.warningLine != nullptr);
        // The notice counts a warning in seconds and a cut-off in minutes;
        // the editor says which it is from the cut-off column.
        EXPECT_EQ(warning, k.cutOff == CutOffUnit::Seconds);
        // A file is drawn from a folder, with a pattern that PickRandomFile takes.
        if (k.randomPattern) {
            EXPECT_EQ(FileUse::Folder, k.file);
            EXPECT_EQ('/', k.randomPattern[0]);
        }
        // Only a sound the notice starts can be repeated by it.
        if (k.repeatsSound) {
            EXPECT_EQ(NoticeKind::Sound, k.notice);
        }
        // Parameters go to a program that is started.
        if (k.parameters) {
            EXPECT_TRUE(k.startsProgram);
        }
        // Whatever reaches beyond the notice can be warned of and aborted.
        if (k.startsProgram || k.endsSession) {
            EXPECT_TRUE(warning);
        }
        EXPECT_EQ(k.randomPattern != nullptr, PicksRandomFile(a));
        EXPECT_EQ(k.startsProgram || k.endsSession, StartsProgramOrEndsSession(a));
    }
}

// A damaged record's number: nothing to show, nothing to run, a notice that
// is the window alone.
TEST(ActionKinds, ANumberNoActionHasDoesNothing) {
    for (uint32_t a : kNumbersNoneHas) {
        if (a < kActionCount) continue;
        SCOPED_TRACE(a);
        const ActionKind& k = ActionOf(a);
        EXPECT_STREQ("", ActionLabel(a));
        EXPECT_STREQ("", ActionCode(a));
        EXPECT_EQ(NoticeKind::Window, k.notice);
        EXPECT_EQ(FileUse::None, k.file);
        EXPECT_FALSE(PicksRandomFile(a));
        EXPECT_FALSE(StartsProgramOrEndsSession(a));
        EXPECT_FALSE(k.parameters || k.repeatsSound);
    }
}

TEST(RepeatUnitKinds, EveryUnitIsFixedOrOnTheCalendarWithItsOwnLabelAndFreq) {
    std::set<std::string> labels, freqs;
    for (uint32_t u = 0; u < kRepeatUnitCount; ++u) {
        SCOPED_TRACE(u);
        const RepeatUnitKind& k = RepeatUnitOf(u);
        EXPECT_NE(0u, std::strlen(k.label));
        EXPECT_NE(k.ticks != 0, k.months != 0);
        EXPECT_EQ(k.ticks, RepeatUnitTicks(u));
        ASSERT_NE(nullptr, k.freq);
        EXPECT_EQ(u, RepeatUnitWithFreq(k.freq));
        labels.insert(k.label);
        freqs.insert(k.freq);
    }
    EXPECT_EQ(kRepeatUnitCount, labels.size());
    EXPECT_EQ(kRepeatUnitCount, freqs.size());
    for (uint32_t u : kNumbersNoneHas) {
        if (u < kRepeatUnitCount) continue;
        const RepeatUnitKind& k = RepeatUnitOf(u);
        EXPECT_STREQ("", RepeatUnitLabel(u)) << u;
        EXPECT_EQ(0u, k.ticks + k.months) << u;
        EXPECT_EQ(nullptr, k.freq) << u;
    }
    EXPECT_EQ(kRepeatUnitCount, RepeatUnitWithFreq("FORTNIGHTLY"));
}

// "Repeat Every" n of each unit is exported as a rule that the import reads
// back as the same n of the same unit.
TEST(RepeatUnitKinds, EveryUnitComesBackFromItsICalendarRule) {
    CalendarTime start;
    ASSERT_TRUE(TimeToCalendar(uint64_t(13000000000) * kTicksPerSecond, start));
    for (uint32_t u = 0; u < kRepeatUnitCount; ++u) {
        for (uint32_t count : {1u, 3u}) {
            RepeatRule every;
            every.RepeatMode = RepeatEvery;
            every.RepeatCount = count;
            every.RepeatUnit = u;
            const std::string text = ics::RepeatAsRule(every).text;
            SCOPED_TRACE(text);
            ics::RecurrenceRule rule;
            ASSERT_TRUE(ics::ParseRecurrenceRule(text, rule));
            RepeatRule back;
            ASSERT_TRUE(ics::RuleAsRepeat(rule, start, back));
            EXPECT_EQ(uint32_t(RepeatEvery), back.RepeatMode);
            EXPECT_EQ(u, back.RepeatUnit);
            EXPECT_EQ(count, back.RepeatCount);
        }
    }
    RepeatRule unknown;
    unknown.RepeatMode = RepeatEvery;
    unknown.RepeatCount = 1;
    unknown.RepeatUnit = kRepeatUnitCount;
    EXPECT_STREQ("", ics::RepeatAsRule(unknown).text);
}

// The monthly modes' rules as the export writes them, and read back as the
// same mode, count, day and place; a damaged place says no rule.
TEST(RepeatModeKinds, TheMonthlyModesComeBackFromTheirICalendarRules) {
    CalendarTime start;
    ASSERT_TRUE(TimeToCalendar(uint64_t(13000000000) * kTicksPerSecond, start));
    const struct {
        uint32_t mode, count, day, ordinal, daysBefore;
        const char* rule;
    } cases[] = {
        {RepeatWeekDayOfMonth, 1, 2, 2, 0, "FREQ=MONTHLY;INTERVAL=1;BYDAY=2TU"},
        {RepeatWeekDayOfMonth, 2, 5, kLastOrdinal, 0, "FREQ=MONTHLY;INTERVAL=2;BYDAY=-1FR"},
        {RepeatWeekDayOfMonth, 12, 4, 4, 0, "FREQ=MONTHLY;INTERVAL=12;BYDAY=4TH"},
        {RepeatLastDayOfMonth, 1, 7, 0, 0, "FREQ=MONTHLY;INTERVAL=1;BYMONTHDAY=-1"},
        {RepeatLastDayOfMonth, 3, 7, 0, kMostDaysBefore, "FREQ=MONTHLY;INTERVAL=3;BYMONTHDAY=-28"},
        {RepeatWeekDayOfMonth, 1, 2, 0, 0, ""},              // no ordinal
        {RepeatWeekDayOfMonth, 1, 7, 2, 0, ""},              // no day
        {RepeatLastDayOfMonth, 1, 7, 0, kMostDaysBefore + 1, ""},
    };
    for (const auto& c : cases) {
        RepeatRule repeat;
        repeat.RepeatMode = c.mode;
        repeat.RepeatCount = c.count;
        repeat.RepeatUnit = UnitMonths;
        if (c.day < 7) repeat.Days[c.day] = true;
        repeat.Ordinal = c.ordinal;
        repeat.DaysBefore = c.daysBefore;
        const std::string text = ics::RepeatAsRule(repeat).text;
        EXPECT_EQ(c.rule, text);
        if (text.empty()) continue;
        ics::RecurrenceRule rule;
        ASSERT_TRUE(ics::ParseRecurrenceRule(text, rule));
        RepeatRule back;
        ASSERT_TRUE(ics::RuleAsRepeat(rule, start, back)) << text;
        EXPECT_STREQ(ics::RepeatAsRule(repeat).text, ics::RepeatAsRule(back).text) << text;
        EXPECT_EQ(uint32_t(UnitMonths), back.RepeatUnit) << text;
    }
    // A yearly rule in one month is the same every 12 months.
    ics::RecurrenceRule yearly;
    ASSERT_TRUE(ics::ParseRecurrenceRule("FREQ=YEARLY;INTERVAL=2;BYMONTH=11;BYDAY=4TH", yearly));
    RepeatRule back;
    ASSERT_TRUE(ics::RuleAsRepeat(yearly, start, back));
    EXPECT_STREQ("FREQ=MONTHLY;INTERVAL=24;BYDAY=4TH", ics::RepeatAsRule(back).text);
}

// A mode that steps by count and unit, by the week days or by a place in the
// month has a step in NextOccurrence; the others keep the alarm's time.
TEST(RepeatModeKinds, EveryModeHasItsOwnLabelAndTheModesThatRepeatMoveOn) {
    std::set<std::string> labels;
    const AlarmTime time = uint64_t(13000000000) * kTicksPerSecond;
    const AlarmTime now = time + 2 * kTicksPerDay + kTicksPerHour;
    for (uint32_t m = 0; m < kRepeatModeCount; ++m) {
        SCOPED_TRACE(RepeatModeLabel(m));
        const RepeatModeKind& k = RepeatModeOf(m);
        EXPECT_NE(0u, std::strlen(k.label));
        labels.insert(k.label);
        EXPECT_FALSE(k.countAndUnit && k.days);
        EXPECT_FALSE(k.month != MonthPlace::None && (k.countAndUnit || k.days || k.fromEachStart));
        if (k.fromEachStart) {
            EXPECT_TRUE(k.countAndUnit);
        }
        RepeatRule rule;
        rule.RepeatMode = m;
        rule.RepeatCount = 1;
        rule.RepeatUnit = UnitDays;
        for (bool& day : rule.Days) day = true;
        rule.Ordinal = 1;
        AlarmTime next = 0;
        const bool moved = NextOccurrence(rule, time, now, true, next);
        EXPECT_EQ(k.countAndUnit || k.days || k.month != MonthPlace::None, moved);
        if (moved) {
            EXPECT_GT(next, now);
        }
    }
    EXPECT_EQ(kRepeatModeCount, labels.size());
    for (uint32_t m : kNumbersNoneHas) {
        if (m < kRepeatModeCount) continue;
        const RepeatModeKind& k = RepeatModeOf(m);
        EXPECT_STREQ("", RepeatModeLabel(m)) << m;
        EXPECT_FALSE(k.countAndUnit || k.days || k.fromEachStart || k.month != MonthPlace::None) << m;
    }
}

}  // namespace
