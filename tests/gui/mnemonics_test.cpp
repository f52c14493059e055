// The letters of the dialogs' labels and buttons: no two visible controls
// share one, in every shape a dialog takes, and Alt with a label's letter
// takes the focus to the control the label names.
#include <windows.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "firing/notice.h"
#include "resources/resource.h"
#include "shell/options.h"
#include "tests/gui/editor_test_support.h"
#include "tests/gui/firing_test_support.h"
#include "tests/gui/gui_harness.h"
#include "tests/gui/list_test_support.h"

namespace {

// Every visible static and button of the dialog with the letter it
// underlines; a letter two of them share is a failure.
std::map<char, int> Letters(HWND dialog) {
    std::map<char, int> letters;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (!IsWindowVisible(child)) continue;
        const char letter = gui::Mnemonic(gui::WindowText(child));
        if (!letter) continue;
        const std::string text = gui::Shown(gui::WindowText(child));
        EXPECT_EQ(0u, letters.count(letter)) << "\"" << text << "\" shares its letter " << letter;
        letters[letter] = GetDlgCtrlID(child);
    }
    return letters;
}

// Alt and the letter move the focus to the control (or the edit of a combo
// box): a label's or a group's letter to the control after it.
void ExpectLetterFocuses(HWND dialog, char letter, int id) {
    gui::PressAlt(dialog, letter);
    HWND control = GetDlgItem(dialog, id);
    EXPECT_TRUE(gui::WaitUntil([&] {
        HWND focus = gui::FocusOf(dialog);
        return focus == control || IsChild(control, focus);
    })) << "Alt+" << letter << " to control " << id;
}

// ---- The editor --------------------------------------------------------------

class EditorLetters : public editortest::EditorFixture {};

TEST_F(EditorLetters, EachShapeOfTheEditorHasItsOwnLetters) {
    struct Shape {
        uint32_t action, repeatMode;
        const char* letters;  // every letter shown, in order
    } shapes[] = {
        {0, 0, "cfhorstu"},    // a wave file: the file row, "Repeat"; no day buttons
        {1, 4, "acfhnorstuw"}, // a random wave, selected days: "Folder", All / Work / None
        {6, 2, "costu"},       // window only, repeating: neither row
    };
    for (const Shape& s : shapes) {
        SCOPED_TRACE("action " + std::to_string(s.action) + ", mode " + std::to_string(s.repeatMode));
        editortest::AlarmFields a;
        a.action = s.action;
        a.repeatMode = s.repeatMode;
        a.time = editortest::FixedNow();
        RunEditor(AddAlarm(a), Existing, [&](gui::ModalDriver&, HWND editor) {
            std::string shown;
            for (const auto& letter : Letters(editor)) shown += letter.first;
            EXPECT_EQ(s.letters, shown);
        });
    }
}

TEST_F(EditorLetters, LabelLettersLeadToTheirFields) {
    editortest::AlarmFields a;
    a.action = 0;
    a.time = editortest::FixedNow();
    RunEditor(AddAlarm(a), Existing, [](gui::ModalDriver&, HWND editor) {
        ExpectLetterFocuses(editor, 't', IDC_AD_TEXT);
        ExpectLetterFocuses(editor, 'f', IDC_AD_FILE);
        ExpectLetterFocuses(editor, 'o', IDC_AD_TIME);
    });
}

// ---- The Options dialog ------------------------------------------------------

class OptionsLetters : public listtest::ProgramFixture {};

TEST_F(OptionsLetters, GroupLettersLeadToTheirListsAndAltFTicksForce) {
    Settings.Force = 0;
    gui::ModalDriver driver([](gui::ModalDriver& d) {
        HWND dialog = d.WaitFor("VokAlarm Options");
        std::string shown;
        for (const auto& letter : Letters(dialog)) shown += letter.first;
        EXPECT_EQ("afinpqstw", shown);
        ExpectLetterFocuses(dialog, 't', IDC_OP_TRAY_TIP);
        ExpectLetterFocuses(dialog, 'q', IDC_OP_QUICK_KEY);
        ExpectLetterFocuses(dialog, 'p', IDC_OP_PAUSE);
        ExpectLetterFocuses(dialog, 's', IDC_OP_SNOOZE);
        gui::PressAlt(dialog, 'f');
        EXPECT_TRUE(gui::WaitUntil([&] { return gui::IsChecked(dialog, IDC_OP_FORCE); }));
        gui::PressEscape(dialog);  // nothing is stored
        d.WaitGone(dialog);
    });
    RunOptionsDialog(MainWindow);
    EXPECT_TRUE(driver.Finish());
    EXPECT_EQ(0u, Settings.Force);
}

// ---- The notice ----------------------------------------------------------------

class NoticeLetters : public firingtest::FiringFixture {};

TEST_F(NoticeLetters, PostponeLeadsToItsChoiceInBothKinds) {
    for (uint32_t action : {6u, 3u}) {  // "Window Only", "Run File" with its warning
        SCOPED_TRACE("action " + std::to_string(action));
        LoadAsFired(AddAlarm({0, "Due", action, action == 3 ? 60u : 0u}));
        gui::ModalDriver driver([&](gui::ModalDriver& d) {
            HWND notice = d.WaitFor("VokAlarm 1.22");
            std::string shown;
            for (const auto& letter : Letters(notice)) shown += letter.first;
            EXPECT_EQ(action == 3 ? "ap" : "ps", shown);  // "Abort Abort Abort" or "Snooze...."
            ExpectLetterFocuses(notice, 'p', IDC_AN_POSTPONE);
            gui::SelectCombo(notice, IDC_AN_POSTPONE, 8);  // "No": OK lets the alarm go
            gui::Click(notice, IDOK);
            d.WaitGone(notice);
        });
        AlarmNotice(owner_);
        EXPECT_TRUE(driver.Finish());
    }
}

}  // namespace
