// The hidden main window: the hub of timers, tray messages and requests.
#include "shell/main_window.h"

#include "core/settings_file.h"
#include "core/state.h"
#include "editor/editor.h"
#include "firing/action_calls.h"
#include "firing/actions.h"
#include "firing/firing_step.h"
#include "list/list_window.h"
#include "platform/power.h"
#include "platform/timers.h"
#include "scheduler/catch_up.h"
#include "scheduler/schedule.h"
#include "scheduler/sleep.h"
#include "shell/alarm_state.h"
#include "shell/calendar_commands.h"
#include "shell/options.h"
#include "shell/quick_alarm.h"
#include "shell/tray.h"
#include "ui/add_alarm.h"
#include "ui/app.h"
#include "ui/idle.h"
#include "ui/message_box.h"
#include "ui/tray_icon.h"

namespace {

constexpr uint32_t kForceFlag = EWX_FORCE;

// Registered once the window exists; 0 matches no message before that.
UINT TaskbarCreatedMessage = 0;
UINT ShowListMessage = 0;

// Set once the start's delay has passed ("/s" takes the icon away then).
bool StartupDelayOver = false;

// The shell takes a while to answer: the icon waits until the start's first
// window is on screen (the list window's tip follows it).
void AddIcon(HWND) {
    if (StartupDelayOver && Settings.SilentRun) return;
    AddTrayIcon(kVersionCaption);
}

void OnCreate(HWND window) {
    MainWindow = window;
    platform::SetTimerWindow(window);
    TaskbarCreatedMessage = RegisterWindowMessageA("TaskbarCreated");
    ShowListMessage = RegisterWindowMessageA(kShowListMessageName);
    WhenIdle(AddIcon, window);
    HoldQuickKey();
    AlarmTimerArmed = false;
    BeginCatchUp(Now());
}

void OnDestroy() {
    platform::CancelWakeTimer();
    platform::KeepAwake(platform::AwakeAsUsual);
    RemoveTrayIcon();
    ReleaseQuickKey();
    PostQuitMessage(0);
}

void OnMenuCommand(HWND window, WPARAM wParam, LPARAM lParam) {
    if (lParam != 0) return;  // from a control: not ours
    OnTrayCommand(LOWORD(wParam));
    // The request a command made is carried out once the menu has closed.
    PostMessageA(window, MsgWindowRequest, 0, 0);
}

void OnStartupDelay() {
    platform::StopMainTimer(TimerRecheck);
    StartupDelayOver = true;
    RefreshStatus();
    if (!ListOpen && !Firing) RecomputeSchedule();
    if (Settings.SilentRun) RemoveTrayIcon();
}

bool Busy() {
    return OptionsOpen || ListOpen || Firing || EditorOpen || MessageBoxOpen || QuickAlarmOpen || ImportUnderWay();
}

void OnIdleExit(HWND window) {
    // Also not while the editor, a message box or the Quick Alarm box is
    // open, or a calendar is being imported: ending then would throw away
    // what the user is doing.
    if (Busy()) return;
    WriteSettings();
    DestroyWindow(window);
}

void OnForceWarning() {
    platform::StopMainTimer(TimerForceWarn);
    platform::StartMainTimer(TimerForce, 10000);
    // Timer 6 goes on firing while the box is open: no answer forces too.
    if (ShowMessage(MainWindow, MessageQuestion, "Forcing Shutdown in 10 seconds...") == MessageCancel)
        platform::StopMainTimer(TimerForce);
}

void OnForceShutdown() {
    ExitFlags |= kForceFlag;
    CallExitWindows(ExitFlags);  // asked again every 10 seconds until Windows ends
}

// A write the program made of its own accord and the file refused (a fired
// alarm's record, the moved-on times) is said once, until everything is
// stored again (each recompute tries). Not while an alarm fires: the box
// would hold the notice's firing, and every alarm after it, until answered.
void TellRefusedWrites() {
    if (!RefusalUntold || Firing || MessageBoxOpen) return;
    RefusalUntold = false;
    RefusalTold = true;
    SayCannotWrite(nullptr);
}

void OnTimer(HWND window, WPARAM id) {
    bool firesNext = false;
    switch (id) {
    case TimerAlarm: firesNext = FireDueAlarm(window); break;
    case TimerRecheck: OnStartupDelay(); break;
    case TimerIdleExit: OnIdleExit(window); break;
    case TimerPause: EndPause(); break;
    case TimerForceWarn: OnForceWarning(); break;
    case TimerForce: OnForceShutdown(); break;
    case TimerImportWait: OnImportWait(); break;
    }
    // An alarm of the same moment fires next: the tip waits for it, so that
    // the shell does not hold its notice back (it comes after that one).
    if (IsWindow(window) && !firesNext) RefreshTrayTip();
    TellRefusedWrites();
}

void OpenOptions(HWND window) {
    WindowRequest = RequestNone;
    RunOptionsDialog(window);
    RecomputeSchedule();
}

BOOL CALLBACK TakeListWindow(HWND window, LPARAM found) {
    char name[16] = {};
    GetClassNameA(window, name, sizeof name);
    if (lstrcmpA(name, kListWindowClass) != 0) return TRUE;
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
}

void BringListForward() {
    HWND list = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), TakeListWindow, reinterpret_cast<LPARAM>(&list));
    if (!list) return;
    if (IsIconic(list)) ShowWindow(list, SW_RESTORE);
    SetForegroundWindow(list);
}

