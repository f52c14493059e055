// The calendar import as a user meets it: a file handed over by a second
// start (WM_COPYDATA to the running main window), a file dropped on the list
// window, and the message box that tells what came of it.
#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>
#include <shlobj.h>
#include <gtest/gtest.h>

#include <cstring>
#include <cstdint>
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
#include "tests/gui/hand_over_support.h"
#include "tests/gui/list_test_support.h"
#include "ui/app.h"
#include "ui/calendar_import.h"

namespace {

using guitest::HandOver;
using guitest::HandOverFromHere;

constexpr const char* kCaption = "VokAlarm 1.22";
// How long to pump messages before concluding that no box will come. An absence gives nothing to
// wait for, so the time is fixed.
constexpr DWORD kQuietMs = 300;

// Two events after the fixtures' now (15 June 2030, 12:00).
constexpr const char* kTwoEvents =
    "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\n"
    "BEGIN:VEVENT\r\nDTSTART:20300701T090000\r\nSUMMARY:Dentist\\, Dr. Who\r\nEND:VEVENT\r\n"
    "BEGIN:VEVENT\r\nDTSTART:20300616T073000\r\nRRULE:FREQ=WEEKLY;BYDAY=MO,TH;COUNT=4\r\n"
    "SUMMARY:Physio\r\nEND:VEVENT\r\n"
    "BEGIN:VEVENT\r\nDTSTART:20300101T090000\r\nSUMMARY:Long past\r\nEND:VEVENT\r\n"
    "END:VCALENDAR\r\n";

// Fixture with a real main window and an alarm table that the imports fill. Where a call opens a
// modal box and returns only after the answer, the ModalDriver with its script must exist before
// that call; Finish then tells whether the script ran to its end.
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
    // List windows go before the main window they were created for. A WM_QUIT left in the queue
    // would end the message loop of the next test, so it is taken out once the last messages have
    // been pumped.
    void TearDown() override {
        for (HWND list : gui::TopWindows("Next Alarms", kListWindowClass, false)) DestroyWindow(list);
        if (IsWindow(main_)) DestroyWindow(main_);
        gui::Pump(20);
        gui::TakeQuit();
        ProgramFixture::TearDown();
    }

    // The name is appended to folder_ as it stands, so folder_ has to end in a separator.
    // CreateReplace lets a loop write the same name again with other content.
    std::string WriteCalendar(const char* name, const std::string& text) {
        const std::string path = std::string(folder_) + name;
        platform::File file;
        EXPECT_TRUE(file.Open(path.c_str(), platform::FileMode::CreateReplace));
        file.WriteAt(0, text.data(), static_cast<uint32_t>(text.size()));
        return path;
    }

    // The script's view of the answer: its four lines, then Continue.
    static gui::ModalDriver::Script ExpectAnswer(std::vector<std::string> lines) {
        // The lines are captured by value because the script runs after this function has
        // returned.
        return [lines](gui::ModalDriver& d) {
            HWND box = d.WaitFor(kCaption);
            std::vector<std::string> shown;
            // The loop relies on the four text controls having consecutive ids, in the order of
            // the lines on screen.
            for (int id = IDC_MB_TEXT1; id <= IDC_MB_TEXT4; ++id) shown.push_back(gui::Text(box, id));
            EXPECT_EQ(lines, shown);
            gui::Snapshot("import-answer", box);
            gui::Click(box, IDOK);
            d.WaitGone(box);
        };
    }

