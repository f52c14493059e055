// A simulated year (2024) in London, New York and Lord Howe (whose clocks
// move by half an hour, and go back in April), the program running all year
// with WM_TIMECHANGE at each change and recomputes at odd moments (some in
// the second pass of the repeated hour). The alarms crowd the changes: in the
// skipped hour, at the first time shown after it, at its very start, in the
// repeated hour, equal times, every mode. What fired is checked against each
// alarm's series worked out here, with the instant the clock first shows (or
// jumps past) each time taken from the zone's own definition: 0 early,
// 0 double, 0 lost.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/file.h"
#include "schedule_fixture.h"
#include "scheduler/catch_up.h"

namespace {

using namespace schedtest;

struct Zone {
    const char* name;
    int64_t before, after;  // local minus universal
    uint64_t changeAt, changeBackAt;
};

const int64_t kHourOffset = int64_t(kHour);

std::vector<Zone> Zones() {
    return {
        {"London", 0, kHourOffset, At(2024, 3, 31, 1), At(2024, 10, 27, 1)},
        {"NewYork", -5 * kHourOffset, -4 * kHourOffset, At(2024, 3, 10, 7), At(2024, 11, 3, 6)},
        {"LordHowe", 11 * kHourOffset, 21 * kHourOffset / 2, At(2024, 4, 6, 15), At(2024, 10, 5, 15, 30)},
    };
}

void PrintTo(const Zone& zone, std::ostream* out) { *out << zone.name; }

class ZoneYear : public ScheduleTest, public ::testing::WithParamInterface<Zone> {
protected:
    void SetUp() override {
        ScheduleTest::SetUp();
        const Zone& z = GetParam();
        platform::FakeZone zone;
        zone.offsetBefore = z.before;
        zone.offsetAfter = z.after;
        zone.changeAt = z.changeAt;
        zone.changeBackAt = z.changeBackAt;
        platform::SetFakeZone(zone);
        // Each change's window of local times: skipped when the offset grows,
        // shown twice when it shrinks.
        for (auto [at, from, to] : {std::tuple{z.changeAt, z.before, z.after}, std::tuple{z.changeBackAt, z.after, z.before}}) {
            if (to > from)
                gap_ = {at + from, uint64_t(to - from)};
            else
                repeated_ = {at + to, uint64_t(from - to)};
        }
        platform::Faults().skipFlush = true;  // a year of firings; the disk's speed is not the point
    }
    void TearDown() override {
        platform::ResetFaults();
        ScheduleTest::TearDown();
    }

    // The zone's offset at universal u, from its definition.
    int64_t OffsetAt(uint64_t u) const {
        const Zone& z = GetParam();
        return u >= z.changeAt && u < z.changeBackAt ? z.after : z.before;
    }
    // The first universal instant at which the clock shows `local` or a later
    // time: for a skipped time, the instant of the jump.
    uint64_t DueInstant(AlarmTime local) const {
        const Zone& z = GetParam();
        const uint64_t starts[] = {0, z.changeAt, z.changeBackAt};
        const uint64_t ends[] = {z.changeAt, z.changeBackAt, ~0ULL};
        const int64_t offsets[] = {z.before, z.after, z.before};
        for (int k = 0; k < 3; ++k) {
            const uint64_t u = std::max<uint64_t>(starts[k], local - uint64_t(offsets[k]));
            if (u < ends[k]) return u;
        }
        return ~0ULL;
    }
    // A local time on 1 January with the time of day of `local`.
    static AlarmTime OnNewYearsDay(AlarmTime local) { return At(2024, 1, 1) + local % kDay; }
    // The first `weekday` (0 Sunday) of 2024 with the time of day of `local`.
    static AlarmTime FirstWeekday(uint32_t weekday, AlarmTime local) {
        AlarmTime t = OnNewYearsDay(local);
        CalendarTime c;
        for (;; t += kDay)
            if (platform::PortableTicksToCalendar(t, c) && c.DayOfWeek == weekday) return t;
    }

    uint32_t Keep(const char* label, const Alarm& a) {
        const uint32_t r = Add(a);
        alarms_[r] = {label, a};
        return r;
    }

