// The program-wide state: every variable that the windows, the scheduler and
// the store share, with its start value, in one place. Only the user-interface
// thread reads or writes these.
#pragma once
#include <cstdint>
#include "core/alarm_record.h"
#include "core/settings.h"
#include "store/record_file.h"

enum EditorModes : uint32_t {
    Existing = 0,
    NewDefaults = 1,
    NewCopy = 2,
    InstantDefaults = 4,
    InstantCopy = 5,
    CancelledNew = 99,
};

// WindowRequest values.
enum : uint32_t { RequestList = 1, RequestOptions = 2, RequestNone = 9 };

// Timers of the hidden main window.
enum MainTimers : uint32_t {
    TimerAlarm = 1,      // the next alarm falls due
    TimerRecheck = 2,    // start-up delay; re-check of an alarm too far off
    TimerIdleExit = 3,   // "/r": end when idle
    TimerPause = 4,      // end of a pause
    TimerForceWarn = 5,  // warning before a forced shutdown
    TimerForce = 6,      // the forced shutdown, repeating
    TimerImportWait = 7, // a planned import waits for the alarm windows to close
};

// The program's own window messages (1024 is WM_USER).
enum AppMessages : uint32_t {
    MsgTray = 1029,          // tray icon mouse message, to the main window
    MsgWindowRequest = 1031, // perform WindowRequest
    MsgWallpaperDone = 1032, // wallpaper thread report; nobody acts on it
    MsgListClosed = 1033,    // list window closed: recompute (main window)
    MsgSearchNext = 1033,    // search box "Next" (to the editor)
    MsgSearchPrevious = 1040, // search box "Previous" (to the editor)
    MsgImportFile = 1041,    // a calendar file handed over by a second start (main window)
    MsgToolKey = 1042,       // a toolbar command's key, pressed once the key is done (list window)
    MsgImportPlanned = 1043  // a calendar file read and planned on a worker (main window)
};

constexpr uint32_t kProgramFolderSize = 248;  // 247 characters + terminator
constexpr uint32_t kStatusTextSize = 300;     // 299 characters + terminator
// Inline arrays, as every name and text that several files use: one copy in
// the program, not one in each file that uses it.
inline constexpr char kProgramFileName[] = "VokAlarm.exe";
inline constexpr char kDatabaseFileName[] = "sVokAlm.dat";
inline constexpr char kHelpFileName[] = "ReadMe.htm";
inline constexpr char kVersionCaption[] = "VokAlarm 1.22";

extern char ProgramFolder[kProgramFolderSize];
extern uint32_t CurrentRecord;
extern uint32_t CurrentPosition;
extern uint32_t AlarmCount;
extern uint32_t EditorMode;
extern bool TemplateFlag;
extern bool EditorOpen;
extern uint32_t WindowRequest;
extern bool Firing;
extern bool AlarmTimerArmed;
// The catch-up still to run (scheduler/catch_up.h): while StartupCatchUp is
// set, the alarms due up to CatchUpMoment that the program could not fire
// are its own: those up to CatchUpOwedUntil (a start owes every one since
// LastAlarmTime) and those from CatchUpSleptFrom on (what a sleep kept from
// firing). CatchUpAfterSleep: no start is owed, so "Set on Boot" alarms keep
// their times.
extern bool StartupCatchUp;
extern AlarmTime CatchUpMoment;
extern AlarmTime CatchUpOwedUntil;
extern AlarmTime CatchUpSleptFrom;
extern bool CatchUpAfterSleep;
extern uint32_t NextAlarm;
// The alarm that fired last in this run (0 none): the scheduler looks for
// alarms of the same time after it. Set when timer 1 fires an alarm
// (AlarmIsDue); NextAlarm may meanwhile name an armed alarm that has not fired.
extern uint32_t LastFiredRecord;
// A universal instant (0 none): the alarms the clock had reached by then and
// that have not fired fell due while the program stood ready to fire them
// (with the alarm that began firing then, or before a late timer's expiry),
// so they take their turns instead of being dropped as due while busy.
extern uint64_t TurnsUntil;
extern uint32_t TipRecord;
// The alarm being fired while its notice is open (0 none); firing/fired_alarm
// checks that it still holds that alarm before acting on it.
extern uint32_t FiredRecord;
extern char StatusText[kStatusTextSize];
extern bool Paused;
extern bool ListOpen;
extern bool OptionsOpen;
extern bool QuickAlarmOpen;  // the "Quick Alarm" box is open
extern uint32_t ExitFlags;
// The local time at which the machine last went to sleep (0 none), and
// whether it then woke by itself at the wake timer's moment (no user there
// yet): the notice then keeps the display on.
extern uint64_t SuspendedAt;
extern bool WokenForAlarm;
// The last recompute could not store the moved-on times of passed alarms
// (the file refused the write); the next recompute tries again.
extern bool MovedOnRefused;
// Fired alarms the file refused to record as fired (deleted or marked,
// scheduler/fired_mark.h), oldest first; each recompute records them again
// until the file takes them. The record follows its alarm across adds; the
// time it fired at and its calendar number tell whether it still holds it.
struct UnrecordedFiring {
    uint32_t record;
    AlarmTime time;
    uint32_t uid;
};
constexpr uint32_t kMaxUnrecorded = 16;
extern UnrecordedFiring Unrecorded[kMaxUnrecorded];
extern uint32_t UnrecordedCount;
// One of these writes was refused and the user is still to be told (the
// main window tells); told: since everything was last stored, so that one
// spell of refusals is told once.
extern bool RefusalUntold;
extern bool RefusalTold;

// Start-up switches of this run.
extern bool QuietStart;

// The alarm database, open for the whole run.
extern RecordFile AlarmTable;
// The saved options and running state.
extern SettingsRecord Settings;
// The single working copy of one alarm.
extern WorkingAlarmRecord WorkingAlarm;

// Puts every variable above back to its start value (tests use it between
// cases; the program starts with these values anyway).
void ResetProgramState();

// ProgramFolder + name, cut to size.
void ProgramFile(const char* name, char* out, uint32_t size);
