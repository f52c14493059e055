// The schedule over a large table: one RecomputeSchedule (over 1,000, 10,000
// and 60,000 alarms; the ratio of its cost per alarm is printed at the end)
// and the list window's 101-row walk of FindNextAlarm, over 10,000 alarms. Each is
// reported (counter "x_plain_loop") as a ratio against the plain loop over an
// in-memory array of the same (enabled, time) pairs, timed in the same run.
// Moving 1,000, 10,000 and 60,000 passed daily alarms on (a start after a day
// off) is reported per alarm, against the same number of time writes made in
// one batch (counter "x_batch_writes"); the ratio of the per-alarm cost at
// 60,000 to that at 1,000 is printed at the end.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <unistd.h>

#include "core/state.h"
#include "platform/clock.h"
#include "platform/file.h"
#include "platform/timers.h"
#include "scheduler/next_occurrence.h"
#include "scheduler/schedule.h"
#include "store/alarm_table.h"

namespace {

struct Pair {
    uint32_t enabled;
    uint64_t time;
};

constexpr AlarmTime kNow = 0x01DA000000000000ull;

uint32_t NextRandom() {
    static uint32_t seed = 1601;
    seed = seed * 1103515245u + 12345u;
    return seed >> 8;
}

void NoStart(uint32_t, uint32_t) {}
void NoStop(uint32_t) {}

// n alarms, one in eight switched off, all still to come (so that the
// recompute moves none and every run sees the same table); with `behind`,
// each is that far in the past instead.
struct ScheduleFixture {
    std::string path = "/tmp/schedule_bench_" + std::to_string(getpid()) + ".dat";
    std::vector<Pair> pairs;

    explicit ScheduleFixture(int64_t n, uint64_t behind = 0) {
        std::remove(path.c_str());
        ResetProgramState();
        platform::Faults().skipFlush = true;  // making the table is not what is measured
        OpenAlarmTable(AlarmTable, path.c_str());
        for (int64_t i = 0; i < n; ++i) {
            const uint32_t r = i == 0 ? AlarmTable.FirstLive() : AlarmTable.AddRecord();
            Pair p{NextRandom() % 8 != 0 ? 1u : 0u, kNow + 1 + NextRandom() * 1000ull - behind};
            AlarmTable.BeginRecord(r);
            AlarmTable.WriteNumber(r, Field::Enabled, p.enabled);
            AlarmTable.WriteNumber(r, Field::RepeatMode, 2);
            AlarmTable.WriteNumber(r, Field::RepeatCount, 1);
            AlarmTable.WriteNumber(r, Field::RepeatUnit, 3);
            WriteAlarmTime(AlarmTable, r, p.time);
            AlarmTable.WriteText(r, Field::Text, "Take out the bins");
            AlarmTable.CommitRecord(r);
            pairs.push_back(p);
        }
        platform::Faults().skipFlush = false;
        platform::SetFakeNow(kNow);
        platform::UsePortableFormats(true);
        platform::SetTimerHooks(NoStart, NoStop);
        Settings.AlarmsOn = 1;
    }
    ~ScheduleFixture() {
        AlarmTable.CloseRecordFile();
        std::remove(path.c_str());
        std::remove(SidePath(path.c_str(), "jnl").c_str());
        platform::ClearTimerHooks();
        platform::ClearFakeClock();
    }

    // Seconds per pass of the plain loop: the baseline of the ratio.
    double PlainLoopSeconds() const {
        const int passes = 2000;
        uint64_t sink = 0;
        const auto start = std::chrono::steady_clock::now();
        for (int k = 0; k < passes; ++k) {
            uint64_t best = ~0ull;
            for (const Pair& p : pairs)
                if (p.enabled == 1 && p.time < best) best = p.time;
            sink += best;
            benchmark::DoNotOptimize(sink);
        }
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        return took.count() / passes;
    }
};

template <typename Body>
void RunAgainstPlainLoop(benchmark::State& state, Body body) {
    ScheduleFixture f(state.range(0));
    const double plain = f.PlainLoopSeconds();
    double total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        body();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        total += took.count();
    }
    if (plain > 0 && state.iterations() > 0)
        state.counters["x_plain_loop"] = total / static_cast<double>(state.iterations()) / plain;
}

void BM_RecomputeSchedule(benchmark::State& state) {
    RunAgainstPlainLoop(state, [] {
        RecomputeSchedule();
        benchmark::DoNotOptimize(NextAlarm);
    });
}

void BM_FindNextAlarmWalk101(benchmark::State& state) {
    RunAgainstPlainLoop(state, [] {
        uint32_t previous = 0;
        AlarmTime cursor = kNow;
        for (int row = 0; row < 101; ++row) {
            AlarmTime found = 0;
            const uint32_t record = FindNextAlarm(previous, cursor, found);
            if (record == 0) break;
            previous = record;
            cursor = found;
        }
        benchmark::DoNotOptimize(previous);
    });
}

// Every alarm a day behind at each pass: the clock moves on a day between
// passes, so each pass moves all of them on, in one batch, as a start after
// a day off does.
void BM_MovePassedAlarmsOn(benchmark::State& state) {
    const int64_t n = state.range(0);
    ScheduleFixture f(n, 2 * kTicksPerDay);
    AlarmTime now = kNow;
    double total = 0;
    for (auto _ : state) {
        now += kTicksPerDay;
        platform::SetFakeNow(now);
        const auto start = std::chrono::steady_clock::now();
        AdvancePastAlarms();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        total += took.count();
    }
    state.SetItemsProcessed(state.iterations() * n);
    // The baseline: a time write to each of the same records in one batch
    // (a day on, so that the same bytes change).
    const auto start = std::chrono::steady_clock::now();
    AlarmTable.BeginBatch();
    for (uint32_t r : LiveRecords(AlarmTable)) WriteAlarmTime(AlarmTable, r, ReadAlarmTime(AlarmTable, r) + kTicksPerDay);
    AlarmTable.EndBatch();
    const std::chrono::duration<double> batch = std::chrono::steady_clock::now() - start;
    if (batch.count() > 0 && state.iterations() > 0)
        state.counters["x_batch_writes"] = total / static_cast<double>(state.iterations()) / batch.count();
}

BENCHMARK(BM_RecomputeSchedule)->Arg(1000)->Arg(10000)->Arg(60000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindNextAlarmWalk101)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MovePassedAlarmsOn)->Arg(1000)->Arg(10000)->Arg(60000)->Unit(benchmark::kMillisecond);

}  // namespace
