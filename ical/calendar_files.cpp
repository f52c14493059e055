/*
 * Moves alarms between .ics files and the alarm table. An import first reads and parses the file
 * into a draft and makes an ImportPlan of it, then adds that plan to the table, which happens only
 * while the status is Imported. An export builds the calendar as one string and swaps it in for
 * the target file.
 */
#include "ical/calendar_files.h"

#include <string>

#include "core/alarm_time.h"
#include "core/alarm_uid.h"
#include "ical/export.h"
#include "ical/ics_calendar.h"
#include "ical/import_plan.h"
#include "platform/clock.h"
#include "platform/file.h"

namespace ics {

namespace {

constexpr uint32_t kChunk = 1 << 20;

ImportStatus ReadWhole(const char* path, std::string& bytes) {
    platform::File file;
    if (!file.Open(path, platform::FileMode::ReadOnlyShared)) return ImportStatus::CannotOpen;
    const uint64_t size = file.Size();
    if (size > kMaxCalendarBytes) return ImportStatus::TooLarge;
    bytes.resize(static_cast<size_t>(size));
    for (uint64_t done = 0; done < size;) {
        // A file of 2,500,000 bytes is read as 1,048,576, again 1,048,576 and then 402,848. An
        // empty file skips the loop and is left to the parser to judge.
        const uint32_t want = static_cast<uint32_t>(size - done < kChunk ? size - done : kChunk);
        // A short read, as when the file shrinks after Size(), has to fail: the unread part of
        // bytes still holds zeros from the resize.
        if (file.ReadAt(done, &bytes[static_cast<size_t>(done)], want) != want) return ImportStatus::CannotOpen;
        done += want;
    }
    return ImportStatus::Imported;
}

}  // namespace

PlannedFile PlanCalendarFile(const char* path, AlarmTime now) {
    PlannedFile planned;
    CalendarDraft calendar;
    {
        // The file's bytes go once read: the drafts hold what is needed.
        std::string bytes;
        planned.status = ReadWhole(path, bytes);
        if (planned.status != ImportStatus::Imported) return planned;
        switch (ParseCalendar(bytes.data(), bytes.size(), calendar)) {
        case ParseResult::Calendar: break;
        case ParseResult::NotCalendar: planned.status = ImportStatus::NotCalendar; return planned;
        case ParseResult::Broken:
        case ParseResult::TooDeep: planned.status = ImportStatus::Broken; return planned;
        }
    }
    PlanImport(calendar, now, planned.plan);
    return planned;
}

ImportResult AddPlannedFile(const PlannedFile& planned, const ImportQuestions& ask) {
    ImportResult result;
    result.status = planned.status;
    if (planned.status == ImportStatus::Imported) result.counts = AddPlannedAlarms(planned.plan, ask);
    return result;
}

ImportResult ImportCalendarFile(const char* path, const ImportQuestions& ask) {
    return AddPlannedFile(PlanCalendarFile(path, Now()), ask);
}

bool ExportCalendarFile(RecordFile& table, const char* path, uint32_t* written) {
    // Comes before ExportCalendar, which reads the numbers from the table; an alarm still at 0 is
    // named by its time and record instead.
    GiveMissingAlarmUids(table);
    std::string text;
    const uint32_t events = ExportCalendar(table, platform::UniversalNow(), text);
    if (written) *written = events;
    // Made whole beside the target and then renamed over it, so that a full
    // disk or a kill leaves the user's earlier file rather than half a calendar.
    const std::string scratch = std::string(path) + ".part";
    return platform::ReplaceFileWhole(path, scratch.c_str(), text.data(), static_cast<uint32_t>(text.size()));
}

}  // namespace ics