void OnWindowRequest(HWND window) {
    // An editor is open (from the tray): a list window or Options dialog over
    // it would take over its record. The request is dropped, not kept for the
    // next command to carry out by surprise.
    if (EditorOpen) {
        WindowRequest = RequestNone;
        return;
    }
    switch (WindowRequest) {
    case RequestList:
        // One list window: a request while it is open brings it forward.
        if (ListOpen)
            BringListForward();
        else
            CreateListWindow(window);
        break;
    case RequestOptions:
        OpenOptions(window);
        break;
    }
}

// Another start of the program asks for the list window, as a left click on
// the tray icon would.
void OnShowListRequest(HWND window) {
    if (ListOpen) {
        BringListForward();
    } else if (!WindowsInTheWay()) {
        WindowRequest = RequestList;
        PostMessageA(window, MsgWindowRequest, 0, 0);
    }
}

LRESULT OnPowerBroadcast(WPARAM event) {
    if (event == PBT_APMSUSPEND) NoteSuspend();
    if (event == PBT_APMRESUMEAUTOMATIC || event == PBT_APMRESUMESUSPEND)
        ResumeAfterSleep(event == PBT_APMRESUMEAUTOMATIC);
    return TRUE;
}

// Another start of the program hands over a file to import or a line to add.
LRESULT OnHandOver(HWND sender, const COPYDATASTRUCT* data) {
    if (data && data->dwData == kQuickHandOver) return OnQuickHandOver(sender, data);
    return OnImportHandOver(sender, data);
}

LRESULT OnQueryEndSession(HWND window) {
    WriteSettings();
    DestroyWindow(window);
    return TRUE;
}

}  // namespace

LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE: OnCreate(window); return 0;
    case WM_DESTROY: OnDestroy(); return 0;
    case WM_COMMAND: OnMenuCommand(window, wParam, lParam); return 0;
    case WM_TIMER: OnTimer(window, wParam); return 0;
    case MsgTray: OnTrayMessage(wParam, lParam); return 0;
    case MsgWindowRequest: OnWindowRequest(window); return 0;
    case MsgListClosed: RecomputeSchedule(); TellRefusedWrites(); return 0;
    case WM_QUERYENDSESSION: return OnQueryEndSession(window);
    case WM_TIMECHANGE: RecomputeSchedule(); return 0;
    case WM_POWERBROADCAST: return OnPowerBroadcast(wParam);
    case WM_COPYDATA: return OnHandOver(reinterpret_cast<HWND>(wParam), reinterpret_cast<const COPYDATASTRUCT*>(lParam));
    case MsgImportFile: ImportHandedFiles(); return 0;
    case MsgImportPlanned: OnImportPlanned(lParam); return 0;
    case WM_HOTKEY:
        if (wParam == kQuickHotKeyId) QuickAlarmCommand();
        return 0;
    }
    if (message == TaskbarCreatedMessage && message != 0) {
        OnTaskbarCreated();
        return 0;
    }
    if (message == ShowListMessage && message != 0) {
        OnShowListRequest(window);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}
