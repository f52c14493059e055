// The "Quick Alarm" box driven as a user would (a typed line, OK while it is
// understood, Enter adds one alarm), its openers (tray menu, the list
// window's Ctrl+Q), and the key in the Options dialog.
#include <windows.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "resources/resource.h"
#include "shell/options.h"
#include "shell/quick_alarm.h"
#include "shell/startup.h"
#include "shell/tray.h"
#include "tests/gui/hand_over_support.h"
#include "tests/gui/list_window_fixture.h"
#include "tests/support/ticks.h"
#include "ui/hotkey_field.h"
#include "ui/quick_alarm_box.h"

namespace {

using listtest::FixedNow;

// The rows of the portable formats at the fixed now, Saturday 15 June 2030 12:00.
constexpr const char* kTeaPreview = "Saturday, 15 June 2030 12:10:00\r\nin 10 Mns\r\nText: Tea";

// RunBox serves the tests that open the box by calling it directly. The tests of an opener, such
// as the tray item or Ctrl+Q, build their own driver and leave added_ alone. Either way the script
// has to close the box, because the call that opened it returns only then.
class QuickAlarmTest : public listtest::ListWindowFixture {
protected:
    // Returns the driver's verdict on the script, not the box's result, which goes to added_.
    // Callers assert the first before they look at the second.
    bool RunBox(HWND owner, gui::ModalDriver::Script script) {
        // Built before the box opens: the next line blocks until the box closes, so a driver made
        // after it would come too late to type anything.
        gui::ModalDriver driver(std::move(script));
        added_ = RunQuickAlarmBox(owner);
        return driver.Finish();
    }
    // Types the line and presses Enter in the edit.
    static void TypeAndEnter(gui::ModalDriver& d, HWND box, const char* line) {
        // The short pump lets the preview and the OK button catch up with the typed text, since
        // Enter adds nothing while OK is still disabled.
        gui::TypeText(box, IDC_QA_LINE, line);
        gui::Pump(50);
        gui::PressEnter(box);
    }
    // What RunQuickAlarmBox returned. Googletest makes a new fixture object for each test, so it
    // starts out false every time.
    bool added_ = false;
};

TEST_F(QuickAlarmTest, ATypedLineIsAddedByEnterOnce) {
    // The count is taken first and compared afterwards, so that the test proves exactly one alarm
    // was added, whatever the fixture put in the table.
    const uint32_t before = AlarmTable.LiveCount();
    ASSERT_TRUE(RunBox(MainWindow, [&](gui::ModalDriver& d) {
        HWND box = d.WaitFor(kQuickAlarmCaption);
        EXPECT_TRUE(GetWindowLongA(box, GWL_EXSTYLE) & WS_EX_TOPMOST);
        EXPECT_EQ(gui::Item(box, IDC_QA_LINE), gui::FocusOf(box));
        // With an empty line the box already shows the hint and keeps OK disabled, yet OK stays
        // the default button, so Enter works as soon as the line is understood.
        EXPECT_EQ(kQuickAlarmHint, gui::Text(box, IDC_QA_PREVIEW));
        EXPECT_FALSE(gui::IsEnabled(box, IDOK));
        EXPECT_TRUE(gui::IsDefaultButton(box, IDOK));
        EXPECT_EQ(255, SendMessageA(gui::Item(box, IDC_QA_LINE), EM_GETLIMITTEXT, 0, 0));
        gui::Snapshot("quick-alarm-not-understood", box);
        gui::TypeText(box, IDC_QA_LINE, "in 10 min Tea");
        gui::Pump(50);
        EXPECT_EQ(kTeaPreview, gui::Text(box, IDC_QA_PREVIEW));
        EXPECT_TRUE(gui::IsEnabled(box, IDOK));
        gui::Snapshot("quick-alarm-understood", box);
        gui::PressEnter(box);
        // Nothing but Enter was sent, so the box going away shows that Enter both adds the alarm
        // and closes the box.
        d.WaitGone(box);
    }));
    EXPECT_TRUE(added_);
    ASSERT_EQ(before + 1, AlarmTable.LiveCount());
    // NthLive counts from 1, so passing the live count itself gives the last live alarm, here the
    // new one.
    const uint32_t record = AlarmTable.NthLive(AlarmTable.LiveCount());
    EXPECT_EQ(FixedNow() + 10 * kMinute, ReadAlarmTime(AlarmTable, record));
    EXPECT_STREQ("Tea", AlarmTable.ReadText(record, Field::Text));
    EXPECT_EQ(uint32_t(RepeatJustOnce), AlarmTable.ReadNumber(record, Field::RepeatMode));
    EXPECT_EQ(1u, AlarmTable.ReadNumber(record, Field::Enabled));
    // Without a normal template: what the editor gives a new alarm.
    EXPECT_EQ(uint32_t(ActionPlayWave), AlarmTable.ReadNumber(record, Field::Action));
    EXPECT_EQ(1u, AlarmTable.ReadNumber(record, Field::RepeatSound));
    EXPECT_EQ(10u, AlarmTable.ReadNumber(record, Field::CutOffWarn));
    EXPECT_FALSE(AlarmTable.IsPending(record)) << "committed to the file";
    // The quick add must leave the editor's mode at Existing, or the next alarm opened there would
    // be treated as a new one.
    EXPECT_EQ(uint32_t(Existing), EditorMode);
}

TEST_F(QuickAlarmTest, NothingIsAddedFromALineNotUnderstood) {
    const uint32_t before = AlarmTable.LiveCount();
    ASSERT_TRUE(RunBox(MainWindow, [&](gui::ModalDriver& d) {
        HWND box = d.WaitFor(kQuickAlarmCaption);
        // None of these makes an alarm: "in" lacks an amount, "every" lacks a day, 32/13 is no
        // date and 25:00 is no time of day. SetText replaces the whole line, so no case builds on
        // the one before.
        for (const char* line : {"in", "every", "32/13", "25:00"}) {
            gui::SetText(box, IDC_QA_LINE, line);
            gui::Pump(50);
            EXPECT_FALSE(gui::IsEnabled(box, IDOK)) << line;
            EXPECT_EQ(kQuickAlarmHint, gui::Text(box, IDC_QA_PREVIEW)) << line;
            // Enter while OK is disabled still reaches the dialog.
            gui::PressEnter(box);
            // A longer wait than after typing, to give a box that wrongly accepts Enter the time
            // to close before IsWindow looks.
            gui::Pump(100);
            EXPECT_TRUE(IsWindow(box)) << line;
        }
        // The box is still open after the four lines, and RunBox returns only once it closes.
        // Escape also shows that leaving this way reports false.
        gui::PressEscape(box);
        d.WaitGone(box);
    }));
    EXPECT_FALSE(added_);
    EXPECT_EQ(before, AlarmTable.LiveCount());
}

TEST_F(QuickAlarmTest, TheNormalTemplateGivesTheRest) {
    const uint32_t normal = AddAlarm(0, "template", 1, ActionDefaultSound);
    // 3 differs from the 10 a new alarm gets without a template, so finding 3 later proves that
    // the value came from this record.
    AlarmTable.WriteNumber(normal, Field::CutOffWarn, 3);
    // As a template the record no longer counts as live, which is why the live count below is 1
    // and not 2 after the add.
    AlarmTable.SetRecordStatus(normal, NormalTemplate);
    ASSERT_TRUE(RunBox(MainWindow, [&](gui::ModalDriver& d) {
        HWND box = d.WaitFor(kQuickAlarmCaption);
        TypeAndEnter(d, box, "every mon, fri 7:30 Gym");
        d.WaitGone(box);
    }));
    ASSERT_EQ(1u, AlarmTable.LiveCount());
    const uint32_t record = AlarmTable.NthLive(1);
    EXPECT_EQ(uint32_t(ActionDefaultSound), AlarmTable.ReadNumber(record, Field::Action));
    EXPECT_EQ(3u, AlarmTable.ReadNumber(record, Field::CutOffWarn));
    EXPECT_EQ(uint32_t(RepeatSelectedDays), AlarmTable.ReadNumber(record, Field::RepeatMode));
    std::string days;
    // The seven day fields follow one another from Sunday, so the string reads Sunday to Saturday:
    // the ones at positions 1 and 5 are Monday and Friday.
    for (uint32_t d = 0; d < 7; ++d) days += AlarmTable.ReadNumber(record, Field::Sun + d) ? '1' : '0';
    EXPECT_EQ("0100010", days);
    // Saturday noon: Monday 17 June is the first of them.
    EXPECT_EQ(TicksAt(2030, 6, 17, 7, 30), ReadAlarmTime(AlarmTable, record));
    EXPECT_STREQ("Gym", AlarmTable.ReadText(record, Field::Text));
}

TEST_F(QuickAlarmTest, TheTrayItemOpensTheBoxAndTheTipShowsTheAlarm) {
    gui::ModalDriver driver([&](gui::ModalDriver& d) {
        HWND box = d.WaitFor(kQuickAlarmCaption);
        TypeAndEnter(d, box, "in 10 min Tea");
        d.WaitGone(box);
    });
    Settings.TrayTip = 0;  // the next alarm's time and text
    // Returns only when the box has closed, so the driver above must already be waiting for it.
    OnTrayCommand(IDM_QUICK);
    ASSERT_TRUE(driver.Finish());
    EXPECT_EQ(1u, AlarmTable.LiveCount());
    EXPECT_NE(std::string::npos, std::string(StatusText).find("Tea")) << StatusText;
    // The tip must point at the new alarm's record as well as name it, which shows that the
    // schedule was computed again after the add.
    EXPECT_EQ(AlarmTable.NthLive(1), TipRecord);
}

TEST_F(QuickAlarmTest, CtrlQInTheListOpensTheBoxAndTheListShowsTheAlarm) {
    Open();
    gui::ModalDriver driver([&](gui::ModalDriver& d) {
        HWND box = d.WaitFor(kQuickAlarmCaption);
        TypeAndEnter(d, box, "tomorrow 7:30 Dentist");
        d.WaitGone(box);
    });
    // The keyboard state belongs to a thread, so it is set through OnUi, where the list window's
    // handler will read it.
    gui::OnUi([&] {
        BYTE keys[256] = {};
        GetKeyboardState(keys);
        // LVN_KEYDOWN carries only the key itself, so Ctrl has to be read from the keyboard state,
        // where the high bit 0x80 means that a key is down.
        keys[VK_CONTROL] = 0x80;
        SetKeyboardState(keys);
        NMLVKEYDOWN key = {};
        key.hdr.hwndFrom = list_;
        key.hdr.code = LVN_KEYDOWN;
        key.wVKey = 'Q';
        SendMessageA(window_, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&key));
        keys[VK_CONTROL] = 0;
        SetKeyboardState(keys);
    });
    ASSERT_TRUE(driver.Finish());
    EXPECT_EQ((std::vector<std::string>{"Dentist"}), Column(3));
}

