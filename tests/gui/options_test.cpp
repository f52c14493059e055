// The Options dialog, run modally as the main window runs it and driven from
// a helper thread: its controls, what OK and Cancel store, the auto-start
// value in the Wine prefix's registry, and the template buttons.
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "resources/resource.h"
#include "scheduler/schedule.h"
#include "scheduler/status.h"
#include "shell/options.h"
#include "store/text.h"
#include "tests/gui/list_test_support.h"

namespace {

using listtest::FixedNow;


// The window title by which the scripts find the dialog. Each script's first step waits for it, so
// a change to the dialog's title has to be made here too.
constexpr const char* kCaption = "VokAlarm Options";

// The Run value as the registry holds it; "" when there is none.
std::string RunValue(bool* exists = nullptr) {
    // Zeroed, and offered to the query as one byte less than its size, so the text ends in a null
    // even if the registry value was stored without one. A value longer than 2047 bytes makes the
    // query fail and counts as not found.
    char data[2048] = {};
    DWORD size = sizeof data - 1;
    DWORD type = 0;
    HKEY key = nullptr;
    bool found = false;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kRunKey, 0, KEY_QUERY_VALUE, &key) == ERROR_SUCCESS) {
        // Only a REG_SZ value counts; one of another type is reported as absent.
        found = RegQueryValueExA(key, kRunValueName, nullptr, &type,
                                 reinterpret_cast<BYTE*>(data), &size) == ERROR_SUCCESS &&
                type == REG_SZ;
        RegCloseKey(key);
    }
    // The returned text alone cannot tell a missing value from an empty one, as both give "".
    // Callers that care pass exists.
    if (exists) *exists = found;
    return found ? data : "";
}

// Creates the key if the prefix has none yet. ASSERT_EQ returns from the function it stands in, so
// this one must return void, and a failure ends the helper but not the test that called it.
void SetRunValue(const std::string& value) {
    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_CURRENT_USER, kRunKey, 0, nullptr, 0,
                                             KEY_SET_VALUE, nullptr, &key, nullptr));
    // The size of a REG_SZ value counts its terminator, hence the + 1.
    RegSetValueExA(key, kRunValueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>(value.size() + 1));
    RegCloseKey(key);
}

// Built at run time because ProgramPath here gives the path of the test program itself. The quotes
// keep a path with spaces in one piece. EXPECT_TRUE is used because the ASSERT macros cannot stand
// in a function that returns a value.
std::string ExpectedRunValue() {
    char path[kRunPathSize];
    EXPECT_TRUE(ProgramPath(path, sizeof path));
    return std::string("\"") + path + "\" /q";
}

// Adds a save and restore of the Run value to the program fixture, because that value lies in the
// registry and would outlast the test's folder. Some tests call TearDown and SetUp themselves
// between cases, so the pair has to work several times on one object.
class OptionsTest : public listtest::ProgramFixture {
protected:
    // Wine's start-up runs the Run values of the prefix: a value left behind
    // would start this test program at the next wineboot.
    void SetUp() override {
        ProgramFixture::SetUp();
        // Read before a test body can write the value, so what is saved is the state the prefix
        // had before.
        savedRun_ = RunValue(&hadRun_);
    }
    void TearDown() override {
        // A value that was absent is deleted again, not written back as an empty string, which
        // would leave an entry that was not there before.
        if (hadRun_)
            SetRunValue(savedRun_);
        else
            DeleteRunValue();
        ProgramFixture::TearDown();
    }

    // Runs the dialog over the owner with the script driving it.
    bool Run(gui::ModalDriver::Script script) {
        // The driver has to exist before the dialog opens: RunOptionsDialog is modal and holds
        // this thread until the dialog closes. For the same reason a script must end by closing
        // the dialog. Finish gives the result that the tests assert on.
        gui::ModalDriver driver(std::move(script));
        RunOptionsDialog(MainWindow);
        return driver.Finish();
    }

    // Reads the file back from disk and decodes it into read. A missing file or a failed decode
    // returns false; a wrong length or signature is recorded as a test failure, and the decode is
    // still tried.
    bool SettingsFileWritten(SettingsRecord& read) const {
        FILE* file = std::fopen(SettingsPath().c_str(), "rb");
        if (!file) return false;
        // Larger than a valid file needs to be, so that surplus bytes are read as well and show up
        // as a wrong length.
        uint8_t bytes[64] = {};
        size_t length = std::fread(bytes, 1, sizeof bytes, file);
        std::fclose(file);
        EXPECT_EQ(kSettingsFileSize, length);
        EXPECT_EQ(0, std::memcmp(bytes, "VOKA1220", 8));
        return DecodeSettings(bytes, length, read) == SettingsResult::Loaded;
    }

