// The input box in its three forms, Search for Alarm (from the list window
// and from the editor), the SearchBox stepping through the matches on its
// own thread, and Goto Alarm.
#include "tests/gui/editor_test_support.h"

namespace editortest {
namespace {

// Plays the user against the modal input box and against the search box, a second window that runs
// on its own thread. A modal call returns only after its box is closed, so the ModalDriver with
// the answers is set up before the call and its Finish is checked after it. InputText and
// MessageResult carry the box's text and answer; CurrentRecord and CurrentPosition tell where a
// search ended. The search box outlives the editor that opened it, so a test that opens one closes
// it and waits for it to go.
class EditorSearchTest : public EditorFixture {
protected:
    // Runs SearchForAlarm as the list window does, typing text into the box;
    // expectNoMatch answers the "No Match Found" box.
    bool SearchFromList(const char* text, bool expectNoMatch) {
        gui::ModalDriver driver([&](gui::ModalDriver& d) {
            HWND box = WaitInputBox(d, "Search:");
            gui::SetText(box, IDC_IB_EDIT, text);
            gui::Click(box, IDOK);
            d.WaitGone(box);
            // Without expectNoMatch the script ends with the input box, so the search has to
            // return with no message shown.
            if (expectNoMatch) AnswerBox(d, "No Match Found", IDOK);
        });
        bool found = SearchForAlarm(owner_.Get());
        EXPECT_TRUE(driver.Finish());
        return found;
    }
};

// edit tells whether the form shows the edit field; a form without it shows Previous and Next
// instead.
struct FormCase {
    InputForm form;
    const char* label;
    bool edit;
};

TEST_F(EditorSearchTest, InputBoxFormsAndAnswers) {
    const FormCase forms[] = {
        {InputForm::Search, "Search:", true},
        {InputForm::GoTo, "Alarm", true},
        {InputForm::Browse, "", false},
    };
    for (const FormCase& f : forms) {
        SCOPED_TRACE(f.label);
        // Each round starts from the same text, since the round before may have left another one.
        // It appears in the edit field, and for Browse it must come out unchanged.
        CopyTextCut(InputText, "before", kInputTextSize);
        gui::ModalDriver driver([&](gui::ModalDriver& d) {
            HWND box = d.WaitFor(kInputCaption);
            EXPECT_EQ(f.label, gui::Text(box, IDC_IB_LABEL));
            EXPECT_EQ(f.edit, gui::IsShown(box, IDC_IB_EDIT));
            EXPECT_EQ(!f.edit, gui::IsShown(box, IDC_IB_PREVIOUS));
            EXPECT_EQ(!f.edit, gui::IsShown(box, IDC_IB_NEXT));
            EXPECT_EQ("OK", gui::Text(box, IDOK));
            EXPECT_EQ("Cancel", gui::Text(box, IDCANCEL));
            // OK isn't the default button, yet Enter in the edit field must still answer OK, as
            // checked below.
            EXPECT_FALSE(gui::IsDefaultButton(box, IDOK));
            EXPECT_FALSE(GetWindowLongA(box, GWL_STYLE) & WS_SYSMENU);
            EXPECT_TRUE(GetWindowLongA(box, GWL_EXSTYLE) & WS_EX_TOPMOST);
            RECT r = gui::DialogUnitsRect(box, IDC_IB_EDIT);
            EXPECT_NEAR(60, r.left, 1);
            EXPECT_NEAR(127, r.right - r.left, 1);
            if (f.edit) {
                // It takes no more than InputText keeps.
                EXPECT_EQ(299, SendDlgItemMessageA(box, IDC_IB_EDIT, EM_GETLIMITTEXT, 0, 0));
                EXPECT_EQ("before", gui::Text(box, IDC_IB_EDIT));
                EXPECT_EQ(GetDlgItem(box, IDC_IB_EDIT), gui::FocusOf(box));
                gui::SetText(box, IDC_IB_EDIT, "after");
                gui::PressEnter(box);  // Enter in the edit is OK
            } else {
                gui::Click(box, IDOK);
            }
            d.WaitGone(box);
        });
        EXPECT_EQ(uint32_t(MessageOk), InputBox(owner_.Get(), f.form));
        EXPECT_TRUE(driver.Finish());
        EXPECT_STREQ(f.edit ? "after" : "before", InputText);
        EXPECT_EQ(uint32_t(MessageOk), MessageResult);
    }
    // Cancel (Escape) leaves InputText as it was; the text is cut to 299.
    gui::ModalDriver driver([](gui::ModalDriver& d) {
        HWND box = WaitInputBox(d, "Alarm");
        gui::SetText(box, IDC_IB_EDIT, "typed");
        gui::PressEscape(box);
        d.WaitGone(box);
        // The same script serves both calls of InputBox below. The first must leave InputText at
        // the text that the Browse round left behind, and in the second 400 characters must come
        // back as 299.
        box = WaitInputBox(d, "Alarm");
        gui::SetText(box, IDC_IB_EDIT, std::string(400, 'x').c_str());
        gui::Click(box, IDOK);
        d.WaitGone(box);
    });
    EXPECT_EQ(uint32_t(MessageCancel), InputBox(owner_.Get(), InputForm::GoTo));
    EXPECT_STREQ("before", InputText);
    EXPECT_EQ(uint32_t(MessageOk), InputBox(owner_.Get(), InputForm::GoTo));
    EXPECT_TRUE(driver.Finish());
    EXPECT_EQ(std::string(299, 'x'), InputText);
}

TEST_F(EditorSearchTest, SearchFromTheListFindsByCapitalsAndDigitsAndIgnoresShortTexts) {
    AlarmFields a;
    a.text = "feed the cat";
    a.time = FixedNow();
    AddAlarm(a);
    AlarmFields b;
    b.text = "water the plants";
    // Gives the search for 424 something to find, as part of 4242; neither alarm text holds a
    // digit.
    b.repeatCount = 4242;
    b.time = FixedNow();
    uint32_t second = AddAlarm(b);

    EXPECT_TRUE(SearchFromList("PLANTS", false));
    EXPECT_EQ(second, CurrentRecord);
    EXPECT_EQ(2u, CurrentPosition);
    EXPECT_EQ(2u, AlarmCount);
    EXPECT_TRUE(SearchBoxes().empty()) << "no search box outside the editor";

    // Reset so that the next hit has to set it; otherwise the value from the search before would
    // pass the check.
    CurrentRecord = 0;
    EXPECT_TRUE(SearchFromList("424", false));
    EXPECT_EQ(second, CurrentRecord);

    // One or two characters do nothing, not even a message.
    CurrentRecord = 0;
    // These two letters do occur in the first alarm's text, so it is their number that must stop
    // the search.
    EXPECT_FALSE(SearchFromList("ca", false));
    EXPECT_EQ(0u, CurrentRecord);
    EXPECT_FALSE(SearchFromList("zebra", true));
    EXPECT_EQ(0u, CurrentRecord);
}

// The word stands in the template and in no alarm, so the search must end in the no-match message.
TEST_F(EditorSearchTest, TemplatesAreNeverFound) {
    AlarmFields t;
    t.text = "template words";
    AddTemplate(NormalTemplate, t);
    AddAlarm("plain alarm");
    EXPECT_FALSE(SearchFromList("words", true));
}

// The search box's window once the editor's search has opened it.
HWND WaitSearchBox(gui::ModalDriver& d) {
    HWND box = nullptr;
    // SearchBoxes is asked again until it has an entry, because the box comes up on its own thread
    // and may not exist yet when the input box has gone.
    d.WaitFor([&] {
        auto boxes = SearchBoxes();
        box = boxes.empty() ? nullptr : boxes.front();
        return box != nullptr;
    }, "the search box");
    return box;
}

TEST_F(EditorSearchTest, SearchInTheEditorSavesFirstAndTheSearchBoxStepsBothWays) {
    // Matches in slots 2, 4 and 10 (the file's last slot).
    for (uint32_t k = 1; k <= 10; ++k) {
        AlarmFields a;
        a.text = (k == 2 || k == 4 || k == 10) ? "meeting " + std::to_string(k) : "other";
        a.time = FixedNow();
        AddAlarm(a);
    }
    // Ten alarms fill the table exactly, which makes the match in slot 10 the boundary case. With
    // another capacity the steps below would no longer test the last slot, so the test stops here.
    ASSERT_EQ(10u, AlarmTable.Capacity());
    RunEditor(1, Existing, [](gui::ModalDriver& d, HWND editor) {
        gui::SetText(editor, IDC_AD_TEXT, "kept change");
        // Start is used for commands that open a box the script must answer, Do for those that
        // finish by themselves.
        Start(editor, IDT_SEARCH);
        HWND box = WaitInputBox(d, "Search:");
        EXPECT_EQ("", gui::Text(box, IDC_IB_EDIT));
        gui::SetText(box, IDC_IB_EDIT, "MEETING");
        gui::Click(box, IDOK);
        d.WaitGone(box);
        HWND searchBox = WaitSearchBox(d);
        Sync();
        EXPECT_EQ("meeting 2", gui::Text(editor, IDC_AD_TEXT));
        EXPECT_EQ("Alarm 2 of 10", StatusPart(editor, 0));
        EXPECT_EQ("kept change", UiFields(1).text) << "the alarm left was saved";
        EXPECT_NE(GetWindowThreadProcessId(editor, nullptr),
                  GetWindowThreadProcessId(searchBox, nullptr));
        RECT e, s;
        GetWindowRect(editor, &e);
        GetWindowRect(searchBox, &s);
        RECT overlap;
        EXPECT_FALSE(IntersectRect(&overlap, &e, &s)) << "the box sits beside the editor";

        // The box posts to the editor from its own thread: wait for the move.
        auto step = [&](int button, const char* shown) {
            gui::Click(searchBox, button);
            d.WaitFor([&] { return gui::Text(editor, IDC_AD_TEXT) == shown; }, shown);
        };
        step(IDC_IB_NEXT, "meeting 4");
        step(IDC_IB_NEXT, "meeting 10");
        // From the last slot: no further match, and the alarm stays.
        gui::Click(searchBox, IDC_IB_NEXT);
        AnswerBox(d, "No Match Found", IDOK);
        EXPECT_EQ("meeting 10", gui::Text(editor, IDC_AD_TEXT));
        step(IDC_IB_PREVIOUS, "meeting 4");
        step(IDC_IB_PREVIOUS, "meeting 2");
        // Slot 2 is the first match, and stepping back from it must not wrap round to 10. The
        // search box has to stay open after the message.
        gui::Click(searchBox, IDC_IB_PREVIOUS);
        AnswerBox(d, "No Match Found", IDOK);
        EXPECT_EQ("meeting 2", gui::Text(editor, IDC_AD_TEXT));
        EXPECT_TRUE(IsWindowVisible(searchBox));

        // The editor stays usable beside the box.
        Do(editor, IDT_NEXT);
        EXPECT_EQ("other", gui::Text(editor, IDC_AD_TEXT));
        gui::Click(searchBox, IDCANCEL);
        d.WaitGone(searchBox);
    });
}

TEST_F(EditorSearchTest, SearchBoxStepsWaitWhileTheEditorHasABoxOpen) {
    AddAlarm("alpha one");
    AddAlarm("alpha two");
    RunEditor(1, Existing, [](gui::ModalDriver& d, HWND editor) {
        Start(editor, IDT_SEARCH);
        HWND box = WaitInputBox(d, "Search:");
        gui::SetText(box, IDC_IB_EDIT, "alpha");
        gui::Click(box, IDOK);
        d.WaitGone(box);
        HWND searchBox = WaitSearchBox(d);
        // The question whether to delete keeps the editor busy. Next would lead to the second
        // alarm if the step got through.
        Start(editor, IDT_DELETE);
        HWND confirm = d.WaitFor(kVersionCaption);
        gui::Click(searchBox, IDC_IB_NEXT);
        Sleep(300);  // time for the box to post; nothing may come of it
        Sync();
        EXPECT_EQ("alpha one", gui::Text(editor, IDC_AD_TEXT)) << "the step was ignored";
        gui::Click(confirm, IDCANCEL);
        d.WaitGone(confirm);
        gui::Click(searchBox, IDCANCEL);
        d.WaitGone(searchBox);
    });
    EXPECT_EQ(2u, AlarmTable.LiveCount());
}

TEST_F(EditorSearchTest, ALeftOverSearchBoxReachesTheNextEditorButNeverATemplate) {
    AddAlarm("alpha one");
    AddAlarm("other");
    AddAlarm("alpha two");
    uint32_t normal = AddTemplate(NormalTemplate, AlarmFields());
    // Kept outside the lambdas because the window outlives the editor that opened it and is used
    // again with the two editors that follow.
    HWND searchBox = nullptr;
    RunEditor(1, Existing, [&](gui::ModalDriver& d, HWND editor) {
        Start(editor, IDT_SEARCH);
        HWND box = WaitInputBox(d, "Search:");
        gui::SetText(box, IDC_IB_EDIT, "alpha");
        gui::Click(box, IDOK);
        d.WaitGone(box);
        searchBox = WaitSearchBox(d);
        Do(editor, IDT_SAVE_CLOSE);
    });
    ASSERT_NE(nullptr, searchBox);
    // Closed meanwhile: the step reaches no window.
    gui::Click(searchBox, IDC_IB_NEXT);
    // No dialog runs now, so the test handles messages itself for a while; a step that still took
    // effect would show in CurrentRecord.
    gui::Pump(200);
    EXPECT_EQ(1u, CurrentRecord);
    // A template on screen is never left for an alarm.
    RunEditor(normal, Existing, [&](gui::ModalDriver&, HWND editor) {
        gui::Click(searchBox, IDC_IB_NEXT);
        Sleep(300);
        Sync();
        EXPECT_EQ("Template", StatusPart(editor, 0));
        EXPECT_EQ(normal, UiCurrentRecord());
    }, true);
    // An editor opened again searches from its own alarm.
    RunEditor(2, Existing, [&](gui::ModalDriver& d, HWND editor) {
        // The box still holds the word alpha. From record 2 the next match is record 3.
        gui::Click(searchBox, IDC_IB_NEXT);
        d.WaitFor([&] { return gui::Text(editor, IDC_AD_TEXT) == "alpha two"; }, "alpha two");
    });
    gui::Click(searchBox, IDCANCEL);
    gui::WaitForWindowGone(searchBox);
}

// A first search that finds nothing ends in the message: the editor stays on its alarm and no
// search box comes up.
TEST_F(EditorSearchTest, SearchFromTheEditorWithoutMatchStaysOnTheAlarm) {
    AddAlarm("alpha");
    AddAlarm("beta");
    RunEditor(2, Existing, [](gui::ModalDriver& d, HWND editor) {
        Start(editor, IDT_SEARCH);
        HWND box = WaitInputBox(d, "Search:");
        gui::SetText(box, IDC_IB_EDIT, "gamma");
        gui::Click(box, IDOK);
        d.WaitGone(box);
        AnswerBox(d, "No Match Found", IDOK);
        Sync();
        EXPECT_EQ("beta", gui::Text(editor, IDC_AD_TEXT));
        EXPECT_TRUE(SearchBoxes().empty());
    });
}

TEST_F(EditorSearchTest, GotoMovesByAlarmNumberAndStaysForNoSuchAlarm) {
    AddAlarm("a");
    AddTemplate(InstantTemplate, AlarmFields());  // slot 2, never numbered
    AddAlarm("b");
    AddAlarm("c");
    // Goto counts alarms and not slots: the template in slot 2 is passed over, so slots 1, 3 and 4
    // are numbers 1, 2 and 3, and number 3 opens the alarm c.
    RunEditor(1, Existing, [](gui::ModalDriver& d, HWND editor) {
        // Each call also checks the number offered at the start, which must be that of the alarm
        // on screen.
        auto go = [&](const char* expectedPrefill, const char* number) {
            Start(editor, IDT_GOTO);
            HWND box = WaitInputBox(d, "Alarm");
            EXPECT_EQ(expectedPrefill, gui::Text(box, IDC_IB_EDIT));
            gui::SetText(box, IDC_IB_EDIT, number);
            gui::Click(box, IDOK);
            d.WaitGone(box);
            Sync();
        };
        gui::SetText(editor, IDC_AD_TEXT, "a1");
        go("1", "3");
        EXPECT_EQ("c", gui::Text(editor, IDC_AD_TEXT));
        EXPECT_EQ("Alarm 3 of 3", StatusPart(editor, 0));
        EXPECT_EQ("a1", UiFields(1).text) << "saved before the move";
        // With three alarms, 0, 4 and -1 lie outside 1 to 3. The offered number stays 3 from call
        // to call, which shows that none of them moved the editor.
        go("3", "0");
        EXPECT_EQ("c", gui::Text(editor, IDC_AD_TEXT));
        go("3", "4");
        EXPECT_EQ("c", gui::Text(editor, IDC_AD_TEXT));
        go("3", "-1");
        EXPECT_EQ("c", gui::Text(editor, IDC_AD_TEXT));
        go("3", "2");
        EXPECT_EQ("b", gui::Text(editor, IDC_AD_TEXT));
        EXPECT_EQ("Alarm 2 of 3", StatusPart(editor, 0));
        // Not done through go, which clicks OK: a valid number followed by Escape must not move
        // the editor.
        Start(editor, IDT_GOTO);
        HWND box = WaitInputBox(d, "Alarm");
        gui::SetText(box, IDC_IB_EDIT, "1");
        gui::PressEscape(box);
        d.WaitGone(box);
        Sync();
        EXPECT_EQ("b", gui::Text(editor, IDC_AD_TEXT));
    });
}

}  // namespace
}  // namespace editortest
