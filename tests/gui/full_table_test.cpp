// A full alarm table (65,530 records, no free slot, no room to grow): every
// add the user asks for says so in the message box instead of doing nothing,
// and adds nothing.
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "editor/editor.h"
#include "firing/notice.h"
#include "list/list_window.h"
#include "resources/resource.h"
#include "shell/options.h"
#include "shell/tray.h"
#include "tests/gui/firing_test_support.h"
#include "tests/gui/list_test_support.h"
#include "ui/message_box.h"
#include "ui/quick_alarm_box.h"

namespace {

using namespace firingtest;

constexpr uint32_t kFullCapacity = 65530;  // the last multiple of ten slots below 65,536
constexpr uint64_t kRecordArea = 1454;
constexpr uint64_t kRecordSize = 754;
constexpr const char* kFullLine = "The alarm database is full";

// A fresh database made by the program, then every one of its slots live
// (switched off, time 0) up to the largest table the format holds.
bool MakeFullTable(const std::string& path) {
    {
        RecordFile table;
        if (!OpenAlarmTable(table, path.c_str())) return false;
        table.CloseRecordFile();
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(kRecordArea + kFullCapacity * kRecordSize), 0);
    UniqueFile file(CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return false;
    DWORD done = 0;
    if (!ReadFile(file.Get(), bytes.data(), DWORD(kRecordArea), &done, nullptr) || done != kRecordArea)
        return false;
    bytes[1280] = kFullCapacity & 0xFF;
    bytes[1281] = kFullCapacity >> 8;
    for (uint64_t slot = 0; slot < kFullCapacity; ++slot) bytes[kRecordArea + slot * kRecordSize] = Live;
    SetFilePointer(file.Get(), 0, nullptr, FILE_BEGIN);
    return WriteFile(file.Get(), bytes.data(), DWORD(bytes.size()), &done, nullptr) && done == bytes.size();
}

// The full-table box, told apart from a notice of the same caption.
HWND FullMessage() {
    for (HWND box : gui::TopWindows("VokAlarm 1.22", "#32770"))
        if (HWND line = GetDlgItem(box, IDC_MB_TEXT1); line && gui::WindowText(line) == kFullLine)
            return box;
    return nullptr;
}

using Ask = std::function<HWND(gui::ModalDriver&)>;
using After = std::function<void(gui::ModalDriver&)>;

class FullTableTest : public FiringFixture {
protected:
    void SetUp() override {
        FiringFixture::SetUp();
        const std::string path = Folder() + kDatabaseFileName;
        AlarmTable.CloseRecordFile();
        ASSERT_TRUE(MakeFullTable(path));
        ASSERT_TRUE(OpenAlarmTable(AlarmTable, path.c_str()));
        ASSERT_TRUE(AlarmTable.IsFull());
        // One alarm to come, for the list's row, the copies and the notice.
        AlarmTable.WriteNumber(1, Field::Enabled, 1);
        AlarmTable.WriteNumber(1, Field::Action, ActionWindowOnly);
        AlarmTable.WriteText(1, Field::Text, "The one to copy");
        WriteAlarmTime(AlarmTable, 1, FixedNow() + kMinute);
        static bool registered = RegisterListWindowClass(AppInstance);
        ASSERT_TRUE(registered);
    }

    // Runs `act`, which opens the window the add is asked from (or asks for
    // it itself); the script's `ask` asks for the add there and names the
    // window the box must be owned by, then answers the full-table box, and
    // `after` closes what is still open.
    void ExpectFullMessage(const std::function<void()>& act, const Ask& ask, const After& after) {
        std::string line3;
        HWND ownerSeen = nullptr, ownerWanted = nullptr;
        gui::ModalDriver driver([&](gui::ModalDriver& d) {
            ownerWanted = ask(d);
            HWND box = nullptr;
            d.WaitFor([&] { return (box = FullMessage()) != nullptr; }, "the full-table message");
            line3 = gui::Text(box, IDC_MB_TEXT3);
            ownerSeen = GetWindow(box, GW_OWNER);
            gui::Click(box, IDOK);
            d.WaitGone(box);
            after(d);
        });
        act();
        ASSERT_TRUE(driver.Finish());
        EXPECT_EQ("Delete an alarm to make room", line3);
        EXPECT_EQ(ownerWanted, ownerSeen);
        EXPECT_EQ(kFullCapacity, AlarmTable.LiveCount());
        EXPECT_EQ(static_cast<uint32_t>(Existing), EditorMode);
    }
};

void Nothing(gui::ModalDriver&) {}

// Waits for the window of the caption, clicks the button in it, and names
// it (in `window` too) as the box's owner.
Ask ClickIn(const char* caption, int button, HWND& window) {
    return [caption, button, &window](gui::ModalDriver& d) {
        window = d.WaitFor(caption);
        gui::Click(window, button);
        return window;
    };
}

TEST_F(FullTableTest, AddAndCopyInTheListWindow) {
    HWND window = CreateListWindow(MainWindow);
    ASSERT_NE(nullptr, window);
    HWND toolbar = listtest::ChildOfClass(window, TOOLBARCLASSNAMEA);
    HWND list = listtest::ChildOfClass(window, WC_LISTVIEWA);
    ASSERT_EQ(1, gui::ListViewCount(list));
    listtest::ClickRow(list, 0);
    gui::Pump(50);
    for (int command : {IDT_ADD, IDT_COPY}) {
        SCOPED_TRACE(command == IDT_ADD ? "Add" : "Copy");
        ExpectFullMessage([&] { listtest::ClickToolbarButton(toolbar, command); },
                          [&](gui::ModalDriver&) { return window; }, Nothing);
        gui::Pump(100);
        EXPECT_EQ(nullptr, gui::FindTopWindow("Alarm Details"));
    }
    DestroyWindow(window);
}

TEST_F(FullTableTest, AddNewAndCopyInTheEditor) {
    for (int command : {IDT_ADD, IDT_COPY}) {
        SCOPED_TRACE(command == IDT_ADD ? "Add New" : "Copy");
        CurrentRecord = 1;
        HWND editor = nullptr;
        ExpectFullMessage([] { AlarmDetails(MainWindow); },
                          [&](gui::ModalDriver& d) {
                              editor = d.WaitFor("Alarm Details");
                              PostMessageA(editor, WM_COMMAND, command, 0);
                              return editor;
                          },
                          [&](gui::ModalDriver& d) {
                              // The alarm on screen stays.
                              EXPECT_EQ("The one to copy", gui::Text(editor, IDC_AD_TEXT));
                              EXPECT_EQ(editor, gui::FindTopWindow("Alarm Details"));
                              gui::PressEscape(editor);
                              d.WaitGone(editor);
                          });
    }
}

TEST_F(FullTableTest, AddAlarmAndInstantFromTheTray) {
    for (uint32_t command : {uint32_t(IDM_ADD), uint32_t(IDM_INSTANT_FIRST + 1)}) {
        SCOPED_TRACE(command == IDM_ADD ? "Add Alarm" : "Instant 10 Mn");
        ExpectFullMessage([&] { OnTrayCommand(command); },
                          [](gui::ModalDriver&) { return MainWindow; }, Nothing);
        EXPECT_EQ(nullptr, gui::FindTopWindow("Alarm Details"));
    }
}

TEST_F(FullTableTest, SnoozeInTheNotice) {
    LoadAsFired(1);
    HWND notice = nullptr;
    ExpectFullMessage([&] { AlarmNotice(owner_); }, ClickIn("VokAlarm 1.22", IDC_AN_SNOOZE, notice),
                      [&](gui::ModalDriver& d) { d.WaitGone(notice); });
}

TEST_F(FullTableTest, TemplateFromTheOptionsDialog) {
    HWND options = nullptr;
    ExpectFullMessage([&] { RunOptionsDialog(MainWindow); },
                      ClickIn("VokAlarm Options", IDC_OP_NORMAL, options),
                      [&](gui::ModalDriver& d) {
                          gui::Pump(100);
                          EXPECT_EQ(nullptr, gui::FindTopWindow("Alarm Details"));
                          gui::Click(options, IDCANCEL);
                          d.WaitGone(options);
                      });
    EXPECT_EQ(0u, AlarmTable.FindByStatus(NormalTemplate));
}

TEST_F(FullTableTest, OkInTheQuickAlarmBox) {
    HWND box = nullptr;
    ExpectFullMessage([] { RunQuickAlarmBox(MainWindow); },
                      [&](gui::ModalDriver& d) {
                          box = d.WaitFor(kQuickAlarmCaption);
                          gui::TypeText(box, IDC_QA_LINE, "in 10 min Tea");
                          gui::Pump(50);
                          gui::Click(box, IDOK);
                          return box;
                      },
                      [&](gui::ModalDriver& d) { d.WaitGone(box); });
}

}  // namespace