    // Whether the value existed before the test; savedRun_ is "" both for an absent value and for
    // an empty one.
    bool hadRun_ = false;
    std::string savedRun_;
};

// The rectangle of any child in dialog units, as the template gave it.
RECT UnitsOf(HWND dialog, HWND child) {
    RECT r = {};
    GetWindowRect(child, &r);
    // GetWindowRect gives screen coordinates. Passing the RECT as two points moves both corners
    // into the dialog's client area, where the template's positions count from.
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
    // Dialog units are quarters of the base width and eighths of the base height, so 400 by 800
    // units map to exactly 100 base units each way, with no rounding in the scale. With a base of
    // 6 by 13 pixels the scale is 600 by 1300; a left edge of 9 units lies at 14 pixels, and 14 *
    // 400 / 600 rounds back to 9.
    RECT scale = {0, 0, 400, 800};
    MapDialogRect(dialog, &scale);
    // The right and bottom members carry width and height here, not edges, to match the way a
    // template and the tables below state a place.
    return RECT{MulDiv(r.left, 400, scale.right), MulDiv(r.top, 800, scale.bottom),
                MulDiv(r.right - r.left, 400, scale.right),
                MulDiv(r.bottom - r.top, 800, scale.bottom)};
}

// Finds the group boxes, which the test knows by caption and not by id. Only direct children are
// searched; the first match wins, and null means none.
HWND ChildWithText(HWND dialog, const char* text) {
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (gui::Shown(gui::WindowText(child)) == text) return child;
    return nullptr;
}

