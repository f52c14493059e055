// The hidden main window: creation, menu commands, requests, its timers, the
// end of the session, and the firing of due alarms (notice or direct action,
// the last alarm time, "Delete After", "Repeat Every").
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/settings_file.h"
#include "firing/firing_step.h"
#include "firing/notice.h"
#include "list/list_window.h"
#include "resources/resource.h"
#include "scheduler/schedule.h"
#include "shell/main_window.h"
#include "shell/quick_alarm.h"
#include "shell/startup.h"
#include "store/alarm_kinds.h"
#include "tests/gui/firing_test_support.h"
#include "tests/gui/list_test_support.h"
#include "ui/dpi.h"
#include "ui/message_box.h"
#include "ui/quick_alarm_box.h"

namespace {

using namespace firingtest;
using Strings = std::vector<std::string>;

constexpr const char* kCaption = "VokAlarm 1.22";

class MainWindowTest : public FiringFixture {
protected:
    void SetUp() override {
        FiringFixture::SetUp();
        RegisterMainClass(AppInstance);
        RegisterListClass(AppInstance);
        main_ = CreateMainWindow(AppInstance);
        ASSERT_NE(nullptr, main_);
        ASSERT_EQ(main_, MainWindow);
    }

    void TearDown() override {
        for (HWND list : gui::TopWindows("Next Alarms", kListWindowClass, false)) DestroyWindow(list);
        if (IsWindow(main_)) DestroyWindow(main_);
        gui::Pump(20);
        gui::TakeQuit();
        FiringFixture::TearDown();
    }

    void Timer(UINT_PTR id) { SendMessageA(main_, WM_TIMER, id, 0); }

    size_t SettingsFileSize() {
        WIN32_FILE_ATTRIBUTE_DATA data;
        if (!GetFileAttributesExA(SettingsPath().c_str(), GetFileExInfoStandard, &data)) return 0;
        return data.nFileSizeLow;
    }

