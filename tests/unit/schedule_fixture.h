// What the scheduler tests share: a scratch alarm database beside a scratch
// settings file, a fake clock, and fake main-window timers that a small
// event loop runs as the main window would (timer 1 fires the alarm, timer 2
// re-checks), recording every alarm that fires.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/alarm_time.h"
#include "core/settings_file.h"
#include "core/state.h"
#include "core/working_alarm.h"
#include "platform/clock.h"
#include "platform/file.h"
#include "platform/timers.h"
#include "scheduler/fired_mark.h"
#include "scheduler/next_occurrence.h"
#include "scheduler/schedule.h"
#include "store/alarm_table.h"
#include "tests/support/ticks.h"
#include "tests/support/timer_recorder.h"

namespace schedtest {

inline AlarmTime At(uint16_t year, uint16_t month, uint16_t day, uint16_t hour = 0, uint16_t minute = 0,
                    uint16_t second = 0, uint16_t ms = 0) {
    bool valid = false;
    const AlarmTime t = TicksAt(year, month, day, hour, minute, second, ms, &valid);
    EXPECT_TRUE(valid) << year << "-" << month << "-" << day;
    return t;
}

inline std::string Show(AlarmTime t) {
    CalendarTime c;
    if (!platform::PortableTicksToCalendar(t, c)) return "(no date)";
    char text[64];
    std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u:%02u.%03u", unsigned(c.Year),
                  unsigned(c.Month), unsigned(c.Day), unsigned(c.Hour), unsigned(c.Minute),
                  unsigned(c.Second), unsigned(c.Milliseconds));
    return text;
}

// Whether week day d (0 Sunday) is among days, written as letters of "SMTWtFs".
inline bool Ticked(const char* days, uint32_t d) {
    static const char letters[] = "SMTWtFs";
    for (const char* p = days; *p; ++p)
        if (*p == letters[d]) return true;
    return false;
}

struct Alarm {
    AlarmTime time = 0;
    uint32_t mode = 0;  // RepeatMode
    uint32_t count = 1;
    uint32_t unit = 0;
    uint32_t enabled = 1;
    uint32_t flags = 0;
    const char* days = "";  // the ticked days as letters of "SMTWtFs"
    const char* text = "";
    uint32_t ordinal = 0;     // Reserved3: "Week Day of Month"
    uint32_t daysBefore = 0;  // Reserved4: "Last Day of Month"
};

inline Alarm Once(AlarmTime t, const char* text = "", uint32_t flags = 0) {
    Alarm a;
    a.time = t;
    a.text = text;
    a.flags = flags;
    return a;
}
// "Repeat Every" count x unit (RepeatUnit 0 seconds .. 6 years).
inline Alarm Every(AlarmTime t, uint32_t count, uint32_t unit, const char* text = "") {
    Alarm a = Once(t, text);
    a.mode = 2;
    a.count = count;
    a.unit = unit;
    return a;
}
// "Selected Days" on the days named as letters of "SMTWtFs".
inline Alarm OnDays(AlarmTime t, const char* days, const char* text = "") {
    Alarm a = Once(t, text);
    a.mode = 4;
    a.days = days;
    return a;
}

