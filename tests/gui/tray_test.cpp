// The tray icon, its tip, its menu and its commands, with the global alarm
// state (on/off, pause) and the status box.
#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/alarm_time.h"
#include "core/settings_file.h"
#include "core/state.h"
#include "platform/clock.h"
#include "platform/file.h"
#include "platform/timers.h"
#include "resources/resource.h"
#include "scheduler/schedule.h"
#include "scheduler/status.h"
#include "shell/alarm_state.h"
#include "shell/tray.h"
#include "store/alarm_table.h"
#include "store/text.h"
#include "tests/gui/gui_harness.h"
#include "tests/support/ticks.h"
#include "tests/support/timer_recorder.h"
#include "ui/app.h"
#include "ui/message_box.h"
#include "ui/tray_icon.h"

namespace {

constexpr const char* kNextAlarmText = "Next alarm at 11:04:10 on 17/12/2002 -\"Wake up\"";
constexpr const char* kPauseText = "Alarms Paused until 10:30:00 on 17/12/2002";
// Where the shell says the icon is, in the word parameter of its messages.
constexpr int kMenuX = 600, kMenuY = 300;
constexpr WPARAM kMenuPlace = MAKEWPARAM(kMenuX, kMenuY);

// One line per item: "<id> <text>", "-" for a separator, "> <text>" for a
// submenu, each text as shown; " [checked]" / " [grayed]" / " [default]"
// when an item carries such a state.
std::vector<std::string> MenuLines(HMENU menu) {
    std::vector<std::string> lines;
    int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        char text[64] = {};
        MENUITEMINFOA info = {};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_STATE | MIIM_SUBMENU | MIIM_STRING;
        info.dwTypeData = text;
        info.cch = sizeof text;
        if (!GetMenuItemInfoA(menu, i, TRUE, &info)) {
            lines.push_back("?");
            continue;
        }
        std::string line;
        if (info.fType & MFT_SEPARATOR)
            line = "-";
        else if (info.hSubMenu)
            line = "> " + gui::Shown(text);
        else
            line = std::to_string(info.wID) + " " + gui::Shown(text);
        // Separators count as greyed by nature.
        if (info.fState & MFS_CHECKED) line += " [checked]";
        if ((info.fState & MFS_GRAYED) && line != "-") line += " [grayed]";
        if (info.fState & MFS_DEFAULT) line += " [default]";
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> CurrentMenu() {
    UniqueMenu menu = BuildTrayMenu();
    EXPECT_TRUE(menu);
    return menu ? MenuLines(menu.Get()) : std::vector<std::string>();
}

// The text of the menu's item with the given command id.
std::string ItemText(uint32_t id) {
    UniqueMenu menu = BuildTrayMenu();
    char text[64] = {};
    GetMenuStringA(menu.Get(), id, text, sizeof text, MF_BYCOMMAND);
    return gui::Shown(text);
}

// The main window stands in as a plain window that notes the commands and
// requests it receives.
std::vector<MSG> Received;
LRESULT CALLBACK RecorderProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND || message == MsgWindowRequest) {
        MSG msg = {};
        msg.hwnd = window;
        msg.message = message;
        msg.wParam = wParam;
        msg.lParam = lParam;
        Received.push_back(msg);
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

HWND CreateRecorderWindow() {
    static bool registered = false;
    if (!registered) {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = RecorderProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "TrayTestMain";
        registered = RegisterClassA(&wc) != 0;
    }
    return CreateWindowExA(0, "TrayTestMain", "", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
}

std::string Uptime() {
    char text[64];
    DurationText(GetTickCount() / 1000, text, sizeof text);
    return text;
}

class TrayTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProgramState();
        ClearMessageBox();
        char temp[MAX_PATH];
        GetTempPathA(sizeof temp, temp);
        CopyTextCut(ProgramFolder, temp, kProgramFolderSize);
        ProgramFile("tray_test_alarms.dat", database_, sizeof database_);
        platform::DeleteFileAt(database_);
        ASSERT_NE(0, OpenAlarmTable(AlarmTable, database_));
        Settings.TrayTip = 2;
        Settings.PauseTime = 3;  // 30 Mn
        Settings.AlarmsOn = 1;
        MainWindow = CreateRecorderWindow();
        ASSERT_NE(nullptr, MainWindow);
        Received.clear();
        platform::SetTimerWindow(MainWindow);
        UseTimerRecorder();
        now_ = TenOClock();
        platform::SetFakeNow(now_);
        platform::UsePortableFormats(true);
    }
    void TearDown() override {
        RemoveTrayIcon();
        platform::ClearTimerHooks();
        platform::SetTimerWindow(nullptr);
        platform::UsePortableFormats(false);
        platform::ClearFakeClock();
        AlarmTable.CloseRecordFile();
        platform::DeleteFileAt(database_);
        if (IsWindow(MainWindow)) DestroyWindow(MainWindow);
        MainWindow = nullptr;
        ClearMessageBox();
        ResetProgramState();
    }

    static AlarmTime TenOClock() {  // 17 December 2002, 10:00:00 local
        bool valid = false;
        const AlarmTime t = TicksAt(2002, 12, 17, 10, 0, 0, 0, &valid);
        EXPECT_TRUE(valid);
        return t;
    }

    // Slot 1 becomes an enabled one-off alarm "Wake up" in 1 h 4 min 10 s,
    // and the state is what the scheduler leaves after finding it.
    void OneAlarmAhead() {
        AlarmTable.WriteNumber(1, Field::Enabled, 1);
        AlarmTable.WriteText(1, Field::Text, "Wake up");
        WriteAlarmTime(AlarmTable, 1, now_ + 3850 * kSecond);
        AlarmCount = 1;
        TipRecord = 1;
        WorkingAlarm.Time = now_ + 3850 * kSecond;
        CopyTextCut(StatusText, kNextAlarmText, kStatusTextSize);
    }

    // Opens the menu with a right press, lets keys choose in it, and returns
    // the menu command that arrived; 0 for none.
    UINT ChooseInMenu(const std::function<void(HWND popup)>& keys) {
        gui::ModalDriver driver([&](gui::ModalDriver& d) {
            HWND popup = d.WaitFor(nullptr, "#32768");
            keys(popup);
            d.WaitGone(popup);
        });
        OnTrayMessage(kMenuPlace, WM_CONTEXTMENU);
        EXPECT_TRUE(driver.Finish());
        MSG command = {};
        if (!TakePosted(WM_COMMAND, &command)) return 0;
        EXPECT_EQ(0, command.lParam);  // from the menu, not a control
        return LOWORD(command.wParam);
    }

    // Whether the main window has received the message (posted ones are
    // delivered first); takes it off the record.
    bool TakePosted(UINT message, MSG* out = nullptr) {
        gui::Pump(20);
        for (auto it = Received.begin(); it != Received.end(); ++it) {
            if (it->message != message) continue;
            if (out) *out = *it;
            Received.erase(it);
            return true;
        }
        return false;
    }

    // Runs a pause question and answers it; checks the question's lines.
    void AnswerPause(int button) {
        gui::ModalDriver driver([button](gui::ModalDriver& d) {
            HWND box = d.WaitFor(kVersionCaption);
            EXPECT_EQ("This will disable alarms for 30 Mn", gui::Text(box, IDC_MB_TEXT1));
            EXPECT_EQ("", gui::Text(box, IDC_MB_TEXT2));
            EXPECT_EQ("Are you sure that you want to do this?", gui::Text(box, IDC_MB_TEXT3));
            EXPECT_EQ("", gui::Text(box, IDC_MB_TEXT4));
            EXPECT_EQ("OK", gui::Text(box, IDOK));
            EXPECT_TRUE(gui::IsShown(box, IDCANCEL));
            gui::Click(box, button);
            d.WaitGone(box);
        });
        OnTrayCommand(IDM_PAUSE);
        EXPECT_TRUE(driver.Finish());
    }

    char database_[kProgramFolderSize + 32] = {};
    AlarmTime now_ = 0;
};

const std::vector<std::string> kFullMenu = {
    "2000 Vok Info...", "2001 Help",       "2010 Status...",  "2008 Options...",
    "-",                "2003 Next Alarms [default]", "2016 Quick Alarm...", "2005 Turn Alarms Off", "2007 Pause Alarms",
    "2009 Test Alarm",  "2012 Add Alarm",  "> Instant",       "-",
    "2014 Export Alarms...", "2015 Import Alarms...", "2002 Exit",
};
const std::vector<std::string> kShortMenu = {
    "2000 Vok Info...",     "2001 Help",         "2010 Status...", "-",
    "2016 Quick Alarm...",  "2005 Turn Alarms Off", "2007 Pause Alarms", "-",              "2014 Export Alarms...",
    "2002 Exit",
};

// ---- The icon's record -------------------------------------------------------

TEST_F(TrayTest, EveryCallHandsTheShellTheFourthVersionRecord) {
    AddTrayIcon(kVersionCaption);
    ComputeStatus();
    for (DWORD operation : {DWORD(NIM_ADD), DWORD(NIM_MODIFY), DWORD(NIM_DELETE)}) {
        if (operation == NIM_MODIFY) RefreshTrayTip();
        if (operation == NIM_DELETE) RemoveTrayIcon();
        const NOTIFYICONDATAA& record = LastTrayRecord();
        EXPECT_EQ(operation, LastTrayOperation());
        EXPECT_EQ(sizeof(NOTIFYICONDATAA) + sizeof(HICON), record.cbSize) << "the Vista record";
        EXPECT_EQ(kTrayVersion4, record.uVersion);
        EXPECT_EQ(MainWindow, record.hWnd);
        EXPECT_EQ(0u, record.uID);
        EXPECT_EQ(UINT(NIF_MESSAGE | NIF_ICON | NIF_TIP | kTrayShowTip), record.uFlags);
        if (operation == NIM_ADD) {
            EXPECT_EQ(kTrayVersion4, TrayVersionAsked()) << "asked right after the add";
        }
        EXPECT_EQ(1029u, record.uCallbackMessage);
        ASSERT_NE(nullptr, record.hIcon);
        ICONINFO info = {};
        ASSERT_TRUE(GetIconInfo(record.hIcon, &info));
        BITMAP bitmap = {};
        GetObjectA(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof bitmap, &bitmap);
        EXPECT_EQ(GetSystemMetrics(SM_CXSMICON), bitmap.bmWidth);  // 16 at 96 DPI
        if (info.hbmColor) DeleteObject(info.hbmColor);
        if (info.hbmMask) DeleteObject(info.hbmMask);
    }
    EXPECT_FALSE(TrayIconWanted());
}

TEST_F(TrayTest, TipIsTheVersionFirstThenTheStatusOrAlarmsBeingModified) {
    std::strcpy(StatusText, kNextAlarmText);
    AddTrayIcon(kVersionCaption);
    EXPECT_STREQ("VokAlarm 1.22", CurrentTrayTip());
    EXPECT_STREQ("VokAlarm 1.22", LastTrayRecord().szTip);
    RefreshTrayTip();
    EXPECT_STREQ(kNextAlarmText, CurrentTrayTip());
    ListOpen = true;
    RefreshTrayTip();
    EXPECT_STREQ("Alarms Being Modified", CurrentTrayTip());
    EXPECT_STREQ("Alarms Being Modified", LastTrayRecord().szTip);
}

TEST_F(TrayTest, RecreatedTaskbarGetsTheIconBackUnlessItWasRemoved) {
    std::strcpy(StatusText, "No alarms set!");
    AddTrayIcon(kVersionCaption);
    RefreshTrayTip();
    OnTaskbarCreated();
    EXPECT_EQ(DWORD(NIM_ADD), LastTrayOperation());
    EXPECT_STREQ("No alarms set!", LastTrayRecord().szTip);

    RemoveTrayIcon();  // "/s"
    OnTaskbarCreated();
    RefreshTrayTip();  // after every timer: must not bring it back either
    EXPECT_EQ(DWORD(NIM_DELETE), LastTrayOperation());
    EXPECT_FALSE(TrayIconWanted());
}

// ---- Tip texts ---------------------------------------------------------------

TEST_F(TrayTest, HoverTipForEveryTrayTipAndState) {
    struct Case {
        const char* state;
        const char* tip0;   // "Alarm Time": the scheduler's text stands
        const char* tip12;  // "Magic 10" and "Countdown"
    } cases[] = {
        {"on", kNextAlarmText, "1 Hrs, 4 Mns, 10 Scs until Wake up"},
        {"off", kNextAlarmText, "Alarms Disabled"},
        {"paused", kPauseText, "30 Mns until Alarms Resume"},
        {"none", kNextAlarmText, "No alarms set!"},
        {"happened", kNextAlarmText, "Time has happened"},
    };
    AddTrayIcon(kVersionCaption);
    for (const Case& c : cases) {
        for (uint32_t tip : {0u, 1u, 2u}) {
            OneAlarmAhead();
            Settings.TrayTip = tip;
            Settings.AlarmsOn = std::strcmp(c.state, "off") != 0;
            Paused = std::strcmp(c.state, "paused") == 0;
            PauseEnd = now_ + 1800 * kSecond;
            if (Paused) CopyTextCut(StatusText, kPauseText, kStatusTextSize);
            if (std::strcmp(c.state, "none") == 0) AlarmCount = 0;
            if (std::strcmp(c.state, "happened") == 0) platform::SetFakeNow(now_ + 3850 * kSecond);
            OnTrayMessage(0, WM_MOUSEMOVE);
            EXPECT_STREQ(tip == 0 ? c.tip0 : c.tip12, CurrentTrayTip()) << c.state << " " << tip;
            EXPECT_STREQ(CurrentTrayTip(), LastTrayRecord().szTip);
            platform::SetFakeNow(now_);
        }
    }
}

TEST_F(TrayTest, HoverWithTheListOpenComputesNothing) {
    OneAlarmAhead();
    AddTrayIcon(kVersionCaption);
    ListOpen = true;
    RefreshTrayTip();  // as the list window does when it opens
    OnTrayMessage(0, WM_MOUSEMOVE);
    EXPECT_STREQ("Alarms Being Modified", CurrentTrayTip());
    EXPECT_STREQ(kNextAlarmText, StatusText);
}

TEST_F(TrayTest, MessagesOfAnotherIconAreIgnored) {
    OneAlarmAhead();
    AddTrayIcon(kVersionCaption);
    OnTrayMessage(0, MAKELPARAM(WM_LBUTTONDOWN, 1));
    EXPECT_STREQ("VokAlarm 1.22", CurrentTrayTip());
    EXPECT_STREQ(kNextAlarmText, StatusText);
    EXPECT_EQ(0u, WindowRequest);
    EXPECT_FALSE(TakePosted(MsgWindowRequest));
}

TEST_F(TrayTest, LongTipIsCutReadablyWithDots) {
    struct Case {
        std::string status;
        std::string tip;
    } cases[] = {
        // Ends at the word before the cut.
        {"Next alarm at 10:45:00 on 17/12/2002 -\"Pick up the children from school and buy bread\"",
         "Next alarm at 10:45:00 on 17/12/2002 -\"Pick up the children..."},
        // No word end near: cut at the character.
        {std::string(299, 'a'), std::string(60, 'a') + "..."},
        // Exactly what a tip holds stays whole; one more is cut.
        {std::string(63, 'b'), std::string(63, 'b')},
        {std::string(64, 'b'), std::string(60, 'b') + "..."},
        // Blanks before the cut do not stand before the dots.
        {std::string(50, 'c') + std::string(20, ' ') + "d", std::string(50, 'c') + "..."},
    };
    AddTrayIcon(kVersionCaption);
    for (const Case& c : cases) {
        CopyTextCut(StatusText, c.status.c_str(), kStatusTextSize);
        RefreshTrayTip();
        EXPECT_EQ(c.tip, CurrentTrayTip());
        EXPECT_LE(std::strlen(LastTrayRecord().szTip), 63u);
        EXPECT_EQ(c.tip, LastTrayRecord().szTip);
    }
}

// ---- Mouse -------------------------------------------------------------------

TEST_F(TrayTest, LeftPressRequestsTheListOnlyWhenNoWindowIsOpen) {
    struct Case {
        bool list, options, editor, requested;
    } cases[] = {{false, false, false, true},
                 {true, false, false, false},
                 {false, true, false, false},
                 {false, false, true, false}};
    for (const Case& c : cases) {
        ListOpen = c.list;
        OptionsOpen = c.options;
        EditorOpen = c.editor;
        WindowRequest = 0;
        OnTrayMessage(0, WM_LBUTTONDOWN);
        EXPECT_EQ(c.requested ? 1u : 0u, WindowRequest) << c.list << c.options << c.editor;
        EXPECT_EQ(c.requested, TakePosted(MsgWindowRequest)) << c.list << c.options << c.editor;
    }
    EditorOpen = false;
}

// The keyboard's select (Enter or Space at the icon) and the mouse's opens
// the list as the left press does.
TEST_F(TrayTest, SelectFromTheKeyboardOrTheMouseRequestsTheList) {
    for (LPARAM event : {LPARAM(NIN_SELECT), LPARAM(NIN_KEYSELECT)}) {
        WindowRequest = 0;
        OnTrayMessage(kMenuPlace, event);
        EXPECT_EQ(1u, WindowRequest) << event;
        EXPECT_TRUE(TakePosted(MsgWindowRequest)) << event;
    }
    ListOpen = true;
    WindowRequest = 0;
    OnTrayMessage(kMenuPlace, NIN_KEYSELECT);
    EXPECT_EQ(0u, WindowRequest);
    ListOpen = false;
}

// The menu opens at the place the message carries (the icon's, for the
// keyboard), its right edge and top there. Dismissed with Escape, it gives
// the keyboard back to the notification area; a choice does not.
TEST_F(TrayTest, TheMenuOpensAtThePlaceGivenAndEscapeGivesTheFocusBack) {
    AddTrayIcon(kVersionCaption);
    RECT placed = {};
    EXPECT_EQ(0u, ChooseInMenu([&](HWND popup) {
        gui::Pump(100);
        GetWindowRect(popup, &placed);
        gui::PressKey(popup, VK_ESCAPE);
    }));
    EXPECT_NEAR(kMenuX, placed.right, 2);
    EXPECT_NEAR(kMenuY, placed.top, 2);
    EXPECT_EQ(DWORD(NIM_SETFOCUS), LastTrayOperation());

    RefreshTrayTip();
    EXPECT_EQ(IDM_HELP, ChooseInMenu([](HWND popup) {
        gui::PressKey(popup, VK_DOWN);
        gui::PressKey(popup, VK_DOWN);
        gui::PressKey(popup, VK_RETURN);
    }));
    EXPECT_EQ(DWORD(NIM_MODIFY), LastTrayOperation()) << "no focus handed back after a choice";
}

TEST_F(TrayTest, RightPressTracksTheMenuAndTheChoiceArrivesAsACommand) {
    EXPECT_EQ(IDM_INFO, ChooseInMenu([](HWND popup) {
        HMENU menu = reinterpret_cast<HMENU>(SendMessageA(popup, 0x01E1 /* MN_GETHMENU */, 0, 0));
        EXPECT_EQ(kFullMenu, MenuLines(menu));
        gui::Snapshot("tray-menu");
        gui::PressKey(popup, VK_DOWN);
        gui::PressKey(popup, VK_RETURN);
    }));
    EXPECT_EQ(0u, WindowRequest);  // a right press requests no window
}

// ---- The menu ----------------------------------------------------------------

TEST_F(TrayTest, FullMenuAndItsInstantSubmenu) {
    UniqueMenu menu = BuildTrayMenu();
    ASSERT_TRUE(menu);
    EXPECT_EQ(kFullMenu, MenuLines(menu.Get()));
    HMENU instant = GetSubMenu(menu.Get(), 11);
    ASSERT_NE(nullptr, instant);
    EXPECT_EQ((std::vector<std::string>{"2020 5 Mn", "2021 10 Mn", "2022 15 Mn", "2023 30 Mn",
                                        "2024 1 Hr", "2025 6 Hr", "2026 12 Hr", "2027 1 Dy"}),
              MenuLines(instant));
}

TEST_F(TrayTest, ShortMenuWhileTheListTheOptionsOrTheEditorAreOpen) {
    ListOpen = true;
    EXPECT_EQ(kShortMenu, CurrentMenu());
    ListOpen = false;
    OptionsOpen = true;
    EXPECT_EQ(kShortMenu, CurrentMenu());
    OptionsOpen = false;
    // The editor opened by "Add Alarm": a list or Options over it would take
    // over the alarm it is editing.
    EditorOpen = true;
    EXPECT_EQ(kShortMenu, CurrentMenu());
    EditorOpen = false;
}

// Every item can be chosen by a letter of its own, in the full and the short
// menu and whatever the switching items read at the time.
TEST_F(TrayTest, EveryItemHasALetterOfItsOwn) {
    struct Case {
        bool listOpen;
        uint32_t alarmsOn;
        bool paused;
    } cases[] = {{false, 1, false}, {false, 0, true}, {true, 1, false}, {true, 0, true}};
    for (const Case& c : cases) {
        ListOpen = c.listOpen;
        Settings.AlarmsOn = c.alarmsOn;
        Paused = c.paused;
        UniqueMenu menu = BuildTrayMenu();
        ASSERT_TRUE(menu);
        std::string letters;
        for (int i = 0; i < GetMenuItemCount(menu.Get()); ++i) {
            char text[64] = {};
            if (GetMenuStringA(menu.Get(), i, text, sizeof text, MF_BYPOSITION) == 0) continue;
            const char letter = gui::Mnemonic(text);
            EXPECT_NE(0, letter) << text;
            EXPECT_EQ(std::string::npos, letters.find(letter)) << text << " shares its letter";
            letters += letter;
        }
    }
    ListOpen = false;
    Paused = false;
}

// Bold "Next Alarms" in the full menu; the short menu, without it, has no
// default item.
TEST_F(TrayTest, NextAlarmsIsTheDefaultItemOfTheFullMenu) {
    UniqueMenu full = BuildTrayMenu();
    EXPECT_EQ(UINT(IDM_NEXT_ALARMS), GetMenuDefaultItem(full.Get(), FALSE, 0));
    ListOpen = true;
    UniqueMenu menu = BuildTrayMenu();
    EXPECT_EQ(UINT(-1), GetMenuDefaultItem(menu.Get(), FALSE, 0));
    ListOpen = false;
}

TEST_F(TrayTest, ALetterChoosesItsItemInTheOpenMenu) {
    EXPECT_EQ(IDM_NEXT_ALARMS, ChooseInMenu([](HWND popup) { gui::PressKey(popup, 'N'); }));
}

// ---- Alarm state -------------------------------------------------------------

TEST_F(TrayTest, TurnAlarmsOffAndOnAgain) {
    AlarmTimerArmed = true;
    OnTrayCommand(IDM_ON_OFF);
    EXPECT_EQ(0u, Settings.AlarmsOn);
    EXPECT_FALSE(AlarmTimerArmed);
    EXPECT_TRUE(TimerCalled("stop 1"));
    EXPECT_EQ("Turn Alarms On", ItemText(IDM_ON_OFF));
    OnTrayCommand(IDM_ON_OFF);
    EXPECT_EQ(1u, Settings.AlarmsOn);
    EXPECT_EQ("Turn Alarms Off", ItemText(IDM_ON_OFF));
}

TEST_F(TrayTest, ConfirmedPauseRunsTimerFourUntilResumed) {
    OneAlarmAhead();
    AlarmTimerArmed = true;
    AnswerPause(IDOK);
    EXPECT_TRUE(Paused);
    EXPECT_FALSE(AlarmTimerArmed);
    EXPECT_TRUE(TimerCalled("stop 1"));
    EXPECT_TRUE(TimerCalled("start 4 1800000"));
    EXPECT_EQ(now_ + 1800 * kSecond, PauseEnd);
    EXPECT_STREQ(kPauseText, StatusText);  // the scheduler's pause text
    EXPECT_EQ("Resume Alarms", ItemText(IDM_PAUSE));
    OnTrayMessage(0, WM_MOUSEMOVE);
    EXPECT_STREQ("30 Mns until Alarms Resume", CurrentTrayTip());

    ClearTimerCalls();
    OnTrayCommand(IDM_PAUSE);  // "Resume Alarms" asks nothing
    EXPECT_FALSE(Paused);
    EXPECT_TRUE(TimerCalled("stop 4"));
    EXPECT_EQ("Pause Alarms", ItemText(IDM_PAUSE));
    EXPECT_STREQ(kNextAlarmText, StatusText);
}

TEST_F(TrayTest, CancelInThePauseQuestionChangesNothing) {
    OneAlarmAhead();
    AnswerPause(IDCANCEL);
    EXPECT_FALSE(Paused);
    EXPECT_FALSE(TimerCalled("start 4 1800000"));
    EXPECT_EQ(now_ + 3850 * kSecond, WorkingAlarm.Time);  // still the tip's alarm
    EXPECT_EQ("Pause Alarms", ItemText(IDM_PAUSE));
    OnTrayMessage(0, WM_MOUSEMOVE);
    EXPECT_STREQ("1 Hrs, 4 Mns, 10 Scs until Wake up", CurrentTrayTip());
}

TEST_F(TrayTest, PauseEndsAtTimerFour) {
    OneAlarmAhead();
    AnswerPause(IDOK);
    ClearTimerCalls();
    EndPause();
    EXPECT_FALSE(Paused);
    EXPECT_TRUE(TimerCalled("stop 4"));
    EXPECT_EQ("Pause Alarms", ItemText(IDM_PAUSE));
}

TEST_F(TrayTest, PauseAndAlarmsOffAreIndependent) {
    OneAlarmAhead();
    OnTrayCommand(IDM_ON_OFF);
    AnswerPause(IDOK);  // a pause can start while alarms are off
    EXPECT_TRUE(Paused);
    EXPECT_EQ(0u, Settings.AlarmsOn);
    OnTrayCommand(IDM_ON_OFF);  // and alarms can come on during it
    EXPECT_TRUE(Paused);
    EXPECT_EQ(1u, Settings.AlarmsOn);
    EXPECT_EQ("Turn Alarms Off", ItemText(IDM_ON_OFF));
    EXPECT_EQ("Resume Alarms", ItemText(IDM_PAUSE));
    EXPECT_EQ(1u, AlarmTable.ReadNumber(1, Field::Enabled));  // the alarm's own switch
}

// The editor opened from the tray holds the schedule back, but a pause
// started meanwhile is in the tip at once, not once the editor closes.
TEST_F(TrayTest, APauseStartedWhileTheEditorIsOpenShowsInTheTipAtOnce) {
    for (uint32_t tip : {0u, 2u}) {
        SCOPED_TRACE(testing::Message() << "TrayTip " << tip);
        OneAlarmAhead();
        Settings.TrayTip = tip;
        AddTrayIcon(kVersionCaption);
        RefreshTrayTip();
        ASSERT_STREQ(kNextAlarmText, CurrentTrayTip());
        EditorOpen = true;
        AnswerPause(IDOK);
        EXPECT_STREQ(kPauseText, CurrentTrayTip());
        EditorOpen = false;
        OnTrayCommand(IDM_PAUSE);  // resumed
        EXPECT_FALSE(Paused);
    }
}

// A damaged settings file with an AlarmsOn byte of 2: alarms are on for the
// scheduler and for the menu alike.
TEST_F(TrayTest, AnyAlarmsOnByteButZeroIsOnForTheMenuAndTheSchedule) {
    char path[kProgramFolderSize + 16];
    ProgramFile(kSettingsFileName, path, sizeof path);
    const uint8_t file[kSettingsFileSize] = {'V', 'O', 'K', 'A', '1', '2', '2', '0', 2, 3, 0, 2, 0, 2};
    {
        platform::File out;
        ASSERT_TRUE(out.Open(path, platform::FileMode::CreateReplace));
        out.WriteAt(0, file, sizeof file);
    }
    ASSERT_EQ(SettingsResult::Loaded, ReadSettings());
    platform::DeleteFileAt(path);
    OneAlarmAhead();
    EXPECT_EQ("Turn Alarms Off", ItemText(IDM_ON_OFF));
    RecomputeSchedule();
    EXPECT_TRUE(TimerCalled("start 1 3850000"));
    OnTrayCommand(IDM_ON_OFF);
    EXPECT_EQ(0u, Settings.AlarmsOn);
    EXPECT_EQ("Turn Alarms On", ItemText(IDM_ON_OFF));
}

// ---- Message boxes -----------------------------------------------------------

TEST_F(TrayTest, StatusBoxShowsTheStatusAndWindowsUpTime) {
    std::strcpy(StatusText, kNextAlarmText);
    std::string before = Uptime();
    std::string shown;
    gui::ModalDriver driver([&shown](gui::ModalDriver& d) {
        HWND box = d.WaitFor(kVersionCaption);
        EXPECT_EQ(kNextAlarmText, gui::Text(box, IDC_MB_TEXT1));
        EXPECT_EQ("", gui::Text(box, IDC_MB_TEXT2));
        EXPECT_EQ("Windows UpTime", gui::Text(box, IDC_MB_TEXT3));
        shown = gui::Text(box, IDC_MB_TEXT4);
        EXPECT_EQ("Continue", gui::Text(box, IDOK));
        EXPECT_FALSE(gui::IsShown(box, IDCANCEL));
        gui::Snapshot("tray-status-box", box);
        gui::Click(box, IDOK);
        d.WaitGone(box);
    });
    OnTrayCommand(IDM_STATUS);
    ASSERT_TRUE(driver.Finish());
    std::string after = Uptime();
    EXPECT_TRUE(shown == before || shown == after) << shown;
    EXPECT_NE("", shown);
}

TEST_F(TrayTest, InfoBoxLines) {
    gui::ModalDriver driver([](gui::ModalDriver& d) {
        HWND box = d.WaitFor(kVersionCaption);
        EXPECT_EQ("VokAlarm 1.22", gui::Text(box, IDC_MB_TEXT1));
        EXPECT_EQ("", gui::Text(box, IDC_MB_TEXT2));
        EXPECT_EQ(" ", gui::Text(box, IDC_MB_TEXT3));
        EXPECT_EQ("Compact Desktop Alarm and Reminder Utility.", gui::Text(box, IDC_MB_TEXT4));
        EXPECT_FALSE(gui::IsShown(box, IDCANCEL));
        gui::PressEscape(box);
        d.WaitGone(box);
    });
    OnTrayCommand(IDM_INFO);
    ASSERT_TRUE(driver.Finish());
}

TEST_F(TrayTest, InfoAndStatusOpenNothingWhileABoxIsOpen) {
    // Should a box open after all, the guard closes it and fails the test.
    gui::ModalDriver guard([](gui::ModalDriver& d) {
        Sleep(300);
        if (HWND box = gui::FindTopWindow(kVersionCaption, "#32770")) {
            ADD_FAILURE() << "a box opened";
            gui::PressEscape(box);
        }
    });
    MessageBoxOpen = true;
    OnTrayCommand(IDM_INFO);
    OnTrayCommand(IDM_STATUS);
    EXPECT_TRUE(guard.Finish());
    MessageBoxOpen = false;
}

// ---- Other commands ----------------------------------------------------------

TEST_F(TrayTest, WindowRequestsOfNextAlarmsAndOptions) {
    OnTrayCommand(IDM_NEXT_ALARMS);
    EXPECT_EQ(1u, WindowRequest);
    OnTrayCommand(IDM_OPTIONS);
    EXPECT_EQ(2u, WindowRequest);
}

TEST_F(TrayTest, ExitDestroysTheMainWindow) {
    HWND main = MainWindow;
    OnTrayCommand(IDM_EXIT);
    EXPECT_FALSE(IsWindow(main));
}

TEST_F(TrayTest, TestAlarmWithNothingInTheTipDoesNothing) {
    CurrentRecord = 7;
    TipRecord = 0;
    OnTrayCommand(IDM_TEST);
    EXPECT_EQ(7u, CurrentRecord);
}

TEST_F(TrayTest, TestAlarmLeavesTheWorkingCopyToTheTipAndThePause) {
    OneAlarmAhead();
    AlarmTable.WriteNumber(1, Field::Action, 5);  // "Default Sound": a beep
    Paused = true;
    WorkingAlarm.Time = now_ + 1800 * kSecond;  // the pause end
    CurrentRecord = 0;
    OnTrayCommand(IDM_TEST);
    EXPECT_EQ(now_ + 1800 * kSecond, WorkingAlarm.Time);
    EXPECT_EQ(0u, CurrentRecord);
}

// ---- New alarms through the editor ---------------------------------------------

// Closes the editor with a toolbar command, as its toolbar would send it;
// reads the text box first.
void CloseEditorWith(int command, std::string* text = nullptr) {
    gui::ModalDriver driver([command, text](gui::ModalDriver& d) {
        HWND editor = d.WaitFor("Alarm Details");
        if (text) *text = gui::Text(editor, IDC_AD_TEXT);
        HWND toolbar = FindWindowExA(editor, nullptr, TOOLBARCLASSNAMEA, nullptr);
        PostMessageA(editor, WM_COMMAND, MAKEWPARAM(command, BN_CLICKED),
                     reinterpret_cast<LPARAM>(toolbar));
        d.WaitGone(editor);
    });
    EXPECT_TRUE(driver.Finish());
}

TEST_F(TrayTest, AddAlarmCancelledTakesTheNewRecordOutAgain) {
    const uint32_t live = AlarmTable.LiveCount();
    gui::Post([] { OnTrayCommand(IDM_ADD); });
    CloseEditorWith(IDT_CANCEL_CLOSE);
    EXPECT_EQ(live, AlarmTable.LiveCount());
    EXPECT_EQ(uint32_t(Existing), EditorMode);
    EXPECT_TRUE(TimerCalled("stop 1"));
}

TEST_F(TrayTest, InstantAlarmWithoutTemplateIsSetFromNowWithTheEditorsDefaults) {
    const uint32_t live = AlarmTable.LiveCount();
    gui::Post([] { OnTrayCommand(IDM_INSTANT_FIRST + 1); });  // "10 Mn"
    CloseEditorWith(IDT_SAVE_CLOSE);
    ASSERT_EQ(live + 1, AlarmTable.LiveCount());
    uint32_t added = AlarmTable.NthLive(live + 1);
    EXPECT_EQ(now_ + 600 * kSecond, ReadAlarmTime(AlarmTable, added));
    EXPECT_EQ(uint32_t(Existing), EditorMode);

    gui::Post([] { OnTrayCommand(IDM_INSTANT_FIRST + 1); });
    CloseEditorWith(IDT_CANCEL_CLOSE);  // "Cancel and Close" removes it again
    EXPECT_EQ(live + 1, AlarmTable.LiveCount());
}

TEST_F(TrayTest, InstantAlarmFromTheInstantTemplate) {
    uint32_t instantTemplate = AlarmTable.AddRecord();
    ASSERT_NE(0u, instantTemplate);
    AlarmTable.SetRecordStatus(instantTemplate, InstantTemplate);
    AlarmTable.WriteText(instantTemplate, Field::Text, "Tea is ready");
    WriteAlarmTime(AlarmTable, instantTemplate, now_ - 3600 * kSecond);
    const uint32_t live = AlarmTable.LiveCount();

    std::string shown;
    gui::Post([] { OnTrayCommand(IDM_INSTANT_FIRST); });  // "5 Mn"
    CloseEditorWith(IDT_SAVE_CLOSE, &shown);
    EXPECT_EQ("Tea is ready", shown);
    ASSERT_EQ(live + 1, AlarmTable.LiveCount());
    uint32_t added = AlarmTable.NthLive(live + 1);
    EXPECT_EQ(uint32_t(Live), AlarmTable.RecordStatusOf(added));
    EXPECT_STREQ("Tea is ready", AlarmTable.ReadText(added, Field::Text));
    EXPECT_EQ(now_ + 300 * kSecond, ReadAlarmTime(AlarmTable, added));
    // The template itself is left as it was.
    uint32_t kept = AlarmTable.FindByStatus(InstantTemplate);
    ASSERT_NE(0u, kept);
    EXPECT_EQ(now_ - 3600 * kSecond, ReadAlarmTime(AlarmTable, kept));

    // "10 Mn" from the template, then "Cancel and Close": the copy goes again.
    gui::Post([] { OnTrayCommand(IDM_INSTANT_FIRST + 1); });
    CloseEditorWith(IDT_CANCEL_CLOSE, &shown);
    EXPECT_EQ("Tea is ready", shown);
    EXPECT_EQ(live + 1, AlarmTable.LiveCount());
    EXPECT_EQ(uint32_t(Existing), EditorMode);
}

TEST_F(TrayTest, InstantAlarmDuringAPauseKeepsThePauseEnd) {
    Paused = true;
    PauseEnd = now_ + 1800 * kSecond;
    WorkingAlarm.Time = PauseEnd;
    gui::Post([] { OnTrayCommand(IDM_INSTANT_FIRST + 7); });  // "1 Dy"
    CloseEditorWith(IDT_SAVE_CLOSE);
    EXPECT_STREQ(kPauseText, StatusText);
    EXPECT_EQ(PauseEnd, WorkingAlarm.Time);
}

TEST_F(TrayTest, NewAlarmCommandsWaitWhileTheEditorIsOpen) {
    EditorOpen = true;  // the tray menu is reachable from inside the editor
    const uint32_t live = AlarmTable.LiveCount();
    CurrentRecord = 1;
    OnTrayCommand(IDM_ADD);
    OnTrayCommand(IDM_INSTANT_FIRST);
    OneAlarmAhead();
    OnTrayCommand(IDM_TEST);
    EXPECT_EQ(live, AlarmTable.LiveCount());
    EXPECT_EQ(1u, CurrentRecord);
    EditorOpen = false;
}

// ---- Looking -----------------------------------------------------------------

// For the eye, in a Wine virtual desktop with GUI_SHOTS set: the icon in the
// taskbar with its tip under the pointer, then the open menu with "Instant".
TEST_F(TrayTest, LookAtTheIconTipAndMenu) {
    if (!std::getenv("GUI_SHOTS")) GTEST_SKIP() << "set GUI_SHOTS to a folder to look";
    HWND taskbar = FindWindowA("Shell_TrayWnd", nullptr);
    if (!taskbar) GTEST_SKIP() << "no taskbar: run inside \"explorer /desktop=...\"";
    OneAlarmAhead();
    AddTrayIcon(kVersionCaption);
    ComputeStatus();
    RefreshTrayTip();
    RECT bar;
    GetWindowRect(taskbar, &bar);
    // The first icon sits at the right end of the tray.
    const int iconSize = GetSystemMetrics(SM_CXSMICON) + 4;
    SetCursorPos(bar.right - iconSize / 2, bar.top + iconSize / 2);
    gui::Pump(300);
    SetCursorPos(bar.right - iconSize / 2 - 1, bar.top + iconSize / 2);
    gui::Pump(2500);
    EXPECT_TRUE(gui::Snapshot("tray-icon-tip"));

    Settings.TrayTip = 0;
    CopyTextCut(StatusText,
                "Next alarm at 10:45:00 on 17/12/2002 -\"Pick up the children from school and "
                "buy bread\"",
                kStatusTextSize);
    SetCursorPos(bar.left + 1, bar.top + 1);  // the tip shows again on the next hover
    gui::Pump(500);
    SetCursorPos(bar.right - iconSize / 2, bar.top + iconSize / 2);
    OnTrayMessage(0, WM_MOUSEMOVE);
    gui::Pump(2500);
    EXPECT_TRUE(gui::Snapshot("tray-long-tip"));

    gui::ModalDriver driver([](gui::ModalDriver& d) {
        HWND popup = d.WaitFor(nullptr, "#32768");
        gui::Pump(300);
        // Up from "Exit" to "Instant", and open it.
        for (int i = 0; i < 2; ++i) gui::PressKey(popup, VK_UP);
        gui::PressKey(popup, VK_RIGHT);
        gui::Pump(500);
        gui::Snapshot("tray-menu-open");
        gui::PressKey(popup, VK_ESCAPE);
        gui::PressKey(popup, VK_ESCAPE);
        d.WaitGone(popup);
    });
    OnTrayMessage(kMenuPlace, WM_CONTEXTMENU);
    EXPECT_TRUE(driver.Finish());
}

}  // namespace
