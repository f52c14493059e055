// How an alarm travels between its record and the editor: the field mapping
// both ways, the cuts and number rules of saving, the defaults of a new
// alarm, templates and instant alarms.
#include "tests/gui/editor_test_support.h"
#include "tests/support/reserved_fields.h"

namespace editortest {
namespace {

// Each test puts records into AlarmTable, drives the editor with a script passed to RunEditor, and
// then reads the table again. What the controls show is checked inside the script, while the
// editor is open; what was stored is checked after RunEditor returns.
class EditorFieldsTest : public EditorFixture {};

// Gives seven characters, Sunday first, with '1' for a ticked box. It counts through the control
// ids, so IDC_AD_SUN to IDC_AD_SAT must stay consecutive and in the order of AlarmFields::days.
// Busy's days 1, 3 and 5 read "0101010".
std::string Days(HWND editor) {
    std::string s;
    for (int id = IDC_AD_SUN; id <= IDC_AD_SAT; ++id) s += gui::IsChecked(editor, id) ? '1' : '0';
    return s;
}

// Busy and Quiet are chosen to differ in every field, so a control stuck on one value, or still
// showing the previous record, fails for at least one of them. Tests that start from Busy also
// rely on its exact numbers, such as count 42, cut-off 7 and flags 3; check them before changing a
// value here.
AlarmFields Busy() {
    AlarmFields a;
    a.repeatMode = 2;
    a.enabled = 1;
    a.time = MakeTime(2031, 3, 4, 5, 6, 7, 890);
    a.repeatCount = 42;
    a.days[1] = a.days[3] = a.days[5] = 1;
    a.text = "Take the pills";
    a.filePath = "C:\\Sounds\\bell.wav";
    a.parameters = "-loud";
    a.action = 0;
    // Bit 1 is the casual box and bit 2 the subtle box, so 3 ticks both.
    a.flags = 3;
    a.repeatSound = 1;
    a.repeatUnit = 4;
    a.cutOffWarn = 7;
    return a;
}

// The counterpart of Busy: switched off, subtle without casual, no repeated sound, and a cut-off
// of 0, which must leave its box unticked. The parameters keep the default of AlarmFields.
AlarmFields Quiet() {
    AlarmFields a;
    a.repeatMode = 4;
    a.enabled = 0;
    a.time = MakeTime(2029, 12, 31, 23, 59, 58, 5);
    a.repeatCount = 3;
    a.days[0] = a.days[6] = 1;
    a.text = "Weekend";
    a.filePath = "C:\\Pictures";
    a.action = 7;
    a.flags = 2;
    a.repeatSound = 0;
    a.repeatUnit = 6;
    a.cutOffWarn = 0;
    return a;
}

TEST_F(EditorFieldsTest, EveryFieldIsShownAndSavedBackUnchanged) {
    for (const AlarmFields& stored : {Busy(), Quiet()}) {
        // Names the record in a failure message, since both passes run the same checks.
        SCOPED_TRACE(stored.text);
        uint32_t alarm = AddAlarm(stored);
        RunEditor(alarm, Existing, [&](gui::ModalDriver&, HWND editor) {
            EXPECT_EQ(int(stored.repeatMode), gui::ComboSelection(editor, IDC_AD_REPEAT_MODE));
            EXPECT_EQ(stored.enabled != 0, ToolCheckedIn(editor, IDT_ON_OFF));
            CalendarTime c;
            // A failed ASSERT returns from the script only, not from the test: the remaining
            // checks and the save are then skipped, and the test goes on after RunEditor.
            ASSERT_TRUE(TimeToCalendar(stored.time, c));
            // One stored time is spread over two pickers. Each is checked only for the half it
            // stands for: year to day in the first, hour to second in the other.
            SYSTEMTIME date = Picker(editor, IDC_AD_DATE), clock = Picker(editor, IDC_AD_TIME);
            EXPECT_EQ(c.Year, date.wYear);
            EXPECT_EQ(c.Month, date.wMonth);
            EXPECT_EQ(c.Day, date.wDay);
            EXPECT_EQ(c.Hour, clock.wHour);
            EXPECT_EQ(c.Minute, clock.wMinute);
            EXPECT_EQ(c.Second, clock.wSecond);
            EXPECT_EQ(std::to_string(stored.repeatCount), gui::Text(editor, IDC_AD_COUNT));
            // Builds the same Sunday-first string as Days, so one comparison covers all seven
            // boxes and a failure shows which day is wrong.
            std::string days;
            for (uint32_t d : stored.days) days += d ? '1' : '0';
            EXPECT_EQ(days, Days(editor));
            EXPECT_EQ(stored.text, gui::Text(editor, IDC_AD_TEXT));
            EXPECT_EQ(stored.filePath, gui::Text(editor, IDC_AD_FILE));
            EXPECT_EQ(stored.parameters, gui::Text(editor, IDC_AD_PARAMETERS));
            EXPECT_EQ(int(stored.action), gui::ComboSelection(editor, IDC_AD_ACTION));
            EXPECT_EQ((stored.flags & 1) != 0, gui::IsChecked(editor, IDC_AD_CASUAL));
            EXPECT_EQ((stored.flags & 2) != 0, gui::IsChecked(editor, IDC_AD_SUBTLE));
            EXPECT_EQ(stored.repeatSound != 0, gui::IsChecked(editor, IDC_AD_REPEAT_SOUND));
            EXPECT_EQ(int(stored.repeatUnit), gui::ComboSelection(editor, IDC_AD_UNIT));
            // The cut-off feeds two controls: any value but 0 ticks the box, and the number itself
            // is shown as well, even when it is 0.
            EXPECT_EQ(stored.cutOffWarn != 0, gui::IsChecked(editor, IDC_AD_USE));
            EXPECT_EQ(std::to_string(stored.cutOffWarn), gui::Text(editor, IDC_AD_CUTOFF));
            EXPECT_EQ(stored.enabled ? "Alarm On" : "Alarm Off", StatusPart(editor, 1));
            Do(editor, IDT_SAVE_CLOSE);
        });
        // Nothing was edited, so the save must write back what was loaded. A field that is shown
        // correctly but saved wrongly fails here.
        ExpectSameFields(stored, ReadFields(alarm));
        EXPECT_EQ(Existing, EditorMode);
        // Removes the record so that the second pass does not run beside the first one's alarm.
        AlarmTable.DeleteRecord(alarm);
    }
}

TEST_F(EditorFieldsTest, ChangedControlsAreStoredInTheirFields) {
    uint32_t alarm = AddAlarm(Busy());
    RunEditor(alarm, Existing, [](gui::ModalDriver&, HWND editor) {
        gui::SelectCombo(editor, IDC_AD_REPEAT_MODE, 1);
        gui::SelectCombo(editor, IDC_AD_UNIT, 2);
        gui::SelectCombo(editor, IDC_AD_ACTION, 3);
        // Lets the editor handle the three choices before the script goes on to the toolbar.
        Sync();
        // Busy starts switched on, so one click switches it off.
        ClickTool(editor, IDT_ON_OFF);
        EXPECT_FALSE(ToolCheckedIn(editor, IDT_ON_OFF));
        EXPECT_EQ("Alarm Off", StatusPart(editor, 1));
        SYSTEMTIME date = {}, clock = {};
        // 2032 is a leap year, so 29 February is a real date and must come back unchanged.
        date.wYear = 2032;
        date.wMonth = 2;
        date.wDay = 29;
        // The time picker takes a whole SYSTEMTIME, and one with month and day 0 is not a valid
        // date; the clock value therefore starts as a copy of the date.
        clock = date;
        clock.wHour = 6;
        clock.wMinute = 30;
        clock.wSecond = 15;
        clock.wMilliseconds = 250;
        SetPicker(editor, IDC_AD_DATE, date);
        SetPicker(editor, IDC_AD_TIME, clock);
        gui::SetText(editor, IDC_AD_TEXT, "Changed");
        gui::SetText(editor, IDC_AD_COUNT, "9");
        gui::SetChecked(editor, IDC_AD_CASUAL, false);
        gui::SetChecked(editor, IDC_AD_REPEAT_SOUND, false);
        gui::SetChecked(editor, IDC_AD_SUN, true);
        Do(editor, IDT_SAVE_CLOSE);
    });
    AlarmFields saved = ReadFields(alarm);
    EXPECT_EQ(1u, saved.repeatMode);
    EXPECT_EQ(2u, saved.repeatUnit);
    EXPECT_EQ(3u, saved.action);
    EXPECT_EQ(0u, saved.enabled);
    CalendarTime c;
    ASSERT_TRUE(TimeToCalendar(saved.time, c));
    EXPECT_EQ(2032, c.Year);
    EXPECT_EQ(2, c.Month);
    EXPECT_EQ(29, c.Day);
    EXPECT_EQ(6, c.Hour);
    EXPECT_EQ(30, c.Minute);
    EXPECT_EQ(15, c.Second);
    EXPECT_EQ("Changed", saved.text);
    EXPECT_EQ(9u, saved.repeatCount);
    // Busy's flags are 3. Unticking casual takes away bit 1 and must leave subtle, bit 2, alone.
    EXPECT_EQ(2u, saved.flags);
    EXPECT_EQ(0u, saved.repeatSound);
    EXPECT_EQ(1u, saved.days[0]);
}

// What is typed into the two number edits, and the value each must have in the record after the
// save.
struct NumberCase {
    const char* count;
    uint32_t storedCount;
    const char* cutOff;
    uint32_t storedCutOff;
};

// No control shows the Reserved fields; a save keeps them as they are, in
// the file too.
TEST_F(EditorFieldsTest, ASaveKeepsTheReservedFields) {
    uint32_t alarm = AddAlarm(Busy());
    // Puts recognisable values into the Reserved fields, which reserved::Of reads back and
    // reserved::Marks gives as the expected result. Without them, a save that cleared fields
    // already at zero would go unnoticed.
    reserved::Mark(AlarmTable, alarm);
    RunEditor(alarm, Existing, [](gui::ModalDriver&, HWND editor) {
        gui::SetText(editor, IDC_AD_TEXT, "Changed");
        gui::SelectCombo(editor, IDC_AD_ACTION, 3);
        Sync();
        Do(editor, IDT_SAVE_CLOSE);
    });
    EXPECT_EQ("Changed", ReadFields(alarm).text);
    EXPECT_EQ(reserved::Marks(), reserved::Of(AlarmTable, alarm));
    // The check above reads the table that is still open. Closing and opening it again makes the
    // next ones depend on what reached the file.
    AlarmTable.CloseRecordFile();
    ASSERT_NE(0, OpenAlarmTable(AlarmTable, (Folder() + kDatabaseFileName).c_str()));
    EXPECT_EQ(reserved::Marks(), reserved::Of(AlarmTable, alarm));
    EXPECT_EQ(3u, ReadFields(alarm).action);
}

TEST_F(EditorFieldsTest, NumbersAreNeverRefused) {
    // Blanks around the digits are accepted, but any other character spoils the whole entry:
    // "12abc" does not become 12. Whatever cannot be used is stored as 1 for the count and 0 for
    // the cut-off. A count of 0 also becomes 1. 4294967295 is the largest value 32 bits hold; one
    // more takes the fallback and neither wraps round to 0 nor stops at the largest.
    const NumberCase cases[] = {
        {"", 1, "", 0},
        {"0", 1, "0", 0},
        {"abc", 1, "x9", 0},
        {"12", 12, "25", 25},
        {" 7 ", 7, " 3", 3},
        {"4294967295", 4294967295u, "4294967295", 4294967295u},
        {"4294967296", 1, "99999999999", 0},
        {"-5", 1, "-5", 0},
        {"12abc", 1, "5 5", 0},
    };
    // Busy's count of 42 and cut-off of 7 are not expected by any case, so a record that was never
    // saved cannot pass by chance.
    for (size_t k = 0; k < sizeof cases / sizeof cases[0]; ++k) AddAlarm(Busy());
    // One alarm per case, each saved by the move to the next.
    RunEditor(1, Existing, [&](gui::ModalDriver&, HWND editor) {
        for (const NumberCase& n : cases) {
            gui::SetText(editor, IDC_AD_COUNT, n.count);
            gui::SetText(editor, IDC_AD_CUTOFF, n.cutOff);
            // For the last case there is no alarm to move on to, yet Next must still save the one
            // shown.
            Do(editor, IDT_NEXT);
        }
    });
    // Counts on the alarms having been given the numbers 1 to 9 in the order they were added.
    uint32_t record = 1;
    for (const NumberCase& n : cases) {
        SCOPED_TRACE(std::string("count \"") + n.count + "\", cut-off \"" + n.cutOff + "\"");
        EXPECT_EQ(n.storedCount, ReadFields(record).repeatCount);
        EXPECT_EQ(n.storedCutOff, ReadFields(record).cutOffWarn);
        ++record;
    }
}

TEST_F(EditorFieldsTest, TextsAreCutToTheirFieldsAndMathsTestIsCleared) {
    AlarmFields stored = Busy();
    stored.flags = 7;  // casual, subtle and the maths test no control shows
    uint32_t alarm = AddAlarm(stored);
    // Each text is longer than its field keeps: 50 against 39, 3 + 287 = 290 against 269, and 100
    // against 63. They are set whole, not typed, so the cut has to come from the save and not from
    // the typing limit of the edits.
    const std::string text50(50, 't');
    const std::string path290 = "C:\\" + std::string(287, 'p');
    const std::string params100(100, 'q');
    RunEditor(alarm, Existing, [&](gui::ModalDriver&, HWND editor) {
        gui::SetText(editor, IDC_AD_TEXT, text50.c_str());
        gui::SetText(editor, IDC_AD_FILE, path290.c_str());
        gui::SetText(editor, IDC_AD_PARAMETERS, params100.c_str());
        Do(editor, IDT_SAVE_CLOSE);
    });
    AlarmFields saved = ReadFields(alarm);
    EXPECT_EQ(text50.substr(0, 39), saved.text);
    EXPECT_EQ(path290.substr(0, 269), saved.filePath);
    EXPECT_EQ(params100.substr(0, 63), saved.parameters);
    // Of the stored 7, the save keeps casual and subtle (1 + 2 = 3) and drops the maths test's bit
    // 4.
    EXPECT_EQ(3u, saved.flags);
}

// A record from a damaged or foreign file, with an action, a repeat mode and
// a unit that no list holds, reached from an alarm whose choices are "Power
// Off", "Selected Days" and "Years": the lists show no selection (not the
// previous alarm's), the rules follow the record's own action, and every
// save on the way (Previous and Next save too) writes the values back as
// they were. A value the user does choose is stored.
TEST_F(EditorFieldsTest, ValuesNoListHoldsShowNoSelectionAndAreKeptUnlessChanged) {
    AlarmFields before = Quiet();
    before.action = 11;     // "Power Off"
    before.repeatMode = 4;  // "Selected Days"
    before.repeatUnit = 6;  // "Years"
    AlarmFields damaged = Busy();
    damaged.action = 15;
    damaged.repeatMode = 7;
    damaged.repeatUnit = 9;
    const uint32_t first = AddAlarm(before);
    const uint32_t odd = AddAlarm(damaged);
    RunEditor(first, Existing, [](gui::ModalDriver&, HWND editor) {
        // Proves that the list had a selection beforehand, so the CB_ERR expected below means it
        // was cleared on the move.
        ASSERT_EQ(11, gui::ComboSelection(editor, IDC_AD_ACTION));
        // The walk goes to the damaged alarm, back, and to it again. The last Next starts on the
        // last alarm and must stay there, with the same empty lists.
        for (int step : {IDT_NEXT, IDT_PREVIOUS, IDT_NEXT, IDT_NEXT}) {
            Do(editor, step);
            if (step == IDT_PREVIOUS) continue;
            EXPECT_EQ(CB_ERR, gui::ComboSelection(editor, IDC_AD_ACTION));
            EXPECT_EQ(CB_ERR, gui::ComboSelection(editor, IDC_AD_REPEAT_MODE));
            EXPECT_EQ(CB_ERR, gui::ComboSelection(editor, IDC_AD_UNIT));
            EXPECT_FALSE(gui::IsShown(editor, IDC_AD_FILE));  // no file for action 15
            EXPECT_EQ("Warn", gui::Text(editor, IDC_AD_CUTOFF_GROUP));
        }
        Do(editor, IDT_SAVE_CLOSE);
    });
    ExpectSameFields(before, ReadFields(first));
    ExpectSameFields(damaged, ReadFields(odd));

    RunEditor(odd, Existing, [](gui::ModalDriver&, HWND editor) {
        gui::SelectCombo(editor, IDC_AD_UNIT, 3);  // "Days"
        Sync();
        Do(editor, IDT_SAVE_CLOSE);
    });
    // Only the unit was chosen, so the action 15 and the repeat mode 7 must survive this save too.
    AlarmFields chosen = damaged;
    chosen.repeatUnit = 3;
    ExpectSameFields(chosen, ReadFields(odd));
}

// Each edit takes no more than its field keeps: typing on at the limit
// changes nothing, so what is shown is what is saved.
TEST_F(EditorFieldsTest, EditsAcceptNoMoreThanTheirFieldsKeep) {
    const uint32_t alarm = AddAlarm(Busy());
    struct Case {
        int id;
        size_t keeps;
    };
    // (The two number edits scroll no text: their width ends typing first.)
    const Case cases[] = {{IDC_AD_TEXT, 39}, {IDC_AD_FILE, 269}, {IDC_AD_PARAMETERS, 63}};
    RunEditor(alarm, Existing, [&](gui::ModalDriver&, HWND editor) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "edit " << c.id);
            // One character short of the limit. For the alarm text that is 38, so the typed "y"
            // becomes the 39th and "z" has no room.
            const std::string most(c.keeps - 1, 'x');
            gui::SetText(editor, c.id, most.c_str());
            // Puts the caret behind the text. The position is one past the end, and EM_SETSEL
            // takes such a value as the end.
            SendDlgItemMessageA(editor, c.id, EM_SETSEL, c.keeps, c.keeps);
            gui::TypeText(editor, c.id, "yz");  // the last one fits, the next does not
            Sync();
            EXPECT_EQ(most + "y", gui::Text(editor, c.id));
        }
        Do(editor, IDT_SAVE_CLOSE);
    });
    AlarmFields saved = ReadFields(alarm);
    EXPECT_EQ(std::string(38, 'x') + "y", saved.text);
    EXPECT_EQ(39u, saved.text.size());
    EXPECT_EQ(std::string(268, 'x') + "y", saved.filePath);
    EXPECT_EQ(std::string(62, 'x') + "y", saved.parameters);
}

