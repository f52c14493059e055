// The import of a large calendar (tests/bench/make_calendar.py), read and
// planned whole as the program does, in London on 1 January 2041. Written
// against the import's outer calls only, so that tests/bench/import_ratio.sh
// can build the same benchmark on an earlier tree and report the ratio.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "ical/ics_calendar.h"
#include "ical/import_plan.h"
#include "platform/calendar.h"
#include "platform/clock.h"

namespace {

void BM_ImportLargeCalendar(benchmark::State& state) {
    const char* path = std::getenv("VOK_BENCH_CALENDAR");
    std::ifstream file(path ? path : "", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (bytes.empty()) {
        state.SkipWithError("VOK_BENCH_CALENDAR names no calendar");
        return;
    }
    CalendarTime c;
    c.Year = 2041;
    c.Month = 1;
    c.Day = 1;
    uint64_t now = 0;
    platform::PortableCalendarToTicks(c, now);
    size_t alarms = 0;
    for (auto _ : state) {
        ics::CalendarDraft calendar;
        ics::ParseCalendar(bytes.data(), bytes.size(), calendar);
        ics::ImportPlan plan;
        ics::PlanImport(calendar, now, plan);
        alarms = plan.alarms.size();
        benchmark::DoNotOptimize(plan.alarms.data());
    }
    state.counters["alarms"] = static_cast<double>(alarms);
}
BENCHMARK(BM_ImportLargeCalendar)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