    // Reads the texts in rising record order, which for an import is the order of the events in
    // the file and not that of their times.
    static std::vector<std::string> Texts() {
        std::vector<std::string> texts;
        for (uint32_t r = AlarmTable.FirstLive(); r;) {
            texts.push_back(AlarmTable.ReadText(r, Field::Text));
            const uint32_t next = AlarmTable.NextLive(r);
            // Record 0 means the end, and a link that does not lead forward ends the walk too, so
            // a damaged chain cannot keep the test in an endless loop.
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
    // The terminator is part of the data handed over, so it has to be counted in the size of the
    // string.
    bytes += '\0';
    // The sender is not held while the answer is on screen: the hand-over
    // returns at once, and the import follows.
    EXPECT_EQ(TRUE, HandOver(main_, kImportHandOver, bytes));
    EXPECT_EQ(nullptr, gui::FindTopWindow(kCaption));
    // The driver may come after the hand-over here: the import waits for messages to be pumped, so
    // no box can open before this point. The skipped event is the one from January 2030, which
    // lies before the fixtures' now.
    gui::ModalDriver driver(ExpectAnswer({"2 imported", "1 as a one-off", "1 skipped", ""}));
    ASSERT_TRUE(driver.Finish());
    EXPECT_EQ((std::vector<std::string>{"Dentist, Dr. Who", "Physio"}), Texts());
}

// Files a calendar names come in only after a question that shows them and
// has Cancel for its default: Enter says no, and those alarms are left out.
TEST_F(CalendarTest, PathsComeInOnlyAfterAQuestionWhoseDefaultIsCancel) {
    // The path is escaped twice, once for C++ and once for iCalendar: four backslashes here are
    // two in the file and one in the path the question shows.
    const std::string path = WriteCalendar(
        "paths.ics",
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\n"
        "BEGIN:VEVENT\r\nDTSTART:20300701T090000\r\nSUMMARY:Chime\r\nX-VOKALARM-ACTION:0\r\n"
        "X-VOKALARM-FILE:C:\\\\Sounds\\\\chime.wav\r\nEND:VEVENT\r\n"
        "BEGIN:VEVENT\r\nDTSTART:20300702T090000\r\nSUMMARY:Plain\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    gui::ModalDriver driver([](gui::ModalDriver& d) {
        HWND box = d.WaitFor(kCaption);
        EXPECT_EQ("1 of its alarms use these files:", gui::Text(box, IDC_MB_TEXT1));
        EXPECT_EQ("C:\\Sounds\\chime.wav", gui::Text(box, IDC_MB_TEXT2));
        EXPECT_EQ("Import these too?", gui::Text(box, IDC_MB_TEXT4));
        // DM_GETDEFID returns the id of the default button in the low word; the high word holds a
        // marker and has to be cut off.
        EXPECT_EQ(IDCANCEL, LOWORD(SendMessageA(box, DM_GETDEFID, 0, 0)));
        gui::Snapshot("import-paths-question", box);
        gui::PressEnter(box);
        // Question and answer have the same caption. Without this wait the next WaitFor could find
        // the question again.
        d.WaitGone(box);
        HWND answer = d.WaitFor(kCaption);
        EXPECT_EQ("1 imported", gui::Text(answer, IDC_MB_TEXT1));
        // An alarm turned down in the question counts as skipped, and the event without a file
        // comes in whatever the answer is.
        EXPECT_EQ("1 skipped", gui::Text(answer, IDC_MB_TEXT3));
        gui::Click(answer, IDOK);
        d.WaitGone(answer);
    });
    ImportAndTell(main_, path.c_str());
    ASSERT_TRUE(driver.Finish());
    EXPECT_EQ((std::vector<std::string>{"Plain"}), Texts());
}

TEST_F(CalendarTest, HandOversThatAreNotOursAreRefused) {
    // The terminator is added so that the path itself is well formed, and the first refusal can
    // only come from the unknown number 12345.
    const std::string path = WriteCalendar("cal.ics", kTwoEvents) + '\0';
    EXPECT_EQ(FALSE, HandOver(main_, 12345, path));
    // The next two spoil the data instead: a path that is empty before its terminator, then one of
    // MAX_PATH + 1 characters with no terminator at all.
    EXPECT_EQ(FALSE, HandOver(main_, kImportHandOver, std::string("\0", 1)));
    EXPECT_EQ(FALSE, HandOver(main_, kImportHandOver, std::string(MAX_PATH + 1, 'x')));
    // Whole and ours in every other way, but from a process that is not
    // this program running again.
    EXPECT_EQ(FALSE, HandOverFromHere(main_, kImportHandOver, path));
    // A refused hand-over must not import later either, so messages are pumped for a while before
    // the box and the table are checked.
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
    // GHND gives movable memory filled with zeros, so the drop point and the other fields not set
    // below are zero.
    HGLOBAL memory = GlobalAlloc(GHND, sizeof(DROPFILES) + names.size());
    ASSERT_NE(nullptr, memory);
    auto* drop = static_cast<DROPFILES*>(GlobalLock(memory));
    drop->pFiles = sizeof(DROPFILES);
    drop->fWide = FALSE;
    std::memcpy(reinterpret_cast<char*>(drop) + sizeof(DROPFILES), names.data(), names.size());
    GlobalUnlock(memory);
    gui::ModalDriver driver(ExpectAnswer({"2 imported", "1 as a one-off", "1 skipped", ""}));
    // Once posted, the memory belongs to the window: by the rules of WM_DROPFILES the receiver
    // releases it with DragFinish, so the test does not free it.
    PostMessageA(list, WM_DROPFILES, reinterpret_cast<WPARAM>(memory), 0);
    ASSERT_TRUE(driver.Finish());  // one answer: the .txt was passed over
    HWND view = listtest::ChildOfClass(list, WC_LISTVIEWA);
    std::vector<std::string> rows;
    for (int row = 0; row < gui::ListViewCount(view); ++row) rows.push_back(gui::ListViewText(view, row, 3));
    // The list is ordered by time: Physio in June stands before Dentist on 1 July, although it
    // comes second in the file.
    EXPECT_EQ((std::vector<std::string>{"Physio", "Dentist, Dr. Who"}), rows);
    EXPECT_EQ("2 Alarms in DataBase", listtest::StatusPart(listtest::ChildOfClass(list, STATUSCLASSNAMEA), 0));
}

TEST_F(CalendarTest, AFileThatAddsNothingSaysWhy) {
    // The first text has a complete event but no END:VCALENDAR, and even that event must not be
    // added. The second is a table of values under an .ics name, so the content decides and not
    // the extension.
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
    // This file was never written, so opening it fails. The counts are still shown as zeros, with
    // the reason in the fourth line.
    gui::ModalDriver driver(ExpectAnswer({"0 imported", "0 as a one-off", "0 skipped", "The file cannot be opened"}));
    ImportAndTell(main_, (std::string(folder_) + "missing.ics").c_str());
    ASSERT_TRUE(driver.Finish());
    EXPECT_TRUE(Texts().empty());
}

// The file name box of the common dialogs (cmb13, the Explorer-style
// dialog's name combo box; edt1 in the old style).
// Where the dialog stood and who owned it, as the script saw them.
struct Seen {
    RECT place = {};
    HWND owner = nullptr;
    bool ownerShown = false;
};

// Types a full path into a common file dialog and confirms it, so the folder the dialog opened in
// does not matter. When seen is given, place and owner are read first, since they are gone once
// the dialog closes.
void ChooseFile(gui::ModalDriver& d, const char* caption, const std::string& path, Seen* seen = nullptr) {
    HWND dialog = d.WaitFor(caption);
    if (seen) {
        gui::Pump(200);  // placed once the dialog is up
        GetWindowRect(dialog, &seen->place);
        seen->owner = GetWindow(dialog, GW_OWNER);
        seen->ownerShown = IsWindowVisible(seen->owner) != 0;
        gui::Snapshot(caption, dialog);
    }
    // The dialog's style decides which of the two controls exists. The script gives up if neither
    // does, rather than confirm a name it did not set.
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
            ChooseFile(d, "Import Alarms", calendar);
            // ExpectAnswer returns a script; calling it with the same driver runs it as the second
            // half of this one.
            ExpectAnswer({"2 imported", "1 as a one-off", "1 skipped", ""})(d);
        });
        // SendMessageA returns only after the dialog and the answer box are closed, so the driver
        // has to be running before it.
        SendMessageA(main_, WM_COMMAND, IDM_IMPORT, 0);
        ASSERT_TRUE(driver.Finish());
    }
    // The export below works on these two alarms and names their number in its answer, so going on
    // without them would be pointless.
    ASSERT_EQ(2u, Texts().size());
    const std::string out = std::string(folder_) + "out.ics";
    {
        Seen seen;
        gui::ModalDriver driver([&](gui::ModalDriver& d) {
            ChooseFile(d, "Export Alarms", out, &seen);
            ExpectAnswer({"2 alarms exported", "", "", ""})(d);
        });
        SendMessageA(main_, WM_COMMAND, IDM_EXPORT, 0);
        ASSERT_TRUE(driver.Finish());
        // Owned by a window the system counts as shown (the main window is
        // hidden), and centred on the screen, inside its work area.
        EXPECT_NE(main_, seen.owner);
        EXPECT_TRUE(seen.ownerShown);
        RECT area = {};
        SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
        // A dialog that was never placed would stand in the corner of the screen.
        EXPECT_FALSE(seen.place.left == 0 && seen.place.top == 0);
        EXPECT_GE(seen.place.left, area.left);
        EXPECT_GE(seen.place.top, area.top);
        EXPECT_LE(seen.place.right, area.right);
        EXPECT_LE(seen.place.bottom, area.bottom);
        // Centres are compared with a tolerance of 2 because halving odd sums rounds.
        EXPECT_NEAR((area.left + area.right) / 2, (seen.place.left + seen.place.right) / 2, 2);
        EXPECT_NEAR((area.top + area.bottom) / 2, (seen.place.top + seen.place.bottom) / 2, 2);
    }
    platform::File file;
    ASSERT_TRUE(file.Open(out.c_str(), platform::FileMode::ReadOnlyShared));
    std::string text(static_cast<size_t>(file.Size()), '\0');
    file.ReadAt(0, &text[0], static_cast<uint32_t>(text.size()));
    // A find result of 0 means the file begins with this line. The comma in Dentist, unescaped on
    // import, has to be escaped again on the way out.
    EXPECT_EQ(0u, text.find("BEGIN:VCALENDAR\r\n"));
    EXPECT_NE(std::string::npos, text.find("SUMMARY:Dentist\\, Dr. Who\r\n"));
    EXPECT_NE(std::string::npos, text.find("SUMMARY:Physio\r\n"));
}

