// What a calendar becomes: one planned alarm per event that is still to
// come, worked out whole before anything is added to the database.
//
// An event's alarm time is DTSTART on the local wall clock (a floating time
// as it is, a UTC time through the system's zone, a zoned time through its
// VTIMEZONE or the system's zone of that name), moved by a VALARM's
// relative TRIGGER; each VALARM gives an alarm of its own
// (ical/event_reminders.h). A date without a time is taken at 09:00; with a
// trigger, the trigger counts from the start of the day, as calendar
// programs count it ("-PT15H": 09:00 the day before). The rule becomes
// "Repeat Every", "Selected Days", "Week Day of Month" or "Last Day of
// Month" where the program can say it and the event's clock keeps in step
// with the user's for the next two years; any other rule gives its next
// occurrence as a one-off ("Just Once").
// X-VOKALARM- properties, where they agree with the event, restore the
// record's own fields. Skipped: events that are past and do not repeat,
// cancelled ones, and ones that cannot be read.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/alarm_time.h"
#include "ical/ics_calendar.h"
#include "store/alarm_table.h"

namespace ics {

// The cap on the work of recurrence walks for one import, and for one event.
constexpr uint64_t kImportWork = 10000000;
constexpr uint64_t kEventWork = 500000;

struct ImportedAlarm {
    AlarmTime Time = 0;
    uint32_t RepeatMode = 0;
    uint32_t Enabled = 1;
    uint32_t RepeatCount = 10;  // the editor's defaults
    uint32_t RepeatUnit = 0;
    uint32_t Days[7] = {};
    uint32_t Ordinal = 0;     // "Week Day of Month"
    uint32_t DaysBefore = 0;  // "Last Day of Month"
    std::string Text;
    std::string FilePath;
    std::string Parameters;
    uint32_t Action = ActionWindowOnly;  // a calendar's reminder is a notice
    uint32_t Flags = 0;
    uint32_t RepeatSound = 1;
    uint32_t CutOffWarn = 10;
    uint32_t Uid = 0;          // its own number (core/alarm_uid.h), from a UID of this program's export
    bool OneOff = false;       // its rule could not be said: its next occurrence only
    bool UnknownZone = false;  // its zone is known neither to the file nor to the system: read as local
};

struct ImportPlan {
    std::vector<ImportedAlarm> alarms;
    uint32_t skipped = 0;
    uint32_t linesNotRead = 0;
    uint32_t remotePaths = 0;  // paths to other machines left out (ical/import_paths.h)
};

// now: the local wall clock's now; work: the cap on the recurrence walks
// (the fuzzer gives less, to try more inputs).
void PlanImport(const CalendarDraft& calendar, AlarmTime now, ImportPlan& plan, uint64_t work = kImportWork);

}  // namespace ics
