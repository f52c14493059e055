#include "ui/calendar_import.h"

#include "ui/add_alarm.h"
#include "ui/message_box.h"

namespace {

const char* WhyNothing(ics::ImportStatus status) {
    switch (status) {
    case ics::ImportStatus::CannotOpen: return "The file cannot be opened";
    case ics::ImportStatus::TooLarge: return "The file is too large";
    case ics::ImportStatus::NotCalendar: return "The file is not iCalendar";
    case ics::ImportStatus::Broken: return "The file is damaged: nothing added";
    default: return "";
    }
}

// Asked over the owner of the import under way (one import runs at a time:
// each is modal).
HWND askOwner = nullptr;

bool AskForMany(uint32_t count) {
    char line[64];
    wsprintfA(line, "This calendar file would add %u alarms.", static_cast<unsigned>(count));
    return ShowMessage(askOwner, MessageQuestionNo, line, "", "Import them all?", "") == MessageOk;
}

// The paths in a line, as many as fit, each after the one before.
void JoinPaths(const ics::PathQuestion& q, uint32_t from, uint32_t to, char (&line)[kMessageLineSize]) {
    line[0] = 0;
    for (uint32_t i = from; i < to && i < q.shown; ++i) {
        const int used = lstrlenA(line);
        if (used > 0 && used + 2 < int(sizeof line)) lstrcatA(line, "; ");
        const int room = int(sizeof line) - lstrlenA(line);
        if (room > 1) lstrcpynA(line + lstrlenA(line), q.paths[i], room);
    }
}

// One sentence to a pair of lines: the box leaves a gap between the pairs.
bool AskForProgramAlarms(uint32_t count) {
    const bool one = count == 1;
    char line[64];
    wsprintfA(line, one ? "%u of its alarms runs a program" : "%u of its alarms run a program",
              static_cast<unsigned>(count));
    return ShowMessage(askOwner, MessageQuestionNo, line,
                       one ? "or ends the Windows session." : "or end the Windows session.",
                       one ? "Import it too?" : "Import them too?", "") == MessageOk;
}

bool AskForPathsAndPrograms(const ics::PathQuestion& question) {
    if (question.withPaths == 0) return AskForProgramAlarms(question.programs);
    char first[64];
    const unsigned asked = question.withPaths + question.programs;
    if (question.programs == 0)
        wsprintfA(first, "%u of its alarms use these files:", static_cast<unsigned>(question.withPaths));
    else
        wsprintfA(first, "%u alarms use files, run programs or end Windows:", asked);
    char second[kMessageLineSize], third[kMessageLineSize];
    JoinPaths(question, 0, 2, second);
    JoinPaths(question, 2, 5, third);
    return ShowMessage(askOwner, MessageQuestionNo, first, second, third, "Import these too?") == MessageOk;
}

}  // namespace

void ImportAnswer(const ics::ImportResult& result, char (&lines)[4][64]) {
    // wsprintfA rather than snprintf, which would bring the C library's
    // whole formatter into the program; the numbers fit the lines.
    const ics::ImportCounts& counts = result.counts;
    wsprintfA(lines[0], "%u imported", static_cast<unsigned>(counts.imported));
    wsprintfA(lines[1], "%u as a one-off", static_cast<unsigned>(counts.oneOff));
    // What did not come in, and then what came in on a guess, so that no
    // line of the file and no unknown zone is passed over unsaid.
    if (counts.linesNotRead == 0)
        wsprintfA(lines[2], "%u skipped", static_cast<unsigned>(counts.skipped));
    else
        wsprintfA(lines[2], counts.linesNotRead == 1 ? "%u skipped, %u line could not be read"
                                                     : "%u skipped, %u lines could not be read",
                  static_cast<unsigned>(counts.skipped), static_cast<unsigned>(counts.linesNotRead));
    if (result.status != ics::ImportStatus::Imported)
        lstrcpynA(lines[3], WhyNothing(result.status), sizeof lines[3]);
    else if (counts.remotePaths > 0)
        wsprintfA(lines[3], "%u paths to other computers left out", static_cast<unsigned>(counts.remotePaths));
    else if (counts.keptRoom)
        lstrcpynA(lines[3], "The last 100 free places were kept", sizeof lines[3]);
    else if (counts.unknownZone != 0)
        wsprintfA(lines[3], "%u in an unknown time zone, taken as local", static_cast<unsigned>(counts.unknownZone));
    else
        lines[3][0] = 0;
}

ics::ImportResult ImportAndTell(HWND owner, const char* path, void (*added)()) {
    return AddAndTell(owner, ics::PlanCalendarFile(path, Now()), added);
}

ics::ImportResult AddAndTell(HWND owner, const ics::PlannedFile& planned, void (*added)()) {
    askOwner = owner;
    ics::ImportQuestions ask;
    ask.manyAlarms = AskForMany;
    ask.pathsAndPrograms = AskForPathsAndPrograms;
    const ics::ImportResult result = ics::AddPlannedFile(planned, ask);
    if (added) added();
    if (result.counts.full) SayDatabaseFull(owner);
    if (result.counts.writeFailed) SayCannotWrite(owner);
    char lines[4][64];
    ImportAnswer(result, lines);
    ShowMessage(owner, MessagePlain, lines[0], lines[1], lines[2], lines[3]);
    return result;
}