// Alarms that would run a program are taken only when the user says so, in
// two sentences, one to each pair of the box's lines, the verb agreeing.
TEST_F(CalendarTest, TheQuestionBeforeProgramAlarmsSpeaksInWholeSentences) {
    // Builds one event in July 2030 for the given day. Its action 3 is the one that runs a file,
    // which is enough to bring up the question even though no file is named.
    auto event = [](const char* day) {
        return std::string("BEGIN:VEVENT\r\nDTSTART:203007") + day +
               "T090000\r\nSUMMARY:Run\r\nX-VOKALARM-ACTION:3\r\nEND:VEVENT\r\n";
    };
    struct Case {
        int events;
        std::vector<std::string> lines;
    } cases[] = {
        {1, {"1 of its alarms runs a program", "or ends the Windows session.", "Import it too?", ""}},
        {2, {"2 of its alarms run a program", "or end the Windows session.", "Import them too?", ""}},
    };
    for (const Case& c : cases) {
        std::string text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\n" + event("01");
        if (c.events == 2) text += event("02");
        text += "END:VCALENDAR\r\n";
        const std::string path = WriteCalendar("run.ics", text);
        // Declared before the driver, because the script fills it through a reference, and inside
        // the loop, so that each case starts with an empty list.
        std::vector<std::string> asked;
        gui::ModalDriver driver([&](gui::ModalDriver& d) {
            HWND box = d.WaitFor(kCaption);
            for (int id = IDC_MB_TEXT1; id <= IDC_MB_TEXT4; ++id) asked.push_back(gui::Text(box, id));
            gui::Click(box, IDCANCEL);
            d.WaitGone(box);
            // Cancel leaves out the events that were asked about, here all of them: with two
            // events the answer reads "2 skipped".
            ExpectAnswer({"0 imported", "0 as a one-off", std::to_string(c.events) + " skipped", ""})(d);
        });
        ImportAndTell(main_, path.c_str());
        ASSERT_TRUE(driver.Finish());
        EXPECT_EQ(c.lines, asked);
    }
}

