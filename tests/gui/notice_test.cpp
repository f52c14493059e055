// The alarm notice, driven as a user would: its layout, its three kinds, the
// countdown, abort, cut-off, OK and "Snooze....", and the snooze copies.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "core/alarm_time.h"
#include "firing/notice.h"
#include "firing/fired_alarm.h"
#include "resources/resource.h"
#include "scheduler/fired_mark.h"
#include "tests/gui/firing_test_support.h"
#include "tests/support/power_recorder.h"
#include "tests/support/reserved_fields.h"

namespace {

using namespace firingtest;
using Strings = std::vector<std::string>;

// The driver waits for a window with exactly this caption, so when the dialog's title changes this
// has to change with it, or every test here waits in vain.
constexpr const char* kCaption = "VokAlarm 1.22";
// Positions in the list IDC_AN_AFTER, passed to SelectCombo as they are; LayoutAsDesigned checks
// the three texts in this same order, so an entry added or moved in the dialog needs the same
// change here.
enum { LeaveScheduled = 0, UnSchedule = 1, TurnAllOff = 2 };
// The last of the postpone list's nine entries, 0 to 8, and the one selected as a notice opens. OK
// with it makes no snooze copy: a warning's action runs at once.
constexpr int kNo = 8;

// A test adds an alarm, lets RunNotice fire it and answer its notice, then reads what came of it:
// Calls() for what was played or opened, AlarmTable for the alarm and its snooze copies, Settings
// and the globals for the rest. All of these carry over from one RunNotice to the next, so the
// tests that loop clear the calls or delete the records between rounds where they would be counted
// twice.
class NoticeTest : public FiringFixture {
protected:
    // Fires record as the firing step would and runs the notice with script.
    void RunNotice(uint32_t record, const std::function<void(gui::ModalDriver&, HWND)>& script) {
        // AlarmNotice is given only its owner window, so the alarm it shows is the one this call
        // has loaded; it has to come first.
        LoadAsFired(record);
        // AlarmNotice returns only when its notice has closed, so the script that answers it must
        // be set up before the call.
        gui::ModalDriver driver([&](gui::ModalDriver& d) {
            HWND notice = d.WaitFor(kCaption);
            script(d, notice);
            // A script therefore has to close the notice, or leave it to something that does, such
            // as a short warning running out.
            d.WaitGone(notice);
        });
        AlarmNotice(owner_);
        EXPECT_TRUE(driver.Finish());
    }

