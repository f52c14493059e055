// A simulated year (2024, London's summer time) with a few dozen alarms of
// every mode and two program runs with two days off in between. Every
// firing is checked: never early, never twice, in time order, punctual while
// the program runs, the missed ones at the restart exactly as the catch-up
// rules say, and each series complete.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "schedule_fixture.h"
#include "scheduler/catch_up.h"

namespace {

using namespace schedtest;

enum Mode : uint32_t {
    JustOnce = 0, DeleteAfter = 1, RepeatEvery = 2, SetOnBoot = 3, SelectedDays = 4, WeekDayOfMonth = 5,
    LastDayOfMonth = 6,
};
enum Unit : uint32_t { Seconds = 0, Minutes = 1, Hours = 2, Days = 3, Weeks = 4, Months = 5, Years = 6 };

class YearSimulation : public ScheduleTest {
protected:
    void SetUp() override {
        ScheduleTest::SetUp();
        spring_ = At(2024, 3, 31, 1);
        fall_ = At(2024, 10, 27, 1);
        platform::FakeZone london;
        london.offsetBefore = 0;
        london.offsetAfter = int64_t(kHour);
        london.changeAt = spring_;
        london.changeBackAt = fall_;
        platform::SetFakeZone(london);
    }

    Alarm Make(uint32_t mode, AlarmTime t, uint32_t count = 1, uint32_t unit = 0, uint32_t flags = 0,
               const char* days = "") {
        Alarm a;
        a.mode = mode;
        a.time = t;
        a.count = count;
        a.unit = unit;
        a.flags = flags;
        a.days = days;
        return a;
    }
    // "Week Day of Month" (days: one letter) or "Last Day of Month".
    Alarm Monthly(uint32_t mode, AlarmTime t, uint32_t count, uint32_t place, const char* days = "",
                  uint32_t flags = 0) {
        Alarm a = Make(mode, t, count, 0, flags, days);
        (mode == WeekDayOfMonth ? a.ordinal : a.daysBefore) = place;
        return a;
    }
    uint32_t Keep(const Alarm& a) {
        const uint32_t r = Add(a);
        alarms_[r] = a;
        return r;
    }

    // The first universal instant at which the local clock shows `local` or a
    // later time (the change instant for a time that the change skips).
    uint64_t FirstShowing(AlarmTime local) {
        uint64_t best = ~0ULL;
        for (uint64_t offset : {uint64_t(0), kHour}) {
            const uint64_t u = local - offset;
            uint64_t shown = 0;
            platform::UniversalToLocal(u, shown);
            if (shown == local) best = std::min(best, u);
        }
        return best != ~0ULL ? best : spring_;
    }

    // Starts the program at universal instant `u`: a fresh run whose first
    // recompute is the catch-up (as after the start-up delay).
    void StartProgram(uint64_t u) {
        platform::SetFakeUniversalNow(u);
        BeginCatchUp(Now());
        NextAlarm = 0;
        LastFiredRecord = 0;
        AlarmTimerArmed = false;
        Timers() = FakeTimers();
        RecomputeSchedule();
    }
    void StopProgram() { Timers() = FakeTimers(); }