// Points of an alarm's series in (from, to], by its own rule, worked out
// here independently of the scheduler.
inline std::vector<AlarmTime> SeriesOf(const Alarm& a, AlarmTime from, AlarmTime to) {
    std::vector<AlarmTime> points;
    if (a.mode == RepeatEvery && a.unit <= UnitWeeks) {
        const uint64_t step = a.count * RepeatUnitTicks(a.unit);
        for (AlarmTime t = a.time; t <= to; t += step)
            if (t > from) points.push_back(t);
    } else if (a.mode == RepeatEvery) {
        CalendarTime c;
        platform::PortableTicksToCalendar(a.time, c);
        for (uint32_t k = 0; k < 400; ++k) {
            CalendarTime s = c;
            const uint32_t months = (c.Month - 1) + k * a.count * (a.unit == UnitMonths ? 1 : 12);
            s.Year = uint16_t(c.Year + months / 12);
            s.Month = uint16_t(months % 12 + 1);
            AlarmTime t = 0;
            if (!platform::PortableCalendarToTicks(s, t)) continue;
            if (t > to) break;
            if (t > from) points.push_back(t);
        }
    } else if (a.mode == RepeatWeekDayOfMonth || a.mode == RepeatLastDayOfMonth) {
        // Day by day: in a month of the series, the day that is the
        // ordinal-th of its week day (the last: no such day a week on),
        // or the given number of days before the month's last.
        CalendarTime first;
        platform::PortableTicksToCalendar(a.time, first);
        static const char letters[] = "SMTWtFs";
        for (AlarmTime t = a.time; t <= to; t += kDay) {
            CalendarTime c, week, last, after;
            platform::PortableTicksToCalendar(t, c);
            platform::PortableTicksToCalendar(t + 7 * kDay, week);
            platform::PortableTicksToCalendar(t + a.daysBefore * kDay, last);
            platform::PortableTicksToCalendar(t + (a.daysBefore + 1) * kDay, after);
            const uint32_t months = (c.Year - first.Year) * 12 + c.Month - first.Month;
            bool at = months % a.count == 0;
            if (a.mode == RepeatWeekDayOfMonth)
                at = at && letters[c.DayOfWeek] == *a.days &&
                     (a.ordinal == 5 ? week.Month != c.Month : (c.Day - 1) / 7 + 1u == a.ordinal);
            else
                at = at && last.Month == c.Month && after.Month != c.Month;
            if (at && t > from) points.push_back(t);
        }
    } else if (a.mode == RepeatSelectedDays) {
        if (a.time > from && a.time <= to) points.push_back(a.time);
        static const char letters[] = "SMTWtFs";
        for (AlarmTime t = a.time + kDay; t <= to; t += kDay) {
            CalendarTime c;
            platform::PortableTicksToCalendar(t, c);
            if (t > from && std::string(a.days).find(letters[c.DayOfWeek]) != std::string::npos)
                points.push_back(t);
        }
    }
    return points;
}

struct Fired {
    uint32_t record;
    AlarmTime scheduled;  // the alarm's time as loaded
    AlarmTime at;         // local now when it fired
    uint64_t universal;   // universal now when it fired
};

class ScheduleTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProgramState();
        platform::ClearFakeClock();
        platform::UsePortableFormats(true);
        UseTimerRecorder();
        const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
        std::string tag = std::string(info->test_suite_name()) + "_" + info->name();
        for (char& c : tag)
            if (c == '/' || c == '\\') c = '_';
        const std::string folder = testing::TempDir();
        CopyCut(ProgramFolder, folder.c_str(), kProgramFolderSize);
        database_ = folder + "sched_" + tag + ".dat";
        settingsFile_ = folder + kSettingsFileName;
        platform::DeleteFileAt(database_.c_str());
        ASSERT_NE(0, OpenAlarmTable(AlarmTable, database_.c_str()));
        // The new table's blank alarm in slot 1 is switched off; tests that
        // need slot 1 overwrite it.
        SettingsDefaults(Settings);
        Settings.AlarmsOn = 1;
        Settings.TrayTip = 0;
        Settings.LastAlarmTime = 0;
    }
    void TearDown() override {
        AlarmTable.CloseRecordFile();
        platform::DeleteFileAt(database_.c_str());
        platform::DeleteFileAt(settingsFile_.c_str());
        platform::ClearTimerHooks();
        platform::ClearFakeClock();
        ResetProgramState();
    }

    static void CopyCut(char* to, const char* from, uint32_t size) {
        uint32_t i = 0;
        for (; i + 1 < size && from[i]; ++i) to[i] = from[i];
        to[i] = 0;
    }

    // Writes alarm `a` into `record` (made live).
    void Put(uint32_t record, const Alarm& a) {
        AlarmTable.SetRecordStatus(record, Live);
        AlarmTable.WriteNumber(record, Field::RepeatMode, a.mode);
        AlarmTable.WriteNumber(record, Field::Enabled, a.enabled);
        WriteAlarmTime(AlarmTable, record, a.time);
        AlarmTable.WriteNumber(record, Field::RepeatCount, a.count);
        AlarmTable.WriteNumber(record, Field::RepeatUnit, a.unit);
        AlarmTable.WriteNumber(record, Field::Flags, a.flags);
        for (uint32_t d = 0; d < 7; ++d) AlarmTable.WriteNumber(record, Field::Sun + d, Ticked(a.days, d) ? 1 : 0);
        AlarmTable.WriteText(record, Field::Text, a.text);
        AlarmTable.WriteNumber(record, Field::Reserved3, a.ordinal);
        AlarmTable.WriteNumber(record, Field::Reserved4, a.daysBefore);
    }
    // Fills slot 1, then each new slot in order; returns the record.
    uint32_t Add(const Alarm& a) {
        const uint32_t record = usedFirst_ ? AlarmTable.AddRecord() : 1;
        usedFirst_ = true;
        Put(record, a);
        return record;
    }
    // Switched-off alarms up to slot `last`, so that the next Add takes slot last + 1.
    void FillTo(uint32_t last) {
        Alarm off;
        off.enabled = 0;
        while ((usedFirst_ ? AlarmTable.LiveCount() : 0) < last) Add(off);
    }
    AlarmTime TimeOf(uint32_t record) { return ReadAlarmTime(AlarmTable, record); }

    // The main window's timer-1 handler, without the notice: fire, record
    // the firing as the notice does (mark or delete, LastAlarmTime), recompute.
    bool OnAlarmTimer() {
        platform::StopMainTimer(TimerAlarm);
        if (!AlarmIsDue()) return false;
        ::Firing = true;
        CurrentRecord = NextAlarm;
        LoadWorkingAlarm();
        fired_.push_back({NextAlarm, WorkingAlarm.Time, Now(), platform::UniversalNow()});
        platform::AdvanceFakeClock(noticeTicks_);  // the notice stays open a while
        RecordAlarmFired(NextAlarm, WorkingAlarm.Time);
        ::Firing = false;
        RecomputeSchedule();
        return true;
    }
    void OnRecheckTimer() {
        platform::StopMainTimer(TimerRecheck);
        if (!ListOpen && !::Firing) RecomputeSchedule();
    }

    // Runs the fake timers until universal time `end`: each expiry moves the
    // fake clock to its instant and runs its handler. Returns false if the
    // loop looks stuck (a timer re-armed without time passing, many times).
    bool RunUntil(uint64_t universalEnd) {
        int spins = 0;
        for (;;) {
            auto& expiry = Timers().expiry;
            if (expiry.empty()) break;
            auto next = expiry.begin();
            for (auto it = expiry.begin(); it != expiry.end(); ++it)
                if (it->second < next->second) next = it;
            if (next->second > universalEnd) break;
            const uint32_t id = next->first;
            const uint64_t when = next->second;
            spins = when == platform::UniversalNow() ? spins + 1 : 0;
            if (spins > 50) return false;
            // Timer 1 may be late as a system timer is (its resolution).
            const uint64_t late = id == TimerAlarm ? timerLateTicks_ : 0;
            if (when + late > platform::UniversalNow()) platform::SetFakeUniversalNow(when + late);
            expiry.erase(next);
            if (id == TimerAlarm) OnAlarmTimer();
            if (id == TimerRecheck) OnRecheckTimer();
        }
        if (universalEnd > platform::UniversalNow()) platform::SetFakeUniversalNow(universalEnd);
        return true;
    }
    bool RunFor(uint64_t ticks) { return RunUntil(platform::UniversalNow() + ticks); }

    // The last start of a timer, or none.
    const TimerCall* LastStart() const {
        const auto& calls = Timers().calls;
        for (auto it = calls.rbegin(); it != calls.rend(); ++it)
            if (it->start) return &*it;
        return nullptr;
    }
    bool Running(uint32_t id) const { return Timers().expiry.count(id) != 0; }
    uint32_t RunningMs(uint32_t id) const {
        const auto it = Timers().expiry.find(id);
        return it == Timers().expiry.end() ? 0 : uint32_t((it->second - platform::UniversalNow()) / kMs);
    }

    std::vector<uint32_t> FiredRecords() const {
        std::vector<uint32_t> records;
        for (const auto& f : fired_) records.push_back(f.record);
        return records;
    }

    std::string database_;
    std::string settingsFile_;
    bool usedFirst_ = false;
    uint64_t noticeTicks_ = 0;
    uint64_t timerLateTicks_ = 0;
    std::vector<Fired> fired_;
};

}  // namespace schedtest
