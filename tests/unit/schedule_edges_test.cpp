// Every alarm exactly once at the edges of the clock, as a table of scripts
// on the fake clock (London, 2024: local = universal in winter; summer time
// from 01:00 universal on 31 March to 01:00 universal on 27 October): the
// clock set back, the hour that comes twice, the hour the clocks skip with
// a late timer, sleeps around the catch-up and after alarms that passed
// while off or paused. Each script lists what fires, in order, by label and
// the alarm time that fired; nothing may fire before its time.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/file.h"
#include "schedule_fixture.h"
#include "scheduler/catch_up.h"
#include "scheduler/sleep.h"

namespace {

using namespace schedtest;

enum class Do {
    Run,         // the program runs until universal `u`
    ClockTo,     // the user sets the clock to universal `u`; WM_TIMECHANGE
    Recompute,   // at the present moment: WM_TIMECHANGE, the list closed, ...
    Start,       // a start at universal `u`; the catch-up runs unless the list is open
    OpenList,    // the list window, open at the start, holds the catch-up back
    CloseList,
    Suspend,     // at universal `u`
    Resume,      // at universal `u`
    AlarmsOff,
    AlarmsOn,
    Pause,
    EndPause,
    AddOnce,     // a new Just Once alarm `label` at local `u` (then a recompute, as after "Add Alarm")
};

struct Step {
    Do what;
    uint64_t u = 0;
    const char* label = "";
};

struct Named {
    const char* label;
    Alarm alarm;
};

struct Case {
    const char* name;
    uint64_t running;          // universal instant the program has been running since (no catch-up)
    AlarmTime lastAlarmTime;
    std::vector<Named> alarms;
    std::vector<Step> steps;
    std::vector<std::string> fired;  // "label MM-DD HH:MM" of the alarm time that fired
    uint64_t timerLate = 0;          // timer 1 expires this much late
    uint64_t notice = 0;             // each notice stays open this long
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

Alarm Boot(AlarmTime t, uint32_t minutes) {
    Alarm a = Every(t, minutes, UnitMinutes);
    a.mode = RepeatSetOnBoot;
    return a;
}
Alarm Daily(AlarmTime t) { return Every(t, 1, UnitDays); }

std::vector<Case> Cases() {
    const uint64_t spring = At(2024, 3, 31, 1), fall = At(2024, 10, 27, 1);
    return {
        {"ClockSetBackPastFiredAlarmsAndANewOneInTheGap",
         At(2024, 1, 10, 9), At(2024, 1, 10, 8),
         {{"boot", Boot(At(2024, 1, 10, 9, 50), 10)},
          {"once", Once(At(2024, 1, 10, 10))},
          {"daily", Daily(At(2024, 1, 10, 10, 15))}},
         {{Do::Run, At(2024, 1, 10, 10, 30)},
          {Do::ClockTo, At(2024, 1, 10, 9, 30)},
          {Do::AddOnce, At(2024, 1, 10, 9, 45), "gap"},
          {Do::Run, At(2024, 1, 10, 11)}},
         {"boot 01-10 09:50", "once 01-10 10:00", "daily 01-10 10:15", "gap 01-10 09:45"}},
        {"TheRepeatedHourWithRecomputesInItsSecondPass",
         At(2024, 10, 26, 23), At(2024, 10, 26, 12),
         {{"once", Once(At(2024, 10, 27, 1, 30))},
          {"daily", Daily(At(2024, 10, 27, 1, 30))},
          {"later", Once(At(2024, 10, 27, 1, 45))}},
         {{Do::Run, fall},
          {Do::Recompute},  // WM_TIMECHANGE at the change
          {Do::Run, fall + 10 * kMinute},
          {Do::OpenList},
          {Do::CloseList},  // 01:10 GMT, the second pass
          {Do::Run, fall + 50 * kMinute},
          {Do::Recompute},
          {Do::Run, At(2024, 10, 27, 3)}},
         {"once 10-27 01:30", "daily 10-27 01:30", "later 10-27 01:45"}},
        {"TheSpringJumpWithOneAlarmInTheSkippedHour",
         At(2024, 3, 30, 23), At(2024, 3, 30, 12),
         {{"gap", Once(At(2024, 3, 31, 1, 30))}, {"daily two", Daily(At(2024, 3, 31, 2))}},
         {{Do::Run, spring}, {Do::Recompute}, {Do::Run, At(2024, 3, 31, 3)}},
         {"gap 03-31 01:30", "daily two 03-31 02:00"},
         0, 5 * kMs},
        {"TheSpringJumpWithThreeAlarmsInTheSkippedHourAndALateTimer",
         At(2024, 3, 30, 23), At(2024, 3, 30, 12),
         {{"gap once", Once(At(2024, 3, 31, 1, 10))},
          {"gap daily", Daily(At(2024, 3, 31, 1, 30))},
          {"gap hourly", Every(At(2024, 3, 31, 1, 45), 1, UnitHours)},
          {"daily two", Daily(At(2024, 3, 31, 2))}},
         {{Do::Run, spring + kSecond}, {Do::Recompute}, {Do::Run, At(2024, 3, 31, 2)}},
         {"gap once 03-31 01:10", "gap daily 03-31 01:30", "gap hourly 03-31 01:45", "daily two 03-31 02:00",
          "gap hourly 03-31 02:45"},
         16 * kMs},
        {"ASleepBeforeTheStartsCatchUpEnds",
         0, At(2024, 1, 1, 12),
         {{"missed", Once(At(2024, 1, 2, 7))},
          {"boot", Boot(At(2024, 1, 1, 8), 10)},
          {"in the sleep", Once(At(2024, 1, 3, 12, 30))},
          {"daily in the sleep", Daily(At(2024, 1, 3, 12, 45))}},
         {{Do::OpenList},
          {Do::Start, At(2024, 1, 3, 12)},
          {Do::Suspend, At(2024, 1, 3, 12, 20)},
          {Do::Resume, At(2024, 1, 3, 13)},
          {Do::CloseList},
          {Do::Run, At(2024, 1, 3, 14)}},
         {"missed 01-02 07:00", "in the sleep 01-03 12:30", "daily in the sleep 01-03 12:45", "boot 01-03 13:10"}},
        {"ASleepAfterARepeatPassedWhileAlarmsWereOff",
         At(2024, 1, 3, 12), At(2024, 1, 3, 8),
         {{"daily", Daily(At(2024, 1, 3, 21))}, {"in the sleep", Once(At(2024, 1, 3, 22, 30))}},
         {{Do::Run, At(2024, 1, 3, 20)},
          {Do::AlarmsOff},
          {Do::Run, At(2024, 1, 3, 22)},
          {Do::Suspend},
          {Do::Resume, At(2024, 1, 3, 23)},
          {Do::Run, At(2024, 1, 3, 23, 5)},
          {Do::AlarmsOn},
          {Do::Run, At(2024, 1, 4, 22)}},
         {"in the sleep 01-03 22:30", "daily 01-04 21:00"}},
        {"ASleepAfterARepeatPassedWhilePaused",
         At(2024, 1, 3, 12), At(2024, 1, 3, 8),
         {{"daily", Daily(At(2024, 1, 3, 21))},
          {"quarterly", Every(At(2024, 1, 3, 20, 45), 15, UnitMinutes)},
          {"in the sleep", Once(At(2024, 1, 3, 22, 30))}},
         {{Do::Run, At(2024, 1, 3, 20, 50)},
          {Do::Pause},
          {Do::Run, At(2024, 1, 3, 22)},
          {Do::Suspend},
          {Do::Resume, At(2024, 1, 3, 23)},
          {Do::Run, At(2024, 1, 3, 23, 5)},
          {Do::EndPause},
          {Do::Run, At(2024, 1, 3, 23, 20)}},
         // The quarter-hour alarm: 20:45 before the pause, once for the sleep
         // (its 22:00), then on the clock again from 23:15.
         {"quarterly 01-03 20:45", "quarterly 01-03 22:00", "in the sleep 01-03 22:30", "quarterly 01-03 23:15"}},
    };
}

class ScheduleEdges : public ScheduleTest, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override {
        ScheduleTest::SetUp();
        platform::FakeZone london;
        london.offsetBefore = 0;
        london.offsetAfter = int64_t(kHour);
        london.changeAt = At(2024, 3, 31, 1);
        london.changeBackAt = At(2024, 10, 27, 1);
        platform::SetFakeZone(london);
    }