// With the list window open, the export's dialog is the list's, centred on it.
TEST_F(CalendarTest, TheExportDialogOfTheOpenListIsCentredOnIt) {
    HWND list = CreateListWindow(main_);
    ASSERT_NE(nullptr, list);
    // Lets the list window settle before its rectangle is taken; the dialog's position is measured
    // against it.
    gui::Pump(50);
    RECT listPlace = {};
    GetWindowRect(list, &listPlace);
    Seen seen;
    gui::ModalDriver driver([&](gui::ModalDriver& d) {
        HWND dialog = d.WaitFor("Export Alarms");
        gui::Pump(200);
        GetWindowRect(dialog, &seen.place);
        seen.owner = GetWindow(dialog, GW_OWNER);
        gui::PressEscape(dialog);
        d.WaitGone(dialog);
    });
    SendMessageA(main_, WM_COMMAND, IDM_EXPORT, 0);
    ASSERT_TRUE(driver.Finish());
    // The owner follows from the state: the same menu command gives the dialog another owner when
    // no list is open. Only the horizontal centre is compared here.
    EXPECT_EQ(list, seen.owner);
    EXPECT_NEAR((listPlace.left + listPlace.right) / 2, (seen.place.left + seen.place.right) / 2, 2);
    EXPECT_EQ(nullptr, gui::FindTopWindow(kCaption)) << "a cancelled export says nothing";
}

