// The editor's rules that show, hide, enable and relabel controls for each
// action and repeat mode, and the controls that act at once: the day
// buttons, "Use", dropped files and the "Change" choosers.
#include "tests/gui/editor_test_support.h"

#include <shlobj.h>

#include <cstring>

namespace editortest {
namespace {

// Runs the editor dialog on stored records and compares its controls with what the rules demand.
// Each test stores alarms or a template, opens them through RunEditor and acts as the user in the
// lambda it passes; where storage matters, the record is read back once the dialog has closed. Two
// tables hold the rules for actions and repeat modes, and both are checked on loaded records and
// again after picking from the list, since the two ways must end with the same controls.
class EditorRulesTest : public EditorFixture {};

// What the editor must show for one action. fileRow covers the path field, its label and the
// Change button together. ExpectActionRule derives the tooltips and the unit from label and group,
// so a new wording here needs a change there too.
struct ActionRule {
    uint32_t action;
    bool fileRow, parameters, repeat;
    const char* label;
    const char* group;
};

// Row i must describe action i, because the backward pass reads kActionRules[i] after selecting
// entry i of the list. The label is compared even where fileRow is false, so actions such as 5 and
// 8 still need the text that the hidden label keeps.
const ActionRule kActionRules[] = {
    {0, true, false, true, "File", "CutOff"},   {1, true, false, true, "Folder", "CutOff"},
    {2, true, false, false, "File", "CutOff"},  {3, true, true, false, "File", "Warn"},
    {4, true, false, false, "Folder", "Warn"},  {5, false, false, true, "File", "CutOff"},
    {6, false, false, false, "File", "CutOff"}, {7, true, false, false, "Folder", "Warn"},
    {8, false, false, false, "File", "Warn"},   {9, false, false, false, "File", "Warn"},
    {10, false, false, false, "File", "Warn"},  {11, false, false, false, "File", "Warn"},
};

void ExpectActionRule(HWND editor, const ActionRule& r) {
    SCOPED_TRACE("action " + std::to_string(r.action));
    EXPECT_EQ(r.fileRow, gui::IsShown(editor, IDC_AD_CHANGE));
    EXPECT_EQ(r.fileRow, gui::IsShown(editor, IDC_AD_FILE));
    EXPECT_EQ(r.fileRow, gui::IsShown(editor, IDC_AD_FILE_LABEL));
    EXPECT_EQ(r.parameters, gui::IsShown(editor, IDC_AD_PARAMETERS));
    EXPECT_EQ(r.repeat, gui::IsShown(editor, IDC_AD_REPEAT_SOUND));
    EXPECT_EQ(r.label, gui::ShownText(editor, IDC_AD_FILE_LABEL));
    EXPECT_EQ(r.group, gui::Text(editor, IDC_AD_CUTOFF_GROUP));
    bool folder = std::strcmp(r.label, "Folder") == 0;
    bool cutOff = std::strcmp(r.group, "CutOff") == 0;
    EXPECT_EQ(folder ? "Change the folder" : "Change the file", Tip(editor, IDC_AD_CHANGE));
    EXPECT_EQ(folder ? "A file will be randomly selcted from this folder" : "The selected file",
              Tip(editor, IDC_AD_FILE));
    EXPECT_EQ(cutOff ? "Makes the alarm cancel if ignored"
                     : "Gives you a chance to cancel the alarm",
              Tip(editor, IDC_AD_USE));
    EXPECT_EQ(cutOff ? "Time in minutes until CutOff"
                     : "Time in seconds of warning prior to the alarm action",
              Tip(editor, IDC_AD_CUTOFF));
    // The unit on screen beside the value, and the hidden label that names it.
    EXPECT_EQ(cutOff ? "min" : "sec", gui::Text(editor, IDC_AD_CUTOFF_UNIT));
    EXPECT_TRUE(gui::IsShown(editor, IDC_AD_CUTOFF_UNIT));
    EXPECT_EQ(cutOff ? "CutOff minutes" : "Warn seconds", gui::Text(editor, IDC_AD_CUTOFF_LABEL));
    // The table says nothing about enabling, so only agreement is asked for: the unit must be
    // disabled exactly when the value beside it is.
    EXPECT_EQ(gui::IsEnabled(editor, IDC_AD_CUTOFF), gui::IsEnabled(editor, IDC_AD_CUTOFF_UNIT));
}

TEST_F(EditorRulesTest, EachActionShowsAndLabelsItsControls) {
    for (const ActionRule& rule : kActionRules) {
        AlarmFields a;
        a.action = rule.action;
        a.time = FixedNow();
        AddAlarm(a);
    }
    // The alarms were added in table order from record 1, so Next brings up the alarm of the
    // following row. The last Next has no row left to check; the later passes choose the action
    // themselves.
    RunEditor(1, Existing, [](gui::ModalDriver&, HWND editor) {
        // Loaded from the record, one alarm per action ...
        for (const ActionRule& rule : kActionRules) {
            ExpectActionRule(editor, rule);
            Do(editor, IDT_NEXT);
        }
        // ... and chosen from the list, in both directions.
        for (const ActionRule& rule : kActionRules) {
            gui::SelectCombo(editor, IDC_AD_ACTION, static_cast<int>(rule.action));
            Sync();
            ExpectActionRule(editor, rule);
        }
        // Going back, an action is entered from its other neighbour, which brings out controls or
        // texts left over from the one before. Action 3 was reached from 2 and is now reached from
        // 4, whose label is Folder.
        for (int i = 11; i >= 0; --i) {
            gui::SelectCombo(editor, IDC_AD_ACTION, i);
            Sync();
            ExpectActionRule(editor, kActionRules[i]);
        }
    });
}

// What the editor must show for one repeat mode. pickers is about time and date being enabled,
// while the other flags are about being visible: count includes its unit, days means the All, Work
// and None buttons, and dayBoxes the seven boxes.
struct RepeatRule {
    uint32_t mode;
    bool pickers, count, days;
    bool dayBoxes, ordinal, daysBefore;  // the monthly modes' one day and place in the month
};
// Row n must describe mode n, since the template check reads kRepeatRules[loaded].
const RepeatRule kRepeatRules[] = {
    {0, true, false, false, false, false, false}, {1, true, false, false, false, false, false},
    {2, true, true, false, false, false, false},   {3, false, true, false, false, false, false},
    {4, true, false, true, true, false, false},    {5, true, true, false, true, true, false},
    {6, true, true, false, false, false, true},
};

// In these checks a shown template changes one thing only: time and date are disabled whatever the
// mode allows. The unit must be enabled in modes 0 to 4 even where it is hidden, as in mode 0,
// which catches a unit left disabled by a monthly mode.
void ExpectRepeatRule(HWND editor, const RepeatRule& r, bool templateShown) {
    SCOPED_TRACE("mode " + std::to_string(r.mode));
    const bool monthly = r.ordinal || r.daysBefore;
    EXPECT_EQ(r.pickers && !templateShown, gui::IsEnabled(editor, IDC_AD_TIME));
    EXPECT_EQ(r.pickers && !templateShown, gui::IsEnabled(editor, IDC_AD_DATE));
    EXPECT_EQ(r.count, gui::IsShown(editor, IDC_AD_COUNT));
    EXPECT_EQ(r.count, gui::IsShown(editor, IDC_AD_UNIT));
    // The monthly modes count months, and only months.
    EXPECT_EQ(!monthly, gui::IsEnabled(editor, IDC_AD_UNIT));
    if (monthly) {
        EXPECT_EQ("Months", gui::ComboText(editor, IDC_AD_UNIT));
    }
    for (int id : {IDC_AD_ALL, IDC_AD_WORK, IDC_AD_NONE}) EXPECT_EQ(r.days, gui::IsShown(editor, id));
    // The loop needs the identifiers from IDC_AD_SUN to IDC_AD_SAT to be consecutive numbers.
    for (int id = IDC_AD_SUN; id <= IDC_AD_SAT; ++id) EXPECT_EQ(r.dayBoxes, gui::IsShown(editor, id));
    EXPECT_EQ(r.ordinal, gui::IsShown(editor, IDC_AD_ORDINAL));
    EXPECT_EQ(r.daysBefore, gui::IsShown(editor, IDC_AD_DAYS_BEFORE));
    EXPECT_EQ(r.daysBefore, gui::IsShown(editor, IDC_AD_DAYS_BEFORE_LABEL));
    EXPECT_EQ(!monthly, gui::IsShown(editor, IDC_AD_ICON));
}

TEST_F(EditorRulesTest, EachRepeatModeShowsItsGroupAndATemplateKeepsPickersDisabled) {
    for (const RepeatRule& rule : kRepeatRules) {
        AlarmFields a;
        a.repeatMode = rule.mode;
        a.time = FixedNow();
        AddAlarm(a);
    }
    RunEditor(1, Existing, [](gui::ModalDriver&, HWND editor) {
        for (const RepeatRule& rule : kRepeatRules) {
            ExpectRepeatRule(editor, rule, false);
            Do(editor, IDT_NEXT);
        }
        for (const RepeatRule& rule : kRepeatRules) {
            gui::SelectCombo(editor, IDC_AD_REPEAT_MODE, static_cast<int>(rule.mode));
            Sync();
            ExpectRepeatRule(editor, rule, false);
        }
    });
    // Modes 0 and 4 both enable the pickers for an alarm, so finding them disabled right after
    // loading can only come from the template.
    for (uint32_t loaded : {0u, 4u}) {
        AlarmFields t;
        t.repeatMode = loaded;
        uint32_t normal = AddTemplate(NormalTemplate, t);
        RunEditor(normal, Existing, [&](gui::ModalDriver&, HWND editor) {
            ExpectRepeatRule(editor, kRepeatRules[loaded], true);
            for (const RepeatRule& rule : kRepeatRules) {
                gui::SelectCombo(editor, IDC_AD_REPEAT_MODE, static_cast<int>(rule.mode));
                Sync();
                ExpectRepeatRule(editor, rule, true);
            }
        }, true);
        AlarmTable.DeleteRecord(normal);
    }
}

// Switching from an action with a path and parameters to one without must hide the fields but
// leave their contents alone, and saving must write the hidden texts too.
TEST_F(EditorRulesTest, HiddenFieldsKeepTheirTextsAndAreSaved) {
    AlarmFields a;
    a.action = 3;  // Run File
    a.filePath = "C:\\Tools\\backup.exe";
    a.parameters = "/s";
    a.time = FixedNow();
    uint32_t alarm = AddAlarm(a);
    RunEditor(alarm, Existing, [](gui::ModalDriver&, HWND editor) {
        EXPECT_TRUE(gui::IsShown(editor, IDC_AD_FILE));
        EXPECT_TRUE(gui::IsShown(editor, IDC_AD_PARAMETERS));
        gui::SelectCombo(editor, IDC_AD_ACTION, 5);  // Default Sound
        Sync();
        EXPECT_FALSE(gui::IsShown(editor, IDC_AD_FILE));
        EXPECT_FALSE(gui::IsShown(editor, IDC_AD_PARAMETERS));
        EXPECT_FALSE(gui::IsShown(editor, IDC_AD_CHANGE));
        EXPECT_EQ("C:\\Tools\\backup.exe", gui::Text(editor, IDC_AD_FILE));
        EXPECT_EQ("/s", gui::Text(editor, IDC_AD_PARAMETERS));
        Do(editor, IDT_SAVE_CLOSE);
    });
    AlarmFields saved = ReadFields(alarm);
    EXPECT_EQ(5u, saved.action);
    EXPECT_EQ("C:\\Tools\\backup.exe", saved.filePath);
    EXPECT_EQ("/s", saved.parameters);
}

TEST_F(EditorRulesTest, DayButtonsAndUse) {
    AlarmFields a;
    a.repeatMode = 4;
    a.days[0] = a.days[6] = 1;  // Sunday and Saturday
    a.cutOffWarn = 25;
    a.time = FixedNow();
    uint32_t alarm = AddAlarm(a);
    RunEditor(alarm, Existing, [](gui::ModalDriver&, HWND editor) {
        auto days = [&] {
            std::string s;
            for (int id = IDC_AD_SUN; id <= IDC_AD_SAT; ++id) s += gui::IsChecked(editor, id) ? '1' : '0';
            return s;
        };
        EXPECT_EQ("1000001", days());
        // Work is clicked twice. From 1000001 it has to turn the two end boxes off and the five
        // between them on; from 1111111 it only has to turn the ends off.
        gui::Click(editor, IDC_AD_WORK);
        Sync();
        EXPECT_EQ("0111110", days());
        gui::Click(editor, IDC_AD_ALL);
        Sync();
        EXPECT_EQ("1111111", days());
        gui::Click(editor, IDC_AD_WORK);
        Sync();
        EXPECT_EQ("0111110", days()) << "Work clears Sunday and Saturday";
        gui::Click(editor, IDC_AD_NONE);
        Sync();
        EXPECT_EQ("0000000", days());

        EXPECT_TRUE(gui::IsChecked(editor, IDC_AD_USE));
        EXPECT_EQ("25", gui::Text(editor, IDC_AD_CUTOFF));
        EXPECT_TRUE(gui::IsEnabled(editor, IDC_AD_CUTOFF));
        gui::Click(editor, IDC_AD_USE);
        Sync();
        EXPECT_FALSE(gui::IsChecked(editor, IDC_AD_USE));
        EXPECT_EQ("0", gui::Text(editor, IDC_AD_CUTOFF));
        EXPECT_FALSE(gui::IsEnabled(editor, IDC_AD_CUTOFF));
        // The field is disabled now, but a program can still set its text. The planted 33 shows
        // that ticking Use again puts in 10 and brings back neither this text nor the earlier 25.
        gui::SetText(editor, IDC_AD_CUTOFF, "33");
        gui::Click(editor, IDC_AD_USE);
        Sync();
        EXPECT_EQ("10", gui::Text(editor, IDC_AD_CUTOFF)) << "ticking discards what was there";
        EXPECT_TRUE(gui::IsEnabled(editor, IDC_AD_CUTOFF));
        gui::Click(editor, IDC_AD_WORK);
        Sync();
        Do(editor, IDT_SAVE_CLOSE);
    });
    AlarmFields saved = ReadFields(alarm);
    EXPECT_EQ(10u, saved.cutOffWarn);
    const uint32_t work[7] = {0, 1, 1, 1, 1, 1, 0};
    for (int d = 0; d < 7; ++d) EXPECT_EQ(work[d], saved.days[d]);
}

// A DROPFILES block as the shell hands it over, with ANSI names.
HGLOBAL MakeDrop(const std::vector<std::string>& files) {
    // The names follow the header as one list: each name with its terminating zero, and one more
    // zero to end the list. Two names of 8 characters need 9 + 9 + 1 = 19 bytes after the header.
    size_t size = sizeof(DROPFILES) + 1;
    for (const std::string& f : files) size += f.size() + 1;
    // GHND gives a movable, zeroed block, so the members not set below are zero. It must be locked
    // to get a pointer to it.
    HGLOBAL memory = GlobalAlloc(GHND, size);
    auto* drop = static_cast<DROPFILES*>(GlobalLock(memory));
    drop->pFiles = sizeof(DROPFILES);
    drop->fWide = FALSE;
    char* names = reinterpret_cast<char*>(drop) + sizeof(DROPFILES);
    for (const std::string& f : files) {
        std::memcpy(names, f.c_str(), f.size() + 1);
        names += f.size() + 1;
    }
    *names = 0;
    GlobalUnlock(memory);
    // The block is not freed here, since the window needs it after PostMessageA has returned.
    return memory;
}

// Builds a path of exactly length characters, which must be at least 7 for the drive and the
// extension. For 200 the loop fills up to 196 and the last 4 are .wav. A backslash at positions
// 19, 39, 59 and so on keeps the folder names at 19 characters or fewer.
std::string LongPath(size_t length) {
    std::string path = "C:\\";
    while (path.size() < length - 4) path += (path.size() % 20 == 19) ? '\\' : 'a';
    return path + ".wav";
}

TEST_F(EditorRulesTest, DroppedFilesKeepTheWholePathUpToTheFieldSize) {
    AlarmFields a;
    a.action = 3;
    a.filePath = "C:\\old.exe";
    a.time = FixedNow();
    uint32_t alarm = AddAlarm(a);
    // The limit is 269 characters: 200 fit whole, while of 300 the last 31 are lost, the extension
    // among them.
    const std::string first = LongPath(200);
    const std::string tooLong = LongPath(300);
    std::string working;
    RunEditor(alarm, Existing, [&](gui::ModalDriver&, HWND editor) {
        // Three files at once on the dialog: the first one counts.
        PostMessageA(editor, WM_DROPFILES,
                     reinterpret_cast<WPARAM>(MakeDrop({first, "C:\\b.wav", "C:\\c.wav"})), 0);
        Sync();
        EXPECT_EQ(first, gui::Text(editor, IDC_AD_FILE));
        // WorkingAlarm must hold the new path already, before anything is saved. It is read
        // through OnUi because the editor is running on it.
        gui::OnUi([&] { working = WorkingAlarm.FilePath; });
        EXPECT_EQ(first, working);
        EXPECT_EQ(3, gui::ComboSelection(editor, IDC_AD_ACTION)) << "the action is not changed";
        // Dropped on the file field itself.
        PostMessageA(GetDlgItem(editor, IDC_AD_FILE), WM_DROPFILES,
                     reinterpret_cast<WPARAM>(MakeDrop({tooLong})), 0);
        Sync();
        EXPECT_EQ(tooLong.substr(0, 269), gui::Text(editor, IDC_AD_FILE));
        Do(editor, IDT_SAVE_CLOSE);
    });
    EXPECT_EQ(tooLong.substr(0, 269), ReadFields(alarm).filePath);
}

// The chooser's file-name field: the combo box of an explorer-style open
// dialog, or the edit of an old-style one.
std::string ChooserFileName(HWND chooser) {
    // The first identifier found wins. If the chooser has neither, the answer is a question mark,
    // so the comparison in the test fails with a readable value.
    for (int id : {0x47c /* cmb13 */, 0x480 /* edt1 */}) {
        HWND item = GetDlgItem(chooser, id);
        if (item) return gui::WindowText(item);
    }
    return "?";
}

bool HasStaticText(HWND window, const char* text) {
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (gui::WindowText(child) == text) return true;
    return false;
}

TEST_F(EditorRulesTest, ChangeOpensTheFileChooserAtTheStoredPathOrTheFolderBrowser) {
    AlarmFields a;
    a.action = 0;
    a.filePath = "C:\\windows\\stored.wav";
    a.time = FixedNow();
    uint32_t alarm = AddAlarm(a);
    RunEditor(alarm, Existing, [](gui::ModalDriver& d, HWND editor) {
        // The field now differs from the record. The chooser must start from the stored path and
        // not from this text, and after a cancel the typed text must still be there.
        gui::SetText(editor, IDC_AD_FILE, "C:\\typed.wav");
        gui::Click(editor, IDC_AD_CHANGE);
        HWND chooser = d.WaitFor(kVersionCaption);
        // The explorer-style chooser opens in the stored file's folder.
        EXPECT_EQ("stored.wav", ChooserFileName(chooser));
        PostMessageA(chooser, WM_COMMAND, IDCANCEL, 0);
        d.WaitGone(chooser);
        EXPECT_EQ("C:\\typed.wav", gui::Text(editor, IDC_AD_FILE)) << "cancel changes nothing";

        gui::SelectCombo(editor, IDC_AD_ACTION, 1);  // Random Wave: a folder
        Sync();
        gui::Click(editor, IDC_AD_CHANGE);
        // The folder browser is recognised by a text inside it, as #32770 is the class that
        // standard dialog boxes share.
        d.WaitFor([&] {
            for (HWND w : gui::TopWindows(nullptr, "#32770"))
                if (HasStaticText(w, "Choose Folder")) return true;
            return false;
        }, "the folder browser");
        for (HWND w : gui::TopWindows(nullptr, "#32770"))
            if (HasStaticText(w, "Choose Folder")) {
                PostMessageA(w, WM_COMMAND, IDCANCEL, 0);
                d.WaitGone(w);
            }
        EXPECT_EQ("C:\\typed.wav", gui::Text(editor, IDC_AD_FILE));
    });
}

}  // namespace
}  // namespace editortest
