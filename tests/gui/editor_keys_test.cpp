// The editor from the keyboard: a key for every toolbar command, the keys an
// edit keeps for itself, and the toolbar reached with Tab and worked with
// the arrows, Space and Enter.
#include "tests/gui/editor_test_support.h"

#include "ui/help.h"

namespace editortest {
namespace {

std::vector<std::string> HelpOpened;
void RecordHelp(HWND, const char* path) { HelpOpened.push_back(path); }

class EditorKeysTest : public EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        HelpOpened.clear();
        SetHelpOpener(RecordHelp);
        AddAlarm("a");
        second_ = AddAlarm("b");
        AddAlarm("c");
    }
    void TearDown() override {
        SetHelpOpener(nullptr);
        EditorFixture::TearDown();
    }
    uint32_t second_ = 0;
};

void FocusOn(HWND editor, int id) {
    gui::OnUi([editor, id] { SetFocus(GetDlgItem(editor, id)); });
}

void Press(HWND editor, UINT key, UINT modifiers) {
    gui::PressKey(editor, key, modifiers);
    Sync();
}

// The input box (go-to or search) with its label, closed again.
void CancelInputBox(gui::ModalDriver& d, const char* label) {
    HWND box = WaitInputBox(d, label);
    gui::PressEscape(box);
    d.WaitGone(box);
}