    AlarmTime spring_ = 0, fall_ = 0;
    std::map<uint32_t, Alarm> alarms_;
};

TEST_F(YearSimulation, EveryAlarmFiresAtItsTimesNeverEarlyNeverTwiceInOrder) {
    const uint32_t casual = FlagBit::Casual, subtle = FlagBit::Subtle;
    // Just Once and Delete After, some in the two days off, some casual.
    Keep(Make(JustOnce, At(2024, 1, 17, 8, 15)));
    Keep(Make(JustOnce, At(2024, 3, 31, 1, 20)));  // skipped by the clocks going forward
    Keep(Make(JustOnce, At(2024, 10, 27, 1, 40)));  // in the hour that comes twice
    Keep(Make(JustOnce, At(2024, 7, 11, 9), 1, 0, 0));  // missed: fires at the restart
    Keep(Make(JustOnce, At(2024, 7, 11, 10), 1, 0, casual));  // missed and casual: never
    Keep(Make(JustOnce, At(2024, 9, 2, 6), 1, 0, casual | subtle));
    Keep(Make(DeleteAfter, At(2024, 2, 14, 12)));
    Keep(Make(DeleteAfter, At(2024, 7, 12, 8)));  // missed
    Keep(Make(DeleteAfter, At(2024, 12, 31, 23, 59, 59, 999)));
    // Equal times: slot order, both of them.
    Keep(Make(JustOnce, At(2024, 5, 5, 5, 5)));
    Keep(Make(JustOnce, At(2024, 5, 5, 5, 5)));
    // Repeat Every, by ticks and by the calendar.
    Keep(Make(RepeatEvery, At(2024, 1, 1, 0, 17), 1009, Minutes));
    Keep(Make(RepeatEvery, At(2024, 1, 1, 3), 7, Hours, subtle));
    Keep(Make(RepeatEvery, At(2024, 1, 1, 9), 1, Days));
    Keep(Make(RepeatEvery, At(2024, 1, 1, 9), 1, Days));  // its twin, in a later slot
    Keep(Make(RepeatEvery, At(2024, 1, 2, 1, 30), 3, Days));
    Keep(Make(RepeatEvery, At(2024, 1, 5, 18, 45), 1, Weeks));
    Keep(Make(RepeatEvery, At(2024, 1, 6, 7), 2, Weeks, casual));
    Keep(Make(RepeatEvery, At(2024, 1, 31, 12), 1, Months));
    Keep(Make(RepeatEvery, At(2024, 1, 15, 20), 2, Months, casual));
    Keep(Make(RepeatEvery, At(2024, 2, 29, 6), 1, Years));
    Keep(Make(RepeatEvery, At(2024, 10, 26, 22), 30, Minutes));  // through the repeated hour
    Keep(Make(RepeatEvery, At(2024, 6, 1, 0), 0, Days));         // a damaged count
    // Selected Days.
    Keep(Make(SelectedDays, At(2024, 1, 1, 7, 30), 1, 0, 0, "MTWtF"));
    Keep(Make(SelectedDays, At(2024, 1, 3, 18), 1, 0, 0, "W"));
    Keep(Make(SelectedDays, At(2024, 1, 6, 1, 30), 1, 0, 0, "Ss"));  // 31 March 01:30 never shows
    Keep(Make(SelectedDays, At(2024, 1, 4, 12), 1, 0, casual, "t"));
    Keep(Make(SelectedDays, At(2024, 2, 1, 12), 1, 0, 0, ""));  // no day: fires once
    // Week Day of Month and Last Day of Month, each on a day of its series.
    Keep(Monthly(WeekDayOfMonth, At(2024, 1, 9, 7), 1, 2, "T"));          // the 2nd Tuesday
    Keep(Monthly(WeekDayOfMonth, At(2024, 1, 28, 1, 30), 1, 5, "S"));     // the last Sunday: 31 March, 27 October
    Keep(Monthly(WeekDayOfMonth, At(2024, 1, 1, 9), 3, 1, "M"));          // every 3 months, the 1st Monday
    Keep(Monthly(WeekDayOfMonth, At(2024, 11, 28, 18), 12, 4, "t"));      // the 4th Thursday of November
    Keep(Monthly(LastDayOfMonth, At(2024, 1, 31, 12), 1, 0));             // the last day
    Keep(Monthly(LastDayOfMonth, At(2024, 1, 29, 20), 2, 2, "", casual)); // 2 days before it, every 2 months
    // Set on Boot.
    const uint32_t boot = Keep(Make(SetOnBoot, At(2023, 12, 1), 10, Minutes));
    // Never: switched off, Enabled 2, beyond the search's limit.
    Alarm off = Make(RepeatEvery, At(2024, 1, 1, 1), 1, Hours);
    off.enabled = 0;
    Keep(off);
    off.enabled = 2;
    Keep(off);
    Keep(Make(JustOnce, kSearchLimit));

    const uint64_t start = At(2024, 1, 1);            // local = universal in winter
    const uint64_t stop = At(2024, 7, 10, 11);         // 12:00 BST
    const uint64_t restart = At(2024, 7, 12, 14, 0, 0, 7);  // 15:00:00.007 BST
    const uint64_t end = At(2025, 1, 1);
    Settings.LastAlarmTime = At(2023, 12, 31);

    StartProgram(start);
    ASSERT_TRUE(RunUntil(stop));
    StopProgram();
    const size_t firstRun = fired_.size();
    const AlarmTime lastBefore = Settings.LastAlarmTime;

    // What the catch-up must fire: the enabled, non-casual alarms whose stored
    // time fell between the last firing and the restart, in time and slot order.
    platform::SetFakeUniversalNow(restart);
    const AlarmTime restartLocal = Now();
    std::vector<std::pair<AlarmTime, uint32_t>> missed;
    std::map<uint32_t, AlarmTime> storedAtRestart;
    for (uint32_t r = AlarmTable.FirstLive(); r != 0;) {
        const AlarmTime t = TimeOf(r);
        storedAtRestart[r] = t;
        if (AlarmTable.ReadNumber(r, Field::Enabled) == 1 && t > lastBefore && t <= restartLocal &&
            !(AlarmTable.ReadNumber(r, Field::Flags) & FlagBit::Casual))
            missed.push_back({t, r});
        const uint32_t next = AlarmTable.NextLive(r);
        if (next <= r) break;
        r = next;
    }
    std::sort(missed.begin(), missed.end());
    ASSERT_GE(missed.size(), 5u);

    StartProgram(restart);
    ASSERT_TRUE(RunUntil(end - 1));

    // Never early, never twice, in time order, punctual outside the catch-up.
    std::set<std::pair<uint32_t, AlarmTime>> seen;
    for (size_t i = 0; i < fired_.size(); ++i) {
        const Fired& f = fired_[i];
        EXPECT_GE(f.at, f.scheduled) << i << " " << Show(f.scheduled);
        EXPECT_TRUE(seen.insert({f.record, f.scheduled}).second) << "twice: " << f.record << " " << Show(f.scheduled);
        if (i > 0) {
            EXPECT_LE(fired_[i - 1].scheduled, f.scheduled) << i;
        }
        // Punctual: at the first moment the clock shows the alarm's time, or
        // passes it; a few 2 ms turns later when several fall due at once.
        const bool late = i >= firstRun && i < firstRun + missed.size();
        if (!late) {
            const uint64_t due = FirstShowing(f.scheduled);
            EXPECT_GE(f.universal, due) << f.record << " " << Show(f.scheduled);
            EXPECT_LE(f.universal, due + 10 * kMs) << f.record << " " << Show(f.scheduled) << " fired "
                                                   << Show(f.universal);
        }
    }
    // The catch-up at the restart: exactly the missed ones, once each, first.
    ASSERT_GE(fired_.size(), firstRun + missed.size());
    for (size_t k = 0; k < missed.size(); ++k) {
        EXPECT_EQ(missed[k].second, fired_[firstRun + k].record) << k;
        EXPECT_EQ(Show(missed[k].first), Show(fired_[firstRun + k].scheduled)) << k;
    }

    // Each alarm's firings, by its own rule.
    std::map<uint32_t, std::vector<AlarmTime>> byRecord;
    for (const Fired& f : fired_) byRecord[f.record].push_back(f.scheduled);
    const AlarmTime stopLocal = At(2024, 7, 10, 12);
    for (const auto& [r, a] : alarms_) {
        const std::vector<AlarmTime>& got = byRecord[r];
        const bool isCasual = (a.flags & FlagBit::Casual) != 0;
        const bool on = a.enabled == 1 && a.time < kSearchLimit;
        std::vector<AlarmTime> want;
        if (!on) {
        } else if (a.mode == JustOnce || a.mode == DeleteAfter) {
            if (!(isCasual && a.time > stopLocal && a.time <= restartLocal)) want.push_back(a.time);
        } else if (a.mode == SetOnBoot) {
            continue;  // checked below
        } else {
            Alarm rule = a;
            if (rule.count == 0) rule.count = 1;
            want = SeriesOf(rule, 0, stopLocal);
            const AlarmTime stored = storedAtRestart[r];
            const bool missedOne = stored > stopLocal && stored <= restartLocal;
            if (missedOne && !isCasual) want.push_back(stored);
            const bool movedAtRestart = stored <= restartLocal;
            AlarmTime resume = restartLocal;
            if (a.mode == SelectedDays && movedAtRestart) resume = At(2024, 7, 12, 23, 59, 59, 999);
            if (a.mode == SelectedDays && !*a.days && stored <= restartLocal) resume = end;  // no day: done
            const std::vector<AlarmTime> after = SeriesOf(rule, resume, At(2024, 12, 31, 23, 59, 59, 999));
            want.insert(want.end(), after.begin(), after.end());
        }
        std::vector<std::string> gotText, wantText;
        for (AlarmTime t : got) gotText.push_back(Show(t));
        for (AlarmTime t : want) wantText.push_back(Show(t));
        size_t same = 0;
        while (same < want.size() && same < got.size() && want[same] == got[same]) ++same;
        EXPECT_EQ(wantText, gotText) << "record " << r << " mode " << a.mode << " first difference at " << same
                                     << ": want " << (same < want.size() ? wantText[same] : "-") << ", got "
                                     << (same < got.size() ? gotText[same] : "-");
        if (a.mode == DeleteAfter && !got.empty()) {
            EXPECT_EQ(uint32_t(Deleted), AlarmTable.RecordStatusOf(r));
        }
    }
    // Set on Boot: ten minutes after each start, and not otherwise.
    const std::vector<AlarmTime>& boots = byRecord[boot];
    ASSERT_EQ(2u, boots.size());
    EXPECT_EQ(Show(start + 10 * kMinute), Show(boots[0]));
    EXPECT_GE(boots[1], restartLocal + 10 * kMinute);
    EXPECT_LT(boots[1], restartLocal + 10 * kMinute + kSecond);
    EXPECT_GT(fired_.size(), 2500u);
}

}  // namespace
