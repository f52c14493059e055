// The program's entry: find the folder, read the settings, open the alarm
// database, create the hidden main window and run the one message loop.
#include <windows.h>

#include "core/command_line.h"
#include "core/settings_file.h"
#include "core/state.h"
#include "firing/notice.h"
#include "shell/file_switches.h"
#include "shell/startup.h"
#include "ui/app.h"
#include "ui/idle.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    HINSTANCE instance = GetModuleHandleA(nullptr);
    AppInstance = instance;
    // The exit code is the module handle's value, as it always was.
    const UINT exitCode = static_cast<UINT>(reinterpret_cast<UINT_PTR>(instance));

    FindProgramFolder();
    if (RefuseOldSettings()) ExitProcess(exitCode);

    // "/export FILE" and "/import FILE" do their one job and end.
    const FileSwitch fileSwitch = ReadFileSwitch(GetCommandLineA());
    if (fileSwitch.Kind != FileSwitchNone) ExitProcess(RunFileSwitch(fileSwitch));

    const StartSwitches switches = ReadSwitches(GetCommandLineA());
    // A second instance would work on the same files as the first: it shows
    // the first one's list instead, and touches no file.
    if (AnotherInstanceRuns()) {
        if (!switches.Quiet) AskRunningInstanceForList();
        ExitProcess(exitCode);
    }

    if (RefuseUnusableDatabase()) ExitProcess(exitCode);

    RegisterMainClass(instance);
    MainWindow = CreateMainWindow(instance);
    RegisterListClass(instance);
    InitCommonControlClasses();
    ApplySwitches(switches);
    // The first alarm's notice waits hidden, so that it shows at once; made
    // once the start's first window is on screen, not before it.
    WhenIdle(PrepareNotice, MainWindow);

    RunMessageLoop();

    WriteSettings();
    // Its journal goes with it; nothing else is written at the close.
    AlarmTable.CloseRecordFile();
    ExitProcess(exitCode);
}
