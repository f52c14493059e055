// libFuzzer target: arbitrary bytes read as an iCalendar file and planned
// into alarms, as the import does before it adds anything. Whatever the
// bytes: no crash, no hang (the walks are held by their budget), every
// planned alarm is still to come (or is "Set on Boot"), its texts fit their
// fields; and a content line the export folds reads back as written.
#include <cstdint>
#include <cstdio>
#include <string>

#include "core/alarm_record.h"
#include "core/alarm_time.h"
#include "ical/ics_calendar.h"
#include "ical/ics_lines.h"
#include "ical/ics_text.h"
#include "ical/import_plan.h"
#include "platform/clock.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/support/ticks.h"

namespace {

constexpr uint64_t kFuzzWork = 200000;

void SetLondon2031() {
    static bool done = false;
    if (done) return;
    done = true;
    // A zone with a summer time, the same on every machine.
    const uint64_t spring = TicksAt(2031, 3, 30, 1), fall = TicksAt(2031, 10, 26, 1);
    platform::FakeZone zone;
    zone.offsetAfter = static_cast<int64_t>(kTicksPerHour);
    zone.changeAt = spring;
    zone.changeBackAt = fall;
    platform::SetFakeZone(zone);
    platform::SetFakeNow(TicksAt(2031, 1, 1, 12));
}

void CheckFoldedLine(const uint8_t* data, size_t size) {
    std::string value(reinterpret_cast<const char*>(data), size < 4096 ? size : 4096);
    std::string escaped, out;
    ics::EscapeText(value, escaped);
    ics::AppendContentLine("X-FUZZ:" + escaped, out);
    ics::LineReader reader(out.data(), out.size());
    ics::ContentLine line;
    CHECK(reader.Next(line) == ics::LineResult::Line);
    CHECK(line.name == "X-FUZZ");
    CHECK(line.value == escaped);
    CHECK(reader.Next(line) == ics::LineResult::End);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SetLondon2031();
    CheckFoldedLine(data, size);
    ics::CalendarDraft calendar;
    if (ics::ParseCalendar(reinterpret_cast<const char*>(data), size, calendar) != ics::ParseResult::Calendar)
        return 0;
    CHECK(calendar.events.size() <= ics::kMaxEvents);
    ics::ImportPlan plan;
    const uint64_t now = Now();
    ics::PlanImport(calendar, now, plan, kFuzzWork);
    // Every event is skipped or gives an alarm for each of its reminders
    // that is still to come, at least one.
    const size_t events = calendar.events.size() + calendar.eventsNotKept;
    CHECK(plan.skipped <= events);
    CHECK(plan.alarms.size() >= events - plan.skipped);
    CHECK(plan.alarms.size() <= (events - plan.skipped) * ics::kMaxAlarms);
    for (const ics::ImportedAlarm& a : plan.alarms) {
        CHECK(a.Time >= now || a.RepeatMode == 3);
        CHECK(a.Text.size() <= kAlarmTextSize);
        CHECK(a.FilePath.size() <= kAlarmTextSize);
        CHECK(a.Parameters.size() <= kAlarmParametersSize);
        CHECK(a.Text.find('\0') == std::string::npos);
        CHECK(!a.OneOff || a.RepeatMode == 0);
    }
    return 0;
}
