// The table of actions and the steps that carry them out.
#include "firing/actions.h"

#include "core/state.h"
#include "firing/action_calls.h"
#include "platform/timers.h"
#include "store/text.h"

namespace {

enum ActionKind : uint32_t {
    PlayWaveFile = 0, RandomWave = 1, WaveOnly = 2, RunFile = 3, RandomFile = 4,
    DefaultSound = 5, WindowOnly = 6, Wallpaper = 7,
    Shutdown = 8, Reboot = 9, LogOff = 10, PowerOff = 11,
};

const char* const kLabels[kActionCount] = {
    "Play Wave File", "Random Wave", "Wave Only",   "Run File", "Random File", "Default Sound",
    "Window Only",    "Wallpaper",   "Shutdown",    "Reboot",   "Log Off",     "Power Off",
};

// Twelve four-character codes, five bytes apart, as the list window shows them.
const char kCodes[] = "Wave\0RWve\0WavO\0File\0RFle\0Beep\0Wind\0Wall\0Shut\0Boot\0LogO\0POff";

// Exit flags by kind: shut down, reboot, log off, power off.
const uint32_t kExitFlags[4] = {EWX_SHUTDOWN, EWX_REBOOT, EWX_LOGOFF, EWX_POWEROFF};

// What an action thread needs, copied, so that WorkingAlarm may be loaded
// with another alarm the moment the thread has been started.
struct ActionJob {
    uint32_t action = 0;
    char filePath[kAlarmTextSize + 1] = {};
    char parameters[kAlarmParametersSize + 1] = {};
};

ActionJob JobFor(const WorkingAlarmRecord& alarm) {
    ActionJob job;
    job.action = alarm.Action;
    CopyTextCut(job.filePath, alarm.FilePath, sizeof job.filePath);
    CopyTextCut(job.parameters, alarm.Parameters, sizeof job.parameters);
    return job;
}

void OpenUnlessEmpty(const char* path, const char* parameters) {
    // An empty path is a random pick that found nothing: nothing is run.
    if (path[0]) CurrentActionCalls().OpenFile(path, parameters);
}

void RunJobOnThread(HWND report, const ActionJob& job) {
    switch (job.action) {
    case PlayWaveFile:
    case RandomWave:
    case WaveOnly:
        CurrentActionCalls().PlayWave(job.filePath);
        break;
    case RunFile:
    case RandomFile:
        OpenUnlessEmpty(job.filePath, job.parameters);
        break;
    case DefaultSound:
        CurrentActionCalls().Beep();
        break;
    case Wallpaper:
        ChangeWallpaper(report, job.filePath);
        break;
    default:  // "Window Only" and the exits: a test never ends Windows
        break;
    }
}

}  // namespace

const char* ActionLabel(uint32_t action) { return action < kActionCount ? kLabels[action] : ""; }

const char* ActionCode(uint32_t action) { return action < kActionCount ? kCodes + action * 5 : ""; }

void RunAlarmActionFor(const WorkingAlarmRecord& alarm, HWND report) {
    switch (alarm.Action) {
    case PlayWaveFile:
    case RandomWave:
    case WaveOnly:
        CurrentActionCalls().PlayWave(alarm.FilePath);
        break;
    case RunFile:
    case RandomFile:
        OpenUnlessEmpty(alarm.FilePath, alarm.Parameters);
        break;
    case Wallpaper:
        StartWallpaperChangeFrom(alarm.FilePath, report);
        break;
    case Shutdown:
    case Reboot:
    case LogOff:
    case PowerOff:
        ExitWindowsAction(alarm.Action - Shutdown);
        break;
    default:  // "Default Sound" and "Window Only" have no direct step
        break;
    }
}

void RunAlarmAction(HWND report) { RunAlarmActionFor(WorkingAlarm, report); }

void StartActionThreadFor(const WorkingAlarmRecord& alarm, HWND report) {
    ActionJob job = JobFor(alarm);
    StartDetachedThread([report, job] { RunJobOnThread(report, job); });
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