TEST_F(CalendarTest, NoExportOverTheProgramsOwnFiles) {
    // The check compares names without regard to case, as Windows file names do, so another
    // spelling cannot get an export written over the data. Another name in the same folder is
    // allowed.
    EXPECT_TRUE(IsProgramFile((std::string(folder_) + "sVokAlm.dat").c_str()));
    EXPECT_TRUE(IsProgramFile((std::string(folder_) + "SVOKALM.DAT").c_str()));
    EXPECT_TRUE(IsProgramFile((std::string(folder_) + "dVokAlm.dat").c_str()));
    EXPECT_FALSE(IsProgramFile((std::string(folder_) + "alarms.ics").c_str()));
}

// What came in on a guess and what was passed over is said, never silent.
TEST(CalendarAnswer, SaysUnreadLinesAndUnknownZones) {
    // The rows cover the wording: a count of 0 leaves its clause out, 1 takes "line" and 12 takes
    // "lines". The fourth line holds either the note on time zones or the reason for a failure.
    const struct {
        uint32_t skipped, linesNotRead, unknownZone;
        ics::ImportStatus status;
        const char* line3;
        const char* line4;
    } cases[] = {
        {3, 0, 0, ics::ImportStatus::Imported, "3 skipped", ""},
        {3, 1, 0, ics::ImportStatus::Imported, "3 skipped, 1 line could not be read", ""},
        {0, 12, 2, ics::ImportStatus::Imported, "0 skipped, 12 lines could not be read",
         "2 in an unknown time zone, taken as local"},
        {0, 0, 0, ics::ImportStatus::Broken, "0 skipped", "The file is damaged: nothing added"},
    };
    for (const auto& c : cases) {
        ics::ImportResult result;
        result.status = c.status;
        // A fixed count shows that the first line depends on this number alone: even the Broken
        // row, which no real import would fill this way, reads "5 imported".
        result.counts.imported = 5;
        result.counts.skipped = c.skipped;
        result.counts.linesNotRead = c.linesNotRead;
        result.counts.unknownZone = c.unknownZone;
        char lines[4][64];
        // Fills four lines of at most 63 characters and a terminator each, and opens no window, so
        // this test needs neither fixture nor driver.
        ImportAnswer(result, lines);
        EXPECT_STREQ("5 imported", lines[0]);
        EXPECT_STREQ(c.line3, lines[2]);
        EXPECT_STREQ(c.line4, lines[3]);
    }
}

}  // namespace
