// Pictures of the editor and its input boxes for the eye: run in a Wine
// virtual desktop with GUI_SHOTS naming a folder. Skipped otherwise.
#include "tests/gui/editor_test_support.h"

#include <cstdlib>

namespace editortest {
namespace {

// Opens the editor and the input boxes on sample data and takes a picture of each state for a
// person to look at; the code itself checks little more than that the pictures were taken. Each
// picture follows the same order: open the window, give it time to paint, then call gui::Snapshot.
// SetUp skips the tests when GUI_SHOTS is unset or empty.
class EditorShots : public EditorFixture {
protected:
    void SetUp() override {
        const char* folder = std::getenv("GUI_SHOTS");
        // GTEST_SKIP returns from SetUp at once, so neither the base fixture's SetUp nor the test
        // body runs.
        if (!folder || !*folder) GTEST_SKIP() << "GUI_SHOTS is not set";
        EditorFixture::SetUp();
        // Off every control, so that no tooltip covers the picture.
        SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 4, 4);
    }

    // Takes one picture of the editor showing the given record. templateFlag must be true for a
    // template record, as RunEditor is told of it separately.
    void Shoot(uint32_t record, const char* name, bool templateFlag = false) {
        RunEditor(record, Existing, [name](gui::ModalDriver&, HWND editor) {
            Sync();
            Sleep(300);  // let the pickers and the toolbar paint
            EXPECT_TRUE(gui::Snapshot(name, editor));
        }, templateFlag);
    }
};

// The keyboard on the toolbar: Tab from the last control, then two steps
// right, onto the on/off button.
TEST_F(EditorShots, TheToolbarWithTheFocus) {
    AlarmFields wave;
    wave.text = "Morning alarm";
    wave.cutOffWarn = 10;
    wave.time = MakeTime(2030, 6, 16, 7, 30, 0);
    RunEditor(AddAlarm(wave), Existing, [](gui::ModalDriver&, HWND editor) {
        // SetFocus works only from the thread that owns the window, so the call goes through OnUi.
        gui::OnUi([editor] { SetFocus(GetDlgItem(editor, IDC_AD_CASUAL)); });
        for (UINT key : {UINT(VK_TAB), UINT(VK_RIGHT), UINT(VK_RIGHT)}) gui::PressKey(editor, key);
        Sync();
        Sleep(300);
        EXPECT_TRUE(gui::Snapshot("editor-toolbar-focus", editor));
    });
}

TEST_F(EditorShots, EditorInEachShape) {
    AlarmFields wave;
    wave.text = "Morning alarm";
    wave.action = 0;
    wave.filePath = "C:\\Sounds\\morning.wav";
    wave.repeatSound = 1;
    wave.cutOffWarn = 10;
    // Fixed dates instead of the current time keep the pictures alike from run to run.
    wave.time = MakeTime(2030, 6, 16, 7, 30, 0);
    Shoot(AddAlarm(wave), "editor-wave");

    AlarmFields run;
    run.text = "Nightly backup";
    run.action = 3;
    run.filePath = "C:\\Tools\\backup.exe";
    run.parameters = "/s /q";
    run.repeatMode = 2;
    run.repeatCount = 1;
    run.repeatUnit = 3;
    run.cutOffWarn = 30;
    run.time = MakeTime(2030, 6, 15, 23, 0, 0);
    Shoot(AddAlarm(run), "editor-run-file");

    AlarmFields days;
    days.text = "Gym";
    days.action = 5;
    days.repeatMode = 4;
    // Monday, Wednesday and Friday, counted from Sunday as 0; 17 June 2030 is a Monday.
    days.days[1] = days.days[3] = days.days[5] = 1;
    days.flags = 3;
    days.time = MakeTime(2030, 6, 17, 18, 15, 0);
    Shoot(AddAlarm(days), "editor-selected-days");

    AlarmFields weekDay;
    weekDay.text = "Team meeting";
    weekDay.action = 6;
    weekDay.repeatMode = RepeatWeekDayOfMonth;
    weekDay.repeatCount = 1;
    weekDay.repeatUnit = UnitMonths;
    weekDay.days[2] = 1;
    weekDay.ordinal = 2;
    // 11 June 2030 is the second Tuesday of its month, which agrees with days[2] and ordinal 2.
    weekDay.time = MakeTime(2030, 6, 11, 9, 30, 0);
    Shoot(AddAlarm(weekDay), "editor-week-day-of-month");

    AlarmFields lastDay;
    lastDay.text = "Pay the rent";
    lastDay.action = 5;
    lastDay.repeatMode = RepeatLastDayOfMonth;
    lastDay.repeatCount = 1;
    lastDay.repeatUnit = UnitMonths;
    lastDay.daysBefore = 2;
    // June has 30 days, so two days before the last one is the 28th.
    lastDay.time = MakeTime(2030, 6, 28, 12, 0, 0);
    Shoot(AddAlarm(lastDay), "editor-last-day-of-month");

    AlarmFields normal;
    normal.text = "New alarm";
    normal.action = 1;
    normal.filePath = "C:\\Sounds";
    normal.time = MakeTime(2030, 1, 1, 0, 0, 0);
    Shoot(AddTemplate(NormalTemplate, normal), "editor-template", true);
}

TEST_F(EditorShots, InputBoxForms) {
    for (InputForm form : {InputForm::Search, InputForm::GoTo, InputForm::Browse}) {
        const char* name = form == InputForm::Search ? "input-search"
                           : form == InputForm::GoTo ? "input-goto"
                                                     : "input-browse";
        // The box takes its first text from InputText, so that is filled before the box opens.
        CopyTextCut(InputText, form == InputForm::GoTo ? "3" : "meeting", kInputTextSize);
        gui::ModalDriver driver([name](gui::ModalDriver& d) {
            HWND box = d.WaitFor(kInputCaption);
            Sleep(200);
            EXPECT_TRUE(gui::Snapshot(name, box));
            gui::PressEscape(box);
            d.WaitGone(box);
        });
        // Returns once the script has pressed Escape; the answer isn't needed for a picture.
        InputBox(nullptr, form);
        EXPECT_TRUE(driver.Finish());
    }
}

TEST_F(EditorShots, EditorWithItsSearchBox) {
    AddAlarm("meeting with Ann");
    AddAlarm("meeting with Bob");
    RunEditor(1, Existing, [](gui::ModalDriver& d, HWND editor) {
        Start(editor, IDT_SEARCH);
        HWND box = WaitInputBox(d, "Search:");
        gui::SetText(box, IDC_IB_EDIT, "meeting");
        gui::Click(box, IDOK);
        d.WaitGone(box);
        d.WaitFor([] { return !SearchBoxes().empty(); }, "the search box");
        Sleep(300);
        // The other pictures name one window. Here the search box is a window of its own beside
        // the editor, so no single window is named.
        EXPECT_TRUE(gui::Snapshot("editor-search-box", nullptr));
        HWND searchBox = SearchBoxes().front();
        // The search box doesn't close with the editor and would otherwise stay open into the next
        // test.
        gui::Click(searchBox, IDCANCEL);
        d.WaitGone(searchBox);
    });
}

}  // namespace
}  // namespace editortest
