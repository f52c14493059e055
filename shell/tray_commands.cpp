// The tray menu's commands. The main window posts message 1031 after each,
// which carries out a WindowRequest set here once the menu has closed.
#include <windows.h>

#include "core/add_record.h"
#include "core/alarm_time.h"
#include "core/state.h"
#include "core/working_alarm.h"
#include "editor/editor.h"
#include "firing/actions.h"
#include "platform/timers.h"
#include "resources/resource.h"
#include "scheduler/schedule.h"
#include "scheduler/status.h"
#include "shell/alarm_state.h"
#include "shell/calendar_commands.h"
#include "shell/quick_alarm.h"
#include "shell/tray.h"
#include "store/alarm_table.h"
#include "ui/add_alarm.h"
#include "ui/app.h"
#include "ui/help.h"
#include "ui/message_box.h"
#include "ui/tray_icon.h"

namespace {

void ShowInfoBox() {
    if (MessageBoxOpen) return;
    ShowMessage(MainWindow, MessagePlain, kVersionCaption, "", " ",
                "Compact Desktop Alarm and Reminder Utility.");
}

void ShowStatusBox() {
    if (MessageBoxOpen) return;
    char upTime[64];
    DurationText(GetTickCount() / 1000, upTime, sizeof upTime);
    ShowMessage(MainWindow, MessagePlain, StatusText, "", "Windows UpTime", upTime);
}

void OpenHelp() { OpenHelpPage(nullptr); }

// The editor works on CurrentRecord and WorkingAlarm; a tray command run
// from inside its modal loop must not take them over.
bool EditorBusy() { return EditorOpen; }

void OnTestAlarm() {
    if (TipRecord == 0 || EditorBusy()) return;
    // The working copy also holds the time the tip counts down to (or the
    // pause end); the action thread takes its own copy, so ours goes back.
    const uint32_t heldRecord = CurrentRecord;
    const WorkingAlarmRecord held = WorkingAlarm;
    CurrentRecord = TipRecord;
    TestCurrentAlarm(MainWindow);
    WorkingAlarm = held;
    CurrentRecord = heldRecord;
    Sleep(500);
}

// The preset and the editor used the working copy's time, which holds the
// pause end while paused; the recompute writes the pause text from it.
void RecomputeAfterNewAlarm() {
    if (Paused) WorkingAlarm.Time = PauseEnd;
    RecomputeSchedule();
}

void AddAlarm() {
    if (EditorBusy()) return;
    platform::StopMainTimer(TimerAlarm);
    RefreshTrayTip();
    if (AddNewAlarmFor(MainWindow) != 0) EditCurrentRecord(MainWindow);
    RecomputeAfterNewAlarm();
}

// A new record from the instant template, or a blank one for the editor's
// defaults; sets CurrentRecord and EditorMode. 0 when none could be added.
uint32_t AddInstantRecord() {
    const bool fromTemplate = AlarmTable.FindByStatus(InstantTemplate) != 0;
    uint32_t record = AddAlarmRecordFor(MainWindow);
    if (record == 0) return 0;
    CurrentRecord = record;
    // In the file once the editor saves it.
    if (!fromTemplate) {
        EditorMode = InstantDefaults;
        return record;
    }
    // Looked up again: the add may have moved the template.
    CopyAlarmRecord(AlarmTable.FindByStatus(InstantTemplate), record);
    AlarmTable.SetRecordStatus(record, Live);
    EditorMode = InstantCopy;
    return record;
}

void InstantAlarm(uint32_t preset) {
    if (EditorBusy()) return;
    platform::StopMainTimer(TimerAlarm);
    RefreshTrayTip();
    uint32_t record = AddInstantRecord();
    if (record != 0) {
        char label[16] = "";
        PresetFromNow(preset, label, sizeof label);
        WriteAlarmTime(AlarmTable, record, WorkingAlarm.Time);
        EditCurrentRecord(MainWindow);
    }
    RecomputeAfterNewAlarm();
}

}  // namespace

void OnTrayCommand(uint32_t id) {
    switch (id) {
    case IDM_INFO: ShowInfoBox(); break;
    case IDM_HELP: OpenHelp(); break;
    case IDM_EXIT: DestroyWindow(MainWindow); break;
    case IDM_NEXT_ALARMS: WindowRequest = RequestList; break;
    case IDM_ON_OFF: TurnAlarmsOnOff(); break;
    case IDM_PAUSE: PauseOrResume(); break;
    case IDM_OPTIONS: WindowRequest = RequestOptions; break;
    case IDM_TEST: OnTestAlarm(); break;
    case IDM_STATUS: ShowStatusBox(); break;
    case IDM_ADD: AddAlarm(); break;
    case IDM_EXPORT: ExportAlarmsCommand(); break;
    case IDM_IMPORT: ImportAlarmsCommand(); break;
    case IDM_QUICK: QuickAlarmCommand(); break;
    default:
        if (id >= IDM_INSTANT_FIRST && id <= IDM_INSTANT_LAST) InstantAlarm(id - IDM_INSTANT_FIRST);
        break;
    }
}
