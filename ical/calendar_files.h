// Export to and import from .ics files: the whole of what the tray items,
// the command-line switches and a file dropped on the list window do, less
// their dialogs and messages.
#pragma once
#include <cstdint>

#include "core/alarm_time.h"
#include "ical/add_alarms.h"
#include "ical/import_plan.h"
#include "store/record_file.h"

namespace ics {

// A calendar larger than this is refused before it is read: a year of a busy
// calendar is well under a megabyte, 100,000 events some 30 MB.
constexpr uint64_t kMaxCalendarBytes = 64ULL * 1024 * 1024;

enum class ImportStatus {
    Imported,     // the counts tell
    CannotOpen,   // the file could not be opened or read
    TooLarge,     // beyond kMaxCalendarBytes
    NotCalendar,  // not iCalendar at all
    Broken,       // iCalendar that breaks its own rules: nothing was added
};

struct ImportResult {
    ImportStatus status = ImportStatus::CannotOpen;
    ImportCounts counts;
};

// A calendar file read and planned, nothing added yet.
struct PlannedFile {
    ImportStatus status = ImportStatus::CannotOpen;
    ImportPlan plan;
};

// Reads and plans the whole file as of `now` (the local wall clock). It
// touches no table and no program-wide state, so it may run on a worker
// thread while the program goes on with its alarms.
PlannedFile PlanCalendarFile(const char* path, AlarmTime now);
// Adds what was planned to AlarmTable (on the thread that owns it); ask:
// the questions before many alarms, or alarms with paths or programs, go in
// (ical/add_alarms.h).
ImportResult AddPlannedFile(const PlannedFile& planned, const ImportQuestions& ask = ImportQuestions());
// Both at once, as of now.
ImportResult ImportCalendarFile(const char* path, const ImportQuestions& ask = ImportQuestions());

// Writes every live alarm of table to path, replacing the file, after giving
// the alarms that have none their own number where the table may be
// written, and the number of events written to *written (if given). False
// when the file could not be written whole.
bool ExportCalendarFile(RecordFile& table, const char* path, uint32_t* written = nullptr);

}  // namespace ics
