// The editor's toolbar commands: add, copy, delete, previous and next, the
// wheel, on/off and test, with what the opener finds when the editor closes.
#include "tests/gui/editor_test_support.h"

#include "platform/file.h"
#include "shell/tray.h"
#include "ui/tray_icon.h"

namespace editortest {
namespace {

// Works the editor's toolbar commands in the open dialog and checks what they leave in the alarm
// table. A test first puts records into AlarmTable, then hands RunEditor a script that drives the
// window, and compares table and mode once the editor has closed. The editor reports its outcome
// through the globals EditorMode and CurrentRecord, which FinishAsOpener reads the way the opener
// would. Since FinishAsOpener sets the mode back to Existing, a check of the mode has to come
// before it. The tray test goes through OnTrayCommand instead, so there the program's own opener
// does that part.
class EditorCommandsTest : public EditorFixture {
protected:
    // The opener's part after the editor has closed.
    void FinishAsOpener() {
        // CancelledNew is the one mode that deletes, and CurrentRecord must still name the new
        // record at this point. After the reset below a second call would delete nothing.
        if (EditorMode == CancelledNew) AlarmTable.DeleteRecord(CurrentRecord);
        EditorMode = Existing;
    }
    // Live alarms are numbered from 1, so the loop includes LiveCount itself. An empty table gives
    // an empty vector.
    std::vector<std::string> LiveTexts() {
        std::vector<std::string> texts;
        for (uint32_t k = 1; k <= AlarmTable.LiveCount(); ++k)
            texts.push_back(AlarmTable.ReadText(AlarmTable.NthLive(k), Field::Text));
        return texts;
    }
};

TEST_F(EditorCommandsTest, AddThenCancelLeavesTheNewRecordToTheOpener) {
    uint32_t first = AddAlarm("first");
    uint32_t added = 0;
    RunEditor(first, Existing, [&](gui::ModalDriver&, HWND editor) {
        // The script does not save this text itself; the last check of the test shows that Add
        // did.
        gui::SetText(editor, IDC_AD_TEXT, "first, changed");
        Do(editor, IDT_ADD);
        // Taken while the editor is open, to compare with the CurrentRecord it leaves behind.
        added = UiCurrentRecord();
        EXPECT_NE(first, added);
        EXPECT_EQ("Alarm 2 of 2", StatusPart(editor, 0));
        EXPECT_EQ("", gui::Text(editor, IDC_AD_TEXT)) << "no template: the defaults";
        gui::PressEscape(editor);
    });
    EXPECT_EQ(CancelledNew, EditorMode);
    EXPECT_EQ(added, CurrentRecord);
    // Two records exist until here: the cancel only marks the new one through the mode, and this
    // call removes it.
    FinishAsOpener();
    EXPECT_EQ((std::vector<std::string>{"first, changed"}), LiveTexts()) << "Add saved the first";
}

TEST_F(EditorCommandsTest, AddThenNextThenCancelKeepsTheNewAlarm) {
    uint32_t first = AddAlarm("first");
    RunEditor(first, Existing, [](gui::ModalDriver&, HWND editor) {
        Do(editor, IDT_ADD);
        gui::SetText(editor, IDC_AD_TEXT, "added");
        Do(editor, IDT_NEXT);  // the last alarm: stays, and saves it
        EXPECT_EQ("Alarm 2 of 2", StatusPart(editor, 0));
        gui::PressEscape(editor);
    });
    // Next has saved the added alarm, so the cancel no longer counts as giving up a new one. With
    // Existing the opener deletes nothing and both texts remain.
    EXPECT_EQ(Existing, EditorMode);
    FinishAsOpener();
    EXPECT_EQ((std::vector<std::string>{"first", "added"}), LiveTexts());
}

TEST_F(EditorCommandsTest, AddWithANormalTemplateShowsItsCopyAtTheTimeNow) {
    uint32_t first = AddAlarm("first");
    // Action and year are chosen to be recognisable: the action must come over from the template,
    // the year 2001 must not.
    AlarmFields t;
    t.text = "from the template";
    t.action = 6;
    t.time = MakeTime(2001, 1, 1, 1, 1, 1);
    AddTemplate(NormalTemplate, t);
    RunEditor(first, Existing, [](gui::ModalDriver&, HWND editor) {
        Do(editor, IDT_ADD);
        EXPECT_EQ("from the template", gui::Text(editor, IDC_AD_TEXT));
        EXPECT_EQ(6, gui::ComboSelection(editor, IDC_AD_ACTION));
        EXPECT_EQ(2030, Picker(editor, IDC_AD_DATE).wYear);
        // The mode belongs to the running dialog, so it is read on the UI thread. It stays NewCopy
        // until a save, which is why the save below is needed for the copy to outlive
        // FinishAsOpener.
        EXPECT_EQ(NewCopy, OnUiValue<uint32_t>([] { return EditorMode; }));
        Do(editor, IDT_SAVE_CLOSE);
    });
    FinishAsOpener();
    EXPECT_EQ((std::vector<std::string>{"first", "from the template"}), LiveTexts());
}

TEST_F(EditorCommandsTest, CopyThenCancelRemovesTheCopyAndCopyThenSaveKeepsBoth) {
    uint32_t original = AddAlarm("original");
    // Cancel has to come first. It leaves one alarm, so the second pass again sees its copy as
    // "Alarm 2 of 2"; after a save there would already be two.
    for (bool save : {false, true}) {
        SCOPED_TRACE(save ? "save" : "cancel");
        RunEditor(original, Existing, [&](gui::ModalDriver&, HWND editor) {
            // Typed but not saved before Copy. That both the original and the copy read "shown"
            // afterwards means Copy stored the typed text first.
            gui::SetText(editor, IDC_AD_TEXT, "shown");
            Do(editor, IDT_COPY);
            EXPECT_EQ("Alarm 2 of 2", StatusPart(editor, 0));
            EXPECT_EQ("shown", gui::Text(editor, IDC_AD_TEXT));
            if (save)
                Do(editor, IDT_SAVE_CLOSE);
            else
                gui::PressEscape(editor);
        });
        EXPECT_EQ(save ? Existing : CancelledNew, EditorMode);
        FinishAsOpener();
        if (save)
            EXPECT_EQ((std::vector<std::string>{"shown", "shown"}), LiveTexts());
        else
            EXPECT_EQ((std::vector<std::string>{"shown"}), LiveTexts());
    }
}

// One delete and its expected outcome. Alarm numbers count from 1, and shown is null exactly where
// the editor closes, because no alarm is left to show.
struct DeleteCase {
    const char* name;
    int alarms;         // live alarms before the delete
    int deleted;        // the alarm number deleted
    bool closes;
    const char* shown;  // the alarm shown afterwards
};

TEST_F(EditorCommandsTest, DeleteClosesOnTheLastAndOtherwiseShowsTheRightAlarm) {
    // Deleting shows the alarm before the deleted one, or the next one when the first goes: of a,
    // b, c, deleting number 2 shows "a", while deleting number 1 shows "b".
    const DeleteCase cases[] = {
        {"only", 1, 1, true, nullptr},
        {"first of three", 3, 1, false, "b"},
        {"second of three", 3, 2, false, "a"},
        {"last of three", 3, 3, false, "b"},
        {"second of two", 2, 2, false, "a"},
        {"fourth of four", 4, 4, false, "c"},
    };
    for (const DeleteCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the case before left. Walking the capacity rather than the live count
        // reaches each record number, wherever the live ones lie.
        for (uint32_t r = 1; r <= AlarmTable.Capacity(); ++r) AlarmTable.DeleteRecord(r);
        // The text gives away the position: k = 0 makes "a", k = 3 makes "d".
        for (int k = 0; k < c.alarms; ++k) AddAlarm(std::string(1, char('a' + k)).c_str());
        std::string shown;
        bool stillOpen = false;
        // The case holds an alarm number while RunEditor wants a record number; NthLive turns one
        // into the other.
        RunEditor(AlarmTable.NthLive(c.deleted), Existing, [&](gui::ModalDriver& d, HWND editor) {
            // The delete brings up a confirmation box, so it is started first, the box answered
            // next, and Sync called before the result is looked at.
            Start(editor, IDT_DELETE);
            AnswerBox(d, "Confirm?", IDOK);
            Sync();
            // The handle may already be dead when the last alarm was deleted, so the window's
            // existence is tested before its visibility, and the text is read only if both hold.
            stillOpen = IsWindow(editor) && IsWindowVisible(editor);
            if (stillOpen) shown = gui::Text(editor, IDC_AD_TEXT);
        });
        EXPECT_EQ(!c.closes, stillOpen);
        // A null pointer cannot be compared with a std::string, so the closing case skips this
        // check.
        if (c.shown) {
            EXPECT_EQ(c.shown, shown);
        }
        EXPECT_EQ(uint32_t(c.alarms - 1), AlarmTable.LiveCount());
        EXPECT_EQ(Existing, EditorMode);
        // In five of the six cases the script leaves the editor open, yet the flag must be down
        // once RunEditor has returned.
        EXPECT_FALSE(EditorOpen);
    }
}

TEST_F(EditorCommandsTest, DeleteAnsweredCancelChangesNothing) {
    uint32_t first = AddAlarm("a");
    AddAlarm("b");
    RunEditor(first, Existing, [](gui::ModalDriver& d, HWND editor) {
        Start(editor, IDT_DELETE);
        AnswerBox(d, "Confirm?", IDCANCEL);
        // Without this the checks could run before the answered command has finished, and would
        // pass for the wrong reason.
        Sync();
        EXPECT_EQ("a", gui::Text(editor, IDC_AD_TEXT));
        EXPECT_EQ("Alarm 1 of 2", StatusPart(editor, 0));
    });
    EXPECT_EQ(2u, AlarmTable.LiveCount());
}

TEST_F(EditorCommandsTest, DeleteOfATemplateClosesTheEditor) {
    AddAlarm("a");
    uint32_t normal = AddTemplate(NormalTemplate, AlarmFields());
    RunEditor(normal, Existing, [](gui::ModalDriver& d, HWND editor) {
        Start(editor, IDT_DELETE);
        AnswerBox(d, "Confirm?", IDOK);
        // Unlike the delete of an alarm, this one closes the editor although a live alarm, "a",
        // remains that could be shown.
        d.WaitGone(editor);
    }, true);
    EXPECT_EQ(uint32_t(Deleted), AlarmTable.RecordStatusOf(normal));
    // Zero means that no record has this status; record numbers start at 1.
    EXPECT_EQ(0u, AlarmTable.FindByStatus(NormalTemplate));
    EXPECT_EQ(1u, AlarmTable.LiveCount());
}

TEST_F(EditorCommandsTest, AddThenDeleteThenCancelKeepsTheAlarmShownAfterTheDelete) {
    uint32_t first = AddAlarm("a");
    RunEditor(first, Existing, [](gui::ModalDriver& d, HWND editor) {
        Do(editor, IDT_ADD);
        Start(editor, IDT_DELETE);
        AnswerBox(d, "Confirm?", IDOK);
        Sync();
        EXPECT_EQ("a", gui::Text(editor, IDC_AD_TEXT));
        gui::PressEscape(editor);
    });
    // The delete has to end the new-alarm state as well. If the mode came out as CancelledNew, the
    // opener would delete "a", the alarm now current.
    EXPECT_EQ(Existing, EditorMode);
    FinishAsOpener();
    EXPECT_EQ((std::vector<std::string>{"a"}), LiveTexts());
}

TEST_F(EditorCommandsTest, PreviousAndNextStopAtTheEndsAndSaveOnTheWay) {
    uint32_t first = AddAlarm("a");
    AddAlarm("b");
    AddAlarm("c");
    // The path is a1, a1 again at the start, b, c1, c1 again at the end, then b. Both ends are
    // tried with unsaved text, which must still be on screen afterwards.
    RunEditor(first, Existing, [](gui::ModalDriver&, HWND editor) {
        gui::SetText(editor, IDC_AD_TEXT, "a1");
        Do(editor, IDT_PREVIOUS);
        EXPECT_EQ("a1", gui::Text(editor, IDC_AD_TEXT));
        EXPECT_EQ("Alarm 1 of 3", StatusPart(editor, 0));
        Do(editor, IDT_NEXT);
        EXPECT_EQ("b", gui::Text(editor, IDC_AD_TEXT));
        Do(editor, IDT_NEXT);
        gui::SetText(editor, IDC_AD_TEXT, "c1");
        Do(editor, IDT_NEXT);
        EXPECT_EQ("c1", gui::Text(editor, IDC_AD_TEXT));
        EXPECT_EQ("Alarm 3 of 3", StatusPart(editor, 0));
        Do(editor, IDT_PREVIOUS);
        EXPECT_EQ("b", gui::Text(editor, IDC_AD_TEXT));
        // The cancel loses nothing here, since the moves have already saved "a1" and "c1".
        gui::PressEscape(editor);
    });
    EXPECT_EQ((std::vector<std::string>{"a1", "b", "c1"}), LiveTexts());
}

// The save before each move cannot reach the file: each says so, and the
// editor stays on the alarm with what the user typed.
TEST_F(EditorCommandsTest, MovesStayOnTheAlarmShownWhenTheDatabaseIsNotOpen) {
    uint32_t first = AddAlarm("a");
    AddAlarm("b");
    RunEditor(first, Existing, [first](gui::ModalDriver& d, HWND editor) {
        gui::SetText(editor, IDC_AD_TEXT, "typed");
        // Closed on the UI thread, where the open editor uses the table.
        gui::OnUi([] { AlarmTable.CloseRecordFile(); });
        // Three moves: 0 is Next, 1 is Previous, 2 is one wheel step down. Previous must report
        // the failure too, although the first alarm has none before it: the save is tried
        // regardless of where the move would lead.
        for (int move = 0; move < 3; ++move) {
            if (move < 2)
                Start(editor, move == 0 ? IDT_NEXT : IDT_PREVIOUS);
            else
                PostMessageA(editor, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), 0);
            HWND box = d.WaitFor(kVersionCaption);
            EXPECT_EQ("The alarm database cannot be written", gui::Text(box, IDC_MB_TEXT1)) << move;
            gui::Click(box, IDOK);
            // The next round waits for a box with the same caption, so this one must be gone or it
            // would be found again.
            d.WaitGone(box);
        }
        Sync();
        EXPECT_EQ("typed", gui::Text(editor, IDC_AD_TEXT));
        EXPECT_EQ(first, UiCurrentRecord());
    });
}

// A save the file refuses keeps the editor open with the user's values: a
// new alarm is not lost behind an editor that closed as if saved.
TEST_F(EditorCommandsTest, ASaveTheFileRefusesKeepsTheEditorOpen) {
    uint32_t first = AddAlarm("a");
    RunEditor(first, Existing, [](gui::ModalDriver& d, HWND editor) {
        gui::SetText(editor, IDC_AD_TEXT, "typed");
        // Picks the very next write to fail: with 4 writes made so far, number 5 fails. The later
        // ones go through, which the second save relies on.
        gui::OnUi([] { platform::Faults().failWrite = platform::Faults().writes + 1; });
        Start(editor, IDT_SAVE_CLOSE);
        HWND box = d.WaitFor(kVersionCaption);
        EXPECT_EQ("The alarm database cannot be written", gui::Text(box, IDC_MB_TEXT1));
        gui::Click(box, IDOK);
        d.WaitGone(box);
        Sync();
        EXPECT_TRUE(IsWindowVisible(editor));
        EXPECT_EQ("typed", gui::Text(editor, IDC_AD_TEXT));
        Do(editor, IDT_SAVE_CLOSE);  // the disk takes it now
    });
    EXPECT_STREQ("typed", AlarmTable.ReadText(first, Field::Text));
    // The fault settings are shared by the whole process, so they are put back for the tests that
    // follow.
    platform::ResetFaults();
}

TEST_F(EditorCommandsTest, TheWheelMovesOneAlarmPerMessage) {
    uint32_t first = AddAlarm("a");
    AddAlarm("b");
    AddAlarm("c");
    struct Turn { short delta; const char* shown; };
    // The sign of the delta decides and its size does not: from "c", 240 goes to "b" and not on to
    // "a", and -1 moves as far as -120. Zero does not move, and the third turn finds no alarm
    // after "c".
    const Turn turns[] = {
        {-120, "b"}, {-120, "c"}, {-120, "c"}, {120, "b"}, {-1, "c"},
        {240, "b"}, {-240, "c"}, {1, "b"}, {0, "b"},
    };
    RunEditor(first, Existing, [&](gui::ModalDriver&, HWND editor) {
        for (const Turn& t : turns) {
            // The delta travels in the high word; the cast keeps the bits of a negative value, so
            // -1 is sent as 0xFFFF. The message is posted, hence the Sync before the text is read.
            PostMessageA(editor, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(t.delta)), 0);
            Sync();
            EXPECT_EQ(t.shown, gui::Text(editor, IDC_AD_TEXT)) << "delta " << t.delta;
        }
    });
}

