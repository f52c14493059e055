/*
 * Holds the single copy of the shared state and builds the paths of files beside the program. As
 * globals, the plain variables start as zero, which ResetProgramState repeats by hand, so a new
 * variable needs a line there as well. The reset leaves AlarmTable as it is.
 */
#include "core/state.h"

#include "store/text.h"

char ProgramFolder[kProgramFolderSize];
uint32_t CurrentRecord;
uint32_t CurrentPosition;
uint32_t AlarmCount;
uint32_t EditorMode;
bool TemplateFlag;
bool EditorOpen;
uint32_t WindowRequest;
bool Firing;
bool AlarmTimerArmed;
bool StartupCatchUp;
AlarmTime CatchUpMoment;
AlarmTime CatchUpOwedUntil;
AlarmTime CatchUpSleptFrom;
bool CatchUpAfterSleep;
// A record number, like CurrentRecord and TipRecord: another such global must join the list in
// AddAlarmRecord, or a compacting add leaves it naming the wrong slot.
uint32_t NextAlarm;
uint32_t LastFiredRecord;
uint64_t TurnsUntil;
uint32_t FiredRecord;
uint32_t TipRecord;
char StatusText[kStatusTextSize];
bool Paused;
bool ListOpen;
bool OptionsOpen;
bool QuickAlarmOpen;
uint32_t ExitFlags;
uint64_t SuspendedAt;
bool WokenForAlarm;
bool MovedOnRefused;
UnrecordedFiring Unrecorded[kMaxUnrecorded];
uint32_t UnrecordedCount;
bool RefusalUntold;
bool RefusalTold;
bool QuietStart;

RecordFile AlarmTable;
SettingsRecord Settings;
WorkingAlarmRecord WorkingAlarm;

void ResetProgramState() {
    ProgramFolder[0] = 0;
    CurrentRecord = 0;
    CurrentPosition = 0;
    AlarmCount = 0;
    EditorMode = Existing;
    TemplateFlag = false;
    EditorOpen = false;
    WindowRequest = 0;
    Firing = false;
    AlarmTimerArmed = false;
    StartupCatchUp = false;
    CatchUpMoment = 0;
    CatchUpOwedUntil = 0;
    CatchUpSleptFrom = 0;
    CatchUpAfterSleep = false;
    NextAlarm = 0;
    LastFiredRecord = 0;
    TurnsUntil = 0;
    FiredRecord = 0;
    TipRecord = 0;
    StatusText[0] = 0;
    Paused = false;
    ListOpen = false;
    OptionsOpen = false;
    QuickAlarmOpen = false;
    ExitFlags = 0;
    SuspendedAt = 0;
    WokenForAlarm = false;
    MovedOnRefused = false;
    // The count alone empties the list; entries at or beyond it are not read.
    UnrecordedCount = 0;
    RefusalUntold = false;
    RefusalTold = false;
    QuietStart = false;
    Settings = SettingsRecord();
    WorkingAlarm = WorkingAlarmRecord();
}

// No separator is put between the two, so ProgramFolder has to end with one.
void ProgramFile(const char* name, char* out, uint32_t size) {
    CopyTextCut(out, ProgramFolder, size);
    AppendText(out, size, name);
}
