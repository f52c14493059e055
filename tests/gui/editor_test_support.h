// What the editor's tests share: a program folder with a fresh alarm
// database, a fixed clock, alarms written field by field, and small readers
// and actors for the editor's toolbar, status bar, tooltips and pickers.
//
// The editor is modal, so each test runs it with a gui::ModalDriver whose
// script acts on it from a helper thread. Actions are posted, as a user's
// would be; Sync() then waits until the editor has handled everything posted
// before it. Reads of the database during a script go through gui::OnUi.
#pragma once
#include "tests/gui/program_folder.h"
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/alarm_time.h"
#include "core/settings.h"
#include "core/state.h"
#include "editor/editor.h"
#include "editor/editor_internal.h"
#include "editor/search.h"
#include "platform/clock.h"
#include "platform/timers.h"
#include "resources/resource.h"
#include "store/alarm_table.h"
#include "store/text.h"
#include "tests/gui/gui_harness.h"
#include "tests/support/ticks.h"
#include "ui/app.h"
#include "ui/message_box.h"
#include "ui/toolbar.h"

namespace editortest {

constexpr const char* kEditorCaption = "Alarm Details";
constexpr const char* kInputCaption = "VokAlarm";

using guitest::FixedNow;

inline AlarmTime MakeTime(uint16_t year, uint16_t month, uint16_t day, uint16_t hour, uint16_t minute,
                          uint16_t second, uint16_t ms = 0) {
    bool valid = false;
    const AlarmTime t = TicksAt(year, month, day, hour, minute, second, ms, &valid);
    EXPECT_TRUE(valid);
    return t;
}

// Every field of an alarm record, as a test writes or expects it.
struct AlarmFields {
    uint32_t repeatMode = 0;
    uint32_t enabled = 1;
    AlarmTime time = 0;
    uint32_t repeatCount = 1;
    uint32_t days[7] = {0, 0, 0, 0, 0, 0, 0};  // Sun .. Sat
    std::string text;
    std::string filePath;
    std::string parameters;
    uint32_t action = 5;
    uint32_t flags = 0;
    uint32_t repeatSound = 0;
    uint32_t repeatUnit = 0;
    uint32_t cutOffWarn = 0;
    uint32_t ordinal = 0;     // Reserved3
    uint32_t daysBefore = 0;  // Reserved4
};

inline void WriteFields(uint32_t record, const AlarmFields& a) {
    for (uint32_t field = 1; field <= kAlarmFieldCount; ++field) {
        if (AlarmFieldType(field) < 10)
            AlarmTable.WriteNumber(record, field, 0);
        else
            AlarmTable.WriteText(record, field, "");
    }
    AlarmTable.WriteNumber(record, Field::RepeatMode, a.repeatMode);
    AlarmTable.WriteNumber(record, Field::Enabled, a.enabled);
    WriteAlarmTime(AlarmTable, record, a.time);
    AlarmTable.WriteNumber(record, Field::RepeatCount, a.repeatCount);
    for (uint32_t d = 0; d < 7; ++d) AlarmTable.WriteNumber(record, Field::Sun + d, a.days[d]);
    AlarmTable.WriteText(record, Field::Text, a.text.c_str());
    AlarmTable.WriteText(record, Field::FilePath, a.filePath.c_str());
    AlarmTable.WriteText(record, Field::Parameters, a.parameters.c_str());
    AlarmTable.WriteNumber(record, Field::Action, a.action);
    AlarmTable.WriteNumber(record, Field::Flags, a.flags);
    AlarmTable.WriteNumber(record, Field::RepeatSound, a.repeatSound);
    AlarmTable.WriteNumber(record, Field::RepeatUnit, a.repeatUnit);
    AlarmTable.WriteNumber(record, Field::CutOffWarn, a.cutOffWarn);
    AlarmTable.WriteNumber(record, Field::Reserved3, a.ordinal);
    AlarmTable.WriteNumber(record, Field::Reserved4, a.daysBefore);
}

inline AlarmFields ReadFields(uint32_t record) {
    AlarmFields a;
    a.repeatMode = AlarmTable.ReadNumber(record, Field::RepeatMode);
    a.enabled = AlarmTable.ReadNumber(record, Field::Enabled);
    a.time = ReadAlarmTime(AlarmTable, record);
    a.repeatCount = AlarmTable.ReadNumber(record, Field::RepeatCount);
    for (uint32_t d = 0; d < 7; ++d) a.days[d] = AlarmTable.ReadNumber(record, Field::Sun + d);
    a.text = AlarmTable.ReadText(record, Field::Text);
    a.filePath = AlarmTable.ReadText(record, Field::FilePath);
    a.parameters = AlarmTable.ReadText(record, Field::Parameters);
    a.action = AlarmTable.ReadNumber(record, Field::Action);
    a.flags = AlarmTable.ReadNumber(record, Field::Flags);
    a.repeatSound = AlarmTable.ReadNumber(record, Field::RepeatSound);
    a.repeatUnit = AlarmTable.ReadNumber(record, Field::RepeatUnit);
    a.cutOffWarn = AlarmTable.ReadNumber(record, Field::CutOffWarn);
    a.ordinal = AlarmTable.ReadNumber(record, Field::Reserved3);
    a.daysBefore = AlarmTable.ReadNumber(record, Field::Reserved4);
    return a;
}

inline void ExpectSameFields(const AlarmFields& want, const AlarmFields& got) {
    EXPECT_EQ(want.repeatMode, got.repeatMode);
    EXPECT_EQ(want.enabled, got.enabled);
    EXPECT_EQ(want.time, got.time);
    EXPECT_EQ(want.repeatCount, got.repeatCount);
    for (int d = 0; d < 7; ++d) EXPECT_EQ(want.days[d], got.days[d]) << "day " << d;
    EXPECT_EQ(want.text, got.text);
    EXPECT_EQ(want.filePath, got.filePath);
    EXPECT_EQ(want.parameters, got.parameters);
    EXPECT_EQ(want.action, got.action);
    EXPECT_EQ(want.flags, got.flags);
    EXPECT_EQ(want.repeatSound, got.repeatSound);
    EXPECT_EQ(want.repeatUnit, got.repeatUnit);
    EXPECT_EQ(want.cutOffWarn, got.cutOffWarn);
    EXPECT_EQ(want.ordinal, got.ordinal);
    EXPECT_EQ(want.daysBefore, got.daysBefore);
}

// ---- Script-side helpers ------------------------------------------------------

// Waits until the UI thread has handled every message posted before.
inline void Sync() {
    auto done = std::make_shared<std::atomic<bool>>(false);
    gui::Post([done] { *done = true; });
    gui::WaitUntil([done] { return done->load(); });
}

inline HWND Toolbar(HWND editor) { return GetDlgItem(editor, kAlarmToolbarId); }
inline HWND StatusBar(HWND editor) { return GetDlgItem(editor, IDC_STATUS_BAR); }

// A toolbar command as the toolbar sends it, then Sync.
inline void Do(HWND editor, int command) {
    PostMessageA(editor, WM_COMMAND, MAKEWPARAM(command, BN_CLICKED),
                 reinterpret_cast<LPARAM>(Toolbar(editor)));
    Sync();
}
// The same, for a command that opens a box: no Sync, the box is waited for.
inline void Start(HWND editor, int command) {
    PostMessageA(editor, WM_COMMAND, MAKEWPARAM(command, BN_CLICKED),
                 reinterpret_cast<LPARAM>(Toolbar(editor)));
}

// A mouse click on a toolbar button: a disabled button ignores it, a check
// button toggles.
inline void ClickTool(HWND editor, int command) {
    HWND toolbar = Toolbar(editor);
    RECT r = {};
    SendMessageA(toolbar, TB_GETRECT, command, reinterpret_cast<LPARAM>(&r));
    LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    PostMessageA(toolbar, WM_MOUSEMOVE, 0, at);
    PostMessageA(toolbar, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageA(toolbar, WM_LBUTTONUP, 0, at);
    Sync();
}

inline bool ToolEnabledIn(HWND editor, int command) {
    return SendMessageA(Toolbar(editor), TB_ISBUTTONENABLED, command, 0) != 0;
}
inline bool ToolCheckedIn(HWND editor, int command) {
    return SendMessageA(Toolbar(editor), TB_ISBUTTONCHECKED, command, 0) != 0;
}

// The enabled commands among 1..12, e.g. "1 2 3 6 7 12".
inline std::string EnabledTools(HWND editor) {
    std::string s;
    for (int command = 1; command <= 12; ++command)
        if (ToolEnabledIn(editor, command)) s += (s.empty() ? "" : " ") + std::to_string(command);
    return s;
}

inline std::string StatusPart(HWND editor, int part) {
    char text[256] = {};
    SendMessageA(StatusBar(editor), SB_GETTEXTA, part, reinterpret_cast<LPARAM>(text));
    return text;
}

// The tooltip the editor registered for one of its controls.
inline std::string Tip(HWND editor, int id) {
    char text[256] = {};
    TTTOOLINFOA tool = {};
    tool.cbSize = sizeof tool;
    tool.hwnd = editor;
    tool.uId = reinterpret_cast<UINT_PTR>(GetDlgItem(editor, id));
    tool.lpszText = text;
    HWND tips = nullptr;
    gui::OnUi([&] { tips = Editor.tips; });
    SendMessageA(tips, TTM_GETTEXTA, sizeof text, reinterpret_cast<LPARAM>(&tool));
    return text;
}

inline SYSTEMTIME Picker(HWND editor, int id) {
    SYSTEMTIME t = {};
    SendMessageA(GetDlgItem(editor, id), DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&t));
    return t;
}
inline void SetPicker(HWND editor, int id, const SYSTEMTIME& t) {
    SendMessageA(GetDlgItem(editor, id), DTM_SETSYSTEMTIME, GDT_VALID,
                 reinterpret_cast<LPARAM>(&t));
}

// The database read on the UI thread, which owns it.
template <typename T>
T OnUiValue(const std::function<T()>& read) {
    T value{};
    gui::OnUi([&] { value = read(); });
    return value;
}
inline uint32_t UiCurrentRecord() { return OnUiValue<uint32_t>([] { return CurrentRecord; }); }
inline AlarmFields UiFields(uint32_t record) {
    return OnUiValue<AlarmFields>([record] { return ReadFields(record); });
}

// The message box's second line once it is up; answers it with the button.
inline void AnswerBox(gui::ModalDriver& d, const char* line2, int button) {
    HWND box = d.WaitFor(kVersionCaption);
    EXPECT_EQ(line2, gui::Text(box, IDC_MB_TEXT2));
    gui::Click(box, button);
    d.WaitGone(box);
}

// The input box in the given form (its label), once it is up.
inline HWND WaitInputBox(gui::ModalDriver& d, const char* label) {
    HWND box = d.WaitFor(kInputCaption);
    EXPECT_EQ(label, gui::Text(box, IDC_IB_LABEL));
    return box;
}

// Search boxes left on screen (the browse form of the input box).
inline std::vector<HWND> SearchBoxes() {
    std::vector<HWND> boxes;
    for (HWND box : gui::TopWindows(kInputCaption, "#32770"))
        if (IsWindowVisible(GetDlgItem(box, IDC_IB_NEXT))) boxes.push_back(box);
    return boxes;
}

// ---- The fixture ----------------------------------------------------------------

class EditorFixture : public testing::Test {
protected:
    void SetUp() override {
        ResetProgramState();
        ClearMessageBox();
        SettingsDefaults(Settings);
        ASSERT_TRUE(guitest::MakeProgramFolder("editor", folder_, sizeof folder_));
        MainWindow = owner_.Get();
        platform::SetTimerWindow(MainWindow);
        platform::SetFakeNow(FixedNow());
    }

