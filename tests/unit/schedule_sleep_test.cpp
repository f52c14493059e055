// The machine's sleep: what fell due during it is caught up at the resume,
// and the wake timer follows the next alarm in universal time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/power.h"
#include "schedule_fixture.h"
#include "scheduler/sleep.h"
#include "tests/support/power_recorder.h"

namespace {

using namespace schedtest;

class SleepTest : public ScheduleTest {
protected:
    void SetUp() override {
        ScheduleTest::SetUp();
        UsePowerRecorder();
    }
    void TearDown() override {
        platform::ClearPowerHooks();
        ScheduleTest::TearDown();
    }
    // A program that has been running for a while: the start-up catch-up is over.
    void Running(AlarmTime now) {
        platform::SetFakeNow(now);
        StartupCatchUp = false;
        RecomputeSchedule();
    }
    static uint64_t UniversalOf(AlarmTime local) {
        uint64_t universal = 0;
        EXPECT_TRUE(platform::LocalToUniversal(local, universal));
        return universal;
    }
};

TEST_F(SleepTest, WhatFellDueDuringTheSleepFiresOnceEachInOrderButNotTheCasual) {
    Settings.LastAlarmTime = At(2024, 5, 1, 12);
    const uint32_t casual = Add(Once(At(2024, 5, 2, 6), "casual", FlagBit::Casual));
    const uint32_t once = Add(Once(At(2024, 5, 2, 7), "once"));
    Alarm daily = Once(At(2024, 5, 2, 8), "daily");
    daily.mode = RepeatEvery;
    daily.unit = UnitDays;
    const uint32_t repeat = Add(daily);
    const uint32_t later = Add(Once(At(2024, 5, 2, 18), "later"));
    Running(At(2024, 5, 1, 22));
    EXPECT_EQ(casual, NextAlarm);

    ClearTimerCalls();
    NoteSuspend();
    EXPECT_EQ(At(2024, 5, 1, 22), SuspendedAt);
    // Nothing fires in the sleep; the re-check stands in for a resume that never comes.
    static const TimerStep kSuspended[] = {
        {TimerStop, TimerAlarm}, {TimerStart, TimerRecheck, kSuspendRecheckMilliseconds}, {TimerEnd}};
    EXPECT_TRUE(TimerSequence(kSuspended));
    // The lid opens at noon: no timer ran meanwhile.
    platform::SetFakeNow(At(2024, 5, 2, 12));
    ResumeAfterSleep(false);
    EXPECT_EQ(once, NextAlarm);
    EXPECT_EQ(2u, LastStart()->ms);  // at once
    ASSERT_TRUE(RunFor(kSecond));
    EXPECT_EQ((std::vector<uint32_t>{once, repeat}), FiredRecords());
    EXPECT_FALSE(StartupCatchUp);
    EXPECT_EQ(At(2024, 5, 3, 8), TimeOf(repeat));  // moved on after its one firing
    EXPECT_EQ(later, NextAlarm);
    EXPECT_FALSE(WokenForAlarm);  // a user opened the lid
    ASSERT_TRUE(RunFor(7 * kHour));
    EXPECT_EQ((std::vector<uint32_t>{once, repeat, later}), FiredRecords());
}

// A resume is no start: "Set on Boot" alarms are not re-based by it.
TEST_F(SleepTest, ASetOnBootAlarmIsNotReBasedByAResume) {
    Settings.LastAlarmTime = At(2024, 5, 1, 12);
    Alarm boot = Once(At(2024, 5, 3, 9), "boot");
    boot.mode = RepeatSetOnBoot;
    boot.unit = UnitHours;
    const uint32_t record = Add(boot);
    Running(At(2024, 5, 1, 22));
    NoteSuspend();
    platform::SetFakeNow(At(2024, 5, 2, 12));
    ResumeAfterSleep(false);
    ASSERT_TRUE(RunFor(kSecond));
    EXPECT_FALSE(StartupCatchUp);
    EXPECT_EQ(At(2024, 5, 3, 9), TimeOf(record));
    EXPECT_TRUE(FiredRecords().empty());
}

TEST_F(SleepTest, AResumeWithTheListWindowOpenLeavesTheRecomputeToItsClosing) {
    Settings.LastAlarmTime = At(2024, 5, 1, 12);
    const uint32_t once = Add(Once(At(2024, 5, 2, 7), "once"));
    Running(At(2024, 5, 1, 22));
    NoteSuspend();
    platform::SetFakeNow(At(2024, 5, 2, 12));
    ListOpen = true;
    ClearTimerCalls();
    ResumeAfterSleep(false);
    EXPECT_TRUE(Timers().calls.empty());
    ListOpen = false;
    RecomputeSchedule();  // what the list window's closing asks for
    ASSERT_TRUE(RunFor(kSecond));
    EXPECT_EQ((std::vector<uint32_t>{once}), FiredRecords());
}

TEST_F(SleepTest, TheWakeTimerRunsOnUniversalTimeAcrossADaylightSavingChange) {
    // Clocks go forward one hour at 01:00 universal on 31 March 2024.
    platform::FakeZone zone;
    zone.offsetBefore = 0;
    zone.offsetAfter = static_cast<int64_t>(kHour);
    zone.changeAt = At(2024, 3, 31, 1);
    platform::SetFakeZone(zone);
    Settings.WakeForAlarms = 1;
    const AlarmTime alarm = At(2024, 3, 31, 9);  // local, after the change
    Add(Once(alarm, "after the change"));
    Running(At(2024, 3, 30, 23));
    EXPECT_EQ(UniversalOf(alarm), platform::WakeTimerInstant());
    EXPECT_EQ(At(2024, 3, 31, 8), platform::WakeTimerInstant());  // 09:00 summer time
    EXPECT_EQ(PowerCalls().back(), "arm " + std::to_string(At(2024, 3, 31, 8)));

    // An earlier alarm moves it; every recompute arms it again.
    const AlarmTime earlier = At(2024, 3, 31, 0, 30);  // before the change
    Add(Once(earlier, "before the change"));
    RecomputeSchedule();
    EXPECT_EQ(UniversalOf(earlier), platform::WakeTimerInstant());
    EXPECT_EQ(earlier, platform::WakeTimerInstant());
}

TEST_F(SleepTest, TheWakeTimerIsCancelledWhenNoAlarmIsToFire) {
    Settings.WakeForAlarms = 1;
    const uint32_t record = Add(Once(At(2024, 5, 2, 7), "once"));
    struct Case {
        const char* what;
        void (*make)(uint32_t record);
        void (*undo)(uint32_t record);
    };
    const Case cases[] = {
        {"alarms off", [](uint32_t) { Settings.AlarmsOn = 0; }, [](uint32_t) { Settings.AlarmsOn = 1; }},
        {"paused", [](uint32_t) { Paused = true; }, [](uint32_t) { Paused = false; }},
        {"no alarm to come", [](uint32_t r) { AlarmTable.WriteNumber(r, Field::Enabled, 0); },
         [](uint32_t r) { AlarmTable.WriteNumber(r, Field::Enabled, 1); }},
        {"the option off", [](uint32_t) { Settings.WakeForAlarms = 0; },
         [](uint32_t) { Settings.WakeForAlarms = 1; }},
    };
    Running(At(2024, 5, 1, 22));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(0u, platform::WakeTimerInstant());
        c.make(record);
        RecomputeSchedule();
        EXPECT_EQ(0u, platform::WakeTimerInstant());
        EXPECT_EQ("cancel", PowerCalls().back());
        c.undo(record);
        RecomputeSchedule();
    }
}

TEST_F(SleepTest, AnAutomaticResumeAtTheWakeTimeCountsAsWokenForTheAlarm) {
    Settings.WakeForAlarms = 1;
    Add(Once(At(2024, 5, 2, 7), "wake me"));
    Running(At(2024, 5, 1, 22));
    NoteSuspend();
    platform::SetFakeNow(At(2024, 5, 2, 6, 59, 58));  // the timer woke the machine
    ResumeAfterSleep(true);
    EXPECT_TRUE(WokenForAlarm);
    NoteSuspend();
    EXPECT_FALSE(WokenForAlarm);
    platform::SetFakeNow(At(2024, 5, 2, 3));  // woken by something else, hours before
    ResumeAfterSleep(true);
    EXPECT_FALSE(WokenForAlarm);
}

}  // namespace