    // Live alarms other than the fired one: the snooze copies.
    std::vector<uint32_t> Copies(uint32_t fired) {
        // Takes every live record but the fired one, so the result is the snooze copies only if
        // the test has added no other alarm. With 0, which the tests treat as no record, it gives
        // all live records, as the clean-up loops want.
        std::vector<uint32_t> copies;
        for (uint32_t r : LiveRecordList())
            if (r != fired) copies.push_back(r);
        return copies;
    }
};

// The count becomes an AlarmTime before it is multiplied, so the product is not formed from a bare
// uint32_t. Minutes(15) is fifteen times kMinute.
AlarmTime Minutes(uint32_t n) { return AlarmTime(n) * kMinute; }

// Everything is read inside the script, because the window and its controls exist only until OK is
// clicked at its end.
TEST_F(NoticeTest, LayoutAsDesigned) {
    uint32_t record = AddAlarm({0, "Wake up & go", 0, 0, 0, "C:\\bell.wav"});
    RunNotice(record, [&](gui::ModalDriver&, HWND notice) {
        gui::Snapshot("notice-sound", notice);
        EXPECT_EQ(kCaption, gui::WindowText(notice));
        LONG style = GetWindowLongA(notice, GWL_STYLE);
        EXPECT_TRUE(style & WS_CAPTION);
        EXPECT_FALSE(style & WS_SYSMENU);  // no close box
        EXPECT_TRUE(GetWindowLongA(notice, GWL_EXSTYLE) & WS_EX_TOPMOST);

        // The "&" in the alarm's text has to arrive unchanged. The snooze button below is read
        // with ShownText instead, as a button's caption can hold an "&" that only marks its
        // letter.
        EXPECT_EQ("Wake up & go", gui::Text(notice, IDC_AN_TEXT));
        EXPECT_TRUE(gui::Style(notice, IDC_AN_TEXT) & SS_CENTER);
        EXPECT_EQ("", gui::Text(notice, IDC_AN_WARNING));
        EXPECT_EQ("", gui::Text(notice, IDC_AN_REPEAT));  // a repeat without words
        // Empty lines are hidden (nothing drawn, nothing for a screen reader).
        EXPECT_TRUE(gui::IsShown(notice, IDC_AN_TEXT));
        EXPECT_FALSE(gui::IsShown(notice, IDC_AN_WARNING));
        EXPECT_FALSE(gui::IsShown(notice, IDC_AN_REPEAT));
        EXPECT_EQ("Snooze....", gui::ShownText(notice, IDC_AN_SNOOZE));
        EXPECT_TRUE(gui::IsDefaultButton(notice, IDC_AN_SNOOZE));
        EXPECT_EQ("OK", gui::Text(notice, IDOK));

        struct Place { int id, x, y, w, h; };
        // Places are in dialog units, so they hold whatever the font or the screen's scale. The
        // big button and OK end at the same right edge: 67 + 120 and 142 + 45 are both 187.
        for (Place p : {Place{IDC_AN_TEXT, 4, 8, 184, 8}, Place{IDC_AN_WARNING, 4, 25, 184, 8},
                        Place{IDC_AN_SNOOZE, 67, 39, 120, 26}, Place{IDOK, 142, 71, 45, 14}}) {
            RECT r = gui::DialogUnitsRect(notice, p.id);
            EXPECT_EQ(p.x, r.left) << p.id;
            EXPECT_EQ(p.y, r.top) << p.id;
            EXPECT_EQ(p.w, r.right - r.left) << p.id;
            EXPECT_EQ(p.h, r.bottom - r.top) << p.id;
        }

        EXPECT_EQ(9, gui::ComboCount(notice, IDC_AN_POSTPONE));
        EXPECT_EQ(kNo, gui::ComboSelection(notice, IDC_AN_POSTPONE));
        EXPECT_EQ("No", gui::ComboText(notice, IDC_AN_POSTPONE));
        // The low two bits hold a combo box's kind as a number, not as separate flags:
        // CBS_DROPDOWN is 2 and CBS_DROPDOWNLIST is 3. Hence the mask and the comparison; a plain
        // test for the bit of CBS_DROPDOWN would accept both. The postpone box takes typed text,
        // the other only a choice from its list.
        EXPECT_EQ(CBS_DROPDOWN, gui::Style(notice, IDC_AN_POSTPONE) & 3);
        EXPECT_EQ(3, gui::ComboCount(notice, IDC_AN_AFTER));
        EXPECT_EQ("Leave Scheduled", gui::ComboText(notice, IDC_AN_AFTER));
        EXPECT_EQ(CBS_DROPDOWNLIST, gui::Style(notice, IDC_AN_AFTER) & 3);
        const char* after[] = {"Leave Scheduled", "Un-Schedule", "Turn off all alarms"};
        for (int i = 0; i < 3; ++i) {
            char text[64] = {};
            SendDlgItemMessageA(notice, IDC_AN_AFTER, CB_GETLBTEXT, i, LPARAM(text));
            EXPECT_STREQ(after[i], text);
        }
        // An entry's position is also its preset's number, which is what lets Settings.SnoozeTime
        // and SelectCombo use the same index: 1 is "10 Mn" in both.
        for (uint32_t i = 0; i < kPresetCount; ++i) {
            char text[64] = {};
            SendDlgItemMessageA(notice, IDC_AN_POSTPONE, CB_GETLBTEXT, i, LPARAM(text));
            EXPECT_STREQ(PresetLabel(i), text);
        }
        gui::Click(notice, IDOK);
    });
}

// A monthly alarm's notice says its repeat under its text.
TEST_F(NoticeTest, AMonthlyAlarmSaysItsRepeat) {
    uint32_t record = AddAlarm({0, "Team meeting", ActionWindowOnly, 0, RepeatWeekDayOfMonth, ""});
    // The weekday and, in Reserved3, which one of the month it is: Fri with kLastOrdinal reads
    // "last Fri". Both are written before RunNotice, as the notice shows the alarm as it was
    // loaded for firing.
    AlarmTable.WriteNumber(record, Field::Fri, 1);
    AlarmTable.WriteNumber(record, Field::Reserved3, kLastOrdinal);
    RunNotice(record, [](gui::ModalDriver&, HWND notice) {
        EXPECT_EQ("Team meeting", gui::Text(notice, IDC_AN_TEXT));
        EXPECT_EQ("last Fri every month", gui::Text(notice, IDC_AN_REPEAT));
        EXPECT_TRUE(gui::IsShown(notice, IDC_AN_REPEAT));
        RECT r = gui::DialogUnitsRect(notice, IDC_AN_REPEAT);
        // Directly under the alarm's text, which starts at 8 and is 8 high, and above the warning
        // line at 25.
        EXPECT_EQ(16, r.top);
        EXPECT_TRUE(gui::Style(notice, IDC_AN_REPEAT) & SS_CENTER);
        gui::Click(notice, IDOK);
    });
}

// Each kind on opening: the warning line, the second button, the sound.
TEST_F(NoticeTest, KindsAndWarningLines) {
    struct Case {
        uint32_t action;
        const char* warning;
        const char* button;
        const char* soundCall;  // what the opening plays, null for none
    };
    // The kinds fall in two groups. 0, 1, 2, 5 and 6 have no warning line and offer "Snooze....";
    // the others warn first and offer the abort button. Only the first group can play a sound on
    // opening, and 6 plays none.
    const Case cases[] = {
        {0, "", "Snooze....", "play C:\\f"},
        {1, "", "Snooze....", "play C:\\f"},
        {2, "", "Snooze....", "play C:\\f"},
        {5, "", "Snooze....", "beep"},
        {6, "", "Snooze....", nullptr},
        {3, "Run File in progress...", "Abort Abort Abort", nullptr},
        {4, "Run File in progress...", "Abort Abort Abort", nullptr},
        {7, "Wallpaper in progress...", "Abort Abort Abort", nullptr},
        {8, "Shutdown in progress...", "Abort Abort Abort", nullptr},
        {9, "Reboot in progress...", "Abort Abort Abort", nullptr},
        {10, "Shutdown in progress...", "Abort Abort Abort", nullptr},
        {11, "Shutdown in progress...", "Abort Abort Abort", nullptr},
    };
    for (const Case& c : cases) {
        // Calls() still holds the sound of the case before, which would spoil the comparison of
        // the whole list below.
        ClearCalls();
        // A long warning, so that only the user ends it.
        uint32_t record = AddAlarm({0, "Kind", c.action, c.action >= 3 && c.action != 5 && c.action != 6 ? 300u : 0u,
                                    0, "C:\\f"});
        RunNotice(record, [&](gui::ModalDriver& d, HWND notice) {
            EXPECT_EQ(c.warning, gui::Text(notice, IDC_AN_WARNING)) << c.action;
            EXPECT_EQ(c.warning[0] != 0, gui::IsShown(notice, IDC_AN_WARNING)) << c.action;
            EXPECT_EQ(c.button, gui::ShownText(notice, IDC_AN_SNOOZE)) << c.action;
            // The window can be found before its sound has been played. A click without this wait
            // could close the notice first and leave the expected call out.
            if (c.soundCall) d.WaitFor([] { return !Calls().empty(); }, "the sound");
            if (c.action == 6) gui::Snapshot("notice-window", notice);
            if (c.action == 3) gui::Snapshot("notice-warning", notice);
            // One control serves both groups: here it snoozes, there it aborts. The first group
            // therefore leaves a copy behind, which is deleted after each case together with the
            // alarm.
            gui::Click(notice, IDC_AN_SNOOZE);
        });
        Strings expected;
        if (c.soundCall) expected.push_back(c.soundCall);
        EXPECT_EQ(expected, Calls()) << c.action;  // an abort runs nothing
        AlarmTable.DeleteRecord(record);
        for (uint32_t copy : Copies(0)) AlarmTable.DeleteRecord(copy);
    }
}

TEST_F(NoticeTest, CountdownRunsTheActionAtItsEnd) {
    uint32_t record = AddAlarm({0, "Backup", 3, 1, 0, "C:\\backup.exe", "/s"});
    // With an empty script, RunNotice only waits for the window to go, so it is the countdown that
    // ends the notice. The warning is 1, to keep that wait short.
    RunNotice(record, [&](gui::ModalDriver&, HWND) {});  // nobody answers
    EXPECT_EQ(Strings({"open C:\\backup.exe|/s"}), Calls());
    EXPECT_TRUE(Copies(record).empty());
}

TEST_F(NoticeTest, WallpaperWithoutWarningChangesAtOnce) {
    // A single picture, so that the one chosen from the folder is known beforehand.
    std::string folder = MakeFolder("bitmaps", {"sky.bmp"});
    uint32_t record = AddAlarm({0, "Wall", 7, 0, 0, folder.c_str()});
    // Set beforehand, so that finding it false afterwards shows that the firing cleared it.
    AlarmTimerArmed = true;
    RunNotice(record, [&](gui::ModalDriver&, HWND) {});
    // The change is waited for, as it need not be done by the time the notice has gone. If no call
    // came, at(0) throws and the test fails, where [0] would read past the end of an empty vector.
    EXPECT_EQ("wallpaper " + folder + "\\sky.bmp", WaitForCalls(1).at(0));
    EXPECT_FALSE(AlarmTimerArmed);
}

TEST_F(NoticeTest, AbortRunsNothing) {
    uint32_t record = AddAlarm({0, "Shut", 8, 30});
    RunNotice(record, [&](gui::ModalDriver&, HWND notice) { gui::Click(notice, IDC_AN_SNOOZE); });
    EXPECT_TRUE(Calls().empty());
    EXPECT_EQ(0u, ExitFlags);
}

TEST_F(NoticeTest, CutOffOfASoundClosesWithoutRunning) {
    for (uint32_t action : {0u, 5u, 6u}) {
        ClearCalls();
        uint32_t record = AddAlarm({0, "Cut", action, 10, 0, "C:\\f.wav"});
        RunNotice(record, [&](gui::ModalDriver&, HWND notice) {
            // The notice's cut-off timer has the id 2; posting its message spares the test the
            // wait, and the number must stay the same as the notice's own.
            PostMessageA(notice, WM_TIMER, 2, 0);  // as the ten minutes end
        });
        EXPECT_EQ(action == 6 ? 0u : 1u, Calls().size()) << action;  // only the opening sound
        EXPECT_TRUE(Copies(record).empty());
        AlarmTable.DeleteRecord(record);
    }
}

TEST_F(NoticeTest, RepeatingSoundStartsAgain) {
    uint32_t record = AddAlarm({0, "Ring", 0, 0, 0, "C:\\ring.wav", "", 1});
    RunNotice(record, [&](gui::ModalDriver& d, HWND notice) {
        // The first call is the sound of the opening, so the second is the repeat. It comes only
        // after a while, hence a time limit of its own.
        d.WaitFor([] { return Calls().size() >= 2; }, "the sound again", 8000);
        gui::Click(notice, IDOK);
    });
    Strings calls = Calls();
    // Stops the test here if the repeat never came, as calls[1] would then not exist.
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ("play C:\\ring.wav", calls[1]);
}

// The warning of 300 is far from over when OK is clicked, so a file opened by then was opened by
// OK and not by the countdown.
TEST_F(NoticeTest, OkWithNoRunsAWarningActionAtOnce) {
    uint32_t record = AddAlarm({0, "Run", 3, 300, 0, "C:\\tool.exe", "-x"});
    RunNotice(record, [&](gui::ModalDriver&, HWND notice) { gui::Click(notice, IDOK); });
    EXPECT_EQ(Strings({"open C:\\tool.exe|-x"}), Calls());
    EXPECT_TRUE(Copies(record).empty());
}

TEST_F(NoticeTest, OkWithAPresetSnoozesAndRunsNothing) {
    // The alarm's time lies a minute back to tell two sums apart: 15 minutes counted from now give
    // FixedNow() + 15, counted from the alarm's own time they would give FixedNow() + 14.
    uint32_t record = AddAlarm({FixedNow() - kMinute, "Run later", 3, 30, 2, "C:\\tool.exe"});
    RunNotice(record, [&](gui::ModalDriver&, HWND notice) {
        gui::SelectCombo(notice, IDC_AN_POSTPONE, 2);  // "15 Mn"
        gui::Click(notice, IDOK);
    });
    EXPECT_TRUE(Calls().empty());
    std::vector<uint32_t> copies = Copies(record);
    ASSERT_EQ(1u, copies.size());
    uint32_t copy = copies[0];
    EXPECT_EQ(FixedNow() + Minutes(15), ReadAlarmTime(AlarmTable, copy));
    // The alarm repeats with mode 2, but its copy is given mode 1, so that the copy goes once it
    // has fired and does not repeat beside the alarm.
    EXPECT_EQ(1u, AlarmTable.ReadNumber(copy, Field::RepeatMode));  // "Delete After"
    EXPECT_EQ(3u, AlarmTable.ReadNumber(copy, Field::Action));
    EXPECT_EQ(30u, AlarmTable.ReadNumber(copy, Field::CutOffWarn));
    EXPECT_STREQ("Run later", AlarmTable.ReadText(copy, Field::Text));
    // The fired alarm is unchanged, and the working copy keeps its own time.
    EXPECT_EQ(FixedNow() - kMinute, ReadAlarmTime(AlarmTable, record));
    EXPECT_EQ(2u, AlarmTable.ReadNumber(record, Field::RepeatMode));
    EXPECT_EQ(FixedNow() - kMinute, WorkingAlarm.Time);
}

TEST_F(NoticeTest, TypedPostponeTextCountsOnlyWhenItNamesAnEntry) {
    struct Case {
        const char* typed;
        bool snoozed;
    };
    // "10 mn" finds the entry "10 Mn", as case does not count, and snoozes for 10 minutes. "ten
    // minutes" matches no entry and is taken as "No": no copy is made and OK runs the file.
    for (Case c : {Case{"10 mn", true}, Case{"ten minutes", false}}) {
        ClearCalls();
        uint32_t record = AddAlarm({0, "Typed", 3, 300, 0, "C:\\t.exe"});
        RunNotice(record, [&](gui::ModalDriver&, HWND notice) {
            gui::SetText(notice, IDC_AN_POSTPONE, c.typed);
            gui::Click(notice, IDOK);
        });
        std::vector<uint32_t> copies = Copies(record);
        EXPECT_EQ(c.snoozed ? 1u : 0u, copies.size()) << c.typed;
        EXPECT_EQ(c.snoozed ? 0u : 1u, Calls().size()) << c.typed;  // "No" runs the file
        if (c.snoozed && !copies.empty()) {
            EXPECT_EQ(FixedNow() + Minutes(10), ReadAlarmTime(AlarmTable, copies[0]));
        }
        for (uint32_t r : Copies(0)) AlarmTable.DeleteRecord(r);
    }
}

TEST_F(NoticeTest, SnoozeOnAWaveUsesSnoozeTimeWhateverIsChosen) {
    // An index into the presets, not a number of minutes. The entry chosen in the list below is a
    // day, so a copy 10 minutes ahead can only come from this setting.
    Settings.SnoozeTime = 1;  // "10 Mn"
    uint32_t record = AddAlarm({0, "Wave", 0, 0, 0, "C:\\w.wav"});
    RunNotice(record, [&](gui::ModalDriver&, HWND notice) {
        gui::SelectCombo(notice, IDC_AN_POSTPONE, 7);  // "1 Dy", not looked at
        gui::SelectCombo(notice, IDC_AN_AFTER, TurnAllOff);
        gui::Click(notice, IDC_AN_SNOOZE);
    });
    std::vector<uint32_t> copies = Copies(record);
    ASSERT_EQ(1u, copies.size());
    EXPECT_EQ(FixedNow() + Minutes(10), ReadAlarmTime(AlarmTable, copies[0]));
    // "Turn off all alarms" was chosen too, but the snooze button does not carry it out.
    EXPECT_EQ(1u, Settings.AlarmsOn);
}

// "Snooze...." is the big default button of every notice but the warnings':
// on "Default Sound" and "Window Only" too it snoozes, as on the wave kinds,
// whether clicked or pressed with Enter. The copy is read back from the file.
TEST_F(NoticeTest, SnoozeOnEveryNoticeThatOffersItAddsTheCopy) {
    Settings.SnoozeTime = 3;  // "30 Mn"
    struct Case {
        uint32_t action;
        bool enter;
    };
    // 15 is outside the kinds 0 to 11 listed in KindsAndWarningLines; a notice for such a number
    // still offers "Snooze...." and its copy keeps the number.
    for (Case c : {Case{5, false}, Case{5, true}, Case{6, false}, Case{6, true}, Case{15, false}}) {
        SCOPED_TRACE(testing::Message() << "action " << c.action << (c.enter ? ", Enter" : ", click"));
        uint32_t record = AddAlarm({FixedNow() - kMinute, "Remind me", c.action, 0, 2});
        RunNotice(record, [&](gui::ModalDriver&, HWND notice) {
            EXPECT_EQ("Snooze....", gui::ShownText(notice, IDC_AN_SNOOZE));
            gui::SelectCombo(notice, IDC_AN_AFTER, TurnAllOff);  // not looked at
            if (c.enter)
                gui::PressEnter(notice);
            else
                gui::Click(notice, IDC_AN_SNOOZE);
        });
        EXPECT_EQ(1u, Settings.AlarmsOn);
        ReleaseFiredAlarm();
        // What the next start would find.
        AlarmTable.CloseRecordFile();
        // Reopened from the file, so the checks below see what was really written and not what was
        // still in memory. Without an open table none of them could run, hence ASSERT.
        ASSERT_TRUE(OpenAlarmTable(AlarmTable, (Folder() + kDatabaseFileName).c_str()));
        std::vector<uint32_t> copies = Copies(record);
        ASSERT_EQ(1u, copies.size());
        EXPECT_EQ(FixedNow() + Minutes(30), ReadAlarmTime(AlarmTable, copies[0]));
        EXPECT_EQ(1u, AlarmTable.ReadNumber(copies[0], Field::RepeatMode));  // "Delete After"
        EXPECT_EQ(c.action, AlarmTable.ReadNumber(copies[0], Field::Action));
        EXPECT_STREQ("Remind me", AlarmTable.ReadText(copies[0], Field::Text));
        EXPECT_EQ(FixedNow() - kMinute, ReadAlarmTime(AlarmTable, record));  // the alarm itself stays
        for (uint32_t r : LiveRecordList()) AlarmTable.DeleteRecord(r);
    }
}

TEST_F(NoticeTest, OkWithAPresetSnoozesADefaultSoundToo) {
    uint32_t record = AddAlarm({0, "Beep", 5});
    RunNotice(record, [&](gui::ModalDriver&, HWND notice) {
        // 10 minutes differ from the 15 that the fixture's own snooze time gives, so the copy's
        // time shows that OK took the entry from the list.
        gui::SelectCombo(notice, IDC_AN_POSTPONE, 1);  // "10 Mn"
        gui::Click(notice, IDOK);
    });
    std::vector<uint32_t> copies = Copies(record);
    ASSERT_EQ(1u, copies.size());
    EXPECT_EQ(FixedNow() + Minutes(10), ReadAlarmTime(AlarmTable, copies[0]));
}

TEST_F(NoticeTest, EnterPressesSnooze) {
    uint32_t record = AddAlarm({0, "Enter", 0, 0, 0, "C:\\w.wav"});
    RunNotice(record, [&](gui::ModalDriver&, HWND notice) { gui::PressEnter(notice); });
    EXPECT_EQ(1u, Copies(record).size());
}

// A postpone time chosen (from the list or typed), Enter does it: OK is the
// default button then; "No" chosen again gives Enter back to "Snooze....".
TEST_F(NoticeTest, EnterPostponesByTheChosenTimeOnceOneIsChosen) {
    Settings.SnoozeTime = 1;  // "10 Mn"
    struct Case {
        const char* name;
        std::function<void(HWND)> choose;
        bool okIsDefault;
        uint32_t minutes;  // the copy's time from now
    };
    // The minutes come from three places: 30 from the entry chosen, 60 from the typed text, and 10
    // from Settings.SnoozeTime, because after "No" Enter presses "Snooze....", which does not look
    // at the list.
    const Case cases[] = {
        {"30 Mn chosen", [](HWND n) { gui::SelectCombo(n, IDC_AN_POSTPONE, 3); }, true, 30},
        {"30 Mn, then No", [](HWND n) {
             gui::SelectCombo(n, IDC_AN_POSTPONE, 3);
             gui::SelectCombo(n, IDC_AN_POSTPONE, kNo);
         }, false, 10},
        {"1 Hr typed", [](HWND n) {
             gui::SetText(n, IDC_AN_POSTPONE, "1 Hr");
             // Setting the text from a program does not tell the dialog that the user typed, so
             // the notification is given here; the default button changes on it.
             gui::Command(n, IDC_AN_POSTPONE, CBN_EDITCHANGE);
         }, true, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        uint32_t record = AddAlarm({0, "Enter", 0, 0, 0, "C:\\w.wav"});
        bool okDefault = false, snoozeDefault = true;
        RunNotice(record, [&](gui::ModalDriver&, HWND notice) {
            // Enter presses the focused button if there is one, and the notice opens with the
            // focus on "Snooze....". From the combo box, Enter goes to the default button, which
            // is what is tested. SetFocus works only on the thread that owns the window, hence
            // OnUi.
            gui::OnUi([notice] { SetFocus(GetDlgItem(notice, IDC_AN_POSTPONE)); });
            c.choose(notice);
            // The choice is posted, so the default button may not have changed yet. The call
            // posted after it runs later on the notice's thread; once the flag is set, the choice
            // has been dealt with. It is atomic because one thread sets it and another reads it.
            std::atomic<bool> handled{false};  // once the posted choice has been handled
            gui::Post([&] { handled = true; });
            gui::WaitUntil([&] { return handled.load(); });
            if (c.okIsDefault && c.minutes == 30) gui::Snapshot("notice-postpone-chosen", notice);
            okDefault = gui::IsDefaultButton(notice, IDOK);
            snoozeDefault = gui::IsDefaultButton(notice, IDC_AN_SNOOZE);
            gui::PressEnter(notice);
        });
        EXPECT_EQ(c.okIsDefault, okDefault);
        EXPECT_EQ(!c.okIsDefault, snoozeDefault);
        std::vector<uint32_t> copies = Copies(record);
        ASSERT_EQ(1u, copies.size());
        EXPECT_EQ(FixedNow() + Minutes(c.minutes), ReadAlarmTime(AlarmTable, copies[0]));
        for (uint32_t r : LiveRecordList()) AlarmTable.DeleteRecord(r);
    }
}

TEST_F(NoticeTest, EveryControlHasAnAccessibleName) {
    uint32_t record = AddAlarm({0, "Named", 3, 30, 0, "C:\\t.exe"});  // with its warning line
    // Starts with an entry, so that a script which never got to read the controls fails the
    // comparison with an empty list.
    std::vector<std::string> faults = {"not read"};
    std::string postpone;
    RunNotice(record, [&](gui::ModalDriver&, HWND notice) {
        gui::OnUi([&] {
            faults = gui::UnnamedControls(notice);
            postpone = gui::AccessibleName(GetDlgItem(notice, IDC_AN_POSTPONE));
        });
        gui::Click(notice, IDC_AN_SNOOZE);
    });
    EXPECT_EQ(std::vector<std::string>(), faults);
    EXPECT_FALSE(postpone.empty());
}

TEST_F(NoticeTest, EscapeAndTheCloseCommandDoNothing) {
    uint32_t record = AddAlarm({0, "Stay", 6});
    RunNotice(record, [&](gui::ModalDriver&, HWND notice) {
        gui::PressEscape(notice);
        PostMessageA(notice, WM_SYSCOMMAND, SC_CLOSE, 0);
        PostMessageA(notice, WM_CLOSE, 0, 0);
        // Gives the key and the two posted messages time to be handled; checked straight away, the
        // notice would be visible simply because nothing had reached it yet.
        gui::Pump(300);
        EXPECT_TRUE(IsWindowVisible(notice));
        gui::Click(notice, IDOK);
    });
}

// The choice "Turn off all alarms" counts with OK, while
// SnoozeOnAWaveUsesSnoozeTimeWhateverIsChosen shows that the snooze button passes over it.
TEST_F(NoticeTest, TurnOffAllAlarms) {
    uint32_t record = AddAlarm({0, "Off", 6});
    RunNotice(record, [&](gui::ModalDriver&, HWND notice) {
        gui::SelectCombo(notice, IDC_AN_AFTER, TurnAllOff);
        gui::Click(notice, IDOK);
    });
    EXPECT_EQ(0u, Settings.AlarmsOn);
    EXPECT_EQ(1u, AlarmTable.ReadNumber(record, Field::Enabled));  // the alarm's own switch stays
}

TEST_F(NoticeTest, UnScheduleSwitchesTheFiredAlarmOffButNotItsSnooze) {
    uint32_t record = AddAlarm({0, "Un", 3, 300, 2, "C:\\t.exe"});
    RunNotice(record, [&](gui::ModalDriver&, HWND notice) {
        gui::SelectCombo(notice, IDC_AN_POSTPONE, 0);  // "5 Mn"
        gui::SelectCombo(notice, IDC_AN_AFTER, UnSchedule);
        gui::Click(notice, IDOK);
    });
    EXPECT_EQ(0u, AlarmTable.ReadNumber(record, Field::Enabled));
    std::vector<uint32_t> copies = Copies(record);
    ASSERT_EQ(1u, copies.size());
    // The copy is switched on although its alarm has just been switched off; a copy that took over
    // the new state would never fire.
    EXPECT_EQ(1u, AlarmTable.ReadNumber(copies[0], Field::Enabled));
    EXPECT_EQ(1u, Settings.AlarmsOn);

    // With the abort button too.
    uint32_t other = AddAlarm({0, "Un2", 8, 300});
    // A warning that is aborted still carries out "Un-Schedule", though its action does not run.
    RunNotice(other, [&](gui::ModalDriver&, HWND notice) {
        gui::SelectCombo(notice, IDC_AN_AFTER, UnSchedule);
        gui::Click(notice, IDC_AN_SNOOZE);
    });
    EXPECT_EQ(0u, AlarmTable.ReadNumber(other, Field::Enabled));
    EXPECT_TRUE(Calls().empty());
}

// The notice records the firing itself, before it goes: a "Delete After"
// alarm is deleted, any other marked as fired, LastAlarmTime saved, however
// the notice is closed.
TEST_F(NoticeTest, TheFiringIsRecordedBeforeTheNoticeGoes) {
    struct Way {
        const char* what;
        uint32_t action, cutOffWarn;
        int button;  // 0: the warning runs out
    };
    // "Snooze" and "Abort" click the same control on notices of different kinds. The last way
    // clicks nothing: its warning of 0 is over at once and the notice closes itself.
    const Way ways[] = {
        {"OK", 6, 0, IDOK},
        {"Snooze", 0, 0, IDC_AN_SNOOZE},
        {"Abort", 3, 300, IDC_AN_SNOOZE},
        {"the warning's end", 8, 0, 0},
    };
    for (const Way& way : ways) {
        for (uint32_t mode : {uint32_t(RepeatDeleteAfter), uint32_t(RepeatJustOnce)}) {
            SCOPED_TRACE(std::string(way.what) + (mode == RepeatDeleteAfter ? ", Delete After" : ", Just Once"));
            // A minute before now, so that LastAlarmTime is seen to take the alarm's own time and
            // not the moment the notice was answered.
            const AlarmTime time = FixedNow() - Minutes(1);
            uint32_t record = AddAlarm({time, "Recorded", way.action, way.cutOffWarn, mode});
            RunNotice(record, [&](gui::ModalDriver&, HWND notice) {
                if (way.button) gui::Click(notice, way.button);
            });
            ReleaseFiredAlarm();
            if (mode == RepeatDeleteAfter)
                EXPECT_NE(uint32_t(Live), AlarmTable.RecordStatusOf(record));
            else
                EXPECT_TRUE(FiredAtItsTime(record));
            EXPECT_EQ(time, Settings.LastAlarmTime);
        }
    }
}

TEST_F(NoticeTest, NoticeKeepsItsAlarmWhenTheWorkingCopyChanges) {
    // Another command loads other values into WorkingAlarm while the notice
    // is open (the tray's pause, the editor): the notice acts on its own alarm.
    uint32_t record = AddAlarm({0, "Mine", 3, 300, 0, "C:\\mine.exe"});
    RunNotice(record, [&](gui::ModalDriver&, HWND notice) {
        gui::OnUi([] {
            // Both values would leave a trace if the notice used them: the other path in Calls(),
            // or a shutdown, action 8, in ExitFlags.
            WorkingAlarm.Action = 8;
            lstrcpyA(WorkingAlarm.FilePath, "C:\\other.exe");
        });
        gui::Click(notice, IDOK);
    });
    EXPECT_EQ(Strings({"open C:\\mine.exe|"}), Calls());
    EXPECT_EQ(0u, ExitFlags);
}

TEST_F(NoticeTest, SnoozeCopiesTheFiredAlarmAfterTheTableMoved) {
    // Many alarms, most of them below the fired one deleted again: the
    // snooze's add then compacts the table and the fired alarm moves down.
    std::vector<uint32_t> fillers;
    for (int i = 0; i < 55; ++i) fillers.push_back(AddAlarm({FixedNow() + Minutes(60), "Filler", 6}));
    uint32_t fired = AddAlarm({FixedNow(), "The fired one", 0, 0, 0, "C:\\fired.wav"});
    ASSERT_NE(0u, fired);
    // The record an editor opened from the tray meanwhile is working on.
    uint32_t edited = AddAlarm({FixedNow() + Minutes(90), "Being edited", 6});
    for (size_t i = 0; i < 30; ++i) AlarmTable.DeleteRecord(fillers[i]);
    // The conditions for the next add to compact the table; if they do not hold, nothing moves and
    // the test would prove nothing. Of 57 alarms 30 are deleted and 27 stay, which in a table of
    // 57 places is 2700 / 57 = 47 percent, well under 70.
    ASSERT_GT(AlarmTable.Capacity(), 50u);
    ASSERT_LT(AlarmTable.LiveCount() * 100 / AlarmTable.Capacity(), 70u);

    RunNotice(fired, [&](gui::ModalDriver&, HWND notice) {
        // Set while the notice is open, so that the compaction caused by the snooze finds a record
        // in use that is not the fired one.
        gui::OnUi([&] { CurrentRecord = edited; });
        gui::Click(notice, IDC_AN_SNOOZE);
    });

    // The number in fired is out of date after the compaction and may belong to another alarm;
    // from here on the fired one is reached only through FiredAlarmRecord().
    uint32_t now = FiredAlarmRecord();
    ASSERT_NE(0u, now);
    EXPECT_STREQ("The fired one", AlarmTable.ReadText(now, Field::Text));
    int snoozes = 0;
    for (uint32_t r : LiveRecordList()) {
        if (r == now) continue;
        std::string text = AlarmTable.ReadText(r, Field::Text);
        if (text == "The fired one") {
            ++snoozes;
            EXPECT_EQ(1u, AlarmTable.ReadNumber(r, Field::RepeatMode));
            EXPECT_EQ(FixedNow() + Minutes(15), ReadAlarmTime(AlarmTable, r));
        }
    }
    EXPECT_EQ(1, snoozes);
    EXPECT_LT(now, fired);  // it did move
    // The other numbers kept outside the table have to follow the move as well: NextAlarm to the
    // fired alarm, CurrentRecord to the one being edited.
    EXPECT_EQ(now, NextAlarm);
    EXPECT_EQ(uint32_t(Live), AlarmTable.RecordStatusOf(CurrentRecord));
    EXPECT_STREQ("Being edited", AlarmTable.ReadText(CurrentRecord, Field::Text));
}

// The snooze's add compacts the table, moving the fired alarm, and the copy
// is made from it: both keep the Reserved fields, in the file too.
TEST_F(NoticeTest, TheSnoozeCopyAndTheCompactionKeepTheReservedFields) {
    std::vector<uint32_t> fillers;
    for (int i = 0; i < 55; ++i) fillers.push_back(AddAlarm({FixedNow() + Minutes(60), "Filler", 6}));
    uint32_t fired = AddAlarm({FixedNow(), "Marked", 6});
    ASSERT_NE(0u, fired);
    // Marked before the firing, so that the marks have to survive two steps: the move of the alarm
    // within the table and the making of its copy.
    reserved::Mark(AlarmTable, fired);
    for (size_t i = 0; i < 30; ++i) AlarmTable.DeleteRecord(fillers[i]);

    RunNotice(fired, [&](gui::ModalDriver&, HWND notice) { gui::Click(notice, IDC_AN_SNOOZE); });

    const uint32_t moved = FiredAlarmRecord();
    ASSERT_NE(0u, moved);
    EXPECT_LT(moved, fired);  // it did move
    uint32_t copy = 0;
    for (uint32_t r : LiveRecords(AlarmTable))
        if (r != moved && std::string(AlarmTable.ReadText(r, Field::Text)) == "Marked") copy = r;
    ASSERT_NE(0u, copy);
    // Closed and opened again so that the marks are read from the file. The numbers in moved and
    // copy stay good, as reopening leaves the records in their places.
    AlarmTable.CloseRecordFile();
    ASSERT_NE(0, OpenAlarmTable(AlarmTable, (Folder() + kDatabaseFileName).c_str()));
    EXPECT_EQ(reserved::Marks(), reserved::Of(AlarmTable, moved));
    EXPECT_EQ(reserved::Marks(), reserved::Of(AlarmTable, copy));
    EXPECT_EQ(1u, AlarmTable.ReadNumber(copy, Field::RepeatMode));
}

}  // namespace

// While the notice is open the machine does not sleep by idle; after a wake
// for the alarm the display stays on too. Closed, both requests end.
TEST_F(NoticeTest, TheNoticeKeepsTheMachineAwakeWhileItIsOpen) {
    // From here the requests to stay awake are written down for PowerCalls(), which is compared
    // after both rounds.
    UsePowerRecorder();
    for (bool woken : {false, true}) {
        SCOPED_TRACE(woken ? "woken for the alarm" : "awake already");
        // Set before the notice opens, as it decides whether the display is kept on too; the
        // closing notice has to clear it, or the next alarm would count as a wake as well.
        WokenForAlarm = woken;
        // A value that is none of the requests, so that a script which never asked is noticed.
        uint32_t kept = 99;
        uint32_t record = AddAlarm({0, "Awake", 6, 300});
        RunNotice(record, [&](gui::ModalDriver&, HWND notice) {
            gui::OnUi([&] { kept = platform::KeptAwakeFor(); });
            gui::Click(notice, IDOK);
        });
        EXPECT_EQ(woken ? platform::AwakeSystemDisplay : platform::AwakeSystem, kept);
        EXPECT_EQ(platform::AwakeAsUsual, platform::KeptAwakeFor());
        EXPECT_FALSE(WokenForAlarm);
    }
    // Two requests a round, one on opening and one on closing: 1 keeps the system awake, 2 the
    // display too, and 0 ends either.
    EXPECT_EQ((std::vector<std::string>{"keep 1", "keep 0", "keep 2", "keep 0"}), PowerCalls());
    // Taken out again so that the recorder does not stay in place for the tests that follow.
    platform::ClearPowerHooks();
}