TEST_F(EditorCommandsTest, OnOffSwitchesTheAlarmOnScreenAndItsTexts) {
    uint32_t alarm = AddAlarm("a");
    RunEditor(alarm, Existing, [](gui::ModalDriver&, HWND editor) {
        // The tip depends on the editor's state, so it is fetched on the UI thread and copied into
        // a string there.
        auto tip = [] { return OnUiValue<std::string>([] { return std::string(ToolbarTipText(3)); }); };
        EXPECT_EQ("Alarm On", StatusPart(editor, 1));
        EXPECT_EQ("Disable Alarm", tip());
        ClickTool(editor, IDT_ON_OFF);
        EXPECT_EQ("Alarm Off", StatusPart(editor, 1));
        EXPECT_EQ("Set Alarm", tip());
        EXPECT_EQ(1u, UiFields(1).enabled) << "the record changes at the next save";
        // With a single alarm Next has nowhere to go, but it still saves, and that is what brings
        // the switched state into the record.
        Do(editor, IDT_NEXT);
        EXPECT_EQ(0u, UiFields(1).enabled);
        ClickTool(editor, IDT_ON_OFF);
        EXPECT_EQ("Alarm On", StatusPart(editor, 1));
        Do(editor, IDT_SAVE_CLOSE);
    });
    EXPECT_EQ(1u, ReadFields(alarm).enabled);
}

