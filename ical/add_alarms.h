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
    uint32_t skipped = 0;   // past, cancelled, unreadable, already there, or no room left
    bool full = false;      // the database had no room for the rest (a refused write stops it too)
};

// A calendar may come from anyone, and its X-VOKALARM- fields can ask for
// any action: the alarms of plan that would be added (not there already)
// and that start a program or end the Windows session, so that the user is
// asked first.
uint32_t CountProgramAlarms(const ImportPlan& plan);
// Takes those alarms out of plan, counted as skipped.
void DropProgramAlarms(ImportPlan& plan);

// Adds with AddAlarmRecord, so that the record numbers the program holds
// follow their records when an add moves them.
ImportCounts AddPlannedAlarms(const ImportPlan& plan);

}  // namespace ics