std::vector<std::string> ComboItems(HWND dialog, int id) {
    std::vector<std::string> items;
    HWND combo = GetDlgItem(dialog, id);
    int count = static_cast<int>(SendMessageA(combo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        // CB_GETLBTEXT is given no buffer size, so this array must stay longer than the longest
        // entry of the lists read here.
        char text[64] = {};
        SendMessageA(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
        items.push_back(text);
    }
    return items;
}

// The tip the dialog's tooltip window holds for a control; "" for none.
std::string TipOf(HWND dialog, int id) {
    // A tooltip is a top-level popup, not a child of the dialog, so it is looked for among the top
    // windows and recognised by its owner.
    HWND tips = nullptr;
    for (HWND w : gui::TopWindows(nullptr, TOOLTIPS_CLASSA, false))
        if (GetWindow(w, GW_OWNER) == dialog) tips = w;
    if (!tips) return "";
    char text[256] = {};
    // A tool is identified by the pair of hwnd and uId; here uId is the control's window handle,
    // not its id. If the tooltip knows no such tool, text stays empty.
    TOOLINFOA tool = {};
    tool.cbSize = sizeof tool;
    tool.hwnd = dialog;
    tool.uId = reinterpret_cast<UINT_PTR>(GetDlgItem(dialog, id));
    tool.lpszText = text;
    SendMessageA(tips, TTM_GETTEXTA, sizeof text, reinterpret_cast<LPARAM>(&tool));
    return text;
}

// The three list settings are given different indexes, 1, 4 and 6, so a control filled from the
// wrong setting would show.
TEST_F(OptionsTest, OpensAsItsTemplateWithTheStoredSettings) {
    Settings.TrayTip = 1;
    Settings.PauseTime = 4;
    Settings.SnoozeTime = 6;
    Settings.Force = 1;
    Settings.AutoStart = 0;
    // AutoStart is 0 while a Run value exists. The box must follow the setting and stay unticked,
    // and leaving by Escape must not touch the value.
    SetRunValue("left alone");
    bool openSeen = false;
    ASSERT_TRUE(Run([&](gui::ModalDriver& d) {
        HWND dialog = d.WaitFor(kCaption);
        // The script runs on the helper thread, so program state is read through OnUi, on the
        // thread that owns it.
        gui::OnUi([&] { openSeen = OptionsOpen; });
        DWORD style = static_cast<DWORD>(GetWindowLongA(dialog, GWL_STYLE));
        EXPECT_TRUE(style & WS_CAPTION);
        EXPECT_TRUE(style & WS_POPUP);
        EXPECT_FALSE(style & WS_SYSMENU);
        RECT client = {};
        GetClientRect(dialog, &client);
        // The template's size describes the client area, so the units are turned into pixels and
        // compared with the client rectangle, not the window's.
        RECT units = {0, 0, 125, 156};  // grown for the wake option and the Quick Alarm key above the buttons
        MapDialogRect(dialog, &units);
        EXPECT_EQ(units.right, client.right);
        EXPECT_EQ(units.bottom, client.bottom);

        struct Place {
            int id;
            const char* text;
            RECT rect;  // x, y, width, height
        };
        const Place places[] = {
            {IDC_OP_NORMAL, "Normal", {9, 15, 50, 13}},
            {IDC_OP_INSTANT, "Instant", {67, 15, 50, 13}},
            {IDC_OP_FORCE, "Force", {57, 64, 30, 8}},
            {IDC_OP_AUTO_START, "Auto-Start", {57, 75, 44, 8}},
            {IDC_OP_WAKE, "Wake computer for alarms", {8, 88, 113, 8}},
            {IDC_OP_QUICK_LABEL, "Quick Alarm key", {8, 100, 113, 8}},
            {IDC_OP_QUICK_KEY, "Win + Shift + A", {8, 110, 113, 12}},
            {IDC_OP_QUICK_IN_USE, "In use by another program", {8, 124, 113, 8}},
            {IDCANCEL, "Cancel", {42, 138, 37, 14}},
            {IDOK, "OK", {82, 138, 40, 14}},
        };
        for (const Place& p : places) {
            SCOPED_TRACE(p.text);
            EXPECT_EQ(p.text, gui::ShownText(dialog, p.id));
            RECT r = UnitsOf(dialog, GetDlgItem(dialog, p.id));
            EXPECT_EQ(p.rect.left, r.left);
            EXPECT_EQ(p.rect.top, r.top);
            EXPECT_EQ(p.rect.right, r.right);
            EXPECT_EQ(p.rect.bottom, r.bottom);
        }
        // The id is unused for these entries; the boxes are found by their captions.
        const Place groups[] = {{0, "Alarm Defaults", {4, 2, 119, 31}},
                                {0, "Tray Tip", {4, 34, 68, 25}},
                                {0, "Pause", {74, 34, 49, 25}},
                                {0, "Snooze", {4, 59, 49, 25}}};
        for (const Place& g : groups) {
            SCOPED_TRACE(g.text);
            HWND box = ChildWithText(dialog, g.text);
            ASSERT_NE(nullptr, box);
            EXPECT_EQ(BS_GROUPBOX, GetWindowLongA(box, GWL_STYLE) & BS_TYPEMASK);
            RECT r = UnitsOf(dialog, box);
            EXPECT_EQ(g.rect.left, r.left);
            EXPECT_EQ(g.rect.top, r.top);
            EXPECT_EQ(g.rect.right, r.right);
            EXPECT_EQ(g.rect.bottom, r.bottom);
        }
        // The low two bits hold the combo box kind, and CBS_DROPDOWNLIST is 3, both bits set.
        // Testing for a single bit would let the other kinds pass.
        for (int id : {IDC_OP_TRAY_TIP, IDC_OP_PAUSE, IDC_OP_SNOOZE})
            EXPECT_EQ(CBS_DROPDOWNLIST, gui::Style(dialog, id) & 3) << id;
        EXPECT_TRUE(gui::IsDefaultButton(dialog, IDOK));
        // The tab order runs down the dialog: the check boxes, the key, then the buttons.
        std::vector<int> order;
        HWND first = GetDlgItem(dialog, IDC_OP_NORMAL);
        HWND at = first;
        // Follows the tab order until it comes round to the first control. The limit of 20, above
        // the 11 stops expected, ends the walk if the ring never returns there.
        do {
            order.push_back(GetDlgCtrlID(at));
            at = GetNextDlgTabItem(dialog, at, FALSE);
        } while (at && at != first && order.size() < 20);
        EXPECT_EQ((std::vector<int>{IDC_OP_NORMAL, IDC_OP_INSTANT, IDC_OP_TRAY_TIP, IDC_OP_PAUSE,
                                    IDC_OP_SNOOZE, IDC_OP_FORCE, IDC_OP_AUTO_START, IDC_OP_WAKE,
                                    IDC_OP_QUICK_KEY, IDCANCEL, IDOK}),
                  order);

        // Pause and Snooze share this list and the settings store positions in it: 4 is "1 Hr" and
        // 6 is "12 Hr". Inserting or reordering entries would change the meaning of stored
        // settings.
        const std::vector<std::string> presets = {"5 Mn", "10 Mn", "15 Mn", "30 Mn",
                                                  "1 Hr", "6 Hr",  "12 Hr", "1 Dy"};
        EXPECT_EQ((std::vector<std::string>{"Alarm Time", "Magic 10", "Countdown"}),
                  ComboItems(dialog, IDC_OP_TRAY_TIP));
        EXPECT_EQ(presets, ComboItems(dialog, IDC_OP_PAUSE));
        EXPECT_EQ(presets, ComboItems(dialog, IDC_OP_SNOOZE));
        EXPECT_EQ(1, gui::ComboSelection(dialog, IDC_OP_TRAY_TIP));
        EXPECT_EQ(4, gui::ComboSelection(dialog, IDC_OP_PAUSE));
        EXPECT_EQ(6, gui::ComboSelection(dialog, IDC_OP_SNOOZE));
        EXPECT_TRUE(gui::IsChecked(dialog, IDC_OP_FORCE));
        EXPECT_FALSE(gui::IsChecked(dialog, IDC_OP_AUTO_START));
        EXPECT_FALSE(gui::IsChecked(dialog, IDC_OP_WAKE));

        const std::pair<int, const char*> tips[] = {
            {IDC_OP_PAUSE, "Selects the default time for temperally disabling alarms"},
            {IDC_OP_TRAY_TIP, "Selects what is text shown above the tray icon"},
            {IDC_OP_SNOOZE, "Selects the default snooze time"},
            {IDC_OP_AUTO_START, "Sets VokAlarm to start with Windows"},
            {IDC_OP_FORCE, "Forcible closes programs with shutdown alarms"},
            {IDC_OP_NORMAL, "Changes the initial settings for normal Alarms"},
            {IDC_OP_INSTANT, "Changes the initial settings for Instant Alarms"},
            {IDC_OP_WAKE, "Wakes the computer from sleep when an alarm is due"}};
        for (const auto& tip : tips) EXPECT_EQ(tip.second, TipOf(dialog, tip.first));

        gui::Snapshot("options", dialog);
        gui::PressEscape(dialog);
        d.WaitGone(dialog);
    }));
    EXPECT_TRUE(openSeen);
    EXPECT_FALSE(OptionsOpen);
    EXPECT_TRUE(TimerStopped(TimerAlarm));
    EXPECT_EQ("left alone", RunValue());
}

// OK writes the settings file and the Run value every time, changed or not.
TEST_F(OptionsTest, EveryControlHasAnAccessibleName) {
    // Starts with an entry, so the test passes only if the script really replaced it with an empty
    // list.
    std::vector<std::string> faults = {"not read"};
    std::string pause;
    ASSERT_TRUE(Run([&](gui::ModalDriver& d) {
        HWND dialog = d.WaitFor(kCaption);
        gui::OnUi([&] {
            faults = gui::UnnamedControls(dialog);
            pause = gui::AccessibleName(GetDlgItem(dialog, IDC_OP_PAUSE));
        });
        gui::Click(dialog, IDCANCEL);
        d.WaitGone(dialog);
    }));
    EXPECT_EQ(std::vector<std::string>(), faults);
    EXPECT_FALSE(pause.empty());
}

// Each case starts from a "stale" Run value, so both outcomes are visible: with AutoStart on, it
// must be replaced by the current path, and with AutoStart off, it must be gone, even if the box
// was not touched.
TEST_F(OptionsTest, OkRewritesTheSettingsAndTheRunValue) {
    struct Case {
        const char* name;
        uint32_t stored;
        int tick;  // -1 leave, 0 untick, 1 tick
        bool runValue;
    };
    const Case cases[] = {
        {"off, unchanged", 0, -1, false},
        {"on, unchanged", 1, -1, true},
        {"ticked", 0, 1, true},
        {"unticked", 1, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Gives each case a fresh state. The test framework has already called SetUp, so TearDown
        // comes first, and the last SetUp is matched by the framework's own TearDown.
        TearDown();
        SetUp();
        Settings.AutoStart = c.stored;
        SetRunValue("stale");
        // With no file beforehand, the one read back further down can only come from this run of
        // the dialog.
        DeleteFileA(SettingsPath().c_str());
        ASSERT_TRUE(Run([&](gui::ModalDriver& d) {
            HWND dialog = d.WaitFor(kCaption);
            if (c.tick >= 0) {
                gui::SetChecked(dialog, IDC_OP_AUTO_START, c.tick == 1);
                const bool ticked = c.tick == 1;
                // Waits until the box shows the wanted state, so that OK is not clicked ahead of
                // the change.
                d.WaitFor([&] { return gui::IsChecked(dialog, IDC_OP_AUTO_START) == ticked; },
                          "the tick");
            }
            gui::Click(dialog, IDOK);
            d.WaitGone(dialog);
        }));
        bool exists = false;
        std::string value = RunValue(&exists);
        EXPECT_EQ(c.runValue, exists);
        if (c.runValue) {
            EXPECT_EQ(ExpectedRunValue(), value);
        }
        EXPECT_EQ(c.runValue ? 1u : 0u, Settings.AutoStart);
        SettingsRecord read;
        ASSERT_TRUE(SettingsFileWritten(read));
        EXPECT_EQ(Settings.AutoStart, read.AutoStart);
        EXPECT_EQ(Settings.TrayTip, read.TrayTip);
        EXPECT_FALSE(OptionsOpen);
    }
}

TEST_F(OptionsTest, OkStoresTheChoices) {
    ASSERT_TRUE(Run([&](gui::ModalDriver& d) {
        HWND dialog = d.WaitFor(kCaption);
        gui::SelectCombo(dialog, IDC_OP_TRAY_TIP, 0);
        gui::SelectCombo(dialog, IDC_OP_PAUSE, 7);
        gui::SelectCombo(dialog, IDC_OP_SNOOZE, 0);
        gui::SetChecked(dialog, IDC_OP_FORCE, true);
        d.WaitFor([&] { return gui::IsChecked(dialog, IDC_OP_FORCE); }, "Force ticked");
        gui::SetChecked(dialog, IDC_OP_WAKE, true);
        d.WaitFor([&] { return gui::IsChecked(dialog, IDC_OP_WAKE); }, "Wake ticked");
        // Leaves through Enter and the default button, where the other tests click OK.
        gui::PressEnter(dialog);
        d.WaitGone(dialog);
    }));
    EXPECT_EQ(0u, Settings.TrayTip);
    EXPECT_EQ(7u, Settings.PauseTime);
    EXPECT_EQ(0u, Settings.SnoozeTime);
    EXPECT_EQ(1u, Settings.Force);
    EXPECT_EQ(1u, Settings.WakeForAlarms);
    // The choices are checked twice, in memory and as decoded from the file, so a field that is
    // set but not saved would be caught.
    SettingsRecord read;
    ASSERT_TRUE(SettingsFileWritten(read));
    EXPECT_EQ(1u, read.WakeForAlarms);
    EXPECT_EQ(0u, read.TrayTip);
    EXPECT_EQ(7u, read.PauseTime);
    EXPECT_EQ(0u, read.SnoozeTime);
    EXPECT_EQ(1u, read.Force);
}

// The script changes several controls before leaving, so a handler that stored a choice at once,
// without waiting for OK, would be noticed.
TEST_F(OptionsTest, CancelAndEscapeStoreNothing) {
    for (bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Escape" : "Cancel");
        TearDown();
        SetUp();
        // Auto-Start is ticked below; had the dialog applied it, this text would have been
        // replaced by the program's path.
        SetRunValue("untouched");
        SettingsRecord before = Settings;
        ASSERT_TRUE(Run([&](gui::ModalDriver& d) {
            HWND dialog = d.WaitFor(kCaption);
            gui::SelectCombo(dialog, IDC_OP_TRAY_TIP, 1);
            gui::SelectCombo(dialog, IDC_OP_PAUSE, 0);
            gui::SetChecked(dialog, IDC_OP_AUTO_START, true);
            gui::SetChecked(dialog, IDC_OP_FORCE, true);
            d.WaitFor([&] { return gui::IsChecked(dialog, IDC_OP_FORCE); }, "Force ticked");
            if (escape)
                gui::PressEscape(dialog);
            else
                gui::Click(dialog, IDCANCEL);
            d.WaitGone(dialog);
        }));
        EXPECT_EQ(0, std::memcmp(&before, &Settings, sizeof before));
        // Checks that there is no file at all, so even one written with unchanged values would
        // fail.
        EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(SettingsPath().c_str()));
        EXPECT_EQ("untouched", RunValue());
        EXPECT_FALSE(OptionsOpen);
    }
}

// A stored index that names no entry (a damaged settings file) is kept, not
// replaced by the list's "nothing selected".
TEST_F(OptionsTest, OkKeepsAStoredIndexThatNamesNoEntry) {
    // The tray tip list has three entries and the presets eight, so 9 and 200 select nothing.
    // CB_GETCURSEL then answers CB_ERR, which is -1 and must not reach the settings.
    Settings.TrayTip = 9;
    Settings.PauseTime = 200;
    ASSERT_TRUE(Run([&](gui::ModalDriver& d) {
        HWND dialog = d.WaitFor(kCaption);
        gui::Click(dialog, IDOK);
        d.WaitGone(dialog);
    }));
    EXPECT_EQ(9u, Settings.TrayTip);
    EXPECT_EQ(200u, Settings.PauseTime);
}

// The editor on a template that the button has just made: Cancel and Close
// takes it away again, Save and Close keeps it for every new alarm.
TEST_F(OptionsTest, NormalMakesATemplateOnlyWhenTheEditorSaves) {
    // An ordinary alarm beside the template, so that the live count of 1 below shows the template
    // is left out of it.
    AddAlarm(FixedNow() + kMinute, "an alarm");
    std::string status;
    uint32_t modeInEditor = 0;
    bool flagInEditor = false;
    ASSERT_TRUE(Run([&](gui::ModalDriver& d) {
        HWND dialog = d.WaitFor(kCaption);
        // First Cancel and Close, then Save and Close, the dialog staying open.
        gui::Click(dialog, IDC_OP_NORMAL);
        HWND editor = d.WaitFor("Alarm Details");
        // Copied while the editor is open, because both globals are back at their resting values,
        // Existing and false, once it has closed.
        gui::OnUi([&] {
            modeInEditor = EditorMode;
            flagInEditor = TemplateFlag;
        });
        HWND bar = FindWindowExA(editor, nullptr, STATUSCLASSNAMEA, nullptr);
        status = listtest::StatusPart(bar, 0);
        gui::PressEscape(editor);
        d.WaitGone(editor);
        // Starts at 1, so the 0 expected below, meaning no such record, has to come from the
        // lookup.
        uint32_t afterCancel = 1;
        gui::OnUi([&] { afterCancel = AlarmTable.FindByStatus(NormalTemplate); });
        EXPECT_EQ(0u, afterCancel);
        EXPECT_TRUE(IsWindowVisible(dialog));

        gui::Click(dialog, IDC_OP_NORMAL);
        editor = d.WaitFor("Alarm Details");
        gui::SetText(editor, IDC_AD_TEXT, "From the template");
        gui::PressEnter(editor);
        d.WaitGone(editor);
        // Options itself is cancelled, yet the template must survive: saving in the editor is
        // final and does not wait for the dialog's OK.
        gui::Click(dialog, IDCANCEL);
        d.WaitGone(dialog);
    }));
    EXPECT_EQ(static_cast<uint32_t>(NewDefaults), modeInEditor);
    EXPECT_TRUE(flagInEditor);
    EXPECT_EQ("Template", status);
    EXPECT_FALSE(TemplateFlag);
    EXPECT_EQ(static_cast<uint32_t>(Existing), EditorMode);

    uint32_t tmpl = AlarmTable.FindByStatus(NormalTemplate);
    ASSERT_NE(0u, tmpl);
    EXPECT_STREQ("From the template", AlarmTable.ReadText(tmpl, Field::Text));
    EXPECT_EQ(1u, AlarmTable.LiveCount());  // a template is no alarm

    // A new alarm takes its text from the template, but its time is the current one and its status
    // is Live, so the copy does not become a second template.
    uint32_t added = AddNewAlarm();
    ASSERT_NE(0u, added);
    EXPECT_EQ(static_cast<uint32_t>(NewCopy), EditorMode);
    EXPECT_STREQ("From the template", AlarmTable.ReadText(added, Field::Text));
    EXPECT_EQ(FixedNow(), ReadAlarmTime(AlarmTable, added));
    EXPECT_EQ(static_cast<uint32_t>(Live), AlarmTable.RecordStatusOf(added));
}

TEST_F(OptionsTest, InstantEditsTheExistingInstantTemplate) {
    uint32_t tmpl = AddAlarm(FixedNow(), "instant");
    // The record is added as an ordinary alarm and then turned into the template by its status
    // alone.
    AlarmTable.SetRecordStatus(tmpl, InstantTemplate);
    // Neither start value is an expected result, so a script that never read the state cannot pass
    // by chance.
    uint32_t shown = 0, mode = 99;
    ASSERT_TRUE(Run([&](gui::ModalDriver& d) {
        HWND dialog = d.WaitFor(kCaption);
        gui::Click(dialog, IDC_OP_INSTANT);
        HWND editor = d.WaitFor("Alarm Details");
        gui::OnUi([&] {
            shown = CurrentRecord;
            mode = EditorMode;
        });
        gui::PressEscape(editor);
        d.WaitGone(editor);
        gui::PressEscape(dialog);
        d.WaitGone(dialog);
    }));
    EXPECT_EQ(tmpl, shown);
    EXPECT_EQ(static_cast<uint32_t>(Existing), mode);
    EXPECT_EQ(tmpl, AlarmTable.FindByStatus(InstantTemplate));  // cancel keeps what existed
}

TEST_F(OptionsTest, ATrayTipChangeTakesEffectAtTheNextRecompute) {
    // The fixed clock stands at 12:00:00 on 15/06/2030, so 60 minutes on gives the 13:00:00 in the
    // last check, and "1 Hrs" as a countdown.
    AddAlarm(FixedNow() + 60 * kMinute, "Wake up");
    // Index 2 is "Countdown"; the script later picks 0, "Alarm Time", which changes the form of
    // the status text.
    Settings.TrayTip = 2;
    Settings.AlarmsOn = 1;
    AlarmCount = 1;
    RecomputeSchedule();
    ComputeStatus();
    EXPECT_STREQ("1 Hrs until Wake up", StatusText);

    ASSERT_TRUE(Run([&](gui::ModalDriver& d) {
        HWND dialog = d.WaitFor(kCaption);
        gui::SelectCombo(dialog, IDC_OP_TRAY_TIP, 0);
        gui::Click(dialog, IDOK);
        d.WaitGone(dialog);
    }));
    EXPECT_STREQ("1 Hrs until Wake up", StatusText);  // nothing until the recompute
    RecomputeSchedule();
    ComputeStatus();
    EXPECT_STREQ("Next alarm at 13:00:00 on 15/06/2030 -\"Wake up\"", StatusText);
}

// The program's path is looked up in full; one that does not fit is no path,
// and a Run value that does not fit is not written cut.
TEST(OptionsRunValue, PathsThatDoNotFitAreRefusedWhole) {
    char path[kRunPathSize];
    ASSERT_TRUE(ProgramPath(path, sizeof path));
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(path));
    // Counted without the terminator, so a buffer of exactly this size is one byte too small.
    uint32_t length = TextLength(path);

    char small[kRunPathSize];
    // Filled beforehand, so the check for "" shows that a refused call empties the buffer and
    // leaves neither old text nor part of a path.
    lstrcpyA(small, "junk");
    EXPECT_FALSE(ProgramPath(small, length));  // one short of the terminator
    EXPECT_STREQ("", small);
    EXPECT_TRUE(ProgramPath(small, length + 1));
    EXPECT_STREQ(path, small);

    const char* program = "C:\\Program Files\\Vok\\VokAlarm.exe";
    // The path has 33 characters, so 39 bytes are needed: 33, two quotes, three for " /q" and the
    // terminator. A size of 39 must succeed and 38 must be refused.
    const uint32_t needed = TextLength(program) + 6;  // two quotes, " /q", terminator
    struct Case {
        const char* path;
        uint32_t size;
        const char* value;  // nullptr: refused
    };
    // Covers the exact fit, one byte short, a size below even the six fixed bytes, where an
    // unsigned subtraction would wrap round to a huge number, and an empty path, which is refused
    // although there is room.
    const Case cases[] = {
        {program, needed, "\"C:\\Program Files\\Vok\\VokAlarm.exe\" /q"},
        {program, needed - 1, nullptr},
        {program, 3, nullptr},
        {"", 64, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        char value[128];
        lstrcpyA(value, "junk");
        // The size passed is the case's, not that of the larger array, so the limit under test is
        // the stated one. A refusal must also replace "junk" with "".
        EXPECT_EQ(c.value != nullptr, FormatRunValue(c.path, value, c.size));
        EXPECT_STREQ(c.value ? c.value : "", value);
    }
}

}  // namespace
