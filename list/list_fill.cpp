// The rows of the list window and its status bar.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <vector>

#include "core/state.h"
#include "firing/actions.h"
#include "list/list_internal.h"
#include "list/list_window.h"
#include "scheduler/next_occurrence.h"
#include "scheduler/schedule.h"
#include "scheduler/status.h"
#include "store/alarm_table.h"
#include "store/repeat_rule.h"
#include "store/text.h"

namespace {

// 101, not 100: the list has always shown one row more than a round hundred.
constexpr uint32_t kMaxRows = 101;
constexpr uint32_t kTimeTextSize = 250;

void SetCell(HWND listView, int row, int column, const char* text) {
    LVITEMA item = {};
    item.iSubItem = column;
    item.pszText = const_cast<char*>(text);
    SendMessageA(listView, LVM_SETITEMTEXTA, row, reinterpret_cast<LPARAM>(&item));
}

int AddRow(HWND listView, int row, const char* number, const char* action, const char* time,
           const char* text) {
    LVITEMA item = {};
    item.mask = LVIF_TEXT;
    item.iItem = row;
    item.pszText = const_cast<char*>(number);
    int index = static_cast<int>(SendMessageA(listView, LVM_INSERTITEMA, 0,
                                              reinterpret_cast<LPARAM>(&item)));
    if (index < 0) return index;
    SetCell(listView, index, 1, action);
    SetCell(listView, index, 2, time);
    SetCell(listView, index, 3, text);
    return index;
}

void AddAlarmRow(HWND listView, int row, const ComingAlarm& alarm) {
    const uint32_t record = alarm.record;
    const uint32_t ordinal = alarm.ordinal;
    CurrentPosition = ordinal;
    char number[12];
    FormatDecimal(ordinal, number);
    char timeText[kTimeTextSize];
    FormatAlarmTime(alarm.time, timeText, sizeof timeText);
    const char* action = ActionCode(AlarmTable.ReadNumber(record, Field::Action));
    // The text, and after it the repeat in words where its mode has them.
    char text[kCurrentTextSize + 64];
    CopyTextCut(text, AlarmTable.ReadText(record, Field::Text), kCurrentTextSize);
    AppendRepeatWords(RepeatRuleOf(AlarmTable, record), text, sizeof text);
    AddRow(listView, row, number, action, timeText, text);
}

void SetStatusPart(int part, const char* text) {
    SendMessageA(ListControls.status, SB_SETTEXTA, part, reinterpret_cast<LPARAM>(text));
}

}  // namespace

void FillList(HWND listView) {
    // Before the start-up catch-up has run, the alarms it will fire keep
    // their time; the rest are brought up to date, so that the rows show
    // what will really fire.
    AdvanceAlarmsNotMissed();
    std::vector<ComingAlarm> alarms;
    ComingAlarms(Now(), kMaxRows, alarms);
    // One redraw for all rows: a list view that repaints after every insert
    // spends far longer on the 101 rows than on finding them.
    SendMessageA(listView, WM_SETREDRAW, FALSE, 0);
    SendMessageA(listView, LVM_SETITEMCOUNT, alarms.empty() ? 1 : alarms.size(), 0);
    int row = 0;
    for (const ComingAlarm& alarm : alarms) AddAlarmRow(listView, row++, alarm);
    if (row == 0) AddRow(listView, 0, "", "", "", kNoAlarmsText);
    SendMessageA(listView, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(listView, nullptr, TRUE);
}

void RefreshListStatus() {
    AlarmCount = AlarmTable.LiveCount();
    char count[64];
    FormatDecimal(AlarmCount, count);
    AppendText(count, sizeof count, " Alarms in DataBase");
    SetStatusPart(0, count);

    char now[kTimeTextSize];
    FormatAlarmTime(Now(), now, sizeof now);
    SetStatusPart(1, now);

    SetStatusPart(2, Settings.AlarmsOn ? "Alarms Enabled" : kAlarmsDisabledText);
}

namespace {

uint32_t AlarmNumberOfRow(HWND listView, int row) {
    char number[32] = {};
    LVITEMA item = {};
    item.iSubItem = 0;
    item.pszText = number;
    item.cchTextMax = sizeof number;
    SendMessageA(listView, LVM_GETITEMTEXTA, row, reinterpret_cast<LPARAM>(&item));
    if (!number[0]) return 0;
    return ParseDecimal(number);
}

int FocusedRow(HWND listView) {
    return static_cast<int>(
        SendMessageA(listView, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
}

// The keyboard keeps its place across a refill: on the row of the alarm
// just edited or added, else on the row that took the place of the one
// that was focused (a deleted alarm's).
void FocusRowAfterRefill(HWND listView, int before) {
    const int rows = static_cast<int>(SendMessageA(listView, LVM_GETITEMCOUNT, 0, 0));
    int row = -1;
    if (uint32_t current = AlarmTable.LiveOrdinal(CurrentRecord)) {
        for (int r = 0; r < rows && row < 0; ++r)
            if (AlarmNumberOfRow(listView, r) == current) row = r;
    }
    if (row < 0 && before >= 0) row = std::min(before, rows - 1);
    if (row < 0) return;
    LVITEMA item = {};
    item.stateMask = LVIS_FOCUSED | LVIS_SELECTED;
    item.state = LVIS_FOCUSED | LVIS_SELECTED;
    SendMessageA(listView, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&item));
    SendMessageA(listView, LVM_ENSUREVISIBLE, row, FALSE);
}

}  // namespace

uint32_t FocusedAlarmNumber(HWND listView) {
    int row = FocusedRow(listView);
    return row < 0 ? 0 : AlarmNumberOfRow(listView, row);
}

void RefillList() {
    const int before = FocusedRow(ListControls.list);
    SendMessageA(ListControls.list, LVM_DELETEALLITEMS, 0, 0);
    FillList(ListControls.list);
    RefreshListStatus();
    FocusRowAfterRefill(ListControls.list, before);
}
