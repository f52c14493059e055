// The steps of the program's start, in the order the entry runs them
// (shell/winmain.cpp), each on its own so that tests can run them.
#pragma once
#include <windows.h>

#include "core/command_line.h"

inline constexpr char kMainClassName[] = "VOKADLG";
inline constexpr char kMainTemplateName[] = "MiniDialog";

// ProgramFolder from the module's own file name (ProgramPath): a file named
// "VokAlarm.exe" elsewhere never chooses the program's data. False when it
// gives no folder that fits (ProgramFolder is then empty).
bool FindProgramFolder();

// Reads the settings; an old or foreign settings file is refused with the
// message box (true: the process must end without writing anything).
bool RefuseOldSettings();

// Opens the alarm database (or makes it). When it cannot be used (the
// folder is read-only, another program holds it, it is no alarm table) the
// message box names the file and what is wrong (true: the process must end
// without writing anything).
bool RefuseUnusableDatabase();

// Creates the mutex "VokAlarm.exe", held until the process ends. True when
// it existed already: another instance runs.
bool AnotherInstanceRuns();
// The running instance's main window (waiting a little for one that is still
// starting), allowed to take the foreground; null when none is found.
HWND FindRunningInstance();
// Asks the running instance to bring its "Next Alarms" window forward.
// Returns false when its main window could not be found.
bool AskRunningInstanceForList();

bool RegisterMainClass(HINSTANCE instance);
HWND CreateMainWindow(HINSTANCE instance);
bool RegisterListClass(HINSTANCE instance);
void InitCommonControlClasses();

// Sets QuietStart, Settings.RunOnce and Settings.SilentRun, asks for the
// list window unless quiet, and starts timers 2 and 3 on the main window.
void ApplySwitches(const StartSwitches& switches);

// Until the quit message; keys for the main window go to its dialog manager.
void RunMessageLoop();