TEST_F(EditorFieldsTest, CancelStoresNothing) {
    uint32_t alarm = AddAlarm(Busy());
    RunEditor(alarm, Existing, [](gui::ModalDriver&, HWND editor) {
        gui::SetText(editor, IDC_AD_TEXT, "Not kept");
        // Changes a list as well as a text, so that neither kind of control can reach the record
        // before the editor is closed.
        gui::SelectCombo(editor, IDC_AD_ACTION, 6);
        Sync();
        gui::PressEscape(editor);
    });
    ExpectSameFields(Busy(), ReadFields(alarm));
    EXPECT_EQ(Existing, EditorMode) << "an existing alarm is not cancelled as new";
    EXPECT_FALSE(EditorOpen);
}

TEST_F(EditorFieldsTest, NewAlarmShowsTheDefaultsAndSavesThemAll) {
    // A reused slot still carries an old alarm's values.
    uint32_t record = AddAlarm(Busy());
    // With NewDefaults the editor must ignore what the slot holds. Busy differs from the defaults
    // in its text, days, count, flags and cut-off, so anything left over shows.
    RunEditor(record, NewDefaults, [](gui::ModalDriver&, HWND editor) {
        SYSTEMTIME date = Picker(editor, IDC_AD_DATE), clock = Picker(editor, IDC_AD_TIME);
        // The date and hour come from the tests' fixed clock, FixedNow, which the saved time is
        // compared with below.
        EXPECT_EQ(2030, date.wYear);
        EXPECT_EQ(6, date.wMonth);
        EXPECT_EQ(15, date.wDay);
        EXPECT_EQ(12, clock.wHour);
        EXPECT_EQ(0, gui::ComboSelection(editor, IDC_AD_REPEAT_MODE));
        EXPECT_EQ(0, gui::ComboSelection(editor, IDC_AD_UNIT));
        EXPECT_EQ(0, gui::ComboSelection(editor, IDC_AD_ACTION));
        EXPECT_TRUE(ToolCheckedIn(editor, IDT_ON_OFF));
        EXPECT_EQ("", gui::Text(editor, IDC_AD_TEXT));
        EXPECT_EQ("", gui::Text(editor, IDC_AD_FILE));
        EXPECT_EQ("", gui::Text(editor, IDC_AD_PARAMETERS));
        EXPECT_EQ("0000000", Days(editor));
        EXPECT_EQ("10", gui::Text(editor, IDC_AD_COUNT));
        EXPECT_FALSE(gui::IsChecked(editor, IDC_AD_CASUAL));
        EXPECT_FALSE(gui::IsChecked(editor, IDC_AD_SUBTLE));
        EXPECT_TRUE(gui::IsChecked(editor, IDC_AD_REPEAT_SOUND));
        EXPECT_TRUE(gui::IsChecked(editor, IDC_AD_USE));
        EXPECT_EQ("10", gui::Text(editor, IDC_AD_CUTOFF));
        EXPECT_EQ("Alarm On", StatusPart(editor, 1));
        EXPECT_EQ("Alarm 1 of 1", StatusPart(editor, 0));
        EXPECT_EQ("File", gui::ShownText(editor, IDC_AD_FILE_LABEL));
        EXPECT_EQ("1 2 3 4 5 6 7 8 9 10 11 12", EnabledTools(editor));
        Do(editor, IDT_SAVE_CLOSE);
    });
    // The text, file, parameters and days are not set here: they rest on the defaults of
    // AlarmFields, and must match the empty controls seen above.
    AlarmFields want;
    want.repeatMode = 0;
    want.enabled = 1;
    want.time = FixedNow();
    want.repeatCount = 10;
    want.action = 0;
    want.flags = 0;
    want.repeatSound = 1;
    want.repeatUnit = 0;
    want.cutOffWarn = 10;
    ExpectSameFields(want, ReadFields(record));
    // Saving turns the new alarm into an ordinary one. Cancelling leaves CancelledNew instead, as
    // the instant copy test shows.
    EXPECT_EQ(Existing, EditorMode);
}