    HWND main_ = nullptr;
};

TEST_F(MainWindowTest, CreatedHiddenFromTheTemplate) {
    char name[32] = {};
    GetClassNameA(main_, name, sizeof name);
    EXPECT_STREQ("VOKADLG", name);
    EXPECT_FALSE(IsWindowVisible(main_));
    EXPECT_TRUE(StartupCatchUp);
    EXPECT_FALSE(AlarmTimerArmed);
    EXPECT_EQ(DLGWINDOWEXTRA, GetClassLongA(main_, GCL_CBWNDEXTRA));

    DestroyWindow(main_);
    gui::Pump(20);
    EXPECT_TRUE(gui::TakeQuit());  // the loop would end
}

TEST_F(MainWindowTest, MenuCommandPostsTheRequestAControlCommandDoesNot) {
    // "Next Alarms" from the menu: the list window opens once 1031 arrives.
    SendMessageA(main_, WM_COMMAND, IDM_NEXT_ALARMS, 0);
    HWND list = gui::WaitForWindow("Next Alarms", kListWindowClass);
    ASSERT_NE(nullptr, list);
    EXPECT_EQ(main_, GetWindow(list, GW_OWNER));
    RECT r;
    GetWindowRect(list, &r);
    const int width = ScaleToDpi(450, DpiOf(list)), height = ScaleToDpi(300, DpiOf(list));
    EXPECT_EQ(width, r.right - r.left);
    EXPECT_EQ(height, r.bottom - r.top);
    EXPECT_EQ((GetSystemMetrics(SM_CXSCREEN) - width) / 2, r.left);
    EXPECT_EQ((GetSystemMetrics(SM_CYSCREEN) - height) / 2, r.top);
    EXPECT_EQ(RequestNone, WindowRequest);

    // A command from a control is not the menu's: nothing happens.
    SendMessageA(list, WM_CLOSE, 0, 0);
    gui::Pump(50);
    WindowRequest = RequestList;
    SendMessageA(main_, WM_COMMAND, IDM_NEXT_ALARMS, reinterpret_cast<LPARAM>(owner_.Get()));
    gui::Pump(100);
    EXPECT_EQ(nullptr, gui::FindTopWindow("Next Alarms", kListWindowClass));
}

TEST_F(MainWindowTest, ListRequestWhileTheListIsOpenMakesNoSecond) {
    WindowRequest = RequestList;
    PostMessageA(main_, MsgWindowRequest, 0, 0);
    ASSERT_NE(nullptr, gui::WaitForWindow("Next Alarms", kListWindowClass));
    WindowRequest = RequestList;
    PostMessageA(main_, MsgWindowRequest, 0, 0);
    PostMessageA(main_, RegisterWindowMessageA(kShowListMessageName), 0, 0);
    gui::Pump(100);
    EXPECT_EQ(1u, gui::TopWindows("Next Alarms", kListWindowClass).size());
}

// The editor opened from the tray holds CurrentRecord and WorkingAlarm: no
// list window or Options dialog may open over it and take them over.
TEST_F(MainWindowTest, RequestsWhileTheEditorIsOpenAreDropped) {
    EditorOpen = true;
    // Should the Options dialog open after all, fail and close it.
    gui::ModalDriver guard([](gui::ModalDriver& d) {
        for (int i = 0; i < 10; ++i, Sleep(50))
            if (gui::FindTopWindow("VokAlarm Options")) d.Abort("Options opened over the editor");
    });
    for (uint32_t request : {uint32_t(RequestList), uint32_t(RequestOptions)}) {
        WindowRequest = request;
        PostMessageA(main_, MsgWindowRequest, 0, 0);
        gui::Pump(100);
        EXPECT_EQ(uint32_t(RequestNone), WindowRequest) << request;
    }
    EXPECT_TRUE(guard.Finish());
    PostMessageA(main_, RegisterWindowMessageA(kShowListMessageName), 0, 0);
    gui::Pump(100);
    EXPECT_EQ(nullptr, gui::FindTopWindow("Next Alarms", kListWindowClass));
    EditorOpen = false;
}

// A left click on the tray icon brings a press, a release and moves: the list
// window the press opens stays the active window, with the keyboard focus in
// it, through the messages that follow; so does the list a second start
// brings forward from behind another window.
TEST_F(MainWindowTest, TheListATrayClickOpensIsActiveWithTheFocus) {
    auto focusIn = [](HWND window) {
        HWND focus = GetFocus();
        return focus == window || IsChild(window, focus);
    };
    SendMessageA(main_, MsgTray, 0, WM_MOUSEMOVE);
    SendMessageA(main_, MsgTray, 0, WM_LBUTTONDOWN);
    HWND list = gui::WaitForWindow("Next Alarms", kListWindowClass);
    ASSERT_NE(nullptr, list);
    for (LPARAM mouse : {WM_LBUTTONUP, WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP}) {
        SendMessageA(main_, MsgTray, 0, mouse);
        gui::Pump(20);
        EXPECT_EQ(list, GetForegroundWindow()) << "after tray message " << mouse;
        EXPECT_TRUE(focusIn(list)) << "after tray message " << mouse;
    }
    EXPECT_EQ(1u, gui::TopWindows("Next Alarms", kListWindowClass).size());

    gui::OwnerWindow other(true, "In front");
    SetForegroundWindow(other);
    gui::Pump(20);
    ASSERT_EQ(other.Get(), GetForegroundWindow());
    PostMessageA(main_, RegisterWindowMessageA(kShowListMessageName), 0, 0);
    EXPECT_TRUE(gui::WaitUntil([&] { return GetForegroundWindow() == list; }));
    EXPECT_TRUE(focusIn(list));
}

// Started without "/q": the list window holds the start-up catch-up back
// until it closes. Alarms the user makes in it meanwhile ("Selected Days" and
// "Repeat Every" alarms that run a file, their time the present moment) are
// listed at their next time once it has passed, and none fires when the list
// closes, not even one saved the very moment its time came; the alarm missed
// before the start does.
TEST_F(MainWindowTest, AlarmsMadeInTheStartUpListAreNotCaughtUp) {
    Settings.LastAlarmTime = FixedNow() - 2 * 24 * 60 * kMinute;
    AddAlarm({FixedNow() - 24 * 60 * kMinute, "Missed", ActionRunFile, 0, 0, "C:\\missed.exe"});
    ASSERT_TRUE(StartupCatchUp);
    WindowRequest = RequestList;  // as the start-up asks for it
    PostMessageA(main_, MsgWindowRequest, 0, 0);
    HWND list = gui::WaitForWindow("Next Alarms", kListWindowClass);
    ASSERT_NE(nullptr, list);
    HWND toolbar = listtest::ChildOfClass(list, TOOLBARCLASSNAMEA);
    HWND rows = listtest::ChildOfClass(list, WC_LISTVIEWA);

    struct NewAlarm {
        const char* file;
        int mode;
        bool takesAWhile;
    };
    for (NewAlarm made : {NewAlarm{"C:\\days.exe", RepeatSelectedDays, true},
                          NewAlarm{"C:\\every.exe", RepeatEvery, true},
                          NewAlarm{"C:\\now.exe", RepeatEvery, false}}) {
        SCOPED_TRACE(made.file);
        platform::AdvanceFakeClock(kMinute);
        gui::ModalDriver driver([&](gui::ModalDriver& d) {
            HWND editor = d.WaitFor("Alarm Details");
            gui::SelectCombo(editor, IDC_AD_ACTION, ActionRunFile);
            gui::SetText(editor, IDC_AD_FILE, made.file);
            gui::SetChecked(editor, IDC_AD_USE, false);  // no warning: it runs straight away
            gui::SelectCombo(editor, IDC_AD_REPEAT_MODE, made.mode);
            gui::Click(editor, IDC_AD_ALL);
            gui::SetText(editor, IDC_AD_COUNT, "10");
            gui::SelectCombo(editor, IDC_AD_UNIT, UnitMinutes);
            if (made.takesAWhile) gui::OnUi([] { platform::AdvanceFakeClock(20 * kSecond); });
            PostMessageA(editor, WM_COMMAND, IDT_SAVE_CLOSE, 0);
            d.WaitGone(editor);
        });
        listtest::ClickToolbarButton(toolbar, IDT_ADD);
        ASSERT_TRUE(driver.Finish());
    }
    // The two whose time has passed are listed at their next time; the missed
    // one is not to come, the last is due this moment.
    EXPECT_EQ(2, gui::ListViewCount(rows));
    EXPECT_EQ("File", gui::ListViewText(rows, 0, 1));
    EXPECT_EQ("File", gui::ListViewText(rows, 1, 1));

    platform::AdvanceFakeClock(2 * kMinute);
    ClearTimerCalls();
    SendMessageA(list, WM_CLOSE, 0, 0);
    gui::Pump(50);  // the list's 1033 reaches the main window: the catch-up
    // Timer 1 fires whatever it was armed for at once, as long as it is.
    for (int i = 0; i < 5 && TimerCalled("start 1 2"); ++i) {
        ClearTimerCalls();
        Timer(TimerAlarm);
    }
    EXPECT_EQ(Strings({"open C:\\missed.exe|"}), Calls());
    EXPECT_FALSE(StartupCatchUp);
    EXPECT_TRUE(AlarmTimerArmed);  // for the first new alarm's next time
}

TEST_F(MainWindowTest, SecondStartsMessageOpensTheList) {
    PostMessageA(main_, RegisterWindowMessageA(kShowListMessageName), 0, 0);
    EXPECT_NE(nullptr, gui::WaitForWindow("Next Alarms", kListWindowClass));
}

TEST_F(MainWindowTest, OptionsRequestRunsOnceThenRecomputes) {
    AddAlarm({FixedNow() + kMinute, "Later", 6});
    StartupCatchUp = false;
    int opened = 0;
    gui::ModalDriver driver([&](gui::ModalDriver& d) {
        HWND options = d.WaitFor("VokAlarm Options");
        ++opened;
        gui::Pump(200);  // the second 1031 arrives meanwhile
        EXPECT_EQ(1u, gui::TopWindows("VokAlarm Options").size());
        gui::Click(options, IDCANCEL);
        d.WaitGone(options);
    });
    WindowRequest = RequestOptions;
    PostMessageA(main_, MsgWindowRequest, 0, 0);
    PostMessageA(main_, MsgWindowRequest, 0, 0);  // as "Status..." would post after "Options..."
    EXPECT_TRUE(driver.Finish());
    gui::Pump(50);
    EXPECT_EQ(1, opened);
    EXPECT_EQ(RequestNone, WindowRequest);
    EXPECT_TRUE(TimerCalled("start 1 60000"));  // recomputed when it closed
}

TEST_F(MainWindowTest, RecomputeOnListClosedAndOnTimeChange) {
    AddAlarm({FixedNow() + kMinute, "Later", 6});
    StartupCatchUp = false;
    SendMessageA(main_, MsgListClosed, 0, 0);
    EXPECT_TRUE(TimerCalled("start 1 60000"));
    ClearTimerCalls();
    platform::SetFakeNow(FixedNow() + 30 * kSecond);
    SendMessageA(main_, WM_TIMECHANGE, 0, 0);
    EXPECT_TRUE(TimerCalled("start 1 30000"));
}

TEST_F(MainWindowTest, StartupDelayCountsAndRecomputesUnlessTheListIsOpen) {
    AddAlarm({FixedNow() + kMinute, "Later", 6});
    AddAlarm({FixedNow() + 2 * kMinute, "Later still", 6});
    StartupCatchUp = false;
    ListOpen = true;
    Timer(TimerRecheck);
    EXPECT_EQ(2u, AlarmCount);
    EXPECT_TRUE(TimerCalled("stop 2"));
    EXPECT_FALSE(TimerCalled("start 1 60000"));
    ListOpen = false;
    Timer(TimerRecheck);
    EXPECT_TRUE(TimerCalled("start 1 60000"));
}

TEST_F(MainWindowTest, IdleExitWaitsUntilNothingIsOpen) {
    for (bool* open : {&ListOpen, &OptionsOpen, &Firing, &EditorOpen, &QuickAlarmOpen}) {
        *open = true;
        Timer(TimerIdleExit);
        EXPECT_TRUE(IsWindow(main_));
        *open = false;
    }
    EXPECT_EQ(0u, SettingsFileSize());
    Timer(TimerIdleExit);
    EXPECT_FALSE(IsWindow(main_));
    EXPECT_EQ(kSettingsFileSize, SettingsFileSize());
}

TEST_F(MainWindowTest, EndOfSessionWritesSettingsAndSaysYes) {
    EXPECT_EQ(TRUE, SendMessageA(main_, WM_QUERYENDSESSION, 0, 0));
    EXPECT_FALSE(IsWindow(main_));
    EXPECT_EQ(kSettingsFileSize, SettingsFileSize());
}

// The forced-shutdown warning: Cancel and Escape stop the forced repeat,
// "OK" and no answer leave it running; timer 6 forces while the box is open.
TEST_F(MainWindowTest, ForcedShutdownWarning) {
    struct Case {
        const char* answer;  // "cancel", "escape", "ok", "none"
        bool stopped;
    };
    for (Case c : {Case{"cancel", true}, Case{"escape", true}, Case{"ok", false}, Case{"none", false}}) {
        ClearTimerCalls();
        ClearCalls();
        ExitFlags = EWX_REBOOT;
        gui::ModalDriver driver([&](gui::ModalDriver& d) {
            HWND box = d.WaitFor(kCaption);
            EXPECT_EQ("Forcing Shutdown in 10 seconds...", gui::Text(box, IDC_MB_TEXT1));
            EXPECT_EQ("OK", gui::Text(box, IDOK));
            EXPECT_TRUE(gui::IsShown(box, IDCANCEL));
            std::string answer = c.answer;
            if (answer == "none") {
                // Timer 6 arrives while the box is still open: it forces.
                PostMessageA(MainWindow, WM_TIMER, TimerForce, 0);
                d.WaitFor([] { return !Calls().empty(); }, "the forced exit");
                gui::Click(box, IDOK);
            } else if (answer == "cancel") {
                gui::Click(box, IDCANCEL);
            } else if (answer == "escape") {
                gui::PressEscape(box);
            } else {
                gui::Click(box, IDOK);
            }
            d.WaitGone(box);
        });
        Timer(TimerForceWarn);
        EXPECT_TRUE(driver.Finish());
        EXPECT_TRUE(TimerCalled("stop 5")) << c.answer;
        EXPECT_TRUE(TimerCalled("start 6 10000")) << c.answer;
        EXPECT_EQ(c.stopped, TimerCalled("stop 6")) << c.answer;
        if (std::string(c.answer) == "none") {
            EXPECT_EQ(Strings({"exit 6"}), Calls());
        }
    }
}

TEST_F(MainWindowTest, ForcedShutdownAsksAgainWithTheForceFlag) {
    ExitFlags = EWX_POWEROFF;
    Timer(TimerForce);
    Timer(TimerForce);
    EXPECT_EQ(Strings({"exit 12", "exit 12"}), Calls());
    EXPECT_FALSE(TimerCalled("stop 6"));  // it goes on until Windows ends
}

// ---- the firing step -------------------------------------------------------

TEST(FiringChoice, NoticeOrDirectForEveryAction) {
    // true: the notice; without CutOffWarn, then with it.
    const bool expected[12][2] = {
        {true, true},   // Play Wave File
        {false, true},  // Random Wave
        {false, false}, // Wave Only: never a notice
        {false, true},  // Run File
        {false, true},  // Random File
        {true, true},   // Default Sound: the notice beeps
        {true, true},   // Window Only: the notice is the action
        {true, true},   // Wallpaper
        {false, true},  {false, true}, {false, true}, {false, true},  // the exits
    };
    for (uint32_t a = 0; a < 12; ++a) {
        EXPECT_EQ(expected[a][0], AlarmUsesNotice(a, 0)) << a;
        EXPECT_EQ(expected[a][1], AlarmUsesNotice(a, 5)) << a;
    }
}

class FiringStepTest : public MainWindowTest {
protected:
    // Fires record through timer 1; closes a notice with closer, or fails
    // when one appears and closer is null.
    bool Fire(uint32_t record, const std::function<void(HWND)>& closer = nullptr) {
        StartupCatchUp = false;
        NextAlarm = record;
        AlarmTimerArmed = true;
        return Expire(TimerAlarm, closer);
    }

