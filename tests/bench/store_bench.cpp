// The alarm table at scale, each figure beside a baseline timed in the same
// run and printed as a ratio after the table:
// - the scan of every live alarm (Enabled and time, as the scheduler and
//   the list do) against a plain loop over an in-memory array of the same
//   (enabled, time) pairs;
// - filling an empty table one AddRecord at a time, each record written,
//   against appending records of the same size to a std::vector and writing
//   each to a file; and the cost of one add at 1,000 records against 60,000;
// - one compaction of 60,000 slots: its time and its write calls.
// Flushes are the disk's cost, not the table's: the fill runs without them
// on both sides; the compaction flushes as the program does.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "platform/file.h"
#include "store/alarm_table.h"

namespace {

struct Pair {
    uint32_t enabled;
    uint64_t time;
};

uint32_t Random() {
    static uint32_t seed = 2024;
    seed = seed * 1103515245u + 12345u;
    return seed >> 8;
}

std::string BenchPath(const char* tag, int64_t n) {
    return "/tmp/store_bench_" + std::to_string(getpid()) + "_" + tag + "_" + std::to_string(n) + ".dat";
}

void RemoveTable(const std::string& path) {
    std::remove(path.c_str());
    std::remove(SidePath(path.c_str(), "jnl").c_str());
}

// One alarm written as the editor's save writes it: at once.
Pair AddAlarm(RecordFile& table, uint32_t r) {
    Pair p{Random() % 8 != 0 ? 1u : 0u, 0x01DA000000000000ull + Random() * 1000ull};
    table.BeginRecord(r);
    table.WriteNumber(r, Field::Enabled, p.enabled);
    WriteAlarmTime(table, r, p.time);
    table.WriteText(r, Field::Text, "Take out the bins");
    table.CommitRecord(r);
    return p;
}

// The same alarms twice: in a table and as pairs.
struct Fixture {
    std::string path;
    RecordFile table;
    std::vector<Pair> pairs;