TEST_F(EditorFieldsTest, InstantDefaultsKeepTheOpenersTimeAndShowOnEverywhere) {
    uint32_t record = AddAlarm(Quiet());  // off, and other values the slot held
    // 600 seconds after the fixed noon, hence the 12:10 expected in the picker. The opener writes
    // this before the editor opens, and InstantDefaults must not replace it with the current time
    // as NewDefaults does.
    const AlarmTime tenMinutes = FixedNow() + 600 * kTicksPerSecond;
    WriteAlarmTime(AlarmTable, record, tenMinutes);
    RunEditor(record, InstantDefaults, [](gui::ModalDriver&, HWND editor) {
        SYSTEMTIME clock = Picker(editor, IDC_AD_TIME);
        EXPECT_EQ(12, clock.wHour);
        EXPECT_EQ(10, clock.wMinute);
        EXPECT_TRUE(ToolCheckedIn(editor, IDT_ON_OFF));
        EXPECT_EQ("Alarm On", StatusPart(editor, 1));
        // The tip text depends on the state of the open editor, so it is fetched on the UI thread.
        // It must say "Disable" although the slot's old alarm was off.
        std::string tip = OnUiValue<std::string>([] { return std::string(ToolbarTipText(3)); });
        EXPECT_EQ("Disable Alarm", tip);
        EXPECT_EQ(0, gui::ComboSelection(editor, IDC_AD_ACTION));
        EXPECT_EQ("1 2 3 7 12", EnabledTools(editor));
        Do(editor, IDT_SAVE_CLOSE);
    });
    // Compared as a full AlarmTime, so passing through the pickers must not shift it at all.
    EXPECT_EQ(tenMinutes, ReadAlarmTime(AlarmTable, record));
    EXPECT_EQ(1u, AlarmTable.ReadNumber(record, Field::Enabled));
}