TEST_F(EditorCommandsTest, TestingAShutdownAlarmSavesItAndDoesNothingElse) {
    AlarmFields a;
    a.action = 5;
    a.text = "a";
    a.time = FixedNow();
    uint32_t alarm = AddAlarm(a);
    RunEditor(alarm, Existing, [](gui::ModalDriver&, HWND editor) {
        // Position 8 in the list is also the action number stored, as the check after the test
        // command shows.
        gui::SelectCombo(editor, IDC_AD_ACTION, 8);  // Shutdown
        gui::SetText(editor, IDC_AD_TEXT, "tested");
        Do(editor, IDT_TEST);
        // Checked while the editor is open, so it must be the test command that saved; the Escape
        // at the end does not take it back.
        EXPECT_EQ(8u, UiFields(1).action);
        EXPECT_EQ("tested", UiFields(1).text);
        // "#32770" is the window class of dialogs, and the one counted is the editor itself.
        EXPECT_EQ(1u, gui::TopWindows(nullptr, "#32770").size()) << "no notice, no box";
        EXPECT_EQ("tested", gui::Text(editor, IDC_AD_TEXT));
        gui::PressEscape(editor);
    });
    EXPECT_EQ(0u, ExitFlags);
    EXPECT_EQ("tested", ReadFields(alarm).text);
}

