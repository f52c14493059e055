// Adding a planned import to the alarm database (AlarmTable), one record per
// alarm, leaving out those equal to an alarm already there (same time, text,
// action and repeat), so that importing the same file twice adds nothing.
#pragma once
#include <cstdint>

#include "ical/import_plan.h"

namespace ics {

struct ImportCounts {
    uint32_t imported = 0;  // records added
    uint32_t oneOff = 0;    // of those, rules the program could not say
    uint32_t unknownZone = 0;  // of those, in a zone nobody knows, taken as local
    uint32_t linesNotRead = 0; // lines of the file passed over
    uint32_t skipped = 0;   // past, cancelled, unreadable, already there, or no room left
    bool full = false;      // the database had no room for the rest (a refused write stops it too)
};

// A calendar may come from anyone, and its X-VOKALARM- fields can ask for
// any action: asked, with how many there are, before alarms that start a
// program or end the Windows session are added; true lets them in. Without
// an answer they are left out (counted as skipped).
using AllowProgramAlarms = bool (*)(uint32_t count);

// Adds with AddAlarmRecord, so that the record numbers the program holds
// follow their records when an add moves them.
ImportCounts AddPlannedAlarms(const ImportPlan& plan, AllowProgramAlarms allow = nullptr);

}  // namespace ics