// "/add" with the program running: the running instance takes the line only
// from another start of this program, and not while a window works on the
// alarms; then it answers Busy, and the sender says so in the box.
TEST_F(QuickAlarmTest, AHandedOverLineComesOnlyFromTheProgramAndNotWhileAWindowWorksOnTheAlarms) {
    RegisterMainClass(AppInstance);
    HWND main = CreateMainWindow(AppInstance);
    ASSERT_NE(nullptr, main);
    const std::string line = "in 10 min Tea";
    const uint32_t before = AlarmTable.LiveCount();
    // The same line sent from this very process gets 0 and is not added. The terminating zero is
    // part of the data handed over.
    EXPECT_EQ(0, guitest::HandOverFromHere(main, kQuickHandOver, line + '\0'));
    // Pointers to the flags let one loop set and clear each in turn, so every window is shown to
    // cause Busy on its own.
    for (bool* open : {&ListOpen, &OptionsOpen, &EditorOpen}) {
        *open = true;
        EXPECT_EQ(LRESULT(QuickAddResult::Busy), guitest::HandOver(main, kQuickHandOver, line));
        *open = false;
    }
    EXPECT_EQ(before, AlarmTable.LiveCount());
    // The same line is taken once the flags are cleared, so the refusals came from the open
    // windows and not from the text.
    EXPECT_EQ(LRESULT(QuickAddResult::Added), guitest::HandOver(main, kQuickHandOver, line));
    EXPECT_EQ(before + 1, AlarmTable.LiveCount());
    DestroyWindow(main);
    gui::Pump(20);
    // A quit message left in the queue would end the message loop of the box opened below, so it
    // is taken out first.
    gui::TakeQuit();

    gui::ModalDriver driver([&](gui::ModalDriver& d) {
        HWND box = d.WaitFor(kVersionCaption);
        std::vector<std::string> shown;
        for (int id = IDC_MB_TEXT1; id <= IDC_MB_TEXT4; ++id) shown.push_back(gui::Text(box, id));
        EXPECT_EQ((std::vector<std::string>{"This alarm was not added:", line, "", "Alarms Being Modified"}), shown);
        gui::Click(box, IDOK);
        d.WaitGone(box);
    });
    TellQuickAddResult(nullptr, QuickAddResult::Busy, line.c_str());
    EXPECT_TRUE(driver.Finish());
}