    // Timer id expires; a window of the program's caption that comes
    // meanwhile (a notice, a message box) is closed with closer, or fails the
    // test when closer is null. True when one came.
    bool Expire(UINT_PTR id, const std::function<void(HWND)>& closer = nullptr) {
        bool noticeSeen = false;
        // Cleared before the script's thread starts: left over from the last
        // firing, it would end the wait before the notice is up, and the
        // notice would then stay open with nobody to close it.
        done_ = false;
        gui::ModalDriver driver([&](gui::ModalDriver& d) {
            HWND notice = nullptr;
            d.WaitFor([&] { return done_ || (notice = gui::FindTopWindow(kCaption, "#32770")); },
                      "the firing", 8000);
            if (!notice) return;
            noticeSeen = true;
            if (closer) {
                closer(notice);
            } else {
                ADD_FAILURE() << "a notice or a box appeared";
                gui::Click(notice, IDOK);
            }
            d.WaitGone(notice);
        });
        Timer(id);
        done_ = true;
        EXPECT_TRUE(driver.Finish());
        return noticeSeen;
    }

    std::atomic<bool> done_{false};
};

TEST_F(FiringStepTest, DirectActionsActWithoutANotice) {
    struct Case {
        uint32_t action, cutOff;
        const char* call;
    };
    for (Case c : {Case{2, 5, "play C:\\w.wav"}, Case{3, 0, "open C:\\w.wav|-q"},
                   Case{10, 0, "exit 0"}}) {
        ClearCalls();
        uint32_t record = AddAlarm({FixedNow(), "Direct", c.action, c.cutOff, 0, "C:\\w.wav", "-q"});
        EXPECT_FALSE(Fire(record)) << c.action;
        EXPECT_EQ(c.call, Calls().empty() ? "" : Calls().back()) << c.action;
        EXPECT_FALSE(Firing);
        AlarmTable.DeleteRecord(record);
    }
}

TEST_F(FiringStepTest, NoticeKindsShowTheNotice) {
    for (uint32_t action : {0u, 5u, 6u, 7u}) {
        uint32_t record = AddAlarm({FixedNow(), "Noticed", action, action == 7 ? 300u : 0u});
        bool firingWhileOpen = false;
        EXPECT_TRUE(Fire(record, [&](HWND notice) {
            gui::OnUi([&] { firingWhileOpen = Firing; });
            gui::Click(notice, action == 7 ? IDC_AN_SNOOZE : IDOK);
        })) << action;
        EXPECT_TRUE(firingWhileOpen);
        EXPECT_FALSE(Firing);
        AlarmTable.DeleteRecord(record);
    }
}

TEST_F(FiringStepTest, RandomWaveIsDrawnBeforeItPlays) {
    std::string folder = MakeFolder("waves", {"only.wav"});
    uint32_t record = AddAlarm({FixedNow(), "Random", 1, 0, 0, folder.c_str()});
    EXPECT_FALSE(Fire(record));
    EXPECT_EQ(Strings({"play " + folder + "\\only.wav"}), Calls());
    EXPECT_EQ(folder, AlarmTable.ReadText(record, Field::FilePath));  // the record keeps its folder
}

TEST_F(FiringStepTest, RecordsTheLastAlarmTimeAndSavesIt) {
    const AlarmTime due = FixedNow() - 5 * kSecond;
    uint32_t record = AddAlarm({due, "Late", 2, 0, 0, "C:\\w.wav"});
    Fire(record);
    EXPECT_EQ(due, Settings.LastAlarmTime);
    Settings = SettingsRecord();
    ASSERT_EQ(SettingsResult::Loaded, ReadSettings());
    EXPECT_EQ(due, Settings.LastAlarmTime);
}

// Two alarms of the same moment: the second notice comes once the first is
// answered; a command that still reaches the answered one (the second click
// of a double click) is no answer, neither for it nor for the second; once
// the last is answered no notice is on screen, and none keeps the activation.
TEST_F(FiringStepTest, TheNoticesOfOneMomentComeInTurnAndTheLastLeavesNothing) {
    const uint32_t live = AlarmTable.LiveCount();
    const uint32_t first = AddAlarm({FixedNow(), "First", 6, 0, 1});
    const uint32_t second = AddAlarm({FixedNow(), "Second", 6, 0, 1});
    StartupCatchUp = false;
    NextAlarm = first;
    AlarmTimerArmed = true;
    HWND answered = nullptr, next = nullptr;
    std::string texts[2];
    bool answeredHidden = false;
    gui::ModalDriver driver([&](gui::ModalDriver& d) {
        answered = d.WaitFor(kCaption);
        texts[0] = gui::Text(answered, IDC_AN_TEXT);
        gui::Click(answered, IDOK);
        // Behind the click, as the second click of a double click comes.
        PostMessageA(answered, WM_COMMAND, IDC_AN_SNOOZE, 0);
        d.WaitFor([&] { return (next = gui::FindTopWindow(kCaption, "#32770")) && next != answered; },
                  "the second notice");
        texts[1] = gui::Text(next, IDC_AN_TEXT);
        answeredHidden = !IsWindowVisible(answered);
        // While the second is open, the answered one must not answer it.
        gui::OnUi([&] {
            if (IsWindow(answered)) SendMessageA(answered, WM_COMMAND, IDC_AN_SNOOZE, 0);
        });
        gui::Click(next, IDOK);
        d.WaitGone(next);
    });
    Timer(TimerAlarm);
    EXPECT_TRUE(driver.Finish());
    EXPECT_EQ("First", texts[0]);
    EXPECT_EQ("Second", texts[1]);
    EXPECT_TRUE(answeredHidden);
    EXPECT_EQ(uint32_t(Deleted), AlarmTable.RecordStatusOf(first));
    EXPECT_EQ(uint32_t(Deleted), AlarmTable.RecordStatusOf(second));
    EXPECT_EQ(live, AlarmTable.LiveCount()) << "no snooze copy";
    EXPECT_FALSE(IsWindowVisible(next));
    HWND active = GetActiveWindow();
    EXPECT_TRUE(active != answered && active != next);
}

TEST_F(FiringStepTest, DeleteAfterIsDeletedAndRepeatEveryMovesOn) {
    uint32_t once = AddAlarm({FixedNow(), "Gone", 2, 0, 1, "C:\\w.wav"});
    Fire(once);
    EXPECT_EQ(uint32_t(Deleted), AlarmTable.RecordStatusOf(once));
    uint32_t repeat = AddAlarm({FixedNow() - kSecond, "Again", 2, 0, 2, "C:\\w.wav", "", 0, 5, 1});
    ClearCalls();
    Fire(repeat);
    EXPECT_EQ(1u, Calls().size());  // it did fire
    EXPECT_EQ(uint32_t(Live), AlarmTable.RecordStatusOf(repeat));
    EXPECT_EQ(FixedNow() - kSecond + 5 * kMinute, ReadAlarmTime(AlarmTable, repeat));
}

TEST_F(FiringStepTest, SnoozedDeleteAfterAlarmDeletesItselfNotItsCopy) {
    // Enough deleted slots below it that the snooze's add compacts the
    // table and the fired alarm moves.
    std::vector<uint32_t> fillers;
    for (int i = 0; i < 55; ++i) fillers.push_back(AddAlarm({FixedNow() + 60 * kMinute, "Filler", 6}));
    uint32_t fired = AddAlarm({FixedNow(), "Snoozed", 0, 0, 1, "C:\\w.wav"});
    for (int i = 0; i < 30; ++i) AlarmTable.DeleteRecord(fillers[i]);
    Fire(fired, [](HWND notice) { gui::Click(notice, IDC_AN_SNOOZE); });

    int originals = 0, copies = 0;
    for (uint32_t r : LiveRecordList()) {
        if (std::string(AlarmTable.ReadText(r, Field::Text)) != "Snoozed") continue;
        if (ReadAlarmTime(AlarmTable, r) == FixedNow()) ++originals;
        if (ReadAlarmTime(AlarmTable, r) == FixedNow() + 15 * kMinute) ++copies;
    }
    EXPECT_EQ(0, originals);
    EXPECT_EQ(1, copies);
    EXPECT_EQ(25u + 1u, AlarmTable.LiveCount());  // every filler that was left, and the copy
}

TEST_F(FiringStepTest, NothingFiresWhileTheEditorIsOpen) {
    uint32_t mine = AddAlarm({FixedNow() + kMinute, "Being edited", 6});
    uint32_t due = AddAlarm({FixedNow(), "Due", 2, 0, 1, "C:\\w.wav"});
    CurrentRecord = mine;
    LoadWorkingAlarm();
    EditorOpen = true;
    EXPECT_FALSE(Fire(due));
    EXPECT_TRUE(Calls().empty());
    EXPECT_EQ(mine, CurrentRecord);
    EXPECT_STREQ("Being edited", WorkingAlarm.Text);
    EXPECT_FALSE(AlarmTimerArmed);
    for (const std::string& call : TimerCallTexts())  // and nothing armed meanwhile
        EXPECT_EQ(0u, call.rfind("stop", 0)) << call;
    EXPECT_EQ(uint32_t(Live), AlarmTable.RecordStatusOf(due));
    EXPECT_EQ(0u, Settings.LastAlarmTime);
    EditorOpen = false;
}

// Alarms fire while the disk refuses every write: a daily one with a notice
// and a "Delete After" one without (whose firing no moved-on time records).
// The box says so once the firing is over (not over the notice, which it
// would hold open, with every alarm after it), and says it once, however
// many recomputes try again. Once the disk takes writes again, the next
// recompute stores the firing: tomorrow's time, the alarm deleted.
TEST_F(FiringStepTest, AFiringTheDiskRefusesIsSaidOnceAndStoredWhenItTakesWritesAgain) {
    const std::string database = DatabasePath();
    struct Case {
        uint32_t action, mode;
    };
    for (Case c : {Case{6, RepeatEvery}, Case{2, RepeatDeleteAfter}}) {
        SCOPED_TRACE(c.mode);
        const AlarmTime due = FixedNow() - kSecond;
        const uint32_t fired = AddAlarm({due, "Refused", c.action, 0, c.mode, "C:\\w.wav", "", 0, 1, UnitDays});
        platform::Faults().refuseWrites = true;
        int boxes = 0;
        bool firingWhenSaid = true;
        Strings said;
        EXPECT_TRUE(Fire(fired, [&](HWND window) {
            if (c.action == 6) {  // the notice first: OK, then the box
                gui::Click(window, IDOK);
                gui::WaitUntil([&] { return !IsWindowVisible(window); });
                window = nullptr;
                gui::WaitUntil([&] { return (window = gui::FindTopWindow(kCaption, "#32770")) != nullptr; });
                if (!window) return;
            }
            ++boxes;
            gui::OnUi([&] { firingWhenSaid = Firing; });
            for (int id = IDC_MB_TEXT1; id <= IDC_MB_TEXT3; ++id) said.push_back(gui::Text(window, id));
            gui::Click(window, IDOK);
        }));
        EXPECT_EQ(1, boxes);
        EXPECT_FALSE(firingWhenSaid);
        EXPECT_EQ(Strings({"The alarm database cannot be written", database, "The disk is full"}), said);
        EXPECT_FALSE(Expire(TimerRecheck)) << "said again while the disk still refuses";
        EXPECT_EQ(uint32_t(Live), AlarmTable.RecordStatusOf(fired));
        EXPECT_EQ(due, ReadAlarmTime(AlarmTable, fired));

        platform::Faults().refuseWrites = false;
        EXPECT_FALSE(Expire(TimerRecheck));
        RecordFile stored;
        ASSERT_NE(0, stored.OpenRecordFile(database.c_str(), true));
        if (c.mode == RepeatEvery)
            EXPECT_EQ(due + kDay, ReadAlarmTime(stored, fired));
        else
            EXPECT_NE(uint32_t(Live), stored.RecordStatusOf(fired));
        stored.CloseRecordFile();
        AlarmTable.DeleteRecord(fired);
    }
    platform::ResetFaults();
}

TEST_F(FiringStepTest, EarlyExpiryWaitsForTheRest) {
    uint32_t record = AddAlarm({FixedNow() + 10 * kSecond, "Not yet", 2, 0, 0, "C:\\w.wav"});
    EXPECT_FALSE(Fire(record));
    EXPECT_TRUE(Calls().empty());
    EXPECT_TRUE(TimerCalled("start 1 10000"));
    EXPECT_TRUE(AlarmTimerArmed);
}

}  // namespace

namespace {

// The main window holds the Quick Alarm key from its creation to its end;
// the key's message opens the box over it.
TEST_F(MainWindowTest, HoldsTheQuickAlarmKeyWhoseMessageOpensTheBox) {
    gui::OwnerWindow other;
    EXPECT_FALSE(RegisterHotKey(other.Get(), 9, MOD_WIN | MOD_SHIFT, 'A')) << "the key is not held";
    std::string preview;
    gui::ModalDriver driver([&](gui::ModalDriver& d) {
        HWND box = d.WaitFor(kQuickAlarmCaption);
        preview = gui::Text(box, IDC_QA_PREVIEW);
        gui::PressEscape(box);
        d.WaitGone(box);
    });
    SendMessageA(main_, WM_HOTKEY, kQuickHotKeyId, 0);
    ASSERT_TRUE(driver.Finish());
    EXPECT_EQ(kQuickAlarmHint, preview);
    DestroyWindow(main_);
    ASSERT_TRUE(RegisterHotKey(other.Get(), 9, MOD_WIN | MOD_SHIFT, 'A')) << "the key is still held";
    UnregisterHotKey(other.Get(), 9);
}

}  // namespace
