#include "shell/calendar_commands.h"

#include <psapi.h>

#include <string>
#include <vector>

#include "core/settings.h"
#include "core/state.h"
#include "ical/calendar_files.h"
#include "list/list_window.h"
#include "platform/file.h"
#include "platform/handles.h"
#include "platform/timers.h"
#include "scheduler/schedule.h"
#include "shell/tray.h"
#include "ui/app.h"
#include "ui/calendar_dialog.h"
#include "ui/calendar_import.h"
#include "ui/message_box.h"
#include "ui/tray_icon.h"

namespace {

constexpr size_t kMaxHandedOver = 8;

// Files handed over and not yet imported.
std::vector<std::string> HandedOver;

// What the import changed shows in the open list, or is scheduled.
void AfterImport() {
    if (ListOpen)
        RefillOpenList();
    else
        RecomputeSchedule();
}

// The alarm timer waits while the alarms go in; an alarm due while the
// answer is read fires on time.
void ImportFile(const char* path) {
    platform::StopMainTimer(TimerAlarm);
    RefreshTrayTip();
    ImportAndTell(MainWindow, path, AfterImport);
}

}  // namespace

bool FitsAsPath(const char* path) {
    char full[MAX_PATH];
    const DWORD length = GetFullPathNameA(path, MAX_PATH, full, nullptr);
    return length != 0 && length < MAX_PATH;
}

// By the files' identity: a short (8.3) name, another spelling or a link
// of the database is the database.
// A file not made yet (the settings before the first exit) goes by its name.
bool IsProgramFile(const char* path) {
    char full[MAX_PATH];
    const DWORD length = GetFullPathNameA(path, MAX_PATH, full, nullptr);
    for (const char* name : {kDatabaseFileName, kSettingsFileName, kProgramFileName, kHelpFileName, "sVokAlm.jnl",
                             "sVokAlm.jnx", "sVokAlm.tmp"}) {
        char own[kProgramFolderSize + 16];
        ProgramFile(name, own, sizeof own);
        if (platform::SameFile(path, own) || (length > 0 && length < MAX_PATH && lstrcmpiA(full, own) == 0))
            return true;
    }
    return false;
}

void ExportAlarmsCommand() {
    char path[MAX_PATH] = "VokAlarm.ics";
    if (!ChooseCalendarFile(CalendarDialog::Export, path)) return;
    uint32_t written = 0;
    if (!FitsAsPath(path) || IsProgramFile(path) || !ics::ExportCalendarFile(AlarmTable, path, &written)) {
        ShowMessage(MainWindow, MessagePlain, "The alarms were not exported", "", "The file cannot be written", "");
        return;
    }
    char line[64];
    wsprintfA(line, "%u alarms exported", static_cast<unsigned>(written));
    ShowMessage(MainWindow, MessagePlain, line, "", "", "");
}

void ImportAlarmsCommand() {
    // The menu offers no import while a window works on the alarms.
    if (WindowsInTheWay()) return;
    char path[MAX_PATH] = "";
    if (!ChooseCalendarFile(CalendarDialog::Import, path)) return;
    ImportFile(path);
}

namespace {

// The window is another process's that runs this very program file: any
// other process may not hand the program files to import.
bool SentByThisProgram(HWND sender) {
    DWORD process = 0;
    if (!sender || !GetWindowThreadProcessId(sender, &process) || process == GetCurrentProcessId()) return false;
    UniqueKernelHandle handle(OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, process));
    if (!handle.Get()) return false;
    char theirs[MAX_PATH], ours[MAX_PATH];
    const DWORD length = GetModuleFileNameExA(handle.Get(), nullptr, theirs, MAX_PATH);
    const DWORD own = GetModuleFileNameA(nullptr, ours, MAX_PATH);
    return length > 0 && length < MAX_PATH && own > 0 && own < MAX_PATH && platform::SameFile(theirs, ours);
}

}  // namespace

LRESULT OnImportHandOver(HWND sender, const COPYDATASTRUCT* data) {
    if (!data || data->dwData != kImportHandOver || !data->lpData || data->cbData == 0 || data->cbData > MAX_PATH)
        return FALSE;
    // Refused as the tray's menu refuses it while a window works on the
    // alarms; the sender says so.
    if (WindowsInTheWay() || !SentByThisProgram(sender)) return FALSE;
    if (HandedOver.size() >= kMaxHandedOver) return FALSE;
    const char* bytes = static_cast<const char*>(data->lpData);
    std::string path(bytes, data->cbData);
    path.resize(path.find('\0') == std::string::npos ? path.size() : path.find('\0'));
    if (path.empty()) return FALSE;
    HandedOver.push_back(path);
    PostMessageA(MainWindow, MsgImportFile, 0, 0);
    return TRUE;
}

void ImportHandedFiles() {
    // The answer's box runs a message loop of its own, in which the next
    // hand-over may arrive: that one is taken by this loop, not a nested one.
    static bool importing = false;
    if (importing) return;
    importing = true;
    while (!HandedOver.empty()) {
        const std::string path = HandedOver.front();
        HandedOver.erase(HandedOver.begin());
        ImportFile(path.c_str());
    }
    importing = false;
}
