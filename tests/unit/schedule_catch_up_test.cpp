// The start-up catch-up of missed alarms: once each, in time order, casual
// ones never, Set on Boot re-based, a LastAlarmTime from the future pulled back.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "schedule_fixture.h"
#include "scheduler/catch_up.h"

namespace {

using namespace schedtest;

enum Mode : uint32_t { JustOnce = 0, DeleteAfter = 1, RepeatEvery = 2, SetOnBoot = 3, SelectedDays = 4 };

class CatchUpTest : public ScheduleTest {
protected:
    void Start(AlarmTime now) {
        platform::SetFakeNow(now);
        BeginCatchUp(Now());
        NextAlarm = 0;
        LastFiredRecord = 0;
        Timers() = FakeTimers();
    }
};

TEST_F(CatchUpTest, TwoDaysLaterMissedAlarmsFireOnceEachButNotTheCasualOne) {
    const AlarmTime lastRun = At(2024, 5, 1, 12);
    Settings.LastAlarmTime = lastRun;
    const uint32_t casual = Add(Once(At(2024, 5, 2, 7), "casual", FlagBit::Casual));
    const uint32_t once = Add(Once(At(2024, 5, 2, 8), "once"));
    Alarm daily = Once(At(2024, 5, 2, 9), "daily");
    daily.mode = RepeatEvery;
    daily.unit = 3;
    const uint32_t repeat = Add(daily);
    const uint32_t later = Add(Once(At(2024, 5, 3, 18), "later"));
    std::strcpy(StatusText, "VokAlarm 1.22");
    Start(At(2024, 5, 3, 12));
    RecomputeSchedule();
    EXPECT_EQ(once, NextAlarm);
    EXPECT_EQ(2u, LastStart()->ms);
    EXPECT_STREQ("VokAlarm 1.22", StatusText);  // the catch-up leaves the tip alone
    ASSERT_TRUE(RunFor(kSecond));
    EXPECT_EQ((std::vector<uint32_t>{once, repeat}), FiredRecords());
    EXPECT_FALSE(StartupCatchUp);
    EXPECT_EQ(At(2024, 5, 4, 9), TimeOf(repeat));  // moved past now after its one firing
    EXPECT_EQ(later, NextAlarm);
    EXPECT_STREQ("Next alarm at 18:00:00 on 03/05/2024 -\"later\"", StatusText);
    // The skipped casual alarm must not fire later, whatever recomputes.
    EXPECT_EQ(At(2024, 5, 3, 12), Settings.LastAlarmTime);  // the catch-up's moment: the start
    for (int i = 0; i < 3; ++i) RecomputeSchedule();
    EXPECT_EQ(later, NextAlarm);
    ASSERT_TRUE(RunFor(8 * kHour));
    EXPECT_EQ((std::vector<uint32_t>{once, repeat, later}), FiredRecords());
    EXPECT_EQ(At(2024, 5, 2, 7), TimeOf(casual));
}

TEST_F(CatchUpTest, CasualAlarmsBetweenMissedOnesAreWalkedOver) {
    Settings.LastAlarmTime = At(2024, 5, 1, 12);
    const uint32_t a = Add(Once(At(2024, 5, 2, 7), "a"));
    Add(Once(At(2024, 5, 2, 8), "casual", FlagBit::Casual));
    Add(Once(At(2024, 5, 2, 8), "casual twin", FlagBit::Casual));
    const uint32_t b = Add(Once(At(2024, 5, 2, 8), "b"));
    Add(Once(At(2024, 5, 2, 9), "casual later", FlagBit::Casual | FlagBit::Subtle));
    const uint32_t c = Add(Once(At(2024, 5, 2, 10), "c"));
    Start(At(2024, 5, 3, 12));
    noticeTicks_ = kMinute;  // each notice stays open a minute
    RecomputeSchedule();
    ASSERT_TRUE(RunFor(kHour));
    EXPECT_EQ((std::vector<uint32_t>{a, b, c}), FiredRecords());
    EXPECT_FALSE(StartupCatchUp);
    EXPECT_EQ(0u, NextAlarm);
}

TEST_F(CatchUpTest, SetOnBootIsReBasedAtEachStart) {
    Alarm boot = Once(At(2024, 5, 1, 8), "boot");
    boot.mode = SetOnBoot;
    boot.count = 10;
    boot.unit = 1;
    Settings.LastAlarmTime = At(2024, 5, 1, 8);  // it fired during the last run
    const uint32_t r = Add(boot);
    Start(At(2024, 5, 3, 12));
    RecomputeSchedule();
    EXPECT_EQ(At(2024, 5, 3, 12, 10), TimeOf(r));
    EXPECT_EQ(600000u, RunningMs(TimerAlarm));
    ASSERT_TRUE(RunFor(kDay));
    ASSERT_EQ(1u, fired_.size());
    EXPECT_EQ(At(2024, 5, 3, 12, 10), fired_[0].at);
    EXPECT_EQ(At(2024, 5, 3, 12, 10), TimeOf(r));  // stays in the past until the next start
    Start(At(2024, 5, 5, 7));
    RecomputeSchedule();
    EXPECT_EQ(At(2024, 5, 5, 7, 10), TimeOf(r));
    ASSERT_TRUE(RunFor(kHour));
    EXPECT_EQ(2u, fired_.size());
}

TEST_F(CatchUpTest, AMissedSetOnBootFiresOnceThenIsReBased) {
    Alarm boot = Once(At(2024, 5, 2, 8), "boot");
    boot.mode = SetOnBoot;
    boot.count = 10;
    boot.unit = 1;
    Settings.LastAlarmTime = At(2024, 5, 1, 8);
    const uint32_t r = Add(boot);
    Start(At(2024, 5, 3, 12));
    RecomputeSchedule();
    ASSERT_TRUE(RunFor(kHour));
    ASSERT_EQ(2u, fired_.size());
    EXPECT_EQ(At(2024, 5, 2, 8), fired_[0].scheduled);
    EXPECT_EQ(fired_[0].at + 10 * kMinute, fired_[1].scheduled);
    EXPECT_EQ(r, fired_[1].record);
}

TEST_F(CatchUpTest, ALastAlarmTimeInTheFutureIsPulledBackAndSaved) {
    const AlarmTime now = At(2024, 5, 3, 12);
    Settings.LastAlarmTime = At(2030, 1, 1);  // the clock was set back
    const uint32_t r = Add(Once(At(2024, 5, 3, 13), "soon"));
    Start(now);
    RecomputeSchedule();
    EXPECT_EQ(r, NextAlarm);
    EXPECT_EQ(now, Settings.LastAlarmTime);
    Settings.LastAlarmTime = 0;
    ASSERT_EQ(SettingsResult::Loaded, ReadSettings());
    EXPECT_EQ(now, Settings.LastAlarmTime);
}

// Started without "/q", the list window holds the catch-up back until it
// closes. What was missed before the start fires then; what the user made in
// the list, or what fell due while it was open, follows the rules of a
// running program: a past one-off fires once, a repeating alarm moves on.
TEST_F(CatchUpTest, OnlyAlarmsDueBeforeTheStartAreCaughtUp) {
    Settings.LastAlarmTime = At(2024, 5, 1, 12);
    const uint32_t missed = Add(Once(At(2024, 5, 3, 8), "missed"));
    const uint32_t missedHourly = Add(Every(At(2024, 5, 3, 9), 1, 2, "missed hourly"));
    const uint32_t dueMeanwhile = Add(Every(At(2024, 5, 3, 12, 3), 10, 1, "due while the list is open"));
    Start(At(2024, 5, 3, 12));

    // Made in the list window at 12:05, their time the present moment.
    platform::SetFakeNow(At(2024, 5, 3, 12, 5));
    const uint32_t newDays = Add(OnDays(Now(), "SMTWtFs", "new selected days"));
    const uint32_t newEvery = Add(Every(Now(), 10, 1, "new repeat every"));
    const uint32_t newOnce = Add(Once(Now(), "new once"));

    platform::SetFakeNow(At(2024, 5, 3, 12, 10));
    RecomputeSchedule();  // the list window has closed
    ASSERT_TRUE(RunFor(kMinute));
    EXPECT_EQ((std::vector<uint32_t>{missed, missedHourly, newOnce}), FiredRecords());
    EXPECT_FALSE(StartupCatchUp);
    EXPECT_EQ(At(2024, 5, 3, 12, 13), TimeOf(dueMeanwhile));
    EXPECT_EQ(At(2024, 5, 3, 13), TimeOf(missedHourly));
    EXPECT_EQ(At(2024, 5, 4, 12, 5), TimeOf(newDays));
    EXPECT_EQ(At(2024, 5, 3, 12, 15), TimeOf(newEvery));
    EXPECT_EQ(dueMeanwhile, NextAlarm);
    ASSERT_TRUE(RunFor(10 * kMinute));
    EXPECT_EQ((std::vector<uint32_t>{missed, missedHourly, newOnce, dueMeanwhile, newEvery}),
              FiredRecords());
}

// The list window brings its rows up to date while the catch-up waits for it
// to close: what the catch-up will fire keeps its time, the rest move on, so
// that the rows show what will really fire.
TEST_F(CatchUpTest, TheListBeforeTheCatchUpMovesOnlyWhatWasNotMissed) {
    Settings.LastAlarmTime = At(2024, 5, 1, 12);
    const uint32_t missedHourly = Add(Every(At(2024, 5, 3, 9), 1, 2, "missed hourly"));
    const uint32_t newDays = Add(OnDays(At(2024, 5, 3, 12, 5), "SMTWtFs", "made in the list"));
    Start(At(2024, 5, 3, 12));
    platform::SetFakeNow(At(2024, 5, 3, 12, 10));
    AdvanceAlarmsNotMissed();
    EXPECT_EQ(At(2024, 5, 3, 9), TimeOf(missedHourly));
    EXPECT_EQ(At(2024, 5, 4, 12, 5), TimeOf(newDays));
    EXPECT_TRUE(StartupCatchUp);
    // Once the catch-up is over it is the usual advance.
    RecomputeSchedule();
    ASSERT_TRUE(RunFor(kSecond));
    EXPECT_EQ((std::vector<uint32_t>{missedHourly}), FiredRecords());
    platform::SetFakeNow(At(2024, 5, 5, 13, 30));
    AdvanceAlarmsNotMissed();
    EXPECT_EQ(At(2024, 5, 5, 14), TimeOf(missedHourly));
}

// "Before the start" takes in the start's own moment.
TEST_F(CatchUpTest, AnAlarmAtTheStartMomentItselfIsCaughtUp) {
    Settings.LastAlarmTime = At(2024, 5, 1, 12);
    const uint32_t atStart = Add(Once(At(2024, 5, 3, 12), "at the start"));
    Start(At(2024, 5, 3, 12));
    platform::SetFakeNow(At(2024, 5, 3, 12, 1));
    RecomputeSchedule();
    ASSERT_TRUE(RunFor(kSecond));
    EXPECT_EQ((std::vector<uint32_t>{atStart}), FiredRecords());
    EXPECT_FALSE(StartupCatchUp);
}

// The clock is set back (daylight saving ends, a fast clock corrected) after
// LastAlarmTime was set, by the catch-up or by a fired alarm; an alarm set
// between the new time and that moment must still fire.
class ClockBackTest : public CatchUpTest {
protected:
    void ClockBackThenAnAlarmBetween(bool afterAFiredAlarm) {
        Settings.LastAlarmTime = At(2024, 5, 1, 12);
        Start(At(2024, 5, 3, 12));
        RecomputeSchedule();
        ASSERT_FALSE(StartupCatchUp);
        EXPECT_EQ(At(2024, 5, 3, 12), Settings.LastAlarmTime);
        if (afterAFiredAlarm) {
            Add(Once(At(2024, 5, 3, 12, 30), "fired"));
            RecomputeSchedule();
            ASSERT_TRUE(RunFor(kHour));
            ASSERT_EQ(1u, fired_.size());
            EXPECT_EQ(At(2024, 5, 3, 12, 30), Settings.LastAlarmTime);
        }
        platform::SetFakeNow(At(2024, 5, 3, 11));  // the clock goes back
        RecomputeSchedule();                       // the time-change message
        EXPECT_EQ(At(2024, 5, 3, 11), Settings.LastAlarmTime);
        Settings.LastAlarmTime = 0;
        ASSERT_EQ(SettingsResult::Loaded, ReadSettings());
        EXPECT_EQ(At(2024, 5, 3, 11), Settings.LastAlarmTime);  // saved

        const uint32_t between = Add(Once(At(2024, 5, 3, 11, 20), "between"));
        RecomputeSchedule();  // as after "Add Alarm"
        EXPECT_EQ(between, NextAlarm);
        ASSERT_TRUE(RunFor(kHour));
        ASSERT_FALSE(fired_.empty());
        EXPECT_EQ(between, fired_.back().record);
        EXPECT_EQ(At(2024, 5, 3, 11, 20), fired_.back().at);
    }
};

TEST_F(ClockBackTest, AfterTheCatchUp) { ClockBackThenAnAlarmBetween(false); }
TEST_F(ClockBackTest, AfterAFiredAlarm) { ClockBackThenAnAlarmBetween(true); }

TEST_F(CatchUpTest, AnEmptyCatchUpEndsAtOnce) {
    Settings.LastAlarmTime = At(2024, 5, 1);
    Start(At(2024, 5, 3, 12));
    RecomputeSchedule();
    EXPECT_FALSE(StartupCatchUp);
    EXPECT_EQ(0u, NextAlarm);
    EXPECT_FALSE(AlarmTimerArmed);
}

}  // namespace
