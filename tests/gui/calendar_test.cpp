// The calendar import as a user meets it: a file handed over by a second
// start (WM_COPYDATA to the running main window), a file dropped on the list
// window, and the message box that tells what came of it.
#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>
#include <shlobj.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/state.h"
#include "list/list_window.h"
#include "platform/file.h"
#include "resources/resource.h"
#include "shell/calendar_commands.h"
#include "shell/startup.h"
#include "store/alarm_table.h"
#include "tests/gui/gui_harness.h"
#include "tests/gui/list_test_support.h"
#include "ui/app.h"
#include "ui/calendar_import.h"

namespace {

constexpr const char* kCaption = "VokAlarm 1.22";
constexpr DWORD kQuietMs = 300;

// Two events after the fixtures' now (15 June 2030, 12:00).
constexpr const char* kTwoEvents =
    "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\n"
    "BEGIN:VEVENT\r\nDTSTART:20300701T090000\r\nSUMMARY:Dentist\\, Dr. Who\r\nEND:VEVENT\r\n"
    "BEGIN:VEVENT\r\nDTSTART:20300616T073000\r\nRRULE:FREQ=WEEKLY;BYDAY=MO,TH;COUNT=4\r\n"
    "SUMMARY:Physio\r\nEND:VEVENT\r\n"
    "BEGIN:VEVENT\r\nDTSTART:20300101T090000\r\nSUMMARY:Long past\r\nEND:VEVENT\r\n"
    "END:VCALENDAR\r\n";

class CalendarTest : public listtest::ProgramFixture {
protected:
    void SetUp() override {
        ProgramFixture::SetUp();
        // The class may be there from another test already.
        RegisterMainClass(AppInstance);
        ASSERT_TRUE(RegisterListClass(AppInstance));
        main_ = CreateMainWindow(AppInstance);
        ASSERT_NE(nullptr, main_);
        StartupCatchUp = false;
    }
    void TearDown() override {
        for (HWND list : gui::TopWindows("Next Alarms", kListWindowClass, false)) DestroyWindow(list);
        if (IsWindow(main_)) DestroyWindow(main_);
        gui::Pump(20);
        gui::TakeQuit();
        ProgramFixture::TearDown();
    }

    std::string WriteCalendar(const char* name, const std::string& text) {
        const std::string path = std::string(folder_) + name;
        platform::File file;
        EXPECT_TRUE(file.Open(path.c_str(), platform::FileMode::CreateReplace));
        file.WriteAt(0, text.data(), static_cast<uint32_t>(text.size()));
        return path;
    }

