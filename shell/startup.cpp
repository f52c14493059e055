/*
 * Takes the program from its start to its message loop: it finds the folder, stops on settings or
 * a database it cannot use, detects a running instance and sets up the windows. The folder comes
 * before the database, whose refusal shows it. The main class must be registered before the main
 * window is created, and that window must exist before the switches are applied, as they post to
 * it.
 */
#include "shell/startup.h"

#include <commctrl.h>

#include <cstring>

#include "core/settings_file.h"
#include "core/state.h"
#include "list/list_window.h"
#include "platform/handles.h"
#include "platform/timers.h"
#include "shell/main_window.h"
#include "shell/options.h"
#include "store/alarm_table.h"
#include "store/text.h"
#include "ui/app.h"
#include "ui/idle.h"
#include "ui/message_box.h"

namespace {

constexpr uint32_t kPathSize = 260;
constexpr UINT kStartupDelayMs = 10000;
constexpr UINT kIdleCheckMs = 20000;

// Open for the life of the process, never waited on.
UniqueKernelHandle InstanceMutex;

// The length includes the closing backslash; one that leaves no room for the terminating zero is
// refused, not cut.
bool SetFolder(const char* path, uint32_t folderLength) {
    if (folderLength == 0 || folderLength >= kProgramFolderSize) return false;
    std::memcpy(ProgramFolder, path, folderLength);
    ProgramFolder[folderLength] = 0;
    return true;
}

bool FolderFromModule() {
    char path[kPathSize] = {};
    if (!ProgramPath(path, kPathSize)) return false;
    const char* separator = std::strrchr(path, '\\');
    if (!separator) return false;
    // The backslash is kept: in "C:\Apps\x.exe" the last one is at index 7, so 8 characters,
    // "C:\Apps\", are copied.
    return SetFolder(path, uint32_t(separator - path) + 1);
}

}  // namespace

bool FindProgramFolder() {
    ProgramFolder[0] = 0;
    return FolderFromModule();
}

bool RefuseOldSettings() {
    if (ReadSettings() != SettingsResult::Refused) return false;
    ShowMessage(nullptr, MessagePlain, "Datafile is Pre v1.2", "",
                "Install v1.21 first or delete files", "");
    return true;
}

bool RefuseUnusableDatabase() {
    char database[kProgramFolderSize + 16];
    ProgramFile(kDatabaseFileName, database, sizeof database);
    const char* problem = nullptr;
    if (OpenAlarmTable(AlarmTable, database, &problem)) return false;
    ShowMessage(nullptr, MessagePlain, kDatabaseFileName, problem ? problem : kCannotBeOpened, ProgramFolder,
                "");
    return true;
}

bool AnotherInstanceRuns() {
    InstanceMutex.Reset(CreateMutexA(nullptr, FALSE, kProgramFileName));
    // CreateMutexA also succeeds when the name exists already; only the last error tells the two
    // cases apart.
    return GetLastError() == ERROR_ALREADY_EXISTS;
}

HWND FindRunningInstance() {
    // The other instance may still be starting: give it a moment.
    HWND running = nullptr;
    // At most 30 tries with 100 ms between them, so about 3 seconds before giving up.
    for (int attempt = 0; attempt < 30 && !running; ++attempt) {
        running = FindWindowA(kMainClassName, nullptr);
        if (!running) Sleep(100);
    }
    if (!running) return nullptr;
    DWORD process = 0;
    GetWindowThreadProcessId(running, &process);
    // We were started by the user, so we may hand the foreground on.
    AllowSetForegroundWindow(process);
    return running;
}

bool AskRunningInstanceForList() {
    HWND running = FindRunningInstance();
    if (!running) return false;
    // Both processes get the same message number for the same name. True means the request was
    // queued, not that the list is shown.
    return PostMessageA(running, RegisterWindowMessageA(kShowListMessageName), 0, 0) != 0;
}

bool RegisterMainClass(HINSTANCE instance) {
    WNDCLASSEXA wc = {};
    wc.cbSize = sizeof wc;
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = MainWindowProc;
    wc.cbWndExtra = DLGWINDOWEXTRA;  // the dialog manager's bytes
    wc.hInstance = instance;
    wc.lpszClassName = kMainClassName;
    return RegisterClassExA(&wc) != 0;
}

HWND CreateMainWindow(HINSTANCE instance) {
    // No dialog procedure: the class's procedure serves the window.
    return CreateDialogA(instance, kMainTemplateName, nullptr, nullptr);
}

bool RegisterListClass(HINSTANCE instance) { return RegisterListWindowClass(instance); }

void InitCommonControlClasses() {
    // The pickers of the editor, the toolbar and status bar, the list view,
    // and the tooltips: every class the windows create.
    INITCOMMONCONTROLSEX controls = {};
    controls.dwSize = sizeof controls;
    controls.dwICC = ICC_DATE_CLASSES | ICC_BAR_CLASSES | ICC_LISTVIEW_CLASSES | ICC_TAB_CLASSES;
    InitCommonControlsEx(&controls);
}

void ApplySwitches(const StartSwitches& switches) {
    QuietStart = switches.Quiet;
    Settings.RunOnce = switches.RunOnce ? 1 : 0;
    Settings.SilentRun = switches.Silent ? 1 : 0;
    // Posted, so the list opens only once the message loop runs.
    if (!QuietStart) {
        WindowRequest = RequestList;
        PostMessageA(MainWindow, MsgWindowRequest, 0, 0);
    }
    // After 10 seconds OnStartupDelay stops this timer, and takes the tray icon away in a silent
    // run.
    if (QuietStart || Settings.SilentRun) platform::StartMainTimer(TimerRecheck, kStartupDelayMs);
    // Repeats every 20 seconds, because OnIdleExit puts the end off while a window is open or an
    // alarm fires.
    if (Settings.RunOnce) platform::StartMainTimer(TimerIdleExit, kIdleCheckMs);
}

void RunMessageLoop() {
    MSG message;
    for (;;) {
        // Comes before GetMessageA, which blocks until there is a message.
        RunIdleWork();
        // 0 is WM_QUIT, posted when the main window is destroyed, and -1 an error; both end the
        // loop.
        if (GetMessageA(&message, nullptr, 0, 0) <= 0) break;
        if (IsDialogMessageA(MainWindow, &message)) continue;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}