// ---- The key in Options ------------------------------------------------------

TEST(HotKeyField, WhichKeysItTakesAndHowItShowsThem) {
    const uint32_t win = QuickModifier::Win, ctrl = QuickModifier::Control, shift = QuickModifier::Shift,
                   alt = QuickModifier::Alt;
    const struct {
        uint32_t key, modifiers;
        bool allowed;
        const char* text;
    } cases[] = {
        {'A', win | shift, true, "Win + Shift + A"},
        {'Q', ctrl | shift, true, "Ctrl + Shift + Q"},
        {'7', alt, true, "Alt + 7"},
        {VK_F9, 0, true, "F9"},
        {VK_F9, shift, true, "Shift + F9"},
        {'E', ctrl | alt, false, "Ctrl + Alt + E"},        // AltGr+E: the euro sign
        {'2', ctrl | alt | shift, false, "Ctrl + Shift + Alt + 2"},
        {'A', 0, false, "A"},                              // every program's typing
        {'A', shift, false, "Shift + A"},
        {VK_SHIFT, ctrl, false, nullptr},                  // a modifier alone
        {0, 0, false, "None"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.allowed, HotKeyAllowed(c.key, c.modifiers)) << c.key << " " << c.modifiers;
        // A null text marks a case where only the refusal matters, not how the key is shown.
        if (!c.text) continue;
        char text[96];
        HotKeyText(c.key, c.modifiers, text, sizeof text);
        EXPECT_STREQ(c.text, text);
    }
    // Eight bytes hold seven characters and the terminator, so "Win + Shift + A" is cut to "Win +
    // S".
    char cut[8];
    HotKeyText('A', win | shift, cut, sizeof cut);
    EXPECT_STREQ("Win + S", cut);
}

