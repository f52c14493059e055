#include "shell/calendar_commands.h"

#include <string>
#include <vector>

#include "core/settings.h"
#include "core/state.h"
#include "ical/calendar_files.h"
#include "list/list_window.h"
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

void ImportFile(const char* path) {
    platform::StopMainTimer(TimerAlarm);
    RefreshTrayTip();
    ImportAndTell(MainWindow, path);
    AfterImport();
}

}  // namespace

bool IsProgramFile(const char* path) {
    char full[MAX_PATH];
    const DWORD length = GetFullPathNameA(path, MAX_PATH, full, nullptr);
    if (length == 0 || length >= MAX_PATH) return false;
    for (const char* name : {kDatabaseFileName, kSettingsFileName, kProgramFileName, kHelpFileName}) {
        char own[kProgramFolderSize + 16];
        ProgramFile(name, own, sizeof own);
        if (lstrcmpiA(full, own) == 0) return true;
    }
    return false;
}

void ExportAlarmsCommand() {
    char path[MAX_PATH] = "VokAlarm.ics";
    if (!ChooseCalendarFile(CalendarDialog::Export, path)) return;
    uint32_t written = 0;
    if (IsProgramFile(path) || !ics::ExportCalendarFile(AlarmTable, path, &written)) {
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

LRESULT OnImportHandOver(const COPYDATASTRUCT* data) {
    if (!data || data->dwData != kImportHandOver || !data->lpData || data->cbData == 0 || data->cbData > MAX_PATH)
        return FALSE;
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
