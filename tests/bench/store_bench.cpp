// How the alarm table scans against plain memory. The scheduler and the list
// window walk every live alarm reading Enabled, TimeHigh and TimeLow; that
// walk is measured beside a loop over an in-memory array of the same
// (enabled, time) pairs, in the same run, and reported as their ratio.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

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

// The same alarms twice: in a table and as pairs.
struct Fixture {
    std::string path;
    RecordFile table;
    std::vector<Pair> pairs;

    Fixture(const char* tag, int64_t n) : path(BenchPath(tag, n)) {
        std::remove(path.c_str());
        OpenAlarmTable(table, path.c_str());
        for (int64_t i = 0; i < n; ++i) {
            uint32_t r = i == 0 ? table.FirstLive() : table.AddRecord();
            Pair p{Random() % 8 != 0 ? 1u : 0u, 0x01DA000000000000ull + Random() * 1000ull};
            table.WriteNumber(r, Field::Enabled, p.enabled);
            WriteAlarmTime(table, r, p.time);
            table.WriteText(r, Field::Text, "Take out the bins");
            pairs.push_back(p);
        }
    }
    ~Fixture() {
        table.CloseRecordFile();
        std::remove(path.c_str());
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

// The add that finds the table under 70 %: half of n alarms deleted, every
// other one, so the compaction moves about n / 2 records.
void BM_AddRecordCompacting(benchmark::State& state) {
    std::string path = BenchPath("compact", state.range(0));
    std::vector<char> holes;
    {
        Fixture f("holes", state.range(0));
        for (uint32_t r = 2; r <= f.table.Capacity(); r += 2) f.table.DeleteRecord(r);
        f.table.CloseRecordFile();
        FILE* in = std::fopen(f.path.c_str(), "rb");
        std::fseek(in, 0, SEEK_END);
        holes.resize(static_cast<size_t>(std::ftell(in)));
        std::fseek(in, 0, SEEK_SET);
        if (std::fread(holes.data(), 1, holes.size(), in) != holes.size()) state.SkipWithError("read");
        std::fclose(in);
    }
    RecordFile t;
    for (auto _ : state) {
        state.PauseTiming();
        t.CloseRecordFile();
        FILE* out = std::fopen(path.c_str(), "wb");
        std::fwrite(holes.data(), 1, holes.size(), out);
        std::fclose(out);
        t.OpenRecordFile(path.c_str());
        state.ResumeTiming();
        benchmark::DoNotOptimize(t.AddRecord());
    }
    t.CloseRecordFile();
    std::remove(path.c_str());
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

BENCHMARK(BM_PlainLoop)->Arg(10)->Arg(1000)->Arg(10000);
BENCHMARK(BM_TableScan)->Arg(10)->Arg(1000)->Arg(10000);
BENCHMARK(BM_AddRecord)->Arg(10)->Arg(1000)->Arg(10000);
BENCHMARK(BM_AddRecordCompacting)->Arg(1000)->Arg(10000)->Iterations(5);
BENCHMARK(BM_SearchForward)->Arg(10)->Arg(1000)->Arg(10000);

// Keeps each run's time so that the ratios can be printed after the table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                times_[run.benchmark_name()] = run.GetAdjustedCPUTime();
        ConsoleReporter::ReportRuns(runs);
    }
    void PrintRatios() const {
        for (int n : {10, 1000, 10000}) {
            auto plain = times_.find("BM_PlainLoop/" + std::to_string(n));
            auto scan = times_.find("BM_TableScan/" + std::to_string(n));
            if (plain == times_.end() || scan == times_.end() || plain->second <= 0) continue;
            std::printf("scan ratio at %d records: table %.1f x plain loop (limit 20)\n", n,
                        scan->second / plain->second);
        }
    }

private:
    std::map<std::string, double> times_;
};

}  // namespace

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