    void Perform(const Step& step) {
        switch (step.what) {
        case Do::Run: ASSERT_TRUE(RunUntil(step.u)); break;
        case Do::ClockTo:
            platform::SetFakeUniversalNow(step.u);
            RecomputeSchedule();
            break;
        case Do::Recompute: RecomputeSchedule(); break;
        case Do::Start:
            platform::SetFakeUniversalNow(step.u);
            BeginCatchUp(Now());
            if (!ListOpen) RecomputeSchedule();
            break;
        case Do::OpenList: ListOpen = true; break;
        case Do::CloseList:
            ListOpen = false;
            RecomputeSchedule();
            break;
        case Do::Suspend:
            if (step.u) platform::SetFakeUniversalNow(step.u);
            NoteSuspend();
            Timers() = FakeTimers();  // nothing runs in the sleep
            break;
        case Do::Resume:
            platform::SetFakeUniversalNow(step.u);
            ResumeAfterSleep(false);
            break;
        case Do::AlarmsOff:
            Settings.AlarmsOn = 0;
            RecomputeSchedule();
            break;
        case Do::AlarmsOn:
            Settings.AlarmsOn = 1;
            RecomputeSchedule();
            break;
        case Do::Pause:
            Paused = true;
            RecomputeSchedule();
            break;
        case Do::EndPause:
            Paused = false;
            RecomputeSchedule();
            break;
        case Do::AddOnce:
            labels_[Add(Once(step.u))] = step.label;
            RecomputeSchedule();
            break;
        }
    }