    static LRESULT HandOver(HWND to, ULONG_PTR tag, const std::string& bytes) {
        COPYDATASTRUCT data = {};
        data.dwData = tag;
        data.cbData = static_cast<DWORD>(bytes.size());
        data.lpData = const_cast<char*>(bytes.data());
        return SendMessageA(to, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
    }

    // The script's view of the answer: its four lines, then Continue.
    static gui::ModalDriver::Script ExpectAnswer(std::vector<std::string> lines) {
        return [lines](gui::ModalDriver& d) {
            HWND box = d.WaitFor(kCaption);
            std::vector<std::string> shown;
            for (int id = IDC_MB_TEXT1; id <= IDC_MB_TEXT4; ++id) shown.push_back(gui::Text(box, id));
            EXPECT_EQ(lines, shown);
            gui::Snapshot("import-answer", box);
            gui::Click(box, IDOK);
            d.WaitGone(box);
        };
    }

    static std::vector<std::string> Texts() {
        std::vector<std::string> texts;
        for (uint32_t r = AlarmTable.FirstLive(); r;) {
            texts.push_back(AlarmTable.ReadText(r, Field::Text));
            const uint32_t next = AlarmTable.NextLive(r);
            if (next <= r) break;
            r = next;
        }
        return texts;
    }

    HWND main_ = nullptr;
};

TEST_F(CalendarTest, ASecondStartHandsItsFileToTheRunningInstance) {
    const std::string path = WriteCalendar("cal.ics", kTwoEvents);
    std::string bytes = path;
    bytes += '\0';
    // The sender is not held while the answer is on screen: the hand-over
    // returns at once, and the import follows.
    EXPECT_EQ(TRUE, HandOver(main_, kImportHandOver, bytes));
    EXPECT_EQ(nullptr, gui::FindTopWindow(kCaption));
    gui::ModalDriver driver(ExpectAnswer({"2 imported", "1 as a one-off", "1 skipped", ""}));
    ASSERT_TRUE(driver.Finish());
    EXPECT_EQ((std::vector<std::string>{"Dentist, Dr. Who", "Physio"}), Texts());
}

TEST_F(CalendarTest, HandOversThatAreNotOursAreRefused) {
    const std::string path = WriteCalendar("cal.ics", kTwoEvents) + '\0';
    EXPECT_EQ(FALSE, HandOver(main_, 12345, path));
    EXPECT_EQ(FALSE, HandOver(main_, kImportHandOver, std::string("\0", 1)));
    EXPECT_EQ(FALSE, HandOver(main_, kImportHandOver, std::string(MAX_PATH + 1, 'x')));
    gui::Pump(kQuietMs);
    EXPECT_EQ(nullptr, gui::FindTopWindow(kCaption));
    EXPECT_TRUE(Texts().empty());
}

TEST_F(CalendarTest, AFileDroppedOnTheListIsImportedAndListed) {
    const std::string calendar = WriteCalendar("cal.ics", kTwoEvents);
    const std::string other = WriteCalendar("notes.txt", kTwoEvents);
    HWND list = CreateListWindow(main_);
    ASSERT_NE(nullptr, list);
    EXPECT_TRUE(GetWindowLongA(list, GWL_EXSTYLE) & WS_EX_ACCEPTFILES);
    // The drop as the shell hands it over: DROPFILES and the names after it.
    std::string names = other + '\0' + calendar + '\0' + '\0';
    HGLOBAL memory = GlobalAlloc(GHND, sizeof(DROPFILES) + names.size());
    ASSERT_NE(nullptr, memory);
    auto* drop = static_cast<DROPFILES*>(GlobalLock(memory));
    drop->pFiles = sizeof(DROPFILES);
    drop->fWide = FALSE;
    std::memcpy(reinterpret_cast<char*>(drop) + sizeof(DROPFILES), names.data(), names.size());
    GlobalUnlock(memory);
    gui::ModalDriver driver(ExpectAnswer({"2 imported", "1 as a one-off", "1 skipped", ""}));
    PostMessageA(list, WM_DROPFILES, reinterpret_cast<WPARAM>(memory), 0);
    ASSERT_TRUE(driver.Finish());  // one answer: the .txt was passed over
    HWND view = listtest::ChildOfClass(list, WC_LISTVIEWA);
    std::vector<std::string> rows;
    for (int row = 0; row < gui::ListViewCount(view); ++row) rows.push_back(gui::ListViewText(view, row, 3));
    EXPECT_EQ((std::vector<std::string>{"Physio", "Dentist, Dr. Who"}), rows);
    EXPECT_EQ("2 Alarms in DataBase", listtest::StatusPart(listtest::ChildOfClass(list, STATUSCLASSNAMEA), 0));
}

TEST_F(CalendarTest, AFileThatAddsNothingSaysWhy) {
    const struct {
        std::string text;
        const char* why;
    } cases[] = {
        {"BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nDTSTART:20300701T090000\r\nEND:VEVENT\r\n",
         "The file is damaged: nothing added"},
        {"Subject,Start Date\r\nDentist,07/01/2030\r\n", "The file is not iCalendar"},
    };
    for (const auto& c : cases) {
        const std::string path = WriteCalendar("bad.ics", c.text);
        gui::ModalDriver driver(ExpectAnswer({"0 imported", "0 as a one-off", "0 skipped", c.why}));
        ImportAndTell(main_, path.c_str());
        ASSERT_TRUE(driver.Finish());
    }
    gui::ModalDriver driver(ExpectAnswer({"0 imported", "0 as a one-off", "0 skipped", "The file cannot be opened"}));
    ImportAndTell(main_, (std::string(folder_) + "missing.ics").c_str());
    ASSERT_TRUE(driver.Finish());
    EXPECT_TRUE(Texts().empty());
}

// The file name box of the common dialogs (cmb13, the Explorer-style
// dialog's name combo box; edt1 in the old style).
void ChooseFile(gui::ModalDriver& d, const char* caption, const std::string& path) {
    HWND dialog = d.WaitFor(caption);
    HWND name = GetDlgItem(dialog, 0x47C);
    if (!name) name = GetDlgItem(dialog, 0x480);
    if (!name) d.Abort("no file name box");
    SendMessageA(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()));
    gui::Click(dialog, IDOK);
    d.WaitGone(dialog);
}

TEST_F(CalendarTest, TheTrayItemsExportAndImportThroughTheCommonDialogs) {
    const std::string calendar = WriteCalendar("cal.ics", kTwoEvents);
    {
        gui::ModalDriver driver([&](gui::ModalDriver& d) {
            ChooseFile(d, "Open", calendar);
            ExpectAnswer({"2 imported", "1 as a one-off", "1 skipped", ""})(d);
        });
        SendMessageA(main_, WM_COMMAND, IDM_IMPORT, 0);
        ASSERT_TRUE(driver.Finish());
    }
    ASSERT_EQ(2u, Texts().size());
    const std::string out = std::string(folder_) + "out.ics";
    {
        gui::ModalDriver driver([&](gui::ModalDriver& d) { ChooseFile(d, "Save As", out); });
        SendMessageA(main_, WM_COMMAND, IDM_EXPORT, 0);
        ASSERT_TRUE(driver.Finish());
    }
    platform::File file;
    ASSERT_TRUE(file.Open(out.c_str(), platform::FileMode::ReadOnlyShared));
    std::string text(static_cast<size_t>(file.Size()), '\0');
    file.ReadAt(0, &text[0], static_cast<uint32_t>(text.size()));
    EXPECT_EQ(0u, text.find("BEGIN:VCALENDAR\r\n"));
    EXPECT_NE(std::string::npos, text.find("SUMMARY:Dentist\\, Dr. Who\r\n"));
    EXPECT_NE(std::string::npos, text.find("SUMMARY:Physio\r\n"));
}

TEST_F(CalendarTest, NoExportOverTheProgramsOwnFiles) {
    EXPECT_TRUE(IsProgramFile((std::string(folder_) + "sVokAlm.dat").c_str()));
    EXPECT_TRUE(IsProgramFile((std::string(folder_) + "SVOKALM.DAT").c_str()));
    EXPECT_TRUE(IsProgramFile((std::string(folder_) + "dVokAlm.dat").c_str()));
    EXPECT_FALSE(IsProgramFile((std::string(folder_) + "alarms.ics").c_str()));
}

}  // namespace