// Each key on the second of three alarms, whose text was changed on screen:
// what the editor shows or asks afterwards, and what reached the record.
TEST_F(EditorKeysTest, EachKeyDoesItsToolbarCommand) {
    struct Case {
        const char* name;
        UINT key;
        UINT modifiers;
        std::function<void(gui::ModalDriver&, HWND)> after;  // in the script
        const char* saved;  // the second alarm's text once the editor has closed
    };
    const Case cases[] = {
        {"Ctrl+S saves and closes", 'S', gui::Ctrl,
         [](gui::ModalDriver& d, HWND editor) { d.WaitGone(editor); }, "changed"},
        {"Escape closes unsaved", VK_ESCAPE, gui::NoModifier,
         [](gui::ModalDriver& d, HWND editor) { d.WaitGone(editor); }, "b"},
        {"Ctrl+E switches the alarm off", 'E', gui::Ctrl,
         [](gui::ModalDriver&, HWND editor) {
             EXPECT_FALSE(ToolCheckedIn(editor, IDT_ON_OFF));
             EXPECT_EQ("Alarm Off", StatusPart(editor, 1));
         }, "b"},
        {"Ctrl+N adds", 'N', gui::Ctrl,
         [](gui::ModalDriver&, HWND editor) {
             EXPECT_EQ("Alarm 4 of 4", StatusPart(editor, 0));
             EXPECT_EQ("", gui::Text(editor, IDC_AD_TEXT));
         }, "changed"},
        {"Ctrl+D copies", 'D', gui::Ctrl,
         [](gui::ModalDriver&, HWND editor) {
             EXPECT_EQ("Alarm 4 of 4", StatusPart(editor, 0));
             EXPECT_EQ(NewCopy, OnUiValue<uint32_t>([] { return EditorMode; }));
         }, "changed"},
        {"Ctrl+Delete asks to delete", VK_DELETE, gui::Ctrl,
         [](gui::ModalDriver& d, HWND) { AnswerBox(d, "Confirm?", IDCANCEL); }, "b"},
        {"Ctrl+T tests, saving first", 'T', gui::Ctrl,
         [this](gui::ModalDriver&, HWND) { EXPECT_EQ("changed", UiFields(second_).text); }, "changed"},
        {"Ctrl+Page Up goes to the previous", VK_PRIOR, gui::Ctrl,
         [](gui::ModalDriver&, HWND editor) {
             EXPECT_EQ("Alarm 1 of 3", StatusPart(editor, 0));
             EXPECT_EQ("a", gui::Text(editor, IDC_AD_TEXT));
         }, "changed"},
        {"Ctrl+Page Down goes to the next", VK_NEXT, gui::Ctrl,
         [](gui::ModalDriver&, HWND editor) { EXPECT_EQ("Alarm 3 of 3", StatusPart(editor, 0)); },
         "changed"},
        {"Ctrl+G asks for a number", 'G', gui::Ctrl,
         [](gui::ModalDriver& d, HWND) { CancelInputBox(d, "Alarm"); }, "changed"},
        {"Ctrl+F asks what to search for", 'F', gui::Ctrl,
         [](gui::ModalDriver& d, HWND) { CancelInputBox(d, "Search:"); }, "changed"},
        {"F1 opens the help", VK_F1, gui::NoModifier,
         [](gui::ModalDriver&, HWND) {
             EXPECT_EQ(std::vector<std::string>{std::string(ProgramFolder) + "ReadMe.htm"},
                       OnUiValue<std::vector<std::string>>([] { return HelpOpened; }));
         }, "b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HelpOpened.clear();
        AlarmTable.WriteText(second_, Field::Text, "b");
        AlarmTable.WriteNumber(second_, Field::Enabled, 1);
        RunEditor(second_, Existing, [&](gui::ModalDriver& d, HWND editor) {
            gui::SetText(editor, IDC_AD_TEXT, "changed");
            FocusOn(editor, IDC_AD_REPEAT_MODE);
            // Sync also returns while a box is open: its loop dispatches too.
            Press(editor, c.key, c.modifiers);
            c.after(d, editor);
        });
        if (EditorMode == CancelledNew) AlarmTable.DeleteRecord(CurrentRecord);
        EditorMode = Existing;
        EXPECT_EQ(c.saved, ReadFields(second_).text);
        EXPECT_EQ(3u, AlarmTable.LiveCount());
    }
}

// In an edit, Ctrl+Delete deletes to the end of the line as it always has;
// the other keys of the table still reach the toolbar from there.
TEST_F(EditorKeysTest, AnEditKeepsTheKeysItUsesItself) {
    RunEditor(second_, Existing, [](gui::ModalDriver&, HWND editor) {
        gui::SetText(editor, IDC_AD_TEXT, "keep this");
        FocusOn(editor, IDC_AD_TEXT);
        gui::OnUi([editor] { SendDlgItemMessageA(editor, IDC_AD_TEXT, EM_SETSEL, 4, 4); });
        Press(editor, VK_DELETE, gui::Ctrl);
        EXPECT_EQ(1u, gui::TopWindows(nullptr, "#32770").size()) << "no question";
        EXPECT_EQ("keep", gui::Text(editor, IDC_AD_TEXT));
        Press(editor, VK_NEXT, gui::Ctrl);
        EXPECT_EQ("Alarm 3 of 3", StatusPart(editor, 0));
    });
    EXPECT_EQ("keep", ReadFields(second_).text);
}

// A key whose button is greyed does nothing: a template has no next alarm.
TEST_F(EditorKeysTest, AGreyedButtonsKeyDoesNothing) {
    AlarmFields t;
    t.text = "template";
    const uint32_t normal = AddTemplate(NormalTemplate, t);
    RunEditor(normal, Existing, [](gui::ModalDriver&, HWND editor) {
        Press(editor, VK_NEXT, gui::Ctrl);
        Press(editor, 'N', gui::Ctrl);
        EXPECT_EQ("Template", StatusPart(editor, 0));
        EXPECT_EQ("template", gui::Text(editor, IDC_AD_TEXT));
    }, true);
    EXPECT_EQ(3u, AlarmTable.LiveCount());
}

// Tab from the last control reaches the toolbar, on its first button; the
// arrows walk the buttons that can be pressed (round the ends), Space and
// Enter press the one with the focus, and Tab leaves for the first control.
TEST_F(EditorKeysTest, TabReachesTheToolbarAndTheArrowsWalkIt) {
    RunEditor(second_, Existing, [](gui::ModalDriver&, HWND editor) {
        HWND toolbar = Toolbar(editor);
        auto focused = [toolbar] { return static_cast<int>(SendMessageA(toolbar, TB_GETHOTITEM, 0, 0)); };
        auto commandAt = [toolbar](int index) {
            TBBUTTON button = {};
            SendMessageA(toolbar, TB_GETBUTTON, index, reinterpret_cast<LPARAM>(&button));
            return button.idCommand;
        };
        FocusOn(editor, IDC_AD_CASUAL);
        Press(editor, VK_TAB, gui::NoModifier);
        ASSERT_EQ(toolbar, gui::FocusOf(editor));
        EXPECT_EQ(IDT_SAVE_CLOSE, commandAt(focused()));
        Press(editor, VK_LEFT, gui::NoModifier);
        EXPECT_EQ(IDT_HELP, commandAt(focused())) << "round the start";
        Press(editor, VK_RIGHT, gui::NoModifier);
        Press(editor, VK_RIGHT, gui::NoModifier);
        Press(editor, VK_RIGHT, gui::NoModifier);
        EXPECT_EQ(IDT_ON_OFF, commandAt(focused()));
        Press(editor, VK_SPACE, gui::NoModifier);
        EXPECT_FALSE(ToolCheckedIn(editor, IDT_ON_OFF));
        EXPECT_EQ("Alarm Off", StatusPart(editor, 1));
        for (int i = 0; i < 6; ++i) Press(editor, VK_RIGHT, gui::NoModifier);
        EXPECT_EQ(IDT_NEXT, commandAt(focused())) << "the separators are passed over";
        Press(editor, VK_RETURN, gui::NoModifier);
        EXPECT_EQ("Alarm 3 of 3", StatusPart(editor, 0));
        EXPECT_TRUE(IsWindowVisible(editor)) << "Enter pressed Next, not Save";
        Press(editor, VK_TAB, gui::NoModifier);
        EXPECT_EQ(GetDlgItem(editor, IDC_AD_TIME), gui::FocusOf(editor));
        EXPECT_EQ(-1, focused()) << "no button drawn focused once the focus has gone";
    });
    EXPECT_EQ(0u, ReadFields(second_).enabled) << "the alarm left by Next was saved off";
}

TEST_F(EditorKeysTest, TheArrowsPassOverGreyedButtons) {
    RunEditor(second_, InstantCopy, [](gui::ModalDriver&, HWND editor) {
        HWND toolbar = Toolbar(editor);
        FocusOn(editor, IDC_AD_CASUAL);
        Press(editor, VK_TAB, gui::NoModifier);
        std::vector<int> walked;
        for (int i = 0; i < 6; ++i) {
            TBBUTTON button = {};
            SendMessageA(toolbar, TB_GETBUTTON, SendMessageA(toolbar, TB_GETHOTITEM, 0, 0),
                         reinterpret_cast<LPARAM>(&button));
            walked.push_back(button.idCommand);
            Press(editor, VK_RIGHT, gui::NoModifier);
        }
        EXPECT_EQ((std::vector<int>{IDT_SAVE_CLOSE, IDT_CANCEL_CLOSE, IDT_ON_OFF, IDT_TEST, IDT_HELP,
                                    IDT_SAVE_CLOSE}),
                  walked);
    });
}

// The tips name the keys after their texts, in both windows.
TEST_F(EditorKeysTest, TheTipsNameTheKeys) {
    const std::pair<uint32_t, const char*> tips[] = {
        {IDT_SAVE_CLOSE, "Save and Close (Ctrl+S)"}, {IDT_CANCEL_CLOSE, "Cancel and Close (Esc)"},
        {IDT_ADD, "Add New Alarm (Ctrl+N)"},        {IDT_COPY, "Copy This Alarm (Ctrl+D)"},
        {IDT_DELETE, "Delete This Alarm (Ctrl+Delete)"}, {IDT_TEST, "Test This Alarm (Ctrl+T)"},
        {IDT_PREVIOUS, "Previous Alarm (Ctrl+Page Up)"}, {IDT_NEXT, "Next Alarm (Ctrl+Page Down)"},
        {IDT_GOTO, "Goto Alarm (Ctrl+G)"},          {IDT_SEARCH, "Search for Alarm (Ctrl+F)"},
        {IDT_HELP, "Help! (F1)"},
    };
    char text[80];
    for (const auto& tip : tips) {
        ToolbarTipWithKey(tip.first, text, sizeof text);
        EXPECT_STREQ(tip.second, text);
    }
    EditorOpen = true;
    WorkingAlarm.Enabled = 1;
    ToolbarTipWithKey(IDT_ON_OFF, text, sizeof text);
    EXPECT_STREQ("Disable Alarm (Ctrl+E)", text);
    EditorOpen = false;
    Settings.AlarmsOn = 0;
    ToolbarTipWithKey(IDT_ON_OFF, text, sizeof text);
    EXPECT_STREQ("Enable Alarms (Ctrl+E)", text);
    ToolbarTipWithKey(13, text, sizeof text);
    EXPECT_STREQ("", text);
    char small[12];
    ToolbarTipWithKey(IDT_NEXT, small, sizeof small);
    EXPECT_STREQ("Next Alarm ", small) << "cut, never overrun";
}

}  // namespace
}  // namespace editortest