// A key pressed in the field with the given modifiers held, as the field
// reads them from the keyboard state.
void PressInField(HWND field, UINT key, std::initializer_list<int> held) {
    gui::OnUi([&] {
        BYTE keys[256] = {};
        GetKeyboardState(keys);
        BYTE saved[256];
        // Copied before any key is marked as held, so that the restore at the end leaves no
        // modifier down for the next press.
        std::copy(std::begin(keys), std::end(keys), saved);
        for (int k : held) keys[k] = 0x80;
        SetKeyboardState(keys);
        const UINT message = keys[VK_MENU] & 0x80 ? WM_SYSKEYDOWN : WM_KEYDOWN;
        // The low word is the repeat count of 1, and the scan code starts at bit 16, as in a real
        // key message.
        SendMessageA(field, message, key, 1 | (MapVirtualKeyA(key, 0) << 16));
        SetKeyboardState(saved);
    });
}

class QuickKeyOptionsTest : public listtest::ProgramFixture {
protected:
    void SetUp() override {
        ProgramFixture::SetUp();
        // Off every control, so that no tooltip covers the pictures.
        SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 4, 4);
    }
    // Options holds the key again on the main window when it closes.
    void TearDown() override {
        // A hot key is system-wide: left registered, it would make the next registration of the
        // same keys fail.
        ReleaseQuickKey();
        ProgramFixture::TearDown();
    }
};

