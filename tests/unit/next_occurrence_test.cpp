// The next occurrence of repeating alarms: the stepping rules as tables, and
// AdvancePastAlarms over a real table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "schedule_fixture.h"

namespace {

using namespace schedtest;

// Checks how a repeating alarm's time is moved past the present, first as plain arithmetic and
// then on stored records. NextOccurrence gets a rule, a time, a now and the catch-up flag, and
// says whether the time moves and where to. AdvancePastAlarms gets nothing: it works from the fake
// clock, the alarm table and the global StartupCatchUp, so the tests set these before calling it.
// Both parts rely on the same rules: a future time stays, a step keeps the time's own phase, and
// damaged values must still give an end.
enum Mode : uint32_t { JustOnce = 0, DeleteAfter = 1, RepeatEvery = 2, SetOnBoot = 3, SelectedDays = 4 };
// These numbers go into RepeatUnit as they are, so they must agree with what the scheduler reads
// there. The table uses 7 as a unit that does not exist.
enum Unit : uint32_t { Seconds = 0, Minutes = 1, Hours = 2, Days = 3, Weeks = 4, Months = 5, Years = 6 };

// For SelectedDays only the ticked days matter; those rows pass a count and unit merely to fill
// the arguments.
RepeatRule Rule(uint32_t mode, uint32_t count, uint32_t unit, const char* days = "") {
    RepeatRule rule;
    rule.RepeatMode = mode;
    rule.RepeatCount = count;
    rule.RepeatUnit = unit;
    for (uint32_t d = 0; d < 7; ++d) rule.Days[d] = Ticked(days, d);
    return rule;
}

struct Case {
    const char* what;
    RepeatRule rule;
    AlarmTime time;
    AlarmTime now;
    bool catchUp;
    bool moves;
    AlarmTime next;
};

// Steps are counted from time, so the phase is kept: 15 minutes from 08:00 at 10:07 is 127 minutes
// on, which takes nine steps to 10:15. Months and years skip dates that do not exist: every 4
// years from 29 February 2096 passes over 2100, no leap year, to 2104. Selected days begin their
// search tomorrow, so a Wednesday alarm looked at on Wednesday at 06:00 goes to next week although
// 07:30 is still to come. Results past the calendar's end become kNeverTime.
TEST(NextOccurrence, Table) {
    const AlarmTime fri0730 = At(2024, 5, 10, 7, 30);   // a Friday
    const AlarmTime wed0730 = At(2024, 5, 8, 7, 30);    // a Wednesday
    const Case cases[] = {
        {"15 Minutes from 08:00, not run until 10:07", Rule(RepeatEvery, 15, Minutes), At(2024, 5, 1, 8),
         At(2024, 5, 1, 10, 7), false, true, At(2024, 5, 1, 10, 15)},
        {"time exactly now is not moved", Rule(RepeatEvery, 1, Minutes), At(2024, 5, 1, 8), At(2024, 5, 1, 8),
         false, false, 0},
        {"time in the future is not moved", Rule(RepeatEvery, 1, Days), At(2024, 5, 2, 8), At(2024, 5, 1, 8),
         false, false, 0},
        {"a series may land on now exactly", Rule(RepeatEvery, 2, Hours), At(2024, 5, 1, 8),
         At(2024, 5, 1, 10), false, true, At(2024, 5, 1, 10)},
        {"1 ms past steps one whole unit", Rule(RepeatEvery, 1, Weeks), At(2024, 5, 1, 8),
         At(2024, 5, 1, 8) + kMs, false, true, At(2024, 5, 8, 8)},
        {"the milliseconds are kept", Rule(RepeatEvery, 1, Seconds), At(2024, 5, 1, 8, 0, 0, 250),
         At(2024, 5, 1, 8, 0, 10, 500), false, true, At(2024, 5, 1, 8, 0, 11, 250)},
        {"seconds stepped over four centuries in one go", Rule(RepeatEvery, 1, Seconds), At(1601, 1, 1),
         At(2024, 5, 1, 8, 0, 0, 1), false, true, At(2024, 5, 1, 8, 0, 1)},
        {"a damaged count of 0 steps as 1", Rule(RepeatEvery, 0, Minutes), At(2024, 5, 1, 8),
         At(2024, 5, 1, 8, 0, 30), false, true, At(2024, 5, 1, 8, 1)},
        {"1 Hours counts wall-clock hours across the change", Rule(RepeatEvery, 1, Hours), At(2024, 3, 31, 0),
         At(2024, 3, 31, 2, 30), false, true, At(2024, 3, 31, 3)},
        {"weeks beyond the calendar", Rule(RepeatEvery, 0xFFFFFFFF, Weeks), At(2024, 5, 1),
         At(2024, 5, 2), false, true, kNeverTime},
        {"14 Months from 15 November 2002", Rule(RepeatEvery, 14, Months), At(2002, 11, 15, 8),
         At(2002, 11, 15, 8) + kMs, false, true, At(2004, 1, 15, 8)},
        {"12 Months keep the day", Rule(RepeatEvery, 12, Months), At(2003, 1, 31, 8), At(2003, 2, 1),
         false, true, At(2004, 1, 31, 8)},
        {"1 Years from 29 February 2004", Rule(RepeatEvery, 1, Years), At(2004, 2, 29, 6),
         At(2004, 3, 1), false, true, At(2008, 2, 29, 6)},
        {"4 Years from 29 February 2096 skip 2100", Rule(RepeatEvery, 4, Years), At(2096, 2, 29, 6),
         At(2096, 3, 1), false, true, At(2104, 2, 29, 6)},
        {"years beyond the calendar", Rule(RepeatEvery, 30000, Years), At(2024, 5, 1), At(2024, 5, 2),
         false, true, kNeverTime},
        {"months beyond the calendar", Rule(RepeatEvery, 0xFFFFFFFF, Months), At(2024, 5, 1),
         At(2024, 5, 2), false, true, kNeverTime},
        {"an unknown unit leaves the time", Rule(RepeatEvery, 1, 7), At(2024, 5, 1), At(2024, 5, 2), false,
         false, 0},
        {"Just Once never moves", Rule(JustOnce, 1, Minutes), At(2024, 5, 1), At(2024, 5, 2), true, false, 0},
        {"Delete After never moves", Rule(DeleteAfter, 1, Minutes), At(2024, 5, 1), At(2024, 5, 2), true,
         false, 0},
        {"an unknown mode never moves", Rule(7, 1, Minutes), At(2024, 5, 1), At(2024, 5, 2), true, false, 0},
        {"Set on Boot outside the catch-up stays", Rule(SetOnBoot, 10, Minutes), At(2024, 5, 1),
         At(2024, 5, 2, 9), false, false, 0},
        {"Set on Boot at the catch-up: now + 10 Minutes", Rule(SetOnBoot, 10, Minutes), At(2024, 5, 1),
         At(2024, 5, 2, 9, 0, 0, 5), true, true, At(2024, 5, 2, 9, 10, 0, 5)},
        {"Set on Boot in the future stays", Rule(SetOnBoot, 10, Minutes), At(2024, 5, 3), At(2024, 5, 2), true,
         false, 0},
        {"Set on Boot by months from 31 January moves on", Rule(SetOnBoot, 1, Months), At(2024, 1, 1),
         At(2024, 1, 31, 9), true, true, At(2024, 3, 31, 9)},
        {"Mon-Fri fired on Friday: Monday", Rule(SelectedDays, 1, 0, "MTWtF"), fri0730, fri0730 + kMs, false,
         true, At(2024, 5, 13, 7, 30)},
        {"only Wednesday fired on Wednesday: next Wednesday", Rule(SelectedDays, 1, 0, "W"), wed0730,
         wed0730 + kMs, false, true, At(2024, 5, 15, 7, 30)},
        {"never today, even with its time to come", Rule(SelectedDays, 1, 0, "W"), At(2024, 5, 1, 7, 30),
         At(2024, 5, 8, 6), false, true, At(2024, 5, 15, 7, 30)},
        {"from long ago to the first ticked day after today", Rule(SelectedDays, 1, 0, "S"),
         At(2020, 1, 1, 7, 30, 0, 9), At(2024, 5, 10, 12), false, true, At(2024, 5, 12, 7, 30, 0, 9)},
        {"no day ticked keeps the past time", Rule(SelectedDays, 1, 0, ""), wed0730, wed0730 + kMs, false,
         false, 0},
    };
    for (const Case& c : cases) {
        AlarmTime next = 0;
        // The flag matters to Set on Boot, which counts from now instead of from the old time: ten
        // minutes after 09:00:00.005 is 09:10:00.005. Without it that mode stays put.
        const bool moved = NextOccurrence(c.rule, c.time, c.now, c.catchUp, next);
        EXPECT_EQ(c.moves, moved) << c.what;
        if (c.moves && moved) {
            EXPECT_EQ(Show(c.next), Show(next)) << c.what;
        }
    }
}

// Monthly from the 31st falls only in months that have a 31st.
TEST(NextOccurrence, MonthlyFromTheThirtyFirst) {
    const RepeatRule rule = Rule(RepeatEvery, 1, Months);
    AlarmTime t = At(2003, 1, 31, 8);
    std::vector<std::string> seen;
    for (int i = 0; i < 7; ++i) {
        AlarmTime next = 0;
        // The extra millisecond puts the alarm in the past; at exactly now it would not move.
        ASSERT_TRUE(NextOccurrence(rule, t, t + kMs, false, next));
        seen.push_back(Show(next).substr(0, 10));
        // Going on from each result shows that the day is never shortened. If February had given
        // the 28th, every later month would follow from 28 and the 31st would be lost.
        t = next;
    }
    const std::vector<std::string> expected = {"2003-03-31", "2003-05-31", "2003-07-31", "2003-08-31",
                                               "2003-10-31", "2003-12-31", "2004-01-31"};
    EXPECT_EQ(expected, seen);
}

class AdvancePastAlarmsTest : public ScheduleTest {};

TEST_F(AdvancePastAlarmsTest, MovesOnlyLiveRepeatingAlarmsAndOnlyTheirTimes) {
    const AlarmTime now = At(2024, 5, 1, 10, 7);
    // Must come before AdvancePastAlarms, which takes the present from the platform's clock.
    platform::SetFakeNow(now);
    Alarm every;
    every.time = At(2024, 5, 1, 8);
    every.mode = RepeatEvery;
    every.count = 15;
    every.unit = Minutes;
    every.text = "every";
    const uint32_t onRecord = Add(every);
    // Stays 0 in the copies made from here on, so the template, boot and deleted records are all
    // switched off as well.
    every.enabled = 0;
    const uint32_t offRecord = Add(every);  // Enabled is not looked at
    Alarm once = every;
    once.mode = JustOnce;
    // Switched on again, so that being off cannot be the reason why the one-time alarms stay where
    // they are.
    once.enabled = 1;
    const uint32_t onceRecord = Add(once);
    once.mode = DeleteAfter;
    const uint32_t deleteRecord = Add(once);
    const uint32_t templateRecord = Add(every);
    // Apart from its status this record equals offRecord, which does move, so the status alone
    // must hold it back.
    AlarmTable.SetRecordStatus(templateRecord, NormalTemplate);
    Alarm boot = every;
    boot.mode = SetOnBoot;
    const uint32_t bootRecord = Add(boot);
    const uint32_t deletedRecord = Add(every);
    AlarmTable.DeleteRecord(deletedRecord);

    // Marks in the globals: going through the table must leave both the current record and the
    // working alarm as they were.
    CurrentRecord = onceRecord;
    WorkingAlarm.Time = 77;
    AdvancePastAlarms();
    EXPECT_EQ(Show(At(2024, 5, 1, 10, 15)), Show(TimeOf(onRecord)));
    EXPECT_EQ(Show(At(2024, 5, 1, 10, 15)), Show(TimeOf(offRecord)));
    for (uint32_t r : {onceRecord, deleteRecord, templateRecord, bootRecord})
        EXPECT_EQ(every.time, TimeOf(r)) << r;
    EXPECT_EQ(0u, TimeOf(deletedRecord));  // cleared by its deletion, and not moved
    EXPECT_EQ(onceRecord, CurrentRecord);
    EXPECT_EQ(77u, WorkingAlarm.Time);
    // Only the time may be written back; the count and the text stand for the other fields.
    EXPECT_EQ(15u, AlarmTable.ReadNumber(onRecord, Field::RepeatCount));
    EXPECT_STREQ("every", AlarmTable.ReadText(onRecord, Field::Text));

    // The second run differs only in this flag. The boot alarm now moves to 10:07 plus 15 minutes,
    // 10:22, while the repeating one, already at 10:15 and so in the future, must not move again.
    StartupCatchUp = true;
    AdvancePastAlarms();
    EXPECT_EQ(Show(now + 15 * kMinute), Show(TimeOf(bootRecord)));
    EXPECT_EQ(Show(At(2024, 5, 1, 10, 15)), Show(TimeOf(onRecord)));
}

TEST_F(AdvancePastAlarmsTest, ADamagedRecordEnds) {
    platform::SetFakeNow(At(2024, 5, 1, 10));
    Alarm damaged;
    // More than 13 billion seconds before the fake now: stepping one at a time would take far too
    // long, so the steps have to be worked out by division.
    damaged.time = At(1601, 1, 1);
    damaged.mode = RepeatEvery;
    // A count of 0 would never get anywhere; it has to act as 1 in all three records.
    damaged.count = 0;
    damaged.unit = Seconds;
    const uint32_t seconds = Add(damaged);
    damaged.unit = Months;
    const uint32_t months = Add(damaged);
    damaged.mode = SetOnBoot;
    damaged.unit = Minutes;
    const uint32_t boot = Add(damaged);
    // Needed for the third record, as Set on Boot moves only during the catch-up.
    StartupCatchUp = true;
    AdvancePastAlarms();
    // Whole seconds from midnight land on now exactly, and that is accepted. Monthly steps keep
    // the 1st at 00:00, so 1 May is already past at 10:00 and 1 June follows.
    EXPECT_EQ(Show(At(2024, 5, 1, 10)), Show(TimeOf(seconds)));
    EXPECT_EQ(Show(At(2024, 6, 1)), Show(TimeOf(months)));
    EXPECT_EQ(Show(At(2024, 5, 1, 10, 1)), Show(TimeOf(boot)));
}

TEST_F(AdvancePastAlarmsTest, NothingLiveNothingDone) {
    // Leaves the table with no live record; the count at the end shows that the pass added none.
    AlarmTable.DeleteRecord(1);
    platform::SetFakeNow(At(2024, 5, 1, 10));
    AdvancePastAlarms();
    EXPECT_EQ(0u, AlarmTable.LiveCount());
}

}  // namespace