    void TearDown() override {
        for (HWND box : SearchBoxes()) {
            PostMessageA(box, WM_COMMAND, IDCANCEL, 0);
            gui::WaitForWindowGone(box);
        }
        platform::ClearFakeClock();
        platform::SetTimerWindow(nullptr);
        MainWindow = nullptr;
        guitest::RemoveProgramFolder(folder_);
        ClearMessageBox();
        ResetProgramState();
    }

    uint32_t AddAlarm(const AlarmFields& fields) {
        uint32_t record = AlarmTable.AddRecord();
        EXPECT_NE(0u, record);
        WriteFields(record, fields);
        return record;
    }
    uint32_t AddAlarm(const char* text, AlarmTime time = 0) {
        AlarmFields a;
        a.text = text;
        a.time = time ? time : FixedNow() + 3600 * kTicksPerSecond;
        return AddAlarm(a);
    }
    uint32_t AddTemplate(uint32_t status, const AlarmFields& fields) {
        uint32_t record = AddAlarm(fields);
        AlarmTable.SetRecordStatus(record, status);
        return record;
    }

    // Opens the editor on record in mode, as an opener does, and runs the
    // script against it; returns when the editor has closed.
    void RunEditor(uint32_t record, uint32_t mode,
                   const std::function<void(gui::ModalDriver&, HWND)>& script,
                   bool templateFlag = false) {
        CurrentRecord = record;
        EditorMode = mode;
        TemplateFlag = templateFlag;
        gui::ModalDriver driver([&](gui::ModalDriver& d) {
            HWND editor = d.WaitFor(kEditorCaption);
            script(d, editor);
            if (IsWindow(editor) && IsWindowVisible(editor)) {
                // A script that leaves the editor open closes it unsaved.
                PostMessageA(editor, WM_COMMAND, IDT_CANCEL_CLOSE, 0);
                d.WaitGone(editor);
            }
        });
        AlarmDetails(owner_.Get());
        EXPECT_TRUE(driver.Finish());
        TemplateFlag = false;
    }

    std::string Folder() const { return folder_; }

    gui::OwnerWindow owner_;
    char folder_[MAX_PATH] = {};
};

}  // namespace editortest