TEST_F(QuickKeyOptionsTest, TheFieldTakesAKeyRefusesCtrlAltAndSaysWhenItIsInUse) {
    gui::OwnerWindow other;  // stands for another program holding Ctrl+Shift+Q
    // Registered before the dialog opens, so that the dialog's own try at this key fails and the
    // note appears.
    ASSERT_TRUE(RegisterHotKey(other.Get(), 7, MOD_CONTROL | MOD_SHIFT, 'Q'));
    gui::ModalDriver driver([&](gui::ModalDriver& d) {
        HWND dialog = d.WaitFor("VokAlarm Options");
        HWND field = gui::Item(dialog, IDC_OP_QUICK_KEY);
        EXPECT_EQ("Quick Alarm key", gui::ShownText(dialog, IDC_OP_QUICK_LABEL));
        EXPECT_EQ("Win + Shift + A", gui::WindowText(field));
        EXPECT_FALSE(gui::IsShown(dialog, IDC_OP_QUICK_IN_USE));
        gui::Snapshot("options-quick-key", dialog);

        PressInField(field, 'E', {VK_CONTROL, VK_MENU});  // AltGr+E types the euro sign
        EXPECT_EQ("Win + Shift + A", gui::WindowText(field));
        PressInField(field, 'E', {});                      // a plain letter
        EXPECT_EQ("Win + Shift + A", gui::WindowText(field));
        PressInField(field, VK_BACK, {});
        EXPECT_EQ("None", gui::WindowText(field));
        PressInField(field, 'Q', {VK_CONTROL, VK_SHIFT});
        EXPECT_EQ("Ctrl + Shift + Q", gui::WindowText(field));
        // The note only warns: the field keeps the key it was given.
        EXPECT_TRUE(gui::IsShown(dialog, IDC_OP_QUICK_IN_USE));
        EXPECT_EQ("In use by another program", gui::Text(dialog, IDC_OP_QUICK_IN_USE));
        gui::Snapshot("options-quick-key-in-use", dialog);
        PressInField(field, VK_F9, {});                    // a function key alone
        EXPECT_EQ("F9", gui::WindowText(field));
        EXPECT_FALSE(gui::IsShown(dialog, IDC_OP_QUICK_IN_USE));
        // Chosen again after F9 so that OK is pressed with a key in use, which must still be
        // saved.
        PressInField(field, 'Q', {VK_CONTROL, VK_SHIFT});
        gui::Click(dialog, IDOK);
        d.WaitGone(dialog);
    });
    RunOptionsDialog(MainWindow);
    ASSERT_TRUE(driver.Finish());
    UnregisterHotKey(other.Get(), 7);
    EXPECT_EQ(uint32_t('Q'), Settings.QuickKey);
    EXPECT_EQ(uint32_t(MOD_CONTROL | MOD_SHIFT), Settings.QuickModifiers);

    std::ifstream in(SettingsPath(), std::ios::binary);
    // The extra parentheses keep this from being read as the declaration of a function.
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(27u, bytes.size());
    // Key and modifiers are the last two of the 27 bytes, at offsets 25 and 26.
    EXPECT_EQ('Q', bytes[25]);
    EXPECT_EQ(MOD_CONTROL | MOD_SHIFT, bytes[26]);
    SettingsRecord back;
    ASSERT_EQ(SettingsResult::Loaded,
              DecodeSettings(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), back));
    EXPECT_EQ(uint32_t('Q'), back.QuickKey);
}

TEST_F(QuickKeyOptionsTest, CancelKeepsTheKey) {
    gui::ModalDriver driver([&](gui::ModalDriver& d) {
        HWND dialog = d.WaitFor("VokAlarm Options");
        // Backspace empties the field only. Settings must keep the default key, because Cancel
        // drops what the dialog shows.
        PressInField(gui::Item(dialog, IDC_OP_QUICK_KEY), VK_BACK, {});
        gui::Click(dialog, IDCANCEL);
        d.WaitGone(dialog);
    });
    RunOptionsDialog(MainWindow);
    ASSERT_TRUE(driver.Finish());
    EXPECT_EQ(kQuickKeyDefault, Settings.QuickKey);
    EXPECT_EQ(kQuickModifiersDefault, Settings.QuickModifiers);
}

}  // namespace
