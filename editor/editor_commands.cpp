// The editor's toolbar commands: save, cancel, on/off, add, copy, delete,
// test, previous, next, the mouse wheel and help.
#include <windows.h>
#include <commctrl.h>

#include "core/state.h"
#include "core/working_alarm.h"
#include "editor/editor.h"
#include "editor/editor_internal.h"
#include "firing/actions.h"
#include "resources/resource.h"
#include "scheduler/schedule.h"
#include "ui/add_alarm.h"
#include "ui/help.h"
#include "ui/message_box.h"

namespace {

// The record walks answer 0 only when the database is not open: the alarm
// on screen then stays as it is rather than being reloaded from nothing.
void MoveTo(uint32_t record) {
    if (record == 0) return;
    CurrentRecord = record;
    LoadAlarm();
}

}  // namespace

bool ToolEnabled(int command) {
    return SendMessageA(Editor.toolbar, TB_ISBUTTONENABLED, command, 0) != 0;
}

void CloseEditor() {
    EditorOpen = false;
    EndDialog(Editor.dialog, 0);
}

void OnSaveAndClose() {
    if (SaveAlarm()) CloseEditor();
}

void OnCancelAndClose() {
    // A record added for the editor and never saved is the opener's to delete.
    if (EditorMode != Existing) EditorMode = CancelledNew;
    CloseEditor();
}

void OnAlarmOnOff() {
    WorkingAlarm.Enabled = SendMessageA(Editor.toolbar, TB_ISBUTTONCHECKED, IDT_ON_OFF, 0) ? 1 : 0;
    RefreshStatus();
}

void OnAddNewAlarm() {
    if (!SaveAlarm()) return;
    if (!AddNewAlarmFor(Editor.dialog)) return;
    if (EditorMode == NewDefaults)
        LoadDefaults();
    else
        LoadAlarm();
}

void OnCopyAlarm() {
    if (!SaveAlarm()) return;
    uint32_t copy = AddAlarmRecordFor(Editor.dialog);
    if (!copy) return;
    // The controls keep the alarm just saved; the copy gets them at its
    // first save, and until then Cancel removes it.
    CurrentRecord = copy;
    EditorMode = NewCopy;
    RefreshStatus();
}

void OnDeleteAlarm() {
    ++EditorBoxes;
    uint32_t answer = ShowMessage(Editor.dialog, MessageQuestion, nullptr, kConfirmText);
    --EditorBoxes;
    if (answer != MessageOk) return;

    const uint32_t deleted = CurrentRecord;
    const uint32_t positionBefore = CurrentPosition;
    const uint32_t countBefore = AlarmCount;
    ++EditorBoxes;
    const bool gone = SayUnlessWritten(Editor.dialog, AlarmTable.DeleteRecord(deleted) == 1);
    --EditorBoxes;
    if (!gone) return;
    EditorMode = Existing;
    if (countBefore == 1 || TemplateFlag || AlarmTable.LiveCount() == 0) {
        CloseEditor();
        return;
    }
    if (positionBefore == 1 || countBefore == 2)
        CurrentRecord = AlarmTable.NthLive(1);
    else
        CurrentRecord = AlarmTable.PreviousLive(deleted);
    CurrentPosition = AlarmTable.LiveOrdinal(CurrentRecord);
    AlarmCount = AlarmTable.LiveCount();
    LoadAlarm();
}

void OnTestAlarm() {
    if (!SaveAlarm()) return;
    TestCurrentAlarm(Editor.dialog);
}

void OnPreviousAlarm() {
    if (!SaveAlarm()) return;
    MoveTo(AlarmTable.PreviousLive(CurrentRecord));
}

void OnNextAlarm() {
    if (!SaveAlarm()) return;
    MoveTo(AlarmTable.NextLive(CurrentRecord));
}

void OnMouseWheel(short delta) {
    // Only where the arrows may be used: not on a template or an instant alarm.
    if (!ToolEnabled(IDT_PREVIOUS) || !ToolEnabled(IDT_NEXT) || delta == 0) return;
    if (!SaveAlarm()) return;
    // Towards the user (negative, one notch or several at once) is the next
    // alarm; away is the previous one.
    if (delta < 0)
        MoveTo(AlarmTable.NextLive(CurrentRecord));
    else
        MoveTo(AlarmTable.PreviousLive(CurrentRecord));
}

void OnHelp() { OpenHelpPage(Editor.dialog); }
