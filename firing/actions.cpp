// The steps that carry out each action; what an action is (its notice, its
// file, its warning) is its row in store/alarm_kinds.cpp.
#include "firing/actions.h"

#include "core/state.h"
#include "core/working_alarm.h"
#include "firing/action_calls.h"
#include "platform/timers.h"
#include "store/alarm_table.h"
#include "store/text.h"

namespace {

// Exit flags by kind: shut down, reboot, log off, power off.
const uint32_t kExitFlags[4] = {EWX_SHUTDOWN, EWX_REBOOT, EWX_LOGOFF, EWX_POWEROFF};

// What an action thread needs, copied, so that WorkingAlarm may be loaded
// with another alarm the moment the thread has been started. Made with {},
// which empties the texts: written as "= {}" here, they would have GCC copy
// a block of zeros kept in the program's data instead of clearing them.
struct ActionJob {
    HWND report = nullptr;
    uint32_t action = 0;
    char filePath[kAlarmTextSize + 1];
    char parameters[kAlarmParametersSize + 1];
};

ActionJob JobFor(const WorkingAlarmRecord& alarm, HWND report) {
    ActionJob job{};
    job.report = report;
    job.action = alarm.Action;
    CopyTextCut(job.filePath, alarm.FilePath, sizeof job.filePath);
    CopyTextCut(job.parameters, alarm.Parameters, sizeof job.parameters);
    return job;
}

void OpenUnlessEmpty(const char* path, const char* parameters) {
    // An empty path is a random pick that found nothing: nothing is run.
    if (path[0]) CurrentActionCalls().OpenFile(path, parameters);
}

// The sound and file steps, which a test and a firing share; false for the
// other actions.
bool PlayOrOpen(uint32_t action, const char* path, const char* parameters) {
    switch (action) {
    case ActionPlayWave:
    case ActionRandomWave:
    case ActionWaveOnly:
        CurrentActionCalls().PlayWave(path);
        return true;
    case ActionRunFile:
    case ActionRandomFile:
        OpenUnlessEmpty(path, parameters);
        return true;
    default:
        return false;
    }
}

void RunJobOnThread(const ActionJob& job) {
    if (PlayOrOpen(job.action, job.filePath, job.parameters)) return;
    switch (job.action) {
    case ActionDefaultSound:
        CurrentActionCalls().Beep();
        break;
    case ActionWallpaper:
        ChangeWallpaper(job.report, job.filePath);
        break;
    default:  // "Window Only" and the exits: a test never ends Windows
        break;
    }
}

}  // namespace

void RunAlarmActionFor(const WorkingAlarmRecord& alarm, HWND report) {
    if (PlayOrOpen(alarm.Action, alarm.FilePath, alarm.Parameters)) return;
    switch (alarm.Action) {
    case ActionWallpaper:
        StartWallpaperChangeFrom(alarm.FilePath, report);
        break;
    case ActionShutdown:
    case ActionReboot:
    case ActionLogOff:
    case ActionPowerOff:
        ExitWindowsAction(alarm.Action - ActionShutdown);
        break;
    default:  // "Default Sound" and "Window Only" have no direct step
        break;
    }
}

void TestCurrentAlarm(HWND report) {
    LoadWorkingAlarm();
    if (PicksRandomFile(WorkingAlarm.Action)) PickAlarmFile();
    // The worker gets its own copy, so moving on at once changes nothing in
    // what is being tested.
    StartActionThread(report);
}

void RunAlarmAction(HWND report) { RunAlarmActionFor(WorkingAlarm, report); }

void StartActionThreadFor(const WorkingAlarmRecord& alarm, HWND report) {
    StartDetachedThread(RunJobOnThread, JobFor(alarm, report));
}

void StartActionThread(HWND report) { StartActionThreadFor(WorkingAlarm, report); }

void ExitWindowsAction(uint32_t kind) {
    if (kind >= 4) return;
    const ActionCalls& calls = CurrentActionCalls();
    calls.EnableShutdownPrivilege();
    ExitFlags = kExitFlags[kind];
    // Closed last, so that a refused or slow exit leaves us running to warn
    // and force it.
    calls.CloseThisProcessLast();
    calls.EndSession(ExitFlags);
    if (Settings.Force == 1) platform::StartMainTimer(TimerForceWarn, 15000);
}
