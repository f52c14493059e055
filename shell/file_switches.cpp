#include "shell/file_switches.h"

#include <windows.h>

#include "core/state.h"
#include "ical/calendar_files.h"
#include "platform/file.h"
#include "shell/calendar_commands.h"
#include "shell/startup.h"
#include "store/alarm_table.h"
#include "ui/calendar_import.h"

namespace {

constexpr DWORD kHandOverMs = 10000;

void DatabasePath(char (&path)[kProgramFolderSize + 16]) { ProgramFile(kDatabaseFileName, path, sizeof path); }

unsigned ExportSwitch(const char* file) {
    if (file[0] == 0 || IsProgramFile(file)) return 1;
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

bool HandOver(const char* file) {
    char full[MAX_PATH];
    const DWORD length = GetFullPathNameA(file, MAX_PATH, full, nullptr);
    if (length == 0 || length >= MAX_PATH) return false;
    HWND running = FindRunningInstance();
    if (!running) return false;
    COPYDATASTRUCT data = {};
    data.dwData = kImportHandOver;
    data.cbData = length + 1;
    data.lpData = full;
    DWORD_PTR taken = FALSE;
    return SendMessageTimeoutA(running, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data), SMTO_ABORTIFHUNG,
                               kHandOverMs, &taken) != 0 &&
           taken == TRUE;
}

unsigned ImportSwitch(const char* file) {
    if (file[0] == 0) return 1;
    if (AnotherInstanceRuns()) return HandOver(file) ? 0 : 1;
    char database[kProgramFolderSize + 16];
    DatabasePath(database);
    if (!OpenAlarmTable(AlarmTable, database)) return 1;
    const ics::ImportResult result = ImportAndTell(nullptr, file);
    return result.status == ics::ImportStatus::Imported ? 0 : 1;
}

}  // namespace

unsigned RunFileSwitch(const FileSwitch& fileSwitch) {
    switch (fileSwitch.Kind) {
    case FileSwitchExport: return ExportSwitch(fileSwitch.Path);
    case FileSwitchImport: return ImportSwitch(fileSwitch.Path);
    default: return 1;
    }
}
