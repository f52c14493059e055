// The list window's toolbar commands and its way of opening the editor.
#include <windows.h>
#include <commctrl.h>

#include "core/add_record.h"
#include "core/state.h"
#include "core/working_alarm.h"
#include "editor/editor.h"
#include "editor/search.h"
#include "firing/actions.h"
#include "list/list_internal.h"
#include "resources/resource.h"
#include "scheduler/schedule.h"
#include "store/text.h"
#include "ui/add_alarm.h"
#include "ui/help.h"
#include "ui/message_box.h"
#include "ui/quick_alarm_box.h"
#include "ui/toolbar.h"

namespace {

// The alarm that the focused row names; 0 when no row is focused, the row
// is "No alarms set!" or its number names no alarm (any more).
uint32_t FocusedRecord() {
    return AlarmTable.NthLive(FocusedAlarmNumber(ListControls.list));
}

void OnAlarmsOnOff() {
    bool checked = SendMessageA(ListControls.toolbar, TB_ISBUTTONCHECKED, IDT_ON_OFF, 0) != 0;
    Settings.AlarmsOn = checked ? 1 : 0;
    RefreshListStatus();
}

void OnAddAlarm(HWND window) {
    uint32_t record = AddNewAlarmFor(window);
    if (!record) return;
    CurrentRecord = record;
    OpenEditor(window);
}

void OnCopyAlarm(HWND window) {
    uint32_t source = FocusedRecord();
    if (!source) return;
    // The add may have compacted the table, and it may have filled a hole
    // below the source, which shifts the source's alarm number by one: the
    // source is followed to its new slot rather than looked up by number.
    uint32_t copy = AddAlarmRecordFor(window, &source);
    if (!copy) return;
    CurrentRecord = copy;
    // In the file once the editor saves it.
    CopyAlarmRecord(source, copy);
    EditorMode = NewCopy;
    OpenEditor(window);
}

void OnDeleteAlarm(HWND window) {
    uint32_t record = FocusedRecord();
    if (!record) return;
    CurrentRecord = record;
    if (ShowMessage(window, MessageQuestion, nullptr, kConfirmText) != MessageOk) return;
    SayUnlessWritten(window, AlarmTable.DeleteRecord(record) == 1);
    RefillList();
}

void OnTestAlarm(HWND window) {
    uint32_t record = FocusedRecord();
    if (!record) return;
    CurrentRecord = record;
    TestCurrentAlarm(window);
}

void OnGotoAlarm(HWND window) {
    if (AlarmCount == 0) {
        OnAddAlarm(window);
        return;
    }
    FormatDecimal(CurrentPosition, InputText);
    if (InputBox(window, InputForm::GoTo) != IDOK) return;
    uint32_t record = AlarmTable.NthLive(ParseDecimal(InputText));
    if (!record) record = AlarmTable.FirstLive();
    if (!record) return;
    CurrentRecord = record;
    OpenEditor(window);
}

void OnSearchAlarm(HWND window) {
    if (SearchForAlarm(window)) OpenEditor(window);
}

void OnQuickAlarm(HWND window) {
    if (RunQuickAlarmBox(window)) RefillList();
}

}  // namespace

void OpenFocusedAlarm(HWND window) {
    uint32_t record = FocusedRecord();
    if (!record) return;
    CurrentRecord = record;
    OpenEditor(window);
}

void OpenEditor(HWND window) {
    EditCurrentRecord(window);
    RefillList();
}

void OnListCommand(HWND window, uint32_t command) {
    switch (command) {
    case IDT_SAVE_CLOSE: CloseListWindow(window); break;
    case IDT_ON_OFF: OnAlarmsOnOff(); break;
    case IDT_ADD: OnAddAlarm(window); break;
    case IDT_COPY: OnCopyAlarm(window); break;
    case IDT_DELETE: OnDeleteAlarm(window); break;
    case IDT_TEST: OnTestAlarm(window); break;
    case IDT_GOTO: OnGotoAlarm(window); break;
    case IDT_SEARCH: OnSearchAlarm(window); break;
    case IDT_HELP: OpenHelpPage(window); break;
    }
}

void OnListKey(HWND window, WORD key) {
    // Posted, as Escape is below: the command may close the window.
    if (uint32_t command = ToolCommandForKey(ListControls.list, key)) {
        PostMessageA(window, MsgToolKey, command, 0);
        return;
    }
    switch (key) {
    case VK_TAB: SetFocus(GetNextDlgTabItem(window, ListControls.list, GetKeyState(VK_SHIFT) < 0)); break;
    case VK_RETURN: OpenFocusedAlarm(window); break;
    case VK_DELETE: OnDeleteAlarm(window); break;
    case VK_INSERT: OnAddAlarm(window); break;
    case VK_F1: OpenHelpPage(window); break;
    case 'Q':
        if (GetKeyState(VK_CONTROL) < 0) OnQuickAlarm(window);
        break;
    // Posted: the list view that tells of the key is still at work on it
    // and must not be destroyed under itself.
    case VK_ESCAPE: PostMessageA(window, WM_CLOSE, 0, 0); break;
    }
}
