// The schedule: the search, the recompute with its timers and tip, the
// firing guard, and adding alarms; with a fake clock and fake timers.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "schedule_fixture.h"
#include "scheduler/status.h"

namespace {

using namespace schedtest;

enum Mode : uint32_t { JustOnce = 0, DeleteAfter = 1, RepeatEvery = 2, SetOnBoot = 3, SelectedDays = 4 };

TEST_F(ScheduleTest, FindNextAlarmTable) {
    const AlarmTime ten = At(2024, 5, 1, 10), eleven = At(2024, 5, 1, 11);
    Add(Once(ten));                         // 1
    Alarm off = Once(At(2024, 5, 1, 9));
    off.enabled = 0;
    Add(off);                               // 2: switched off
    Add(Once(eleven));                      // 3
    Alarm two = Once(ten);
    two.enabled = 2;
    Add(two);                               // 4: Enabled 2 is not on
    Add(Once(ten));                         // 5
    const uint32_t t = Add(Once(At(2024, 5, 1, 8)));
    AlarmTable.SetRecordStatus(t, NormalTemplate);  // 6: templates never take part
    const uint32_t d = Add(Once(At(2024, 5, 1, 8, 30)));
    Add(Once(kSearchLimit));                // 8: at the running minimum's start: never
    Add(Once(kSearchLimit - 1));            // 9
    AlarmTable.DeleteRecord(d);             // 7: deleted
    struct Case {
        uint32_t previous;
        AlarmTime search;
        uint32_t record;
        AlarmTime found;
    } cases[] = {
        {0, 0, 1, ten},                           // lowest slot among equal times
        {1, ten, 5, ten},                         // same-time pass after slot 1
        {5, ten, 3, eleven},                      // none of that time after slot 5
        {0, ten, 3, eleven},                      // no previous: later times only
        {3, eleven, 9, kSearchLimit - 1},
        {9, kSearchLimit - 1, 0, kSearchLimit},
        {4, ten, 5, ten},                         // previous need not be enabled
        {7, At(2024, 5, 1, 8, 30), 1, ten},       // a deleted previous: its twin is gone
        {0, At(2024, 5, 1, 7), 1, ten},
    };
    CurrentRecord = 2;
    WorkingAlarm.Time = 42;
    for (const Case& c : cases) {
        AlarmTime found = 0;
        EXPECT_EQ(c.record, FindNextAlarm(c.previous, c.search, found)) << c.previous << " " << Show(c.search);
        EXPECT_EQ(Show(c.found), Show(found)) << c.previous << " " << Show(c.search);
    }
    EXPECT_EQ(2u, CurrentRecord);
    EXPECT_EQ(42u, WorkingAlarm.Time);
}

// The coming alarms are found in one pass over the table; they must be
// exactly the alarms that the search hands out one by one, walked from now.
TEST_F(ScheduleTest, ComingAlarmsAreTheSearchWalkedFromNow) {
    const AlarmTime now = At(2030, 6, 15, 12);
    platform::SetFakeNow(now);
    uint32_t seed = 12345;
    auto next = [&] { return seed = seed * 1103515245u + 12345u, (seed >> 8) % 1000; };
    for (int i = 0; i < 400; ++i) {
        uint32_t roll = next();
        // Few distinct times, so that ties in time are common.
        Alarm a = Once(now + (static_cast<AlarmTime>(next() % 40) - 8) * kMinute, "walk");
        if (roll < 20) a.time = kSearchLimit;           // never found
        if (roll >= 20 && roll < 30) a.time = now;      // this very tick: not later
        a.enabled = roll % 9 == 0 ? 0 : (roll % 13 == 0 ? 2 : 1);
        uint32_t record = Add(a);
        if (roll % 17 == 0) AlarmTable.SetRecordStatus(record, NormalTemplate);
        if (roll % 19 == 0) AlarmTable.DeleteRecord(record);
    }
    for (uint32_t limit : {1u, 101u, 1000u}) {
        SCOPED_TRACE(limit);
        std::vector<ComingAlarm> walked;
        AlarmTime cursor = now;
        uint32_t previous = 0;
        while (walked.size() < limit) {
            AlarmTime found = 0;
            uint32_t record = FindNextAlarm(previous, cursor, found);
            if (!record) break;
            walked.push_back({found, record, AlarmTable.LiveOrdinal(record)});
            cursor = found;
            previous = record;
        }
        std::vector<ComingAlarm> listed;
        ComingAlarms(now, limit, listed);
        ASSERT_EQ(walked.size(), listed.size());
        for (size_t i = 0; i < walked.size(); ++i) {
            EXPECT_EQ(walked[i].record, listed[i].record) << "row " << i;
            EXPECT_EQ(walked[i].time, listed[i].time) << "row " << i;
            EXPECT_EQ(walked[i].ordinal, listed[i].ordinal) << "row " << i;
        }
        if (limit <= 101u) {
            EXPECT_EQ(limit, listed.size());
        }
    }
}

// A monthly alarm's tip says its repeat after its time.
TEST_F(ScheduleTest, TheTipOfAMonthlyAlarmSaysItsRepeat) {
    platform::SetFakeNow(At(2024, 5, 1, 8));
    Alarm last = Once(At(2024, 5, 31, 9), "Rent");
    last.mode = RepeatLastDayOfMonth;
    const uint32_t r = Add(last);
    RecomputeSchedule();
    EXPECT_EQ(r, TipRecord);
    EXPECT_STREQ("Next alarm at 09:00:00 on 31/05/2024 (last day every month) -\"Rent\"", StatusText);
    Alarm second = Once(At(2024, 5, 14, 9), "Meeting");
    second.mode = RepeatWeekDayOfMonth;
    second.count = 2;
    second.ordinal = 2;
    second.days = "T";
    Add(second);
    RecomputeSchedule();
    EXPECT_STREQ("Next alarm at 09:00:00 on 14/05/2024 (2nd Tue every 2 months) -\"Meeting\"", StatusText);
}

TEST_F(ScheduleTest, ArmsTimerOneForTheNextAlarmAndWritesTheTip) {
    platform::SetFakeNow(At(2024, 5, 1, 8));
    const uint32_t r = Add(Once(At(2024, 5, 1, 9), "Wake up"));
    AlarmTable.WriteNumber(r, Field::Action, 3);
    AlarmTable.WriteText(r, Field::FilePath, "run.exe");
    AlarmTable.WriteText(r, Field::Parameters, "-now");
    RecomputeSchedule();
    EXPECT_EQ(r, NextAlarm);
    EXPECT_TRUE(AlarmTimerArmed);
    ASSERT_TRUE(Running(TimerAlarm));
    EXPECT_EQ(3600000u, RunningMs(TimerAlarm));
    EXPECT_EQ(r, TipRecord);
    EXPECT_EQ(At(2024, 5, 1, 9), WorkingAlarm.Time);
    EXPECT_STREQ("Next alarm at 09:00:00 on 01/05/2024 -\"Wake up\"", StatusText);
    EXPECT_EQ(3u, WorkingAlarm.Action);
    EXPECT_STREQ("Wake up", WorkingAlarm.Text);
    EXPECT_STREQ("run.exe", WorkingAlarm.FilePath);
    EXPECT_STREQ("-now", WorkingAlarm.Parameters);
    // A second recompute kills timer 1 before arming it again.
    ClearTimerCalls();
    RecomputeSchedule();
    static const TimerStep kRearmed[] = {{TimerStop, TimerAlarm}, {TimerStartAnyMs, TimerAlarm}, {TimerEnd}};
    EXPECT_TRUE(TimerSequence(kRearmed));
}

TEST_F(ScheduleTest, TheWaitForTimerOne) {
    struct Case {
        const char* what;
        int64_t offset;  // alarm time - now
        uint32_t timer;
        uint32_t ms;
    } cases[] = {
        {"exactly now", 0, TimerAlarm, 0},
        {"1 ms past", -int64_t(kMs), TimerAlarm, 2},
        {"a day past", -int64_t(kDay), TimerAlarm, 2},
        {"a fraction of a ms rounds up, never early", int64_t(kMs) + 1, TimerAlarm, 2},
        {"the longest timer 1 holds", int64_t(0x7FFFFFFFULL * kMs), TimerAlarm, 0x7FFFFFFF},
        {"1 ms more goes to timer 2", int64_t(0x80000000ULL * kMs), TimerRecheck, 50000000},
        {"30 days (Windows would cut it short)", int64_t(30 * kDay), TimerRecheck, 50000000},
        {"60 days", int64_t(60 * kDay), TimerRecheck, 50000000},
    };
    const AlarmTime now = At(2024, 5, 1, 8);
    for (const Case& c : cases) {
        Timers() = FakeTimers();
        platform::SetFakeNow(now);
        Settings.LastAlarmTime = now - kDay - kHour;
        LastFiredRecord = 0;
        Put(1, Once(now + uint64_t(c.offset)));
        RecomputeSchedule();
        EXPECT_TRUE(AlarmTimerArmed) << c.what;
        const TimerCall* start = LastStart();
        ASSERT_NE(nullptr, start) << c.what;
        EXPECT_EQ(c.timer, start->id) << c.what;
        EXPECT_EQ(c.ms, start->ms) << c.what;
    }
}

// 60 days away: timer 2 re-checks until the rest fits into timer 1, which then
// fires the alarm at its time, not a moment earlier.
TEST_F(ScheduleTest, FarAlarmIsBridgedByTheRecheckAndNeverFiresEarly) {
    const AlarmTime now = At(2024, 5, 1, 8);
    platform::SetFakeNow(now);
    const uint32_t r = Add(Once(now + 60 * kDay + 5 * kMs, "far"));
    RecomputeSchedule();
    ASSERT_TRUE(Running(TimerRecheck));
    ASSERT_TRUE(RunFor(61 * kDay));
    ASSERT_EQ(1u, fired_.size());
    EXPECT_EQ(r, fired_[0].record);
    EXPECT_EQ(Show(now + 60 * kDay + 5 * kMs), Show(fired_[0].at));
    int rechecks = 0;
    uint32_t lastAlarmMs = 0;
    for (const TimerCall& c : Timers().calls) {
        if (c.start && c.id == TimerRecheck) ++rechecks;
        if (c.start && c.id == TimerAlarm) lastAlarmMs = c.ms;
    }
    // 60 days less the 24.8 days timer 1 holds, in steps of 13 h 53 min 20 s.
    EXPECT_EQ(61, rechecks);
    EXPECT_LE(lastAlarmMs, 0x7FFFFFFFu);
    EXPECT_GT(lastAlarmMs, 0x7FFFFFFFu - 50000000u);
}

TEST_F(ScheduleTest, AnEarlyExpiryIsArmedAgainInsteadOfFiring) {
    const AlarmTime now = At(2024, 5, 1, 8);
    platform::SetFakeNow(now);
    Add(Once(At(2024, 5, 1, 9)));
    RecomputeSchedule();
    platform::SetFakeNow(At(2024, 5, 1, 8, 59));
    EXPECT_FALSE(OnAlarmTimer());
    EXPECT_TRUE(fired_.empty());
    EXPECT_TRUE(AlarmTimerArmed);
    EXPECT_EQ(60000u, RunningMs(TimerAlarm));
    EXPECT_EQ(0u, LastFiredRecord);
    ASSERT_TRUE(RunFor(kMinute));
    ASSERT_EQ(1u, fired_.size());
    EXPECT_EQ(At(2024, 5, 1, 9), fired_[0].at);
}

TEST_F(ScheduleTest, NothingToFireAtExpiry) {
    platform::SetFakeNow(At(2024, 5, 1, 8));
    AlarmTimerArmed = true;
    NextAlarm = 0;
    EXPECT_FALSE(AlarmIsDue());
    EXPECT_FALSE(AlarmTimerArmed);
    NextAlarm = Add(Once(At(2024, 5, 1, 7)));
    for (int i = 0; i < 3; ++i) {
        AlarmTimerArmed = true;
        EditorOpen = i == 0;
        Settings.AlarmsOn = i == 1 ? 0 : 1;
        Paused = i == 2;
        EXPECT_FALSE(AlarmIsDue()) << i;
        EXPECT_FALSE(AlarmTimerArmed) << i;
    }
    EXPECT_TRUE(Timers().calls.empty());
}

TEST_F(ScheduleTest, EqualTimesFireInSlotOrder) {
    const AlarmTime nine = At(2024, 5, 1, 9);
    platform::SetFakeNow(At(2024, 5, 1, 8));
    FillTo(2);
    const uint32_t three = Add(Once(nine, "three"));
    FillTo(6);
    const uint32_t seven = Add(Once(nine, "seven"));
    noticeTicks_ = 30 * kSecond;
    RecomputeSchedule();
    EXPECT_EQ(three, NextAlarm);
    ASSERT_TRUE(RunFor(kHour));  // fires three; its notice closes 30 s later
    EXPECT_EQ(seven, NextAlarm);
    EXPECT_EQ(2u, LastStart()->ms);  // then seven, 2 ms after the recompute
    ASSERT_TRUE(RunFor(kHour));
    EXPECT_EQ((std::vector<uint32_t>{three, seven}), FiredRecords());
    EXPECT_EQ(0u, NextAlarm);
    EXPECT_STREQ(kNoAlarmsText, StatusText);
    EXPECT_EQ(0u, TipRecord);
}

// A recompute while an alarm is armed (the list window closed, a pause ended)
// must not find again an alarm that fired at LastAlarmTime.
TEST_F(ScheduleTest, ARecomputeBeforeTheArmedAlarmFiresFindsNothingFiredAgain) {
    const AlarmTime nine = At(2024, 5, 1, 9);
    platform::SetFakeNow(At(2024, 5, 1, 8));
    const uint32_t later = Add(Once(At(2024, 5, 2, 9), "tomorrow"));
    const uint32_t first = Add(Once(nine, "first"));
    const uint32_t twin = Add(Once(nine, "twin"));
    RecomputeSchedule();
    ASSERT_TRUE(RunFor(2 * kHour));
    ASSERT_EQ((std::vector<uint32_t>{first, twin}), FiredRecords());
    ASSERT_EQ(later, NextAlarm);
    for (int i = 0; i < 3; ++i) {
        RecomputeSchedule();
        EXPECT_EQ(later, NextAlarm);
    }
    ASSERT_TRUE(RunFor(kDay));
    EXPECT_EQ((std::vector<uint32_t>{first, twin, later}), FiredRecords());
}

// Two daily alarms set for the same moment: both fire, every day, in slot
// order, although the first one's recompute finds the second one's time passed.
TEST_F(ScheduleTest, RepeatingAlarmsOfTheSameTimeBothFire) {
    platform::SetFakeNow(At(2024, 5, 1, 8));
    Alarm daily = Once(At(2024, 5, 1, 9), "daily");
    daily.mode = RepeatEvery;
    daily.unit = 3;
    FillTo(2);
    const uint32_t three = Add(daily);
    FillTo(6);
    const uint32_t seven = Add(daily);
    noticeTicks_ = 30 * kSecond;
    RecomputeSchedule();
    ASSERT_TRUE(RunFor(3 * kDay));
    EXPECT_EQ((std::vector<uint32_t>{three, seven, three, seven, three, seven}), FiredRecords());
    for (size_t i = 0; i < fired_.size(); ++i)
        EXPECT_EQ(At(2024, 5, 1 + uint16_t(i / 2), 9), fired_[i].scheduled) << i;
}

// The firing and its recompute may happen within the alarm's own tick (no
// notice, a coarse clock): the alarm moves on all the same.
TEST_F(ScheduleTest, AnAlarmFiredAtItsVeryTickStillMovesOn) {
    platform::SetFakeNow(At(2024, 5, 1, 8));
    Alarm daily = Once(At(2024, 5, 1, 9), "daily");
    daily.mode = RepeatEvery;
    daily.unit = 3;
    const uint32_t r = Add(daily);
    Alarm selected = Once(At(2024, 5, 1, 9, 30), "weekdays");
    selected.mode = SelectedDays;
    selected.days = "MTWtF";
    const uint32_t s = Add(selected);
    RecomputeSchedule();
    ASSERT_TRUE(RunFor(3 * kDay));  // Wednesday to Saturday
    EXPECT_EQ((std::vector<uint32_t>{r, s, r, s, r, s}), FiredRecords());
    for (const Fired& f : fired_) EXPECT_EQ(f.scheduled, f.at);
    EXPECT_EQ(At(2024, 5, 4, 9), TimeOf(r));
    EXPECT_EQ(At(2024, 5, 6, 9, 30), TimeOf(s));
}

TEST_F(ScheduleTest, DueWhileANoticeIsOpen) {
    // A Just Once falls due while another alarm's notice is open: it fires as
    // soon as the notice closes. A Repeat Every due meanwhile is moved on.
    platform::SetFakeNow(At(2024, 5, 1, 8));
    const uint32_t first = Add(Once(At(2024, 5, 1, 9), "first"));
    const uint32_t once = Add(Once(At(2024, 5, 1, 9, 5), "once"));
    Alarm daily = Once(At(2024, 5, 1, 9, 6), "daily");
    daily.mode = RepeatEvery;
    daily.unit = 3;
    const uint32_t repeat = Add(daily);
    noticeTicks_ = 10 * kMinute;
    RecomputeSchedule();
    ASSERT_TRUE(RunFor(kHour + kMinute));  // 09:01; the notice closes at 09:10
    noticeTicks_ = 0;
    ASSERT_TRUE(RunFor(kHour));
    EXPECT_EQ((std::vector<uint32_t>{first, once}), FiredRecords());
    EXPECT_EQ(Show(At(2024, 5, 1, 9, 10) + 2 * kMs), Show(fired_[1].at));
    EXPECT_EQ(At(2024, 5, 2, 9, 6), TimeOf(repeat));
    EXPECT_EQ(repeat, NextAlarm);
}

TEST_F(ScheduleTest, DoesNothingWhileOffOrFiring) {
    platform::SetFakeNow(At(2024, 5, 1, 8));
    Add(Once(At(2024, 5, 1, 9)));
    std::strcpy(StatusText, "before");
    AlarmTimerArmed = true;
    Settings.AlarmsOn = 0;
    RecomputeSchedule();
    Settings.AlarmsOn = 1;
    ::Firing = true;
    RecomputeSchedule();
    EXPECT_TRUE(Timers().calls.empty());
    EXPECT_TRUE(AlarmTimerArmed);
    EXPECT_STREQ("before", StatusText);
}

TEST_F(ScheduleTest, PausedArmsNothingAndShowsThePauseForAlarmTimeAndCountdown) {
    platform::SetFakeNow(At(2002, 12, 17, 10, 15));
    Add(Once(At(2002, 12, 17, 10, 20)));
    PauseEnd = At(2002, 12, 17, 10, 45);
    WorkingAlarm.Time = At(2002, 12, 17, 10, 45);
    Paused = true;
    AlarmTimerArmed = true;
    for (uint32_t tip : {0u, 2u, 1u}) {
        Settings.TrayTip = tip;
        std::strcpy(StatusText, "before");
        RecomputeSchedule();
        EXPECT_STREQ(tip == 1 ? "before" : "Alarms Paused until 10:45:00 on 17/12/2002", StatusText) << tip;
    }
    EXPECT_FALSE(AlarmTimerArmed);
    static const TimerStep kKilledOnly[] = {{TimerStop, TimerAlarm}, {TimerEnd}};
    EXPECT_TRUE(TimerSequence(kKilledOnly));
}

TEST_F(ScheduleTest, EditorOpenArmsNothingAndLeavesItsWorkingCopy) {
    platform::SetFakeNow(At(2024, 5, 1, 8));
    Add(Once(At(2024, 5, 1, 9), "other"));
    EditorOpen = true;
    AlarmTimerArmed = true;
    CurrentRecord = 1;
    std::strcpy(WorkingAlarm.Text, "being edited");
    WorkingAlarm.Time = 5;
    std::strcpy(StatusText, "before");
    RecomputeSchedule();
    EXPECT_FALSE(AlarmTimerArmed);
    EXPECT_FALSE(Running(TimerAlarm));
    EXPECT_STREQ("being edited", WorkingAlarm.Text);
    EXPECT_EQ(5u, WorkingAlarm.Time);
    EXPECT_STREQ("before", StatusText);
    EditorOpen = false;  // the opener recomputes once the editor has closed
    RecomputeSchedule();
    EXPECT_TRUE(Running(TimerAlarm));
}

TEST_F(ScheduleTest, SwitchedOffAndFarAlarmsNeverFireNorShow) {
    platform::SetFakeNow(At(2024, 5, 1, 8));
    Alarm off = Once(At(2024, 5, 1, 9), "off");
    off.enabled = 0;
    Add(off);
    off.enabled = 2;
    Add(off);
    Add(Once(kSearchLimit, "beyond"));
    Add(Once(kSearchLimit + kDay, "further"));
    std::strcpy(StatusText, "Next alarm at 07:00:00 on 01/05/2024 -\"fired\"");
    TipRecord = 1;
    RecomputeSchedule();
    EXPECT_EQ(0u, NextAlarm);
    EXPECT_FALSE(AlarmTimerArmed);
    EXPECT_TRUE(Timers().calls.empty());
    EXPECT_EQ(0u, TipRecord);
    EXPECT_STREQ("No alarms set!", StatusText);
    ASSERT_TRUE(RunFor(2 * kDay));
    EXPECT_TRUE(fired_.empty());
}

TEST_F(ScheduleTest, SubtleAlarmsAreSkippedByTheTip) {
    platform::SetFakeNow(At(2024, 5, 1, 8));
    const uint32_t subtle = Add(Once(At(2024, 5, 1, 9), "subtle", FlagBit::Subtle));
    const uint32_t twin = Add(Once(At(2024, 5, 1, 9), "twin", FlagBit::Subtle | FlagBit::Casual));
    const uint32_t plain = Add(Once(At(2024, 5, 1, 10), "plain", FlagBit::Casual));
    RecomputeSchedule();
    EXPECT_EQ(subtle, NextAlarm);
    EXPECT_EQ(3600000u, RunningMs(TimerAlarm));  // the timer still runs for the subtle one
    EXPECT_EQ(plain, TipRecord);
    EXPECT_EQ(At(2024, 5, 1, 10), WorkingAlarm.Time);
    EXPECT_STREQ("Next alarm at 10:00:00 on 01/05/2024 -\"plain\"", StatusText);
    // Every coming alarm subtle: the tip names the next one after all.
    AlarmTable.WriteNumber(plain, Field::Flags, FlagBit::Subtle);
    RecomputeSchedule();
    EXPECT_EQ(subtle, TipRecord);
    EXPECT_EQ(At(2024, 5, 1, 9), WorkingAlarm.Time);
    EXPECT_STREQ("Next alarm at 09:00:00 on 01/05/2024 -\"subtle\"", StatusText);
    (void)twin;
}

TEST_F(ScheduleTest, MagicTenFollowsTheAlarmNumberedTenOrElseTheNextAlarm) {
    platform::SetFakeNow(At(2024, 5, 1, 8));
    Settings.TrayTip = 1;
    for (uint16_t i = 1; i <= 9; ++i) Add(Once(At(2024, 5, 1, 8, i), "early"));
    RecomputeSchedule();
    EXPECT_EQ(1u, TipRecord);  // no alarm numbered 10: the next alarm
    AlarmTable.DeleteRecord(4);
    Add(Once(At(2024, 5, 1, 8, 50), "four again"));   // slot 4 again
    const uint32_t tenth = Add(Once(At(2024, 6, 1, 8), "tenth"));
    Add(Once(At(2024, 7, 1, 8), "eleventh"));
    AlarmTable.DeleteRecord(2);  // a free slot among the first ten
    RecomputeSchedule();
    EXPECT_EQ(tenth + 1, AlarmTable.NthLive(10));
    EXPECT_EQ(tenth + 1, TipRecord);
    EXPECT_EQ(At(2024, 7, 1, 8), WorkingAlarm.Time);
    EXPECT_STREQ("Next alarm at 08:00:00 on 01/07/2024 -\"eleventh\"", StatusText);
    EXPECT_EQ(1u, NextAlarm);
    // Switched off, the alarm numbered 10 is not shown either.
    AlarmTable.WriteNumber(tenth + 1, Field::Enabled, 0);
    RecomputeSchedule();
    EXPECT_EQ(1u, TipRecord);
}

// --- adding alarms -------------------------------------------------------------

// The reused slot shows nothing of the deleted alarm, and the new record is
// not in the file until the editor saves it.
TEST_F(ScheduleTest, AddNewAlarmWithoutTemplateIsBlankAndHeld) {
    platform::SetFakeNow(At(2024, 5, 1, 8));
    const uint32_t old = Add(Once(At(2020, 1, 1), "old"));
    AlarmTable.DeleteRecord(old);
    const uint32_t r = AddNewAlarm();
    EXPECT_EQ(old, r);
    EXPECT_EQ(r, CurrentRecord);
    EXPECT_EQ(uint32_t(NewDefaults), EditorMode);
    EXPECT_EQ(uint32_t(Live), AlarmTable.RecordStatusOf(r));
    EXPECT_EQ(0u, TimeOf(r));
    EXPECT_STREQ("", AlarmTable.ReadText(r, Field::Text));
    EXPECT_TRUE(AlarmTable.IsPending(r));
}

TEST_F(ScheduleTest, AddNewAlarmCopiesTheNormalTemplateWithTheTimeNow) {
    const AlarmTime now = At(2024, 5, 1, 8, 0, 0, 321);
    platform::SetFakeNow(now);
    Alarm normal = Once(At(2000, 1, 1), "from the template", FlagBit::Subtle);
    normal.mode = RepeatEvery;
    normal.count = 3;
    normal.unit = 4;
    const uint32_t t = Add(normal);
    AlarmTable.SetRecordStatus(t, NormalTemplate);
    Alarm instant = Once(At(2000, 1, 1), "instant");
    const uint32_t i = Add(instant);
    AlarmTable.SetRecordStatus(i, InstantTemplate);
    const uint32_t r = AddNewAlarm();
    ASSERT_NE(0u, r);
    EXPECT_EQ(r, CurrentRecord);
    EXPECT_EQ(uint32_t(NewCopy), EditorMode);
    EXPECT_EQ(uint32_t(Live), AlarmTable.RecordStatusOf(r));
    EXPECT_EQ(now, TimeOf(r));
    EXPECT_STREQ("from the template", AlarmTable.ReadText(r, Field::Text));
    EXPECT_EQ(3u, AlarmTable.ReadNumber(r, Field::RepeatCount));
    EXPECT_EQ(uint32_t(FlagBit::Subtle), AlarmTable.ReadNumber(r, Field::Flags));
    EXPECT_EQ(uint32_t(NormalTemplate), AlarmTable.RecordStatusOf(t));
}

TEST_F(ScheduleTest, AddNewAlarmThatCannotAddChangesNothing) {
    AlarmTable.CloseRecordFile();
    CurrentRecord = 7;
    EditorMode = Existing;
    EXPECT_EQ(0u, AddNewAlarm());
    EXPECT_EQ(7u, CurrentRecord);
    EXPECT_EQ(uint32_t(Existing), EditorMode);
}

}  // namespace