TEST_F(EditorCommandsTest, EditorOpenBracketsTheDialogOnEveryWayOut) {
    uint32_t alarm = AddAlarm("a");
    // The ways out are save, WM_CLOSE, deleting the last alarm, and Enter. They share one wait at
    // the end of the script, since the posted close and the key press need not have taken effect
    // at once.
    for (int way = 0; way < 4; ++way) {
        RunEditor(alarm, Existing, [&](gui::ModalDriver& d, HWND editor) {
            EXPECT_TRUE(OnUiValue<bool>([] { return EditorOpen; }));
            if (way == 0) Do(editor, IDT_SAVE_CLOSE);
            if (way == 1) PostMessageA(editor, WM_CLOSE, 0, 0);
            if (way == 2) {
                Start(editor, IDT_DELETE);
                AnswerBox(d, "Confirm?", IDOK);
            }
            if (way == 3) {
                // Enter outside a push button saves and closes.
                gui::SetText(editor, IDC_AD_TEXT, "entered");
                SetFocus(nullptr);
                // SetFocus works only on windows of the calling thread's message queue, so it has
                // to run on the UI thread.
                gui::OnUi([editor] { SetFocus(GetDlgItem(editor, IDC_AD_TEXT)); });
                gui::PressEnter(editor);
            }
            d.WaitGone(editor);
        });
        EXPECT_FALSE(EditorOpen) << "way " << way;
        // The third way deletes the record, so the fourth needs a fresh one; the check after the
        // loop reads that new record.
        if (way == 2) alarm = AddAlarm("a");
    }
    EXPECT_EQ("entered", ReadFields(alarm).text);
}