TEST_F(EditorFieldsTest, InstantCopyMayBeSavedCancelledSwitchedAndTestedOnly) {
    uint32_t alarm = AddAlarm(Busy());
    uint32_t instant = AddAlarm(Quiet());
    RunEditor(instant, InstantCopy, [](gui::ModalDriver&, HWND editor) {
        EXPECT_EQ("1 2 3 7 12", EnabledTools(editor));
        EXPECT_EQ("Weekend", gui::Text(editor, IDC_AD_TEXT));
        // Neither the disabled arrows nor the wheel leave the instant alarm.
        ClickTool(editor, IDT_NEXT);
        ClickTool(editor, IDT_PREVIOUS);
        SendMessageA(editor, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0);
        EXPECT_EQ("Weekend", gui::Text(editor, IDC_AD_TEXT));
        gui::PressEscape(editor);
    });
    // CancelledNew together with CurrentRecord tells the opener which record was given up. Both
    // must still be set after the editor has closed.
    EXPECT_EQ(CancelledNew, EditorMode);
    EXPECT_EQ(instant, CurrentRecord);
    ExpectSameFields(Busy(), ReadFields(alarm));
}

TEST_F(EditorFieldsTest, TemplateShowsTemplateAndKeepsItsTime) {
    AddAlarm(Busy());
    AlarmFields t = Quiet();
    // Gives the template a repeat mode other than Quiet's 4.
    t.repeatMode = 2;
    uint32_t normal = AddTemplate(NormalTemplate, t);
    AlarmCount = 77;  // not recomputed while a template is edited
    RunEditor(normal, Existing, [](gui::ModalDriver&, HWND editor) {
        EXPECT_EQ("Template", StatusPart(editor, 0));
        EXPECT_EQ("1 2 3 6 7 12", EnabledTools(editor));
        EXPECT_FALSE(gui::IsEnabled(editor, IDC_AD_TIME));
        EXPECT_FALSE(gui::IsEnabled(editor, IDC_AD_DATE));
        // The high word carries the signed wheel movement. This turn goes the opposite way to the
        // one in the instant copy test.
        SendMessageA(editor, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), 0);
        EXPECT_EQ("Template", StatusPart(editor, 0));
        EXPECT_EQ("Weekend", gui::Text(editor, IDC_AD_TEXT));
        gui::SetText(editor, IDC_AD_TEXT, "Template text");
        Do(editor, IDT_SAVE_CLOSE);
    }, true);
    // 77 cannot be a real count here, so finding it unchanged proves that neither opening, the
    // wheel nor the save counted the alarms again.
    EXPECT_EQ(77u, AlarmCount);
    AlarmFields saved = ReadFields(normal);
    EXPECT_EQ("Template text", saved.text);
    EXPECT_EQ(t.time, saved.time);
    // The save must leave the record a template; a changed status would make it an ordinary alarm.
    EXPECT_EQ(uint32_t(NormalTemplate), AlarmTable.RecordStatusOf(normal));
}

TEST_F(EditorFieldsTest, RefreshStatusCountsWhileClosedAndShowsWhileOpen) {
    AddAlarm("one");
    uint32_t second = AddAlarm("two");
    AddAlarm("three");
    // RefreshStatus works out the position from CurrentRecord, so this has to be set first.
    CurrentRecord = second;
    RefreshStatus();  // timer 2 while the editor is closed
    EXPECT_EQ(2u, CurrentPosition);
    EXPECT_EQ(3u, AlarmCount);
    RunEditor(second, Existing, [](gui::ModalDriver&, HWND editor) {
        EXPECT_EQ("Alarm 2 of 3", StatusPart(editor, 0));
        // The deletion and the refresh run together on the UI thread, so the editor handles
        // nothing between them. With the first live alarm gone, the edited one keeps its record
        // number but moves from position 2 of 3 to 1 of 2.
        gui::OnUi([] {
            AlarmTable.DeleteRecord(AlarmTable.NthLive(1));
            RefreshStatus();
        });
        EXPECT_EQ("Alarm 1 of 2", StatusPart(editor, 0));
    });
}

}  // namespace
}  // namespace editortest