    std::vector<std::string> FiredTexts() {
        std::vector<std::string> texts;
        for (const Fired& f : fired_) texts.push_back(labels_[f.record] + " " + Show(f.scheduled).substr(5, 11));
        return texts;
    }

    std::map<uint32_t, std::string> labels_;
};

TEST_P(ScheduleEdges, EachAlarmFiresOnceAtItsTime) {
    const Case& c = GetParam();
    Settings.LastAlarmTime = c.lastAlarmTime;
    timerLateTicks_ = c.timerLate;
    noticeTicks_ = c.notice;
    for (const Named& n : c.alarms) labels_[Add(n.alarm)] = n.label;
    if (c.running != 0) {
        platform::SetFakeUniversalNow(c.running);
        RecomputeSchedule();
    }
    for (const Step& step : c.steps) {
        Perform(step);
        if (HasFatalFailure()) return;
    }
    EXPECT_EQ(c.fired, FiredTexts());
    for (const Fired& f : fired_) EXPECT_GE(f.at, f.scheduled) << "early: " << labels_[f.record];
}

INSTANTIATE_TEST_SUITE_P(Script, ScheduleEdges, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace

namespace {

using namespace schedtest;

// OK on a notice records the firing before the window goes. A program killed
// before OK or after any write of that record (the file seam's crash: every
// write after the Nth is lost) fires the alarm again at the next start
// exactly when its record change did not reach the disk: never twice once
// dismissed, never lost before. The record goes to the disk before
// LastAlarmTime does.
class KillAfterOk : public ScheduleTest, public ::testing::WithParamInterface<uint32_t> {
protected:
    void TearDown() override {
        platform::ResetFaults();
        ScheduleTest::TearDown();
    }
    void Fresh() {
        AlarmTable.CloseRecordFile();
        platform::DeleteFileAt(database_.c_str());
        platform::DeleteFileAt(SidePath(database_.c_str(), "jnl").c_str());
        platform::DeleteFileAt(settingsFile_.c_str());
        ResetProgramState();
        CopyCut(ProgramFolder, testing::TempDir().c_str(), kProgramFolderSize);
        SettingsDefaults(Settings);
        Settings.AlarmsOn = 1;
        Settings.LastAlarmTime = At(2024, 1, 10, 8);
        WriteSettings();
        ASSERT_NE(0, OpenAlarmTable(AlarmTable, database_.c_str()));
        usedFirst_ = false;
        fired_.clear();
        Timers() = FakeTimers();
    }
};

TEST_P(KillAfterOk, TheDismissedAlarmFiresAgainOnlyIfItsRecordChangeWasLost) {
    const AlarmTime due = At(2024, 1, 10, 10);
    bool sawLost = false, sawKept = false;
    // kept 0: killed before OK.
    for (uint64_t kept = 0;; ++kept) {
        SCOPED_TRACE("writes kept: " + std::to_string(kept));
        Fresh();
        Alarm alarm = Once(due, "dismissed");
        alarm.mode = GetParam();
        const uint32_t record = Add(alarm);
        platform::SetFakeNow(due);
        RecomputeSchedule();
        ASSERT_TRUE(AlarmIsDue());
        platform::ResetFaults();
        platform::Faults().crashAfterWrite = kept;
        if (kept > 0) RecordAlarmFired(record, due);  // OK
        const bool allWritten = kept > 0 && platform::Faults().writes <= kept;
        AlarmTable.CloseRecordFile();   // the kill: nothing more reaches the disk
        platform::ResetFaults();

        // The next start, half an hour later.
        ResetProgramState();
        CopyCut(ProgramFolder, testing::TempDir().c_str(), kProgramFolderSize);
        ASSERT_EQ(SettingsResult::Loaded, ReadSettings());
        ASSERT_NE(0, OpenAlarmTable(AlarmTable, database_.c_str()));
        const bool recordChanged = GetParam() == RepeatDeleteAfter ? AlarmTable.RecordStatusOf(record) != Live
                                                                   : FiredAtItsTime(record);
        if (Settings.LastAlarmTime == due) {
            EXPECT_TRUE(recordChanged) << "LastAlarmTime reached the disk first";
        }
        platform::SetFakeNow(due + 30 * kMinute);
        BeginCatchUp(Now());
        RecomputeSchedule();
        ASSERT_TRUE(RunFor(kMinute));
        EXPECT_EQ(recordChanged ? 0u : 1u, fired_.size());
        (recordChanged ? sawKept : sawLost) = true;
        if (allWritten) {
            EXPECT_TRUE(recordChanged);
            break;
        }
    }
    EXPECT_TRUE(sawLost && sawKept);
}

INSTANTIATE_TEST_SUITE_P(Modes, KillAfterOk, ::testing::Values(RepeatJustOnce, RepeatDeleteAfter),
                         [](const ::testing::TestParamInfo<uint32_t>& info) {
                             return std::string(info.param == RepeatJustOnce ? "JustOnce" : "DeleteAfter");
                         });

}  // namespace

namespace {

using namespace schedtest;

// The disk refuses every write while four alarms fire at one moment: each
// firing is kept and the refusal is to be told once, however many
// recomputes try again meanwhile. Once the disk takes writes again, the
// next recompute stores each: the one-off marked, the "Delete After" alarm
// deleted, the daily one moved on to tomorrow; one the user changed
// meanwhile is no longer the alarm that fired and is let go unmarked.
TEST_F(ScheduleTest, FiringsTheDiskRefusedAreToldOnceAndStoredWhenItTakesThemAgain) {
    const AlarmTime due = At(2024, 1, 10, 10);
    Alarm gone = Once(due, "gone");
    gone.mode = RepeatDeleteAfter;
    const uint32_t once = Add(Once(due, "once"));
    const uint32_t deleted = Add(gone);
    const uint32_t daily = Add(Every(due, 1, UnitDays, "daily"));
    const uint32_t changed = Add(Once(due, "changed"));
    platform::SetFakeNow(due);
    RecomputeSchedule();
    platform::Faults().refuseWrites = true;
    ASSERT_TRUE(RunFor(kMinute));
    EXPECT_EQ(std::vector<uint32_t>({once, deleted, daily, changed}), FiredRecords());
    EXPECT_EQ(4u, UnrecordedCount);
    EXPECT_TRUE(RefusalUntold);
    RefusalUntold = false;  // told, as the main window tells
    RefusalTold = true;
    for (int recompute = 0; recompute < 3; ++recompute) RecomputeSchedule();
    EXPECT_FALSE(RefusalUntold) << "told again in the same spell";
    EXPECT_EQ(4u, UnrecordedCount);
    EXPECT_EQ(due, TimeOf(daily));

    platform::Faults().refuseWrites = false;
    WriteAlarmTime(AlarmTable, changed, due + kHour);
    RecomputeSchedule();
    EXPECT_EQ(0u, UnrecordedCount);
    EXPECT_FALSE(RefusalTold) << "the spell is over";
    EXPECT_FALSE(RefusalUntold);
    // As the next start reads them.
    AlarmTable.CloseRecordFile();
    ASSERT_NE(0, OpenAlarmTable(AlarmTable, database_.c_str()));
    EXPECT_TRUE(FiredAtItsTime(once));
    EXPECT_NE(uint32_t(Live), AlarmTable.RecordStatusOf(deleted));
    EXPECT_EQ(due + kDay, TimeOf(daily));
    EXPECT_EQ(due + kHour, TimeOf(changed));
    EXPECT_FALSE(FiredAtItsTime(changed));
    platform::ResetFaults();
}

}  // namespace