TEST_F(EditorCommandsTest, TrayAddAlarmWithTheNormalTemplateOpensItsCopyAtTheTimeNow) {
    AddAlarm("first");
    AlarmFields t;
    t.text = "from the template";
    t.time = MakeTime(2001, 1, 1, 1, 1, 1);
    AddTemplate(NormalTemplate, t);
    // Cancel comes first here as well: it must leave one alarm for the second pass to find its
    // copy at "2 of 2" again.
    for (bool save : {false, true}) {
        // The driver must exist before the command, which does not return until the editor has
        // closed. Its script works the window meanwhile.
        gui::ModalDriver driver([save](gui::ModalDriver& d) {
            HWND editor = d.WaitFor(kEditorCaption);
            EXPECT_EQ("from the template", gui::Text(editor, IDC_AD_TEXT));
            EXPECT_EQ(2030, Picker(editor, IDC_AD_DATE).wYear);
            EXPECT_EQ(12, Picker(editor, IDC_AD_TIME).wHour);
            EXPECT_EQ(NewCopy, OnUiValue<uint32_t>([] { return EditorMode; }));
            EXPECT_EQ("Alarm 2 of 2", StatusPart(editor, 0));
            Do(editor, save ? IDT_SAVE_CLOSE : IDT_CANCEL_CLOSE);
        });
        OnTrayCommand(IDM_ADD);
        EXPECT_TRUE(driver.Finish());
        // FinishAsOpener is not called in this test: the tray command itself must have removed the
        // cancelled copy and reset the mode.
        EXPECT_EQ(Existing, EditorMode);
        EXPECT_EQ(save ? 2u : 1u, AlarmTable.LiveCount());
    }
    // The second live alarm is the copy saved in the last pass. Its time must be the fixed
    // clock's, not the template's from 2001.
    EXPECT_EQ(FixedNow(), ReadAlarmTime(AlarmTable, AlarmTable.NthLive(2)));
}

}  // namespace
}  // namespace editortest
