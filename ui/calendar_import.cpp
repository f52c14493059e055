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

// One sentence to a pair of lines: the box leaves a gap between the pairs.
bool AskForProgramAlarms(uint32_t count) {
    const bool one = count == 1;
    char line[64];
    wsprintfA(line, one ? "%u of its alarms runs a program" : "%u of its alarms run a program",
              static_cast<unsigned>(count));
    return ShowMessage(askOwner, MessageQuestion, line,
                       one ? "or ends the Windows session." : "or end the Windows session.",
                       one ? "Import it too?" : "Import them too?", "") == MessageOk;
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
    if (result.status == ics::ImportStatus::Imported && counts.unknownZone != 0)
        wsprintfA(lines[3], "%u in an unknown time zone, taken as local", static_cast<unsigned>(counts.unknownZone));
    else
        lstrcpynA(lines[3], WhyNothing(result.status), sizeof lines[3]);
}

ics::ImportResult ImportAndTell(HWND owner, const char* path) {
    askOwner = owner;
    const ics::ImportResult result = ics::ImportCalendarFile(path, AskForProgramAlarms);
    if (result.counts.full) SayDatabaseFull(owner);
    char lines[4][64];
    ImportAnswer(result, lines);
    ShowMessage(owner, MessagePlain, lines[0], lines[1], lines[2], lines[3]);
    return result;
}
