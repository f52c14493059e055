// Adding a planned import to the alarm database (AlarmTable), one record per
// alarm, leaving out those equal to an alarm already there (same time, text,
// action and repeat), so that importing the same file twice adds nothing.
#pragma once
#include <cstdint>

#include "ical/import_plan.h"

namespace ics {

struct ImportCounts {
    uint32_t imported = 0;  // records added and written
    uint32_t oneOff = 0;    // of those, rules the program could not say
    uint32_t unknownZone = 0;  // of those, in a zone nobody knows, taken as local
    uint32_t linesNotRead = 0; // lines of the file passed over
    uint32_t skipped = 0;   // past, cancelled, unreadable, already there, refused, or no room left
    uint32_t remotePaths = 0;  // alarms whose path to another computer was left out
    bool full = false;      // the database had no room for the rest
    bool keptRoom = false;  // the rest would have taken the table's last free slots
    bool writeFailed = false;  // the file refused a write: the rest were not added
};

// More new alarms than this in one import are added only when the user says so.
constexpr uint32_t kAskAboveAlarms = 500;
// An import leaves this many slots of the table free for the user's own alarms.
constexpr uint32_t kImportKeepsFree = 100;

// What the user is asked before alarms with paths go in: how many alarms run
// a program or end the Windows session, how many use a file or folder, and
// up to five of those paths.
struct PathQuestion {
    static constexpr uint32_t kShown = 5;
    uint32_t programs = 0;
    uint32_t withPaths = 0;
    uint32_t shown = 0;                     // paths[0 .. shown) are set
    const char* paths[kShown] = {};         // the plan's, for the call
};

// A calendar may come from anyone, and its X-VOKALARM- fields can ask for
// any action and name any file: asked first, true lets them in. Without an
// answer (null) the answer is no: alarms with a path or a program are left
// out (counted as skipped); an import of too many adds nothing.
struct ImportQuestions {
    bool (*manyAlarms)(uint32_t count) = nullptr;
    bool (*pathsAndPrograms)(const PathQuestion& question) = nullptr;
};

// Adds with AddAlarmRecord, so that the record numbers the program holds
// follow their records when an add moves them.
ImportCounts AddPlannedAlarms(const ImportPlan& plan, const ImportQuestions& ask = ImportQuestions());

}  // namespace ics
