// The "Next Alarms" window, opened as the main window opens it and driven
// with the mouse: its rows, its toolbar, its status bar and its closing.
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "list/list_internal.h"
#include "list/list_window.h"
#include "resources/resource.h"
#include "scheduler/schedule.h"
#include "store/text.h"
#include "tests/gui/list_test_support.h"
#include "tests/gui/list_window_fixture.h"
#include "ui/dpi.h"
#include "ui/message_box.h"

namespace {

using listtest::FixedNow;


using ListWindowTest = listtest::ListWindowFixture;
using listtest::kQuietMs;

// Opens the real list window through the fixture and checks it by what a user would see: cell
// texts, status bar parts, tool tips and the windows that clicks bring up, along with the
// program's shared state such as AlarmTable, Settings, CurrentRecord and EditorMode. Tests add
// their alarms before calling Open, because the rows are filled from the table then; times are
// offsets from a fixed clock standing at 12:00:00 on 15/06/2030. A click that opens a modal window
// does not return until that window closes, so a script started beforehand answers it, and its
// findings are read once it has finished.
TEST_F(ListWindowTest, OpensCentredWithItsBarsAndColumns) {
    // Marked as armed before opening, so that the check for a stopped TimerAlarm further down has
    // a timer to stop.
    AlarmTimerArmed = true;
    Open();
    EXPECT_EQ("Next Alarms", gui::WindowText(window_));
    char className[32] = {};
    GetClassNameA(window_, className, sizeof className);
    EXPECT_STREQ("AlarmBox", className);
    EXPECT_EQ(MainWindow, GetWindow(window_, GW_OWNER));
    DWORD style = static_cast<DWORD>(GetWindowLongA(window_, GWL_STYLE));
    // WS_OVERLAPPEDWINDOW is several style bits together, so the masked value is compared with the
    // whole set; a plain non-zero test would pass with just one of them.
    EXPECT_EQ(static_cast<DWORD>(WS_OVERLAPPEDWINDOW), style & WS_OVERLAPPEDWINDOW);
    // 450 x 300 at 96 DPI, in proportion at any other.
    const UINT dpi = DpiOf(window_);
    const int width = ScaleToDpi(450, dpi), height = ScaleToDpi(300, dpi);
    RECT frame = {};
    GetWindowRect(window_, &frame);
    EXPECT_EQ(width, frame.right - frame.left);
    EXPECT_EQ(height, frame.bottom - frame.top);
    // Centred on the full primary screen, not on the work area without the taskbar: at 96 DPI on a
    // 1920 x 1080 screen the left edge is (1920 - 450) / 2 = 735 and the top (1080 - 300) / 2 =
    // 390.
    EXPECT_EQ((GetSystemMetrics(SM_CXSCREEN) - width) / 2, frame.left);
    EXPECT_EQ((GetSystemMetrics(SM_CYSCREEN) - height) / 2, frame.top);

    // The opening sequence's state.
    EXPECT_TRUE(ListOpen);
    EXPECT_EQ(static_cast<uint32_t>(RequestNone), WindowRequest);
    EXPECT_EQ(static_cast<uint32_t>(Existing), EditorMode);
    EXPECT_TRUE(TimerStopped(TimerAlarm));

    // Toolbar: the list's buttons in order, 3 a checked check button.
    const int expected[] = {1, 3, 0, 4, 5, 6, 7, 0, 10, 11, 0, 12};
    // Twelve counts the separators too: nine buttons and three zeros in the table above. A wrong
    // count ends the test here, before the loop asks for buttons that may not exist.
    ASSERT_EQ(12, SendMessageA(toolbar_, TB_BUTTONCOUNT, 0, 0));
    for (int i = 0; i < 12; ++i) {
        TBBUTTON button = {};
        SendMessageA(toolbar_, TB_GETBUTTON, i, reinterpret_cast<LPARAM>(&button));
        if (expected[i] == 0) {
            EXPECT_TRUE(button.fsStyle & TBSTYLE_SEP) << "button " << i;
        } else {
            EXPECT_EQ(expected[i], button.idCommand) << "button " << i;
            // Comparing two truth values checks both directions: button 3 must have the check
            // style and no other button may have it.
            EXPECT_EQ(expected[i] == 3, (button.fsStyle & TBSTYLE_CHECK) != 0) << "button " << i;
        }
    }
    EXPECT_TRUE(SendMessageA(toolbar_, TB_ISBUTTONCHECKED, IDT_ON_OFF, 0));
    // The tip of button 3 names what a click would do, not the present state: it offers to disable
    // while the status bar says "Alarms Enabled".
    const std::pair<int, const char*> tips[] = {
        {1, "Save and Close (Ctrl+S)"},    {3, "Disable All Alarms (Ctrl+E)"},
        {4, "Add New Alarm (Ctrl+N)"},     {5, "Copy This Alarm (Ctrl+D)"},
        {6, "Delete This Alarm (Ctrl+Delete)"}, {7, "Test This Alarm (Ctrl+T)"},
        {10, "Goto Alarm (Ctrl+G)"},       {11, "Search for Alarm (Ctrl+F)"},
        {12, "Help! (F1)"}};
    for (const auto& tip : tips)
        EXPECT_EQ(tip.second, listtest::ToolTipFromParent(window_, toolbar_, tip.first));

    // Status bar 60 in thirds; list view 0 with its edge, view and columns.
    EXPECT_EQ(IDC_LW_STATUS, GetDlgCtrlID(status_));
    RECT client = {};
    GetClientRect(window_, &client);
    // One slot more than the three parts expected, since the message returns how many parts the
    // bar has and a fourth would then show in the count. A right edge of -1 means that the part
    // runs to the end of the bar.
    int parts[4] = {};
    ASSERT_EQ(3, SendMessageA(status_, SB_GETPARTS, 4, reinterpret_cast<LPARAM>(parts)));
    EXPECT_EQ(client.right / 3, parts[0]);
    EXPECT_EQ(client.right * 2 / 3, parts[1]);
    EXPECT_EQ(-1, parts[2]);
    EXPECT_EQ("0 Alarms in DataBase", listtest::StatusPart(status_, 0));
    EXPECT_EQ("12:00:00 on 15/06/2030", listtest::StatusPart(status_, 1));
    EXPECT_EQ("Alarms Enabled", listtest::StatusPart(status_, 2));

    EXPECT_EQ(IDC_LW_LIST, GetDlgCtrlID(list_));
    EXPECT_TRUE(GetWindowLongA(list_, GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
    EXPECT_EQ(LVS_REPORT, GetWindowLongA(list_, GWL_STYLE) & LVS_TYPEMASK);
    // Just the two styles of interest are compared, so further extended styles on the control
    // would not fail the test.
    DWORD extended = static_cast<DWORD>(SendMessageA(list_, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0));
    EXPECT_EQ(static_cast<DWORD>(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT),
              extended & (LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT));
    const std::pair<const char*, int> columns[] = {
        {"No.", 30}, {"Action", 45}, {"Time", 160}, {"Text", 190}};
    for (int i = 0; i < 4; ++i) {
        char title[32] = {};
        LVCOLUMNA column = {};
        // The mask tells the list view which members to fill in; the title is written to the
        // caller's buffer, whose size has to be given with it.
        column.mask = LVCF_TEXT | LVCF_WIDTH;
        column.pszText = title;
        column.cchTextMax = sizeof title;
        ASSERT_TRUE(SendMessageA(list_, LVM_GETCOLUMNA, i, reinterpret_cast<LPARAM>(&column)));
        EXPECT_STREQ(columns[i].first, title);
        EXPECT_EQ(ScaleToDpi(columns[i].second, dpi), column.cx);
    }
    gui::Snapshot("list-empty", window_);
}

// Nothing to come, in three ways: one row, "No alarms set!", with an empty
// "No." that no command and no double-click can use.
TEST_F(ListWindowTest, NothingToComeShowsTheSingleNoAlarmsRow) {
    // The fill functions capture nothing and reach the fixture through their parameter, so one
    // table can hold all three ways of having nothing to come.
    struct Case {
        const char* name;
        std::function<void(ListWindowTest&)> fill;
    };
    const Case cases[] = {
        {"empty database", [](ListWindowTest&) {}},
        {"all disabled",
         [](ListWindowTest& t) {
             // The third argument is the enabled value. Only exactly 1 counts as enabled, which is
             // why the alarm with a 2 gets no row either, although its time is still ahead.
             t.AddAlarm(FixedNow() + kMinute, "off one", 0);
             t.AddAlarm(FixedNow() + 2 * kMinute, "off two", 0);
             t.AddAlarm(FixedNow() + 3 * kMinute, "enabled 2 is not 1", 2);
         }},
        {"all past",
         [](ListWindowTest& t) {
             t.AddAlarm(FixedNow() - kMinute, "gone");
             // An alarm due at the present moment already counts as past: a row needs a time
             // strictly later than now.
             t.AddAlarm(FixedNow(), "this very tick");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework has already run SetUp once and will run TearDown after the body, so each
        // round closes the current setup first and then makes a new one. The calls stay paired,
        // and no alarm or window of one case reaches the next.
        TearDown();
        SetUp();
        c.fill(*this);
        // Taken before the window opens, so the comparison at the end covers the opening as well
        // as the clicks.
        std::vector<std::string> before = listtest::LiveAlarms();
        Open();
        ASSERT_EQ(1, gui::ListViewCount(list_));
        EXPECT_EQ("", gui::ListViewText(list_, 0, 0));
        EXPECT_EQ("", gui::ListViewText(list_, 0, 1));
        EXPECT_EQ("", gui::ListViewText(list_, 0, 2));
        EXPECT_EQ("No alarms set!", gui::ListViewText(list_, 0, 3));

        listtest::DoubleClickRow(list_, 0);
        gui::Pump(kQuietMs);
        EXPECT_EQ(nullptr, gui::FindTopWindow("Alarm Details"));
        ExpectNothingOpens(IDT_DELETE, "VokAlarm 1.22");
        ExpectNothingOpens(IDT_COPY, "Alarm Details");
        EXPECT_EQ(before, listtest::LiveAlarms());
    }
}

TEST_F(ListWindowTest, RowsComeInFiringOrderWithTheirAlarmNumbers) {
    // Slots 1..7: the earliest is alarm 5; alarms 3 and 7 share a time; the
    // disabled, the past one and a template stay out.
    AddAlarm(FixedNow() + 30 * kMinute, "third");                  // 1
    // A disabled alarm has no row but still takes a number, as does the past one in slot 4; that
    // is why the rows below show gaps in their numbers.
    AddAlarm(FixedNow() + 10 * kMinute, "disabled", 0);            // 2
    AddAlarm(FixedNow() + 20 * kMinute, "same time, lower slot");  // 3
    AddAlarm(FixedNow() - 10 * kMinute, "past");                   // 4
    AddAlarm(FixedNow() + 5 * kMinute, "first", 1, 3);             // 5
    uint32_t tmpl = AddAlarm(FixedNow() + kMinute, "template");    // 6
    // A template is not a live alarm and takes no number, so the alarm in slot 7 is number 6.
    AlarmTable.SetRecordStatus(tmpl, NormalTemplate);
    AddAlarm(FixedNow() + 20 * kMinute, "same time, higher slot", 1, 11);  // 7 -> alarm 6
    Open();

    // By time: slot 5 at 12:05, slots 3 and 7 at 12:20 with the lower slot first, slot 1 at 12:30.
    // The column shows alarm numbers, so slot 7 appears as 6.
    EXPECT_EQ((std::vector<std::string>{"5", "3", "6", "1"}), Column(0));
    EXPECT_EQ((std::vector<std::string>{"File", "Beep", "POff", "Beep"}), Column(1));
    EXPECT_EQ((std::vector<std::string>{"12:05:00 on 15/06/2030", "12:20:00 on 15/06/2030",
                                        "12:20:00 on 15/06/2030", "12:30:00 on 15/06/2030"}),
              Column(2));
    EXPECT_EQ((std::vector<std::string>{"first", "same time, lower slot",
                                        "same time, higher slot", "third"}),
              Column(3));
    EXPECT_EQ(1u, CurrentPosition);  // the last row's alarm number
    // The count takes in the disabled and the past alarm but not the template: seven slots less
    // one.
    EXPECT_EQ("6 Alarms in DataBase", listtest::StatusPart(status_, 0));
    gui::Snapshot("list-rows", window_);
}

// A monthly alarm's row says its repeat after its text.
TEST_F(ListWindowTest, MonthlyAlarmsSayTheirRepeatAfterTheirText) {
    const uint32_t second = AddAlarm(FixedNow() + 10 * kMinute, "Team meeting");
    // The weekday flag and the ordinal in Reserved3 together give the rule: Tue with 2 reads "2nd
    // Tue".
    AlarmTable.WriteNumber(second, Field::RepeatMode, RepeatWeekDayOfMonth);
    AlarmTable.WriteNumber(second, Field::Tue, 1);
    AlarmTable.WriteNumber(second, Field::Reserved3, 2);
    const uint32_t last = AddAlarm(FixedNow() + 20 * kMinute, "");
    AlarmTable.WriteNumber(last, Field::RepeatMode, RepeatLastDayOfMonth);
    AlarmTable.WriteNumber(last, Field::RepeatCount, 3);
    // For the last-day mode Reserved4 holds how many days earlier the alarm comes, and RepeatCount
    // the months between: 2 and 3 read "2 days before the last day every 3 months". With no text
    // of its own, the row starts at the bracket without a leading space.
    AlarmTable.WriteNumber(last, Field::Reserved4, 2);
    AddAlarm(FixedNow() + 30 * kMinute, "once");
    Open();
    EXPECT_EQ((std::vector<std::string>{"Team meeting (2nd Tue every month)",
                                        "(2 days before the last day every 3 months)", "once"}),
              Column(3));
    gui::Snapshot("list-monthly", window_);
}

TEST_F(ListWindowTest, AHundredAndFiftyComingAlarmsFillAHundredAndOneRows) {
    // Added latest first, so that firing order is the reverse of slot order.
    for (int i = 150; i >= 1; --i) AddAlarm(FixedNow() + i * kMinute, "many");
    Open();
    // The list stops at 101 rows, keeping the earliest alarms; the status bar still counts all
    // 150.
    ASSERT_EQ(101, gui::ListViewCount(list_));
    EXPECT_EQ("150", gui::ListViewText(list_, 0, 0));
    EXPECT_EQ("12:01:00 on 15/06/2030", gui::ListViewText(list_, 0, 2));
    // Row r holds alarm 150 - r, due r + 1 minutes from now, so the last row, 100, is alarm 50 at
    // 12:00 plus 101 minutes, which is 13:41.
    EXPECT_EQ("50", gui::ListViewText(list_, 100, 0));
    EXPECT_EQ("13:41:00 on 15/06/2030", gui::ListViewText(list_, 100, 2));
    EXPECT_EQ("150 Alarms in DataBase", listtest::StatusPart(status_, 0));
}

TEST_F(ListWindowTest, RowCommandsDoNothingBeforeARowIsChosen) {
    AddAlarm(FixedNow() + kMinute, "one");
    AddAlarm(FixedNow() + 2 * kMinute, "two");
    std::vector<std::string> before = listtest::LiveAlarms();
    Open();
    // The answer -1 means that no row has the focus, which is the condition this test depends on.
    ASSERT_EQ(-1, static_cast<int>(SendMessageA(list_, LVM_GETNEXTITEM, static_cast<WPARAM>(-1),
                                                LVNI_FOCUSED)));
    CurrentRecord = 777;  // every one of the three would name its alarm here
    ExpectNothingOpens(IDT_DELETE, "VokAlarm 1.22");
    ExpectNothingOpens(IDT_COPY, "Alarm Details");
    // No window caption is looked for after this command, so the untouched CurrentRecord is the
    // evidence that it did nothing.
    listtest::ClickToolbarButton(toolbar_, IDT_TEST);
    gui::Pump(kQuietMs);
    EXPECT_EQ(777u, CurrentRecord);
    EXPECT_EQ(before, listtest::LiveAlarms());
    EXPECT_EQ(2, gui::ListViewCount(list_));
}

TEST_F(ListWindowTest, DeleteAsksAndOnlyOkDeletes) {
    AddAlarm(FixedNow() + kMinute, "keep");
    uint32_t doomed = AddAlarm(FixedNow() + 2 * kMinute, "doomed");
    Open();
    // Clicked once, before both rounds: the row must still be chosen after Cancel, or the second
    // click on the button would bring up no box.
    listtest::ClickRow(list_, 1);
    gui::Pump(50);
    for (bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        std::string line2;
        bool listDisabled = false;
        ASSERT_TRUE(ClickWithScript(IDT_DELETE, [&](gui::ModalDriver& d) {
            HWND box = d.WaitFor("VokAlarm 1.22");
            line2 = gui::Text(box, IDC_MB_TEXT2);
            // Read while the box is up, as the owner is enabled again once a modal window closes.
            listDisabled = !IsWindowEnabled(window_);
            gui::Click(box, ok ? IDOK : IDCANCEL);
            d.WaitGone(box);
        }));
        EXPECT_EQ("Confirm?", line2);
        EXPECT_TRUE(listDisabled);
        // The command sets CurrentRecord to the chosen alarm whichever answer is given.
        EXPECT_EQ(doomed, CurrentRecord);
    }
    EXPECT_EQ(static_cast<uint32_t>(Deleted), AlarmTable.RecordStatusOf(doomed));
    EXPECT_EQ((std::vector<std::string>{"keep"}), Column(3));
    EXPECT_EQ("1 Alarms in DataBase", listtest::StatusPart(status_, 0));
}

TEST_F(ListWindowTest, DoubleClickOpensTheEditorOnThatAlarm) {
    // Slot order is the reverse of firing order here, so row 0 belongs to the second slot; taking
    // the row index for the slot would open the wrong alarm.
    AddAlarm(FixedNow() + 2 * kMinute, "second");
    uint32_t first = AddAlarm(FixedNow() + kMinute, "first");
    Open();
    uint32_t shown = 0;
    // The driver must exist before the double click, which does not come back until the editor is
    // closed.
    gui::ModalDriver driver([&](gui::ModalDriver& d) {
        HWND editor = d.WaitFor("Alarm Details");
        // The script has a thread of its own, so the program's state is read on the thread that
        // owns the windows.
        gui::OnUi([&] { shown = CurrentRecord; });
        gui::PressEscape(editor);
        d.WaitGone(editor);
    });
    listtest::DoubleClickRow(list_, 0);
    ASSERT_TRUE(driver.Finish());
    EXPECT_EQ(first, shown);
    EXPECT_EQ(static_cast<uint32_t>(Existing), EditorMode);
}

// The copy is made in a hole below the alarm it copies: the add shifts that
// alarm's number, so it must be followed by its slot, not by its number.
TEST_F(ListWindowTest, CopyCopiesTheChosenAlarmAndCancelLeavesTheDatabase) {
    AddAlarm(FixedNow() + 3 * kMinute, "before");              // 1
    uint32_t hole = AddAlarm(FixedNow() + 4 * kMinute, "old");  // 2, deleted below
    uint32_t source = AddAlarm(FixedNow() + kMinute, "source");  // 3, alarm 2
    // With slot 2 empty, the source in slot 3 becomes alarm 2. A copy fills slot 2 and takes that
    // number, pushing the source to 3.
    AlarmTable.DeleteRecord(hole);
    std::vector<std::string> before = listtest::LiveAlarms();
    Open();
    ASSERT_EQ("2", gui::ListViewText(list_, 0, 0));

    // Cancel goes first, so that the database can be compared with its starting state before Save
    // adds a record.
    for (bool save : {false, true}) {
        SCOPED_TRACE(save ? "Save" : "Cancel");
        listtest::ClickRow(list_, 0);
        gui::Pump(50);
        std::string text;
        uint32_t mode = 0;
        ASSERT_TRUE(ClickWithScript(IDT_COPY, [&](gui::ModalDriver& d) {
            HWND editor = d.WaitFor("Alarm Details");
            text = gui::Text(editor, IDC_AD_TEXT);
            gui::OnUi([&] { mode = EditorMode; });
            if (save)
                gui::PressEnter(editor);
            else
                gui::PressEscape(editor);
            d.WaitGone(editor);
        }));
        EXPECT_EQ("source", text);
        EXPECT_EQ(static_cast<uint32_t>(NewCopy), mode);
        EXPECT_EQ(static_cast<uint32_t>(Existing), EditorMode);
        if (!save) {
            EXPECT_EQ(before, listtest::LiveAlarms());
        }
    }
    // The saved copy landed in the freed slot and is now the current record, while the source
    // keeps its own slot.
    EXPECT_EQ(hole, CurrentRecord);
    EXPECT_STREQ("source", AlarmTable.ReadText(hole, Field::Text));
    EXPECT_STREQ("source", AlarmTable.ReadText(source, Field::Text));
    EXPECT_EQ(3u, AlarmTable.LiveCount());
    EXPECT_EQ(3, gui::ListViewCount(list_));
}

TEST_F(ListWindowTest, GotoWithNoAlarmsAddsOne) {
    Open();
    std::string status;
    uint32_t mode = 0;
    // With nothing to go to, no number is asked for: the script waits straight for the editor,
    // opened on a new alarm with default values.
    ASSERT_TRUE(ClickWithScript(IDT_GOTO, [&](gui::ModalDriver& d) {
        HWND editor = d.WaitFor("Alarm Details");
        gui::OnUi([&] { mode = EditorMode; });
        gui::PressEscape(editor);
        d.WaitGone(editor);
    }));
    EXPECT_EQ(static_cast<uint32_t>(NewDefaults), mode);
    EXPECT_EQ(0u, AlarmTable.LiveCount());  // cancelled, so removed again
    EXPECT_EQ("No alarms set!", gui::ListViewText(list_, 0, 3));
}

TEST_F(ListWindowTest, GotoANumberThatNamesNoAlarmOpensTheFirst) {
    uint32_t first = AddAlarm(FixedNow() + 2 * kMinute, "first");
    AddAlarm(FixedNow() + kMinute, "second");
    Open();
    // Numbers start at 1, so 0 is as invalid as 99, and both lead to alarm 1. That is the lowest
    // number, not the earliest time: alarm 2 fires first here. The valid 2 shows that a good
    // number is still followed.
    for (const char* typed : {"99", "0", "2"}) {
        SCOPED_TRACE(typed);
        std::string offered;
        uint32_t shown = 0;
        ASSERT_TRUE(ClickWithScript(IDT_GOTO, [&](gui::ModalDriver& d) {
            HWND box = d.WaitFor("VokAlarm");
            offered = gui::Text(box, IDC_IB_EDIT);
            gui::SetText(box, IDC_IB_EDIT, typed);
            gui::Click(box, IDOK);
            HWND editor = d.WaitFor("Alarm Details");
            gui::OnUi([&] { shown = CurrentRecord; });
            gui::PressEscape(editor);
            d.WaitGone(editor);
        }));
        EXPECT_EQ(typed[0] == '2' ? AlarmTable.NthLive(2) : first, shown);
        EXPECT_FALSE(offered.empty());  // CurrentPosition, the last row's number
    }
}

TEST_F(ListWindowTest, ButtonThreeSwitchesAllAlarmsAndTheThirdPart) {
    Settings.AlarmsOn = 1;
    Open();
    listtest::ClickToolbarButton(toolbar_, IDT_ON_OFF);
    // Waits for the setting to change before looking at the button, the tip and the status bar
    // that follow it.
    ASSERT_TRUE(gui::WaitUntil([] { return Settings.AlarmsOn == 0; }));
    EXPECT_EQ("Alarms Disabled", listtest::StatusPart(status_, 2));
    EXPECT_FALSE(SendMessageA(toolbar_, TB_ISBUTTONCHECKED, IDT_ON_OFF, 0));
    EXPECT_EQ("Enable Alarms (Ctrl+E)", listtest::ToolTipFromParent(window_, toolbar_, IDT_ON_OFF));
    listtest::ClickToolbarButton(toolbar_, IDT_ON_OFF);
    ASSERT_TRUE(gui::WaitUntil([] { return Settings.AlarmsOn == 1; }));
    EXPECT_EQ("Alarms Enabled", listtest::StatusPart(status_, 2));
    EXPECT_EQ("Disable All Alarms (Ctrl+E)", listtest::ToolTipFromParent(window_, toolbar_, IDT_ON_OFF));
}

TEST_F(ListWindowTest, OpensUncheckedWhenAlarmsAreOff) {
    // Set before Open, because the opening takes the button's state and the status text from it.
    Settings.AlarmsOn = 0;
    Open();
    EXPECT_FALSE(SendMessageA(toolbar_, TB_ISBUTTONCHECKED, IDT_ON_OFF, 0));
    EXPECT_EQ("Alarms Disabled", listtest::StatusPart(status_, 2));
}

// A timer armed while the list was open (a pause that ended, say) must not
// survive alarms that the list switched off: the recompute at 1033 would
// return at once and leave it running.
TEST_F(ListWindowTest, ClosingStopsAnArmedTimerWhileAlarmsAreOff) {
    for (bool alarmsOn : {false, true}) {
        SCOPED_TRACE(alarmsOn ? "alarms on" : "alarms off");
        TearDown();
        SetUp();
        Settings.AlarmsOn = alarmsOn ? 1 : 0;
        Open();
        // Set after Open, since the opening itself stops the timer; the recorded calls are then
        // cleared so that this earlier stop is not taken for the one made on closing.
        AlarmTimerArmed = true;
        ClearTimerCalls();
        MSG stale;
        while (PeekMessageA(&stale, MainWindow, MsgListClosed, MsgListClosed, PM_REMOVE)) {}
        listtest::ClickToolbarButton(toolbar_, IDT_SAVE_CLOSE);
        ASSERT_TRUE(gui::WaitUntil([&] { return !IsWindow(window_); }));
        EXPECT_FALSE(ListOpen);
        // With alarms off the closing must stop the timer itself; with alarms on it must leave it
        // armed, for the recompute to deal with.
        EXPECT_EQ(!alarmsOn, TimerStopped(TimerAlarm));
        EXPECT_EQ(alarmsOn, AlarmTimerArmed);
    }
}

TEST_F(ListWindowTest, TheCloseBoxPostsTheRecomputeToTheMainWindow) {
    Open();
    MSG msg;
    // Empties the queue of earlier messages of this kind, so that the one found below can only
    // come from this close.
    while (PeekMessageA(&msg, MainWindow, MsgListClosed, MsgListClosed, PM_REMOVE)) {}
    // The test runs on the window's thread: the close is handled at once, and
    // the owner stand-in's queue is looked at before anything dispatches it.
    SendMessageA(window_, WM_CLOSE, 0, 0);
    EXPECT_TRUE(PeekMessageA(&msg, MainWindow, MsgListClosed, MsgListClosed, PM_REMOVE));
    EXPECT_EQ(0u, msg.wParam);
    EXPECT_EQ(0, msg.lParam);
    EXPECT_FALSE(IsWindow(window_));
    EXPECT_FALSE(ListOpen);
}

TEST_F(ListWindowTest, ResizeKeepsTheListBetweenTheBars) {
    for (int i = 1; i <= 30; ++i) AddAlarm(FixedNow() + i * kMinute, "row");
    Open();
    // Larger, smaller, then the starting size at 96 DPI, so the layout is tried both growing and
    // shrinking. These are plain pixels; the bar heights in the layout check are what scale with
    // the DPI.
    for (SIZE size : {SIZE{640, 480}, SIZE{300, 200}, SIZE{450, 300}}) {
        SCOPED_TRACE(std::to_string(size.cx) + "x" + std::to_string(size.cy));
        // The two zeros for the position are ignored because of SWP_NOMOVE.
        SetWindowPos(window_, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER);
        gui::Pump(50);
        ExpectLaidOut();
    }
}

TEST_F(ListWindowTest, TheClockRunsWhileTheRowsStay) {
    AddAlarm(FixedNow() + kMinute, "soon");
    Open();
    // Puts the clock a minute past the alarm; the wait below allows three real seconds for the
    // window to show the new time.
    platform::SetFakeNow(FixedNow() + 2 * kMinute);
    ASSERT_TRUE(gui::WaitUntil(
        [&] { return listtest::StatusPart(status_, 1) == "12:02:00 on 15/06/2030"; }, 3000));
    EXPECT_EQ("soon", gui::ListViewText(list_, 0, 3));  // passed, but not refilled
}

TEST_F(ListWindowTest, AddNewAlarmThenCancelRemovesItAgain) {
    AddAlarm(FixedNow() + kMinute, "existing");
    std::vector<std::string> before = listtest::LiveAlarms();
    Open();
    std::string status;
    ASSERT_TRUE(ClickWithScript(IDT_ADD, [&](gui::ModalDriver& d) {
        HWND editor = d.WaitFor("Alarm Details");
        gui::PressEscape(editor);
        d.WaitGone(editor);
    }));
    // The new alarm exists in the table while the editor is open, so cancelling has to take it out
    // again; the list must be back to its one row as well.
    EXPECT_EQ(before, listtest::LiveAlarms());
    EXPECT_EQ(1, gui::ListViewCount(list_));
}

}  // namespace