    std::pair<AlarmTime, uint64_t> gap_{0, 0}, repeated_{0, 0};  // local start, length
    std::map<uint32_t, std::pair<std::string, Alarm>> alarms_;
};

TEST_P(ZoneYear, EveryAlarmFiresOnceAtEachOfItsTimesNeverEarly) {
    const AlarmTime g = gap_.first, gl = gap_.second, rp = repeated_.first, rl = repeated_.second;
    ASSERT_NE(0u, gl);
    ASSERT_NE(0u, rl);
    // Series, from the first days of the year on.
    Keep("daily at the gap's start", Every(OnNewYearsDay(g), 1, UnitDays));
    Keep("daily in the gap", Every(OnNewYearsDay(g + gl / 2), 1, UnitDays));
    Keep("daily first shown after the gap", Every(OnNewYearsDay(g + gl), 1, UnitDays));
    Keep("daily in the repeated hour", Every(OnNewYearsDay(rp + rl / 2), 1, UnitDays));
    Keep("its twin", Every(OnNewYearsDay(rp + rl / 2), 1, UnitDays));
    Keep("weekly in the gap", Every(FirstWeekday(0, g + gl / 4), 1, UnitWeeks));
    Keep("every 61 minutes", Every(At(2024, 1, 1, 0, 7), 61, UnitMinutes));
    Keep("every 7 hours", Every(At(2024, 1, 1, 3), 7, UnitHours));
    Keep("monthly on the 31st", Every(At(2024, 1, 31, 12), 1, UnitMonths));
    Keep("Sundays in the gap", OnDays(FirstWeekday(0, g + 3 * gl / 4), "S"));
    Keep("Sundays in the repeated hour", OnDays(FirstWeekday(0, rp + rl / 4), "S"));
    Keep("weekdays", OnDays(At(2024, 1, 1, 7, 30), "MTWtF"));
    // One-offs at the changes.
    Keep("once at the gap's start", Once(g));
    Keep("once in the gap", Once(g + gl / 3));
    Keep("once first shown after the gap", Once(g + gl));
    Keep("once in the repeated hour", Once(rp + rl / 3));
    Keep("once late in the repeated hour", Once(rp + 2 * rl / 3));
    Keep("its twin once", Once(rp + 2 * rl / 3));
    Alarm deleteAfter = Once(rp + rl / 6);
    deleteAfter.mode = RepeatDeleteAfter;
    const uint32_t deleted = Keep("deleted after", deleteAfter);
    const uint32_t boot = Keep("set on boot", Every(At(2023, 12, 1), 10, UnitMinutes));
    AlarmTable.WriteNumber(boot, Field::RepeatMode, RepeatSetOnBoot);
    Keep("off", [] {
        Alarm a = Every(At(2024, 1, 1, 1), 1, UnitHours);
        a.enabled = 0;
        return a;
    }());

    // WM_TIMECHANGE at each change; recomputes in the middle of the repeated
    // hour's second pass and at odd moments through the year.
    const Zone& z = GetParam();
    std::vector<uint64_t> recomputes = {z.changeAt, z.changeBackAt};
    const uint64_t secondPass = z.after > z.before ? z.changeBackAt : z.changeAt;
    for (uint64_t k = 1; k <= 4; ++k) recomputes.push_back(secondPass + k * rl / 5);
    uint32_t seed = 2024;
    for (int k = 0; k < 150; ++k) {
        seed = seed * 1103515245u + 12345u;
        recomputes.push_back(At(2024, 1, 2) + uint64_t(seed >> 4) % (360 * kDay));
    }
    std::sort(recomputes.begin(), recomputes.end());

    noticeTicks_ = 3 * kMs;       // each notice a few ms
    timerLateTicks_ = 16 * kMs;   // and each timer a tick of the system's clock late
    Settings.LastAlarmTime = At(2023, 12, 31, 18);
    const uint64_t start = At(2024, 1, 1) - uint64_t(z.before);  // midnight local
    const uint64_t end = At(2024, 12, 31, 12);
    platform::SetFakeUniversalNow(start);
    const AlarmTime startLocal = Now();
    BeginCatchUp(startLocal);
    RecomputeSchedule();
    for (uint64_t u : recomputes) {
        ASSERT_TRUE(RunUntil(u));
        RecomputeSchedule();
    }
    ASSERT_TRUE(RunUntil(end));

    // What fired, against what should have.
    std::map<uint32_t, std::vector<AlarmTime>> got;
    std::set<std::pair<uint32_t, AlarmTime>> seen;
    int early = 0, doubled = 0, late = 0, lost = 0, extra = 0;
    for (const Fired& f : fired_) {
        got[f.record].push_back(f.scheduled);
        if (!seen.insert({f.record, f.scheduled}).second) {
            ++doubled;
            ADD_FAILURE() << "twice: " << alarms_[f.record].first << " " << Show(f.scheduled);
        }
        const uint64_t due = DueInstant(f.scheduled);
        if (f.universal < due) {
            ++early;
            ADD_FAILURE() << "early: " << alarms_[f.record].first << " " << Show(f.scheduled);
        } else if (f.record != boot && f.universal > due + kSecond) {
            ++late;
            ADD_FAILURE() << "late: " << alarms_[f.record].first << " " << Show(f.scheduled) << " at universal "
                          << Show(f.universal);
        }
    }
    const AlarmTime endLocal = end + uint64_t(OffsetAt(end));
    for (const auto& [r, named] : alarms_) {
        const Alarm& a = named.second;
        std::vector<AlarmTime> want;
        if (r == boot) {
            want.push_back(startLocal + 10 * kMinute);
        } else if (a.enabled != 1) {
        } else if (a.mode == RepeatJustOnce || a.mode == RepeatDeleteAfter) {
            want.push_back(a.time);
        } else {
            want = SeriesOf(a, startLocal, endLocal);
            while (!want.empty() && DueInstant(want.back()) > end) want.pop_back();
        }
        std::multiset<AlarmTime> fired(got[r].begin(), got[r].end());
        for (AlarmTime t : want) {
            auto it = fired.find(t);
            if (it != fired.end()) {
                fired.erase(it);
                continue;
            }
            ++lost;
            ADD_FAILURE() << "lost: " << named.first << " " << Show(t);
        }
        for (AlarmTime t : std::set<AlarmTime>(fired.begin(), fired.end())) {
            if (std::count(want.begin(), want.end(), t) != 0) continue;  // counted as double
            ++extra;
            ADD_FAILURE() << "not its time: " << named.first << " " << Show(t);
        }
    }
    EXPECT_EQ(0, early);
    EXPECT_EQ(0, doubled);
    EXPECT_EQ(0, lost);
    EXPECT_EQ(0, late);
    EXPECT_EQ(0, extra);
    EXPECT_EQ(uint32_t(Deleted), AlarmTable.RecordStatusOf(deleted));
    EXPECT_GT(fired_.size(), 9000u);
    std::printf("%s: %zu firings, %d early, %d double, %d lost\n", z.name, fired_.size(), early, doubled, lost);
}

INSTANTIATE_TEST_SUITE_P(Zones, ZoneYear, ::testing::ValuesIn(Zones()),
                         [](const ::testing::TestParamInfo<Zone>& info) { return std::string(info.param.name); });

}  // namespace
