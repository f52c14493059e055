#include "shell/file_switches.h"

#include <windows.h>

#include "core/state.h"
#include "ical/calendar_files.h"
#include "platform/file.h"
#include "shell/calendar_commands.h"
#include "scheduler/quick_parse.h"
#include "shell/hand_over.h"
#include "shell/quick_alarm.h"
#include "shell/startup.h"
#include "store/alarm_table.h"
#include "store/text.h"
#include "ui/calendar_import.h"
#include "ui/message_box.h"
#include "ui/quick_alarm_box.h"
#include "ui/tray_icon.h"

namespace {

constexpr const char* kNothingImportedOrExported = "Nothing was imported or exported";

void DatabasePath(char (&path)[kProgramFolderSize + 16]) { ProgramFile(kDatabaseFileName, path, sizeof path); }

unsigned ExportSwitch(const char* file) {
    if (file[0] == 0 || !FitsAsPath(file) || IsProgramFile(file)) return 1;
    char database[kProgramFolderSize + 16];
    DatabasePath(database);
    // Without a database there are no alarms: the calendar is empty. It is
    // not made here. The export gives the alarms that have none their own
    // number for calendars (core/alarm_uid.h), unless a running instance
    // holds the file: then it is only read.
    RecordFile table;
    if (platform::FileExists(database) && !OpenAlarmTable(table, database) && !table.OpenRecordFile(database, true))
        return 1;
    return ics::ExportCalendarFile(table, file) ? 0 : 1;
}

// The running instance imports the file, or the user is told why it did
// not: it takes none while a window works on the alarms, as its tray's
// import waits then, nor more than a few waiting at once.
bool HandOver(const char* file) {
    char full[MAX_PATH];
    const DWORD length = GetFullPathNameA(file, MAX_PATH, full, nullptr);
    if (length == 0 || length >= MAX_PATH) return false;
    HWND running = FindRunningInstance();
    if (!running) return false;
    DWORD_PTR taken = FALSE;
    const bool answered = SendHandOver(running, kImportHandOver, full, length + 1, taken);
    if (answered && taken == TRUE) return true;
    ShowMessage(nullptr, MessagePlain, kNothingImportedOrExported, full, "",
                answered ? kAlarmsBeingModified : kRunningDidNotAnswer);
    return false;
}

unsigned ImportSwitch(const char* file) {
    if (file[0] == 0) return 1;
    if (AnotherInstanceRuns()) return HandOver(file) ? 0 : 1;
    char database[kProgramFolderSize + 16];
    DatabasePath(database);
    if (!OpenAlarmTable(AlarmTable, database)) return 1;
    const ics::ImportResult result = ImportAndTell(nullptr, file);
    // Alarms it should have added and did not (the disk refused them, or no
    // room was left) are a failure, whatever else it did.
    const ics::ImportCounts& c = result.counts;
    const bool refused = c.imported == 0 && (c.writeFailed || c.full || c.keptRoom);
    return result.status == ics::ImportStatus::Imported && !refused ? 0 : 1;
}

// The running instance adds the line and answers with what came of it; 0
// when none answered.
uint32_t HandOverLine(const char* line) {
    HWND running = FindRunningInstance();
    if (!running) return 0;
    DWORD_PTR answer = 0;
    if (!SendHandOver(running, kQuickHandOver, line, TextLength(line) + 1, answer)) return 0;
    return static_cast<uint32_t>(answer);
}

unsigned AddSwitch(const char* whole) {
    // What the box takes, and what the parser reads.
    char line[kQuickLineChars + 1];
    CopyTextCut(line, whole, sizeof line);
    QuickAddResult result = QuickAddResult::NoAnswer;
    if (AnotherInstanceRuns()) {
        const uint32_t answer = HandOverLine(line);
        if (answer >= uint32_t(QuickAddResult::Added) && answer <= uint32_t(QuickAddResult::Busy))
            result = static_cast<QuickAddResult>(answer);
    } else {
        if (RefuseUnusableDatabase()) return 1;
        result = AddQuickAlarmLine(line);
    }
    TellQuickAddResult(nullptr, result, line);
    return result == QuickAddResult::Added ? 0 : 1;
}

}  // namespace

unsigned RunFileSwitch(const FileSwitch& fileSwitch) {
    // Cut, it would name another file, which would then be written or read.
    if (fileSwitch.Kind != FileSwitchAdd && (fileSwitch.TooLong || (fileSwitch.Path[0] && !FitsAsPath(fileSwitch.Path)))) {
        ShowMessage(nullptr, MessagePlain, "The file name is too long", "", kNothingImportedOrExported, "");
        return 1;
    }
    switch (fileSwitch.Kind) {
    case FileSwitchExport: return ExportSwitch(fileSwitch.Path);
    case FileSwitchImport: return ImportSwitch(fileSwitch.Path);
    case FileSwitchAdd: return AddSwitch(fileSwitch.Path);
    default: return 1;
    }
}
