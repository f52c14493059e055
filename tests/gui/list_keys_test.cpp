// The "Next Alarms" window from the keyboard (the focus on the rows, Enter,
// Delete, Insert, Escape and F1) and on a screen of another DPI.
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "resources/resource.h"
#include "tests/gui/list_window_fixture.h"
#include "tests/support/ticks.h"
#include "ui/dpi.h"
#include "ui/help.h"
#include "ui/message_box.h"
#include "ui/toolbar.h"

namespace {

using listtest::FixedNow;
using listtest::kQuietMs;

// What the help page was asked to open with, instead of the shell.
std::vector<std::string> HelpOpened;
void RecordHelp(HWND owner, const char* path) {
    char caption[64] = {};
    GetWindowTextA(owner, caption, sizeof caption);
    HelpOpened.push_back(std::string(caption) + " " + path);
}

class ListKeysTest : public listtest::ListWindowFixture {
protected:
    void SetUp() override {
        ListWindowFixture::SetUp();
        HelpOpened.clear();
        SetHelpOpener(RecordHelp);
    }
    void TearDown() override {
        SetHelpOpener(nullptr);
        ListWindowFixture::TearDown();
    }

    // The key as typed at whatever has the keyboard focus in the window.
    void Press(UINT key) {
        gui::PressKey(window_, key);
        gui::Pump(50);
    }
    // A key that opens a modal window, with the script driving it.
    bool PressWithScript(UINT key, gui::ModalDriver::Script script) {
        gui::ModalDriver driver(std::move(script));
        gui::PressKey(window_, key);
        return driver.Finish();
    }
    int FocusedRow() const {
        return static_cast<int>(
            SendMessageA(list_, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
    }
};

TEST_F(ListKeysTest, TheRowsHaveTheFocusWhenTheWindowOpensAndComesBack) {
    AddAlarm(FixedNow() + kMinute, "one");
    Open();
    EXPECT_EQ(list_, GetFocus());
    EXPECT_TRUE(GetWindowLongA(list_, GWL_STYLE) & LVS_SHOWSELALWAYS);

    gui::OwnerWindow other(true, "Elsewhere");
    SetForegroundWindow(other);
    SetFocus(other);
    gui::Pump(50);
    ASSERT_NE(list_, GetFocus());
    SetForegroundWindow(window_);
    SetActiveWindow(window_);
    gui::Pump(50);
    EXPECT_EQ(list_, GetFocus());
}

// With no row chosen yet, the keys that need one do nothing; the arrow key
// chooses the first row.
TEST_F(ListKeysTest, RowKeysWaitForARow) {
    AddAlarm(FixedNow() + kMinute, "one");
    const std::vector<std::string> before = listtest::LiveAlarms();
    Open();
    ASSERT_EQ(-1, FocusedRow());
    for (UINT key : {UINT(VK_RETURN), UINT(VK_DELETE)}) {
        Press(key);
        gui::Pump(kQuietMs);
        EXPECT_EQ(nullptr, gui::FindTopWindow("Alarm Details")) << key;
        EXPECT_EQ(nullptr, gui::FindTopWindow("VokAlarm 1.22")) << key;
    }
    EXPECT_EQ(before, listtest::LiveAlarms());
    Press(VK_DOWN);
    EXPECT_EQ(0, FocusedRow());
}

// Each key does what its toolbar button or the double-click does, on the
// row that has the focus.
TEST_F(ListKeysTest, EnterDeleteAndInsertActOnTheRows) {
    const uint32_t first = AddAlarm(FixedNow() + kMinute, "first");
    const uint32_t second = AddAlarm(FixedNow() + 2 * kMinute, "second");
    Open();
    Press(VK_DOWN);
    Press(VK_DOWN);  // the second row
    ASSERT_EQ(1, FocusedRow());

    uint32_t edited = 0;
    ASSERT_TRUE(PressWithScript(VK_RETURN, [&](gui::ModalDriver& d) {
        HWND editor = d.WaitFor("Alarm Details");
        gui::OnUi([&] { edited = CurrentRecord; });
        gui::PressEscape(editor);
        d.WaitGone(editor);
    }));
    EXPECT_EQ(second, edited);
    EXPECT_EQ(1, FocusedRow());  // the refilled rows keep the keyboard's place

    // Delete asks with "Confirm?" while the row stays shown as selected.
    bool stillSelected = false;
    std::string question;
    ASSERT_TRUE(PressWithScript(VK_DELETE, [&](gui::ModalDriver& d) {
        HWND box = d.WaitFor("VokAlarm 1.22");
        question = gui::Text(box, IDC_MB_TEXT2);
        stillSelected = gui::ListViewSelection(list_) == 1;
        gui::Click(box, IDOK);
        d.WaitGone(box);
    }));
    EXPECT_EQ("Confirm?", question);
    EXPECT_TRUE(stillSelected);
    EXPECT_EQ(static_cast<uint32_t>(Deleted), AlarmTable.RecordStatusOf(second));
    EXPECT_EQ(static_cast<uint32_t>(Live), AlarmTable.RecordStatusOf(first));

    // Insert adds one; cancelling the editor takes it away again.
    const uint32_t live = AlarmTable.LiveCount();
    uint32_t added = 0;
    ASSERT_TRUE(PressWithScript(VK_INSERT, [&](gui::ModalDriver& d) {
        HWND editor = d.WaitFor("Alarm Details");
        gui::OnUi([&] { added = AlarmTable.LiveCount(); });
        gui::PressEscape(editor);
        d.WaitGone(editor);
    }));
    EXPECT_EQ(live + 1, added);
    EXPECT_EQ(live, AlarmTable.LiveCount());
    EXPECT_TRUE(IsWindow(window_));
}

TEST_F(ListKeysTest, F1OpensTheHelpAndEscapeCloses) {
    Open();
    Press(VK_F1);
    ASSERT_EQ(1u, HelpOpened.size());
    EXPECT_EQ("Next Alarms " + std::string(ProgramFolder) + "ReadMe.htm", HelpOpened[0]);
    EXPECT_TRUE(IsWindow(window_));

    Press(VK_ESCAPE);
    ASSERT_TRUE(gui::WaitUntil([&] { return !IsWindow(window_); }));
    EXPECT_FALSE(ListOpen);
}

// The toolbar's keys, at the rows: each does what its button does. Ctrl+E
// switches all alarms; the editor's keys for buttons the list has not
// (Ctrl+Page Up) do nothing here.
TEST_F(ListKeysTest, EachToolbarKeyDoesItsCommand) {
    AddAlarm(FixedNow() + kMinute, "first");
    AddAlarm(FixedNow() + 2 * kMinute, "second");
    Open();
    Press(VK_DOWN);
    ASSERT_EQ(0, FocusedRow());
    uint32_t mode = 0;
    auto closeEditor = [&mode](gui::ModalDriver& d) {
        HWND editor = d.WaitFor("Alarm Details");
        gui::OnUi([&] { mode = EditorMode; });
        gui::PressEscape(editor);
        d.WaitGone(editor);
    };
    auto cancelBox = [](const char* caption) {
        return [caption](gui::ModalDriver& d) {
            HWND box = d.WaitFor(caption);
            gui::PressEscape(box);
            d.WaitGone(box);
        };
    };
    struct Case {
        const char* name;
        UINT key;
        UINT modifiers;
        gui::ModalDriver::Script script;  // what opens, or null for nothing
        uint32_t editorMode;              // EditorMode in the editor, when one opens
    };
    const Case cases[] = {
        {"Ctrl+N adds", 'N', gui::Ctrl, closeEditor, NewDefaults},
        {"Ctrl+D copies", 'D', gui::Ctrl, closeEditor, NewCopy},
        {"Ctrl+Delete asks", VK_DELETE, gui::Ctrl, cancelBox("VokAlarm 1.22"), 0},
        {"Ctrl+G asks for a number", 'G', gui::Ctrl, cancelBox("VokAlarm"), 0},
        {"Ctrl+F asks what to search for", 'F', gui::Ctrl, cancelBox("VokAlarm"), 0},
        {"Ctrl+T tests", 'T', gui::Ctrl, nullptr, 0},
        {"Ctrl+Page Up is not the list's", VK_PRIOR, gui::Ctrl, nullptr, 0},
    };
    const std::vector<std::string> before = listtest::LiveAlarms();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mode = 0;
        if (c.script) {
            gui::ModalDriver driver(c.script);
            gui::PressKey(window_, c.key, c.modifiers);
            ASSERT_TRUE(driver.Finish());
            if (c.editorMode) {
                EXPECT_EQ(c.editorMode, mode);
            }
        } else {
            gui::PressKey(window_, c.key, c.modifiers);
            gui::Pump(kQuietMs);
            for (const char* caption : {"Alarm Details", "VokAlarm 1.22", "VokAlarm"})
                EXPECT_EQ(nullptr, gui::FindTopWindow(caption, "#32770")) << caption;
        }
        EXPECT_EQ(before, listtest::LiveAlarms());
        EXPECT_TRUE(IsWindow(window_));
    }

    ASSERT_EQ(1u, Settings.AlarmsOn);
    Press(VK_TAB);
    EXPECT_EQ(toolbar_, GetFocus()) << "Tab from the rows reaches the toolbar";
    gui::PressKey(window_, 'E', gui::Ctrl);
    gui::Pump(50);
    EXPECT_EQ(0u, Settings.AlarmsOn) << "the key works at the toolbar too";
    EXPECT_FALSE(SendMessageA(toolbar_, TB_ISBUTTONCHECKED, IDT_ON_OFF, 0));
    EXPECT_EQ("Alarms Disabled", listtest::StatusPart(status_, 2));
    Press(VK_TAB);
    EXPECT_EQ(list_, GetFocus()) << "and Tab goes back to the rows";
    gui::PressKey(window_, 'E', gui::Ctrl);
    gui::Pump(50);
    EXPECT_EQ(1u, Settings.AlarmsOn);

    gui::PressKey(window_, 'S', gui::Ctrl);
    ASSERT_TRUE(gui::WaitUntil([&] { return !IsWindow(window_); })) << "Ctrl+S closes";
    EXPECT_FALSE(ListOpen);
}

// Alarms that are off, or whose time has passed, have no row; the keyboard
// reaches them all the same: Ctrl+G by their number, then Ctrl+Page Down in
// the editor on to the next.
TEST_F(ListKeysTest, AlarmsWithoutARowAreReachedByTheirNumber) {
    AddAlarm(FixedNow() + kMinute, "listed");
    const uint32_t off = AddAlarm(FixedNow() + 2 * kMinute, "switched off", 0);
    const uint32_t passed = AddAlarm(FixedNow() - kMinute, "passed");
    Open();
    ASSERT_EQ((std::vector<std::string>{"listed"}), Column(3));
    std::vector<uint32_t> reached;
    gui::ModalDriver driver([&](gui::ModalDriver& d) {
        HWND box = d.WaitFor("VokAlarm");
        gui::SetText(box, IDC_IB_EDIT, "2");
        gui::Click(box, IDOK);
        d.WaitGone(box);
        HWND editor = d.WaitFor("Alarm Details");
        gui::OnUi([&] { reached.push_back(CurrentRecord); });
        gui::PressKey(editor, VK_NEXT, gui::Ctrl);
        gui::Pump(100);
        gui::OnUi([&] { reached.push_back(CurrentRecord); });
        EXPECT_EQ("passed", gui::Text(editor, IDC_AD_TEXT));
        gui::PressEscape(editor);
        d.WaitGone(editor);
    });
    gui::PressKey(window_, 'G', gui::Ctrl);
    ASSERT_TRUE(driver.Finish());
    EXPECT_EQ((std::vector<uint32_t>{off, passed}), reached);
}

// At the toolbar the arrows move between its buttons and Space presses one.
TEST_F(ListKeysTest, TheToolbarWorksFromTheKeyboard) {
    Open();
    ASSERT_EQ(1u, Settings.AlarmsOn);
    Press(VK_TAB);
    ASSERT_EQ(toolbar_, GetFocus());
    EXPECT_EQ(0, SendMessageA(toolbar_, TB_GETHOTITEM, 0, 0)) << "on Save and Close";
    Press(VK_RIGHT);
    EXPECT_EQ(1, SendMessageA(toolbar_, TB_GETHOTITEM, 0, 0));
    Press(VK_SPACE);
    EXPECT_EQ(0u, Settings.AlarmsOn);
    Press(VK_LEFT);
    Press(VK_RETURN);
    ASSERT_TRUE(gui::WaitUntil([&] { return !IsWindow(window_); })) << "Enter on Save and Close";

    Open();
    Press(VK_TAB);
    ASSERT_EQ(toolbar_, GetFocus());
    Press(VK_ESCAPE);
    ASSERT_TRUE(gui::WaitUntil([&] { return !IsWindow(window_); })) << "Escape at the toolbar closes too";
    EXPECT_FALSE(ListOpen);
}

TEST_F(ListKeysTest, EveryControlHasAnAccessibleName) {
    AddAlarm(FixedNow() + kMinute, "one");
    Open();
    EXPECT_EQ(std::vector<std::string>(), gui::UnnamedControls(window_));
    EXPECT_EQ("Next alarms", gui::AccessibleName(list_));
    EXPECT_EQ("Commands", gui::AccessibleName(toolbar_));
}

// Moved to a screen of 150 % and back: the window takes the size the system
// offers, the columns, fonts and toolbar images grow with it, and every
// child stays in its place.
TEST_F(ListKeysTest, ADpiChangeRescalesEverythingAndMovesNothingOutOfPlace) {
    for (int i = 1; i <= 20; ++i) AddAlarm(FixedNow() + i * kMinute, "row");
    Open();
    const UINT start = ListControls.dpi;
    const int firstColumn = static_cast<int>(SendMessageA(list_, LVM_GETCOLUMNWIDTH, 0, 0));
    auto fontHeight = [&] {
        LOGFONTA face = {};
        GetObjectA(reinterpret_cast<HFONT>(SendMessageA(list_, WM_GETFONT, 0, 0)), sizeof face, &face);
        return face.lfHeight < 0 ? -face.lfHeight : face.lfHeight;
    };
    const LONG startFont = fontHeight();
    struct Step {
        UINT dpi;
        int imageSize;
    } steps[] = {{start * 3 / 2, start * 3 / 2 >= 192 ? 32 : 24}, {start, start >= 144 ? 24 : 16}};
    for (const Step& step : steps) {
        SCOPED_TRACE("to " + std::to_string(step.dpi) + " DPI");
        RECT frame = {};
        GetWindowRect(window_, &frame);
        RECT offered = {frame.left, frame.top, frame.left + MulDiv(frame.right - frame.left, step.dpi, ListControls.dpi),
                        frame.top + MulDiv(frame.bottom - frame.top, step.dpi, ListControls.dpi)};
        SendMessageA(window_, WM_DPICHANGED, MAKEWPARAM(step.dpi, step.dpi),
                     reinterpret_cast<LPARAM>(&offered));
        gui::Pump(50);
        RECT now = {};
        GetWindowRect(window_, &now);
        EXPECT_EQ(offered.right - offered.left, now.right - now.left);
        EXPECT_EQ(offered.bottom - offered.top, now.bottom - now.top);
        EXPECT_EQ(step.dpi, ListControls.dpi);
        EXPECT_NEAR(MulDiv(firstColumn, step.dpi, start),
                    SendMessageA(list_, LVM_GETCOLUMNWIDTH, 0, 0), 1);
        EXPECT_NEAR(MulDiv(startFont, step.dpi, start), fontHeight(), 1);
        EXPECT_EQ(step.imageSize, ToolbarImageSize(toolbar_));
        ExpectLaidOut();
        EXPECT_EQ(20, gui::ListViewCount(list_));
    }
}

}  // namespace
