// What the list window and Options tests share: a program folder of their
// own with a fresh alarm database, a fixed clock, a recorder of the main
// window's timers, and small readers of the list window's controls.
#pragma once
#include "tests/gui/program_folder.h"
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/alarm_time.h"
#include "core/settings.h"
#include "core/state.h"
#include "platform/clock.h"
#include "platform/timers.h"
#include "store/alarm_table.h"
#include "tests/gui/gui_harness.h"
#include "tests/gui/program_fixture.h"
#include "tests/support/timer_recorder.h"
#include "ui/app.h"

namespace listtest {

// The main window's timer calls, as the seam saw them.

using guitest::FixedNow;


class ProgramFixture : public guitest::ProgramFolderFixture {
protected:
    ProgramFixture() : ProgramFolderFixture("list") {}

public:
    // A "Default Sound" alarm, once only.
    uint32_t AddAlarm(AlarmTime time, const char* text, uint32_t enabled = 1,
                      uint32_t action = 5) {
        uint32_t record = AlarmTable.AddRecord();
        EXPECT_NE(0u, record);
        for (uint32_t field = 1; field <= kAlarmFieldCount; ++field) {
            if (AlarmFieldType(field) < 10)
                AlarmTable.WriteNumber(record, field, 0);
            else
                AlarmTable.WriteText(record, field, "");
        }
        AlarmTable.WriteNumber(record, Field::Enabled, enabled);
        AlarmTable.WriteNumber(record, Field::Action, action);
        AlarmTable.WriteNumber(record, Field::RepeatCount, 1);
        AlarmTable.WriteText(record, Field::Text, text);
        WriteAlarmTime(AlarmTable, record, time);
        return record;
    }
};

// Every live alarm, field by field, in slot order: what "the database as it
// was" means to the user.
inline std::vector<std::string> LiveAlarms() {
    std::vector<std::string> alarms;
    for (uint32_t record : LiveRecords(AlarmTable)) {
        std::string line;
        for (uint32_t field = 1; field <= kAlarmFieldCount; ++field) {
            if (AlarmFieldType(field) < 10)
                line += std::to_string(AlarmTable.ReadNumber(record, field));
            else
                line += AlarmTable.ReadText(record, field);
            line += '|';
        }
        alarms.push_back(line);
    }
    return alarms;
}

inline HWND ChildOfClass(HWND window, const char* className) {
    return FindWindowExA(window, nullptr, className, nullptr);
}

// A click as the mouse makes it, at the centre of a rectangle of a control.
inline void ClickAt(HWND control, const RECT& rect) {
    LPARAM point = MAKELPARAM((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    PostMessageA(control, WM_LBUTTONDOWN, MK_LBUTTON, point);
    PostMessageA(control, WM_LBUTTONUP, 0, point);
}

inline void ClickToolbarButton(HWND toolbar, int command) {
    int index = static_cast<int>(SendMessageA(toolbar, TB_COMMANDTOINDEX, command, 0));
    RECT rect = {};
    SendMessageA(toolbar, TB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&rect));
    ClickAt(toolbar, rect);
}

inline RECT RowRect(HWND list, int row) {
    RECT rect = {};
    rect.left = LVIR_BOUNDS;
    SendMessageA(list, LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(&rect));
    return rect;
}

inline void ClickRow(HWND list, int row) { ClickAt(list, RowRect(list, row)); }

inline void DoubleClickRow(HWND list, int row) {
    RECT rect = RowRect(list, row);
    LPARAM point = MAKELPARAM((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    PostMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, point);
    PostMessageA(list, WM_LBUTTONUP, 0, point);
    PostMessageA(list, WM_LBUTTONDBLCLK, MK_LBUTTON, point);
    PostMessageA(list, WM_LBUTTONUP, 0, point);
}

inline std::string StatusPart(HWND status, int part) {
    char text[256] = {};
    LRESULT length = SendMessageA(status, SB_GETTEXTLENGTHA, part, 0);
    if (LOWORD(length) < sizeof text)
        SendMessageA(status, SB_GETTEXTA, part, reinterpret_cast<LPARAM>(text));
    return text;
}

// The text a toolbar's tooltip would get for a command from its parent.
inline std::string ToolTipFromParent(HWND parent, HWND toolbar, int command) {
    NMTTDISPINFOA info = {};
    info.hdr.hwndFrom = reinterpret_cast<HWND>(SendMessageA(toolbar, TB_GETTOOLTIPS, 0, 0));
    info.hdr.idFrom = command;
    info.hdr.code = TTN_GETDISPINFOA;
    SendMessageA(parent, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info));
    if (info.lpszText && !IS_INTRESOURCE(info.lpszText)) return info.lpszText;
    return info.szText;
}

}  // namespace listtest
