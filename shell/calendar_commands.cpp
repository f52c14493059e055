#include "shell/calendar_commands.h"

#include <memory>
#include <new>
#include <string>
#include <vector>

#include "core/settings.h"
#include "core/state.h"
#include "ical/calendar_files.h"
#include "list/list_window.h"
#include "platform/file.h"
#include "platform/timers.h"
#include "platform/worker_thread.h"
#include "scheduler/schedule.h"
#include "shell/hand_over.h"
#include "shell/tray.h"
#include "ui/app.h"
#include "ui/calendar_dialog.h"
#include "ui/calendar_import.h"
#include "ui/message_box.h"
#include "ui/tray_icon.h"

namespace {

constexpr size_t kMaxHandedOver = 8;
constexpr uint32_t kImportWaitMs = 1000;

// Files to import, handed over or chosen, in their order; one import runs
// at a time.
std::vector<std::string> Waiting;
// The file at hand is being read and planned on a worker.
bool Planning = false;
// Its alarms are going in, or its answer is on screen.
bool Adding = false;
// Planned while a window worked on the alarms: it goes in once none does.
std::unique_ptr<ics::PlannedFile> Held;

// What the import changed shows in the open list, or is scheduled.
void AfterImport() {
    if (ListOpen)
        RefillOpenList();
    else
        RecomputeSchedule();
}

struct PlanJob {
    std::string path;
    AlarmTime now;
    HWND report;
};

// On the worker: the file read and planned, handed back to the window with
// MsgImportPlanned (null when there was no memory for it).
void RunPlanJob(const PlanJob& job) {
    ics::PlannedFile* planned = new (std::nothrow) ics::PlannedFile(ics::PlanCalendarFile(job.path.c_str(), job.now));
    if (!PostMessageA(job.report, MsgImportPlanned, 0, reinterpret_cast<LPARAM>(planned))) delete planned;
}

// The next waiting file goes to a worker; the alarms keep firing and the
// tray answering while it is read and planned, however large it is.
void StartNextImport() {
    if (Planning || Adding || Held || Waiting.empty()) return;
    PlanJob job{Waiting.front(), Now(), MainWindow};
    Waiting.erase(Waiting.begin());
    Planning = true;
    // No thread to be had: planned here, as the switch does it.
    if (!StartDetachedThread(RunPlanJob, job)) RunPlanJob(job);
}

void AddPlanned(std::unique_ptr<ics::PlannedFile> planned) {
    Adding = true;
    AddAndTell(MainWindow, *planned, AfterImport);
    Adding = false;
    StartNextImport();
}

void ImportFile(const char* path) {
    Waiting.push_back(path);
    StartNextImport();
}

}  // namespace

void OnImportPlanned(LPARAM planned) {
    std::unique_ptr<ics::PlannedFile> owned(reinterpret_cast<ics::PlannedFile*>(planned));
    Planning = false;
    if (!owned) owned.reset(new (std::nothrow) ics::PlannedFile());  // read as "cannot be opened"
    if (!owned) return StartNextImport();
    // The alarms go in as the tray's import would: not under a window that
    // works on them.
    if (WindowsInTheWay()) {
        Held = std::move(owned);
        platform::StartMainTimer(TimerImportWait, kImportWaitMs);
        return;
    }
    AddPlanned(std::move(owned));
}

void OnImportWait() {
    if (!Held) {
        platform::StopMainTimer(TimerImportWait);
        return;
    }
    if (WindowsInTheWay()) return;
    platform::StopMainTimer(TimerImportWait);
    AddPlanned(std::move(Held));
}

bool ImportUnderWay() { return Planning || Adding || Held != nullptr; }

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

LRESULT OnImportHandOver(HWND sender, const COPYDATASTRUCT* data) {
    if (!data || data->dwData != kImportHandOver || !data->lpData || data->cbData == 0 || data->cbData > MAX_PATH)
        return FALSE;
    // Refused as the tray's menu refuses it while a window works on the
    // alarms; the sender says so.
    if (WindowsInTheWay() || !SentByThisProgram(sender)) return FALSE;
    if (Waiting.size() >= kMaxHandedOver) return FALSE;
    const char* bytes = static_cast<const char*>(data->lpData);
    std::string path(bytes, data->cbData);
    path.resize(path.find('\0') == std::string::npos ? path.size() : path.find('\0'));
    if (path.empty()) return FALSE;
    Waiting.push_back(path);
    PostMessageA(MainWindow, MsgImportFile, 0, 0);
    return TRUE;
}

void ImportHandedFiles() { StartNextImport(); }