    Fixture(const char* tag, int64_t n) : path(BenchPath(tag, n)) {
        RemoveTable(path);
        platform::Faults().skipFlush = true;
        OpenAlarmTable(table, path.c_str());
        for (int64_t i = 0; i < n; ++i) pairs.push_back(AddAlarm(table, i == 0 ? table.FirstLive() : table.AddRecord()));
        platform::Faults().skipFlush = false;
    }
    ~Fixture() {
        table.CloseRecordFile();
        RemoveTable(path);
    }
};

std::map<int64_t, std::unique_ptr<Fixture>>& Fixtures() {
    static std::map<int64_t, std::unique_ptr<Fixture>> fixtures;
    return fixtures;
}

Fixture& ScanFixture(int64_t n) {
    auto& slot = Fixtures()[n];
    if (!slot) slot.reset(new Fixture("scan", n));
    return *slot;
}

void BM_PlainLoop(benchmark::State& state) {
    const std::vector<Pair>& pairs = ScanFixture(state.range(0)).pairs;
    for (auto _ : state) {
        uint64_t best = ~0ull;
        for (const Pair& p : pairs)
            if (p.enabled == 1 && p.time < best) best = p.time;
        benchmark::DoNotOptimize(best);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(pairs.size()));
}

void BM_TableScan(benchmark::State& state) {
    Fixture& f = ScanFixture(state.range(0));
    RecordFile& t = f.table;
    uint64_t expected = ~0ull;
    for (const Pair& p : f.pairs)
        if (p.enabled == 1 && p.time < expected) expected = p.time;
    for (auto _ : state) {
        uint64_t best = ~0ull;
        for (uint32_t r = t.FirstLive(); r != 0;) {
            uint32_t enabled = t.ReadNumber(r, Field::Enabled);
            uint64_t time = static_cast<uint64_t>(t.ReadNumber(r, Field::TimeHigh)) << 32;
            time |= t.ReadNumber(r, Field::TimeLow);
            if (enabled == 1 && time < best) best = time;
            uint32_t next = t.NextLive(r);
            if (next == r) break;
            r = next;
        }
        benchmark::DoNotOptimize(best);
        if (best != expected) state.SkipWithError("the scan found another alarm");
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(f.pairs.size()));
}

// One add into a table of n alarms, and the delete that keeps it at n.
void BM_AddRecord(benchmark::State& state) {
    Fixture f("add", state.range(0));
    for (auto _ : state) {
        uint32_t r = f.table.AddRecord();
        f.table.DeleteRecord(r);
    }
}

// An empty table filled to n alarms, each added and written.
void BM_FillTable(benchmark::State& state) {
    const std::string path = BenchPath("fill", state.range(0));
    platform::Faults().skipFlush = true;
    for (auto _ : state) {
        state.PauseTiming();
        RecordFile table;
        RemoveTable(path);
        OpenAlarmTable(table, path.c_str());
        state.ResumeTiming();
        for (int64_t i = 0; i < state.range(0); ++i) AddAlarm(table, i == 0 ? table.FirstLive() : table.AddRecord());
        state.PauseTiming();
        if (table.LiveCount() != state.range(0)) state.SkipWithError("the table did not fill");
        table.CloseRecordFile();
        state.ResumeTiming();
    }
    platform::Faults().skipFlush = false;
    RemoveTable(path);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The baseline: records of the same size appended to a vector, each written
// to its place in a file as it comes.
void BM_FillVector(benchmark::State& state) {
    const std::string path = BenchPath("vector", state.range(0));
    struct Record {
        uint8_t bytes[754];
    };
    for (auto _ : state) {
        state.PauseTiming();
        std::remove(path.c_str());
        int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644);
        state.ResumeTiming();
        std::vector<Record> records;
        for (int64_t i = 0; i < state.range(0); ++i) {
            Record record = {};
            Pair p{Random() % 8 != 0 ? 1u : 0u, 0x01DA000000000000ull + Random() * 1000ull};
            std::memcpy(record.bytes + 6, &p.enabled, 4);
            std::memcpy(record.bytes + 18, &p.time, 8);
            std::memcpy(record.bytes + 58, "Take out the bins", 18);
            records.push_back(record);
            if (::pwrite(fd, &records.back(), sizeof(Record), off_t(1454 + i * sizeof(Record))) < 0)
                state.SkipWithError("write");
        }
        benchmark::DoNotOptimize(records.data());
        state.PauseTiming();
        ::close(fd);
        state.ResumeTiming();
    }
    std::remove(path.c_str());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The add that finds the table under 70 %: every other one of n alarms
// deleted, so that the compaction moves nearly all that remain.
void BM_AddRecordCompacting(benchmark::State& state) {
    std::string path = BenchPath("compact", state.range(0));
    std::vector<char> holes;
    {
        Fixture f("holes", state.range(0));
        platform::Faults().skipFlush = true;
        for (uint32_t r = 2; r <= f.table.Capacity(); r += 2) f.table.DeleteRecord(r);
        platform::Faults().skipFlush = false;
        f.table.CloseRecordFile();
        std::ifstream in(f.path, std::ios::binary);
        holes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    RecordFile t;
    uint64_t writes = 0, moved = 0;
    for (auto _ : state) {
        state.PauseTiming();
        t.CloseRecordFile();
        std::ofstream(path, std::ios::binary | std::ios::trunc).write(holes.data(), std::streamsize(holes.size()));
        OpenAlarmTable(t, path.c_str());
        const uint64_t before = platform::Faults().writes;
        state.ResumeTiming();
        benchmark::DoNotOptimize(t.AddRecord());
        state.PauseTiming();
        writes = platform::Faults().writes - before;
        moved = 0;
        for (uint32_t r = 1; r <= 65535; ++r) moved += t.RecordAfterAdd(r) != r;
        state.ResumeTiming();
    }
    state.counters["write_calls"] = double(writes);
    state.counters["moved"] = double(moved);
    t.CloseRecordFile();
    RemoveTable(path);
}

// A search that finds nothing walks every field of every live record.
void BM_SearchForward(benchmark::State& state) {
    Fixture& f = ScanFixture(state.range(0));
    for (auto _ : state) {
        std::strcpy(f.table.SearchText, "dentist");
        benchmark::DoNotOptimize(f.table.SearchForward(0));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_PlainLoop)->Arg(10)->Arg(1000)->Arg(10000)->Arg(60000);
BENCHMARK(BM_TableScan)->Arg(10)->Arg(1000)->Arg(10000)->Arg(60000);
BENCHMARK(BM_AddRecord)->Arg(10)->Arg(1000)->Arg(10000)->Arg(60000);
BENCHMARK(BM_FillVector)->Arg(1000)->Arg(60000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillTable)->Arg(1000)->Arg(60000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddRecordCompacting)->Arg(1000)->Arg(60000)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchForward)->Arg(10)->Arg(1000)->Arg(10000)->Arg(60000);

}  // namespace

// Keeps each run's time so that the ratios can be printed after the table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
            times_[run.benchmark_name()] = run.GetAdjustedRealTime();
            for (const auto& counter : run.counters) counters_[run.benchmark_name() + ":" + counter.first] = counter.second;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    double Time(const std::string& name) const {
        auto at = times_.find(name);
        return at == times_.end() ? 0 : at->second;
    }
    double Counter(const std::string& name) const {
        auto at = counters_.find(name);
        return at == counters_.end() ? 0 : double(at->second);
    }
    void PrintRatios() const {
        for (int n : {10, 1000, 10000, 60000}) {
            double plain = Time("BM_PlainLoop/" + std::to_string(n)), scan = Time("BM_TableScan/" + std::to_string(n));
            if (plain > 0 && scan > 0)
                std::printf("scan ratio at %d records: table %.1f x plain loop (limit 8)\n", n, scan / plain);
        }
        double vector = Time("BM_FillVector/60000"), fill = Time("BM_FillTable/60000");
        if (vector > 0 && fill > 0)
            std::printf("fill to 60000 records: table %.2f x vector written to a file (limit 3)\n", fill / vector);
        double small = Time("BM_FillTable/1000") / 1000, large = Time("BM_FillTable/60000") / 60000;
        if (small > 0 && large > 0)
            std::printf("one add and write: %.2f us at 1000 records, %.2f us at 60000: ratio %.2f (limit 1.5)\n",
                        small * 1000, large * 1000, large / small);
        double add10 = Time("BM_AddRecord/10"), add60k = Time("BM_AddRecord/60000");
        if (add10 > 0 && add60k > 0)
            std::printf("AddRecord alone: %.0f ns at 10 records, %.0f ns at 60000: ratio %.2f\n", add10, add60k,
                        add60k / add10);
        const std::string compact = "BM_AddRecordCompacting/60000/iterations:3";
        if (Time(compact) > 0)
            std::printf("compaction of 60000 slots (%.0f records moved): %.0f ms, %.0f write calls\n",
                        Counter(compact + ":moved"), Time(compact), Counter(compact + ":write_calls"));
        double per1k = Time("BM_RecomputeSchedule/1000") / 1000, per60k = Time("BM_RecomputeSchedule/60000") / 60000;
        if (per1k > 0 && per60k > 0)
            std::printf("RecomputeSchedule per alarm: 60000 alarms %.2f x 1000 alarms (limit 3)\n", per60k / per1k);
        const double move1k = Time("BM_MovePassedAlarmsOn/1000") / 1000;
        const double move60k = Time("BM_MovePassedAlarmsOn/60000") / 60000;
        if (move1k > 0 && move60k > 0)
            std::printf("moving passed alarms on, per alarm: 60000 alarms %.2f x 1000 alarms (limit 1.5); "
                        "60000 moved in %.0f ms, %.2f x the same writes in one batch\n",
                        move60k / move1k, Time("BM_MovePassedAlarmsOn/60000"),
                        Counter("BM_MovePassedAlarmsOn/60000:x_batch_writes"));
    }

private:
    std::map<std::string, double> times_;
    std::map<std::string, double> counters_;
};

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    Fixtures().clear();
    benchmark::Shutdown();
    return 0;
}
