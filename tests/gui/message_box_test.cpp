// The four-line message box, driven as a user would: Enter, Escape, clicks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "resources/resource.h"
#include "tests/gui/gui_harness.h"
#include "ui/message_box.h"

namespace {

// The drivers find a box by this caption, so it has to match the dialog's title or WaitFor has
// nothing to find.
constexpr const char* kCaption = "VokAlarm 1.22";

class MessageBoxTest : public testing::Test {
protected:
    // The state is global to the process. Resetting MessageResult as well keeps an answer left by
    // an earlier test from satisfying a check in this one.
    void SetUp() override {
        ClearMessageBox();
        MessageResult = MessageNone;
    }
};

// What a script reads off an open box.
struct Seen {
    std::string lines[4];
    std::string ok;
    bool cancelShown = false;
    bool okDefault = false;
    bool open = false;
};

// Must be called while the box is still open, since it reads live controls. Slots count from 0, so
// lines[2] holds IDC_MB_TEXT3.
Seen Look(HWND box) {
    Seen s;
    const int ids[4] = {IDC_MB_TEXT1, IDC_MB_TEXT2, IDC_MB_TEXT3, IDC_MB_TEXT4};
    for (int i = 0; i < 4; ++i) s.lines[i] = gui::Text(box, ids[i]);
    s.ok = gui::Text(box, IDOK);
    s.cancelShown = gui::IsShown(box, IDCANCEL);
    s.okDefault = gui::IsDefaultButton(box, IDOK);
    // MessageBoxOpen is a plain global of the UI side, so it is read through OnUi. The value is
    // returned just below, which relies on OnUi finishing the read first.
    gui::OnUi([&] { s.open = MessageBoxOpen; });
    return s;
}

// For use after the last box has closed. MessageResult is left out because it still holds the
// answer at that point.
void ExpectCleared() {
    EXPECT_FALSE(MessageBoxOpen);
    EXPECT_EQ(MessagePlain, MessageMode);
    for (const auto& line : MessageLine) EXPECT_STREQ("", line);
}

TEST_F(MessageBoxTest, PlainMessageShowsItsLinesAndOnlyContinue) {
    gui::OwnerWindow owner;
    Seen seen;
    bool ownerDisabled = false;
    // The driver has to exist before ShowMessage is called, because that call returns only once
    // the box is closed, and closing it is the driver's job. The lambda writes to the test's
    // locals by reference, so they are checked only after Finish.
    gui::ModalDriver driver([&](gui::ModalDriver& d) {
        HWND box = d.WaitFor(kCaption);
        seen = Look(box);
        // Only true while the box is up. The owner is expected to be enabled again once
        // ShowMessage returns, so this has to be sampled here.
        ownerDisabled = !IsWindowEnabled(owner);
        gui::Snapshot("message-plain", box);
        gui::PressEnter(box);
    });
    uint32_t result = ShowMessage(owner, MessagePlain, "Datafile is Pre v1.2", nullptr,
                                  "Install v1.21 first or delete files", nullptr);
    ASSERT_TRUE(driver.Finish());

    EXPECT_EQ("Datafile is Pre v1.2", seen.lines[0]);
    EXPECT_EQ("", seen.lines[1]);
    EXPECT_EQ("Install v1.21 first or delete files", seen.lines[2]);
    EXPECT_EQ("", seen.lines[3]);
    EXPECT_EQ("Continue", seen.ok);
    EXPECT_TRUE(seen.okDefault);
    EXPECT_FALSE(seen.cancelShown);
    EXPECT_TRUE(seen.open);
    EXPECT_TRUE(ownerDisabled);
    EXPECT_EQ(MessageOk, result);
    // The answer is given twice, as the return value and in the global, and the two must agree.
    EXPECT_EQ(MessageOk, MessageResult);
    EXPECT_TRUE(IsWindowEnabled(owner));
    ExpectCleared();
}

TEST_F(MessageBoxTest, QuestionRelabelsContinueAsOkAndShowsCancel) {
    Seen seen;
    gui::ModalDriver driver([&](gui::ModalDriver& d) {
        HWND box = d.WaitFor(kCaption);
        seen = Look(box);
        gui::Snapshot("message-question", box);
        gui::Click(box, IDCANCEL);
    });
    uint32_t result = ShowMessage(nullptr, MessageQuestion,
                                  "This will disable alarms for 30 Mn", nullptr,
                                  "Are you sure that you want to do this?");
    ASSERT_TRUE(driver.Finish());

    EXPECT_EQ("This will disable alarms for 30 Mn", seen.lines[0]);
    EXPECT_EQ("Are you sure that you want to do this?", seen.lines[2]);
    EXPECT_EQ("OK", seen.ok);
    EXPECT_TRUE(seen.okDefault);
    EXPECT_TRUE(seen.cancelShown);
    EXPECT_EQ(MessageCancel, result);
    ExpectCleared();
}

// Question and plain boxes share the same answers: Enter or the OK button gives MessageOk, Escape
// gives MessageCancel. Escape does so even in the plain form, which shows no Cancel button; that
// is also why there is no case for clicking Cancel there.
TEST_F(MessageBoxTest, EveryWayOfClosingGivesItsResult) {
    enum How { Enter, Escape, ClickOk, ClickCancel };
    struct Case {
        uint32_t mode;
        How how;
        uint32_t result;
        const char* name;
    };
    const Case cases[] = {
        {MessagePlain, Enter, MessageOk, "plain, Enter"},
        {MessagePlain, Escape, MessageCancel, "plain, Escape"},
        {MessagePlain, ClickOk, MessageOk, "plain, Continue"},
        {MessageQuestion, Enter, MessageOk, "question, Enter"},
        {MessageQuestion, Escape, MessageCancel, "question, Escape"},
        {MessageQuestion, ClickOk, MessageOk, "question, OK"},
        {MessageQuestion, ClickCancel, MessageCancel, "question, Cancel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gui::ModalDriver driver([&](gui::ModalDriver& d) {
            HWND box = d.WaitFor(kCaption);
            switch (c.how) {
            case Enter: gui::PressEnter(box); break;
            case Escape: gui::PressEscape(box); break;
            case ClickOk: gui::Click(box, IDOK); break;
            case ClickCancel: gui::Click(box, IDCANCEL); break;
            }
            // Each pass looks for the same caption, so the driver ends only when this box has gone
            // and cannot be taken for the next one.
            d.WaitGone(box);
        });
        uint32_t result = ShowMessage(nullptr, c.mode, "Forcing Shutdown in 10 seconds...");
        ASSERT_TRUE(driver.Finish());
        EXPECT_EQ(c.result, result);
        ExpectCleared();
    }
}

TEST_F(MessageBoxTest, NextBoxAfterAQuestionIsPlainAndEmpty) {
    gui::ModalDriver first([](gui::ModalDriver& d) { gui::PressEnter(d.WaitFor(kCaption)); });
    ShowMessage(nullptr, MessageQuestion, nullptr, "Confirm?");
    ASSERT_TRUE(first.Finish());

    Seen seen;
    gui::ModalDriver second([&](gui::ModalDriver& d) {
        HWND box = d.WaitFor(kCaption);
        seen = Look(box);
        gui::PressEscape(box);
    });
    uint32_t result = MessageBox4(nullptr);  // nothing set: the form and lines left behind
    ASSERT_TRUE(second.Finish());

    for (const auto& line : seen.lines) EXPECT_EQ("", line);
    EXPECT_EQ("Continue", seen.ok);
    EXPECT_FALSE(seen.cancelShown);
    // The first box was answered with Enter, so a MessageCancel here can only come from the
    // second.
    EXPECT_EQ(MessageCancel, result);
}

// A timer can open a box while another is on screen: each caller gets its
// own answer, and the box that closes first clears the shared state although
// the other is still open.
TEST_F(MessageBoxTest, BoxOverAnotherBox) {
    uint32_t innerResult = MessageNone;
    bool innerReturned = false;
    // Starts as the opposite of the expected value, so the check fails if the driver never gets as
    // far as reading the flag.
    bool openAfterInner = true;
    std::string outerLine, innerLine, outerLineAfter;
    gui::ModalDriver driver([&](gui::ModalDriver& d) {
        HWND outer = d.WaitFor(kCaption);
        // Posted, not run through OnUi: ShowMessage blocks until the inner box closes, and the
        // driver must carry on in order to close it.
        gui::Post([&] {
            innerResult = ShowMessage(nullptr, MessageQuestion, "Forcing Shutdown in 10 seconds...");
            innerReturned = true;
        });
        std::vector<HWND> boxes = d.WaitForCount(2, kCaption);
        // Both boxes have the same caption, so the inner one is recognised as the handle that is
        // not the outer one, whatever order the list has.
        HWND inner = boxes[0] == outer ? boxes[1] : boxes[0];
        innerLine = gui::Text(inner, IDC_MB_TEXT1);
        outerLine = gui::Text(outer, IDC_MB_TEXT2);
        gui::Snapshot("message-over-message", inner);
        gui::PressEscape(inner);
        d.WaitGone(inner);
        // Read between the two closings, while the outer box is still on screen.
        gui::OnUi([&] { openAfterInner = MessageBoxOpen; });
        outerLineAfter = gui::Text(outer, IDC_MB_TEXT2);
        // Enter here and Escape above give the two callers different answers, so a mix-up between
        // them would show.
        gui::PressEnter(outer);
    });
    uint32_t outerResult = ShowMessage(nullptr, MessagePlain, nullptr, "No Match Found");
    ASSERT_TRUE(driver.Finish());

    EXPECT_TRUE(innerReturned);
    EXPECT_EQ("Forcing Shutdown in 10 seconds...", innerLine);
    EXPECT_EQ("No Match Found", outerLine);
    EXPECT_EQ(MessageCancel, innerResult);
    EXPECT_FALSE(openAfterInner);
    EXPECT_EQ("No Match Found", outerLineAfter);  // the outer box keeps what it shows
    EXPECT_EQ(MessageOk, outerResult);
    ExpectCleared();
}

TEST_F(MessageBoxTest, LongLinesAreCutNotOverrun) {
    std::string longLine(1000, 'x');
    SetMessageLine(4, longLine.c_str());
    EXPECT_EQ(kMessageLineSize - 1, std::string(MessageLine[3]).size());
    SetMessageLine(0, "ignored");
    SetMessageLine(5, "ignored");
    std::string shown;
    gui::ModalDriver driver([&](gui::ModalDriver& d) {
        HWND box = d.WaitFor(kCaption);
        shown = gui::Text(box, IDC_MB_TEXT4);
        gui::PressEnter(box);
    });
    MessageBox4(nullptr);
    ASSERT_TRUE(driver.Finish());
    EXPECT_EQ(std::string(kMessageLineSize - 1, 'x'), shown);
}

// The template as laid out: places (in the pixels the dialog manager gives
// each place in dialog units), styles, icons.
TEST_F(MessageBoxTest, LayoutMatchesTheTemplate) {
    struct Place {
        int id;
        int x, y, width, height;  // dialog units
        const char* name;
    };
    const Place places[] = {
        {IDC_MB_LINE, 30, 5, 1, 65, "line"},
        {IDC_MB_TEXT1, 34, 8, 156, 8, "line 1"},
        {IDC_MB_TEXT2, 34, 16, 156, 8, "line 2"},
        {IDC_MB_TEXT3, 34, 28, 156, 8, "line 3"},
        {IDC_MB_TEXT4, 34, 36, 156, 8, "line 4"},
        {IDOK, 85, 52, 50, 14, "Continue"},
        {IDCANCEL, 138, 52, 50, 14, "Cancel"},
    };
    // Both rectangles are taken while the box exists and compared after it has closed.
    struct Laid {
        RECT want, got;
    };
    DWORD style = 0, exStyle = 0;
    Laid client = {};
    std::vector<Laid> laid, icons;
    std::vector<bool> iconLoaded;
    std::vector<DWORD> staticStyles;
    gui::ModalDriver driver([&](gui::ModalDriver& d) {
        HWND box = d.WaitFor(kCaption);
        style = GetWindowLongA(box, GWL_STYLE);
        exStyle = GetWindowLongA(box, GWL_EXSTYLE);
        gui::OnUi([&] {
            GetClientRect(box, &client.got);
            client.want = gui::UnitsToPixels(box, 0, 0, 190, 72);
            // laid gets one entry per place in the same order, since the checks below pair the two
            // by index.
            for (const Place& p : places)
                laid.push_back({gui::UnitsToPixels(box, p.x, p.y, p.width, p.height),
                                gui::ClientRectOf(box, p.id)});
            // The line goes first: entry 0 is checked as a black rectangle and the rest as centred
            // text.
            for (int id : {IDC_MB_LINE, IDC_MB_TEXT1, IDC_MB_TEXT2, IDC_MB_TEXT3, IDC_MB_TEXT4})
                staticStyles.push_back(gui::Style(box, id));
            const int iconTops[] = {10, 40};
            for (HWND child = GetWindow(box, GW_CHILD); child;
                 child = GetWindow(child, GW_HWNDNEXT)) {
                // The icons are not looked up by id but picked out of the box's children by the
                // type bits of their style.
                if ((GetWindowLongA(child, GWL_STYLE) & SS_TYPEMASK) != SS_ICON) continue;
                RECT got = gui::ClientRectOf(box, child);
                // Indexed before the push, so the first icon is expected at 10 and the second at
                // 40. The remainder keeps a third icon within the array, leaving the count check
                // below to report it. Only the corner is used, hence the zero size.
                RECT at = gui::UnitsToPixels(box, 5, iconTops[icons.size() % 2], 0, 0);
                // The icon control takes the icon's own size: 32 at 96 DPI.
                const int size = GetSystemMetrics(SM_CXICON);
                icons.push_back({{at.left, at.top, at.left + size, at.top + size}, got});
                // Counted after the push, so 1 means the first icon found, which makes the order
                // of the children matter.
                int id = icons.size() == 1 ? IDI_STOPWATCH : IDI_HOURGLASS;
                // LoadIconA returns the same shared handle each time for a given resource, so
                // comparing handles is enough and nothing has to be destroyed.
                iconLoaded.push_back(SendMessageA(child, STM_GETICON, 0, 0) ==
                                     reinterpret_cast<LRESULT>(LoadIconA(
                                         GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id))));
            }
        });
        gui::PressEscape(box);
    });
    MessageBox4(nullptr);
    ASSERT_TRUE(driver.Finish());

    // Comparing edge by edge makes a failure name the side that is off.
    auto expectSame = [](const Laid& l) {
        EXPECT_EQ(l.want.left, l.got.left);
        EXPECT_EQ(l.want.top, l.got.top);
        EXPECT_EQ(l.want.right, l.got.right);
        EXPECT_EQ(l.want.bottom, l.got.bottom);
    };
    EXPECT_TRUE(style & WS_CAPTION);
    EXPECT_FALSE(style & WS_SYSMENU) << "no close box";
    EXPECT_TRUE(style & WS_POPUP);
    EXPECT_TRUE(style & DS_SYSMODAL);
    EXPECT_TRUE(exStyle & WS_EX_TOPMOST) << "kept above all other windows";
    EXPECT_TRUE(exStyle & WS_EX_DLGMODALFRAME);
    {
        SCOPED_TRACE("client area, 190 x 72 units");
        expectSame(client);
    }
    // Stops the test on a mismatch, because the loop indexes places with laid's positions.
    ASSERT_EQ(std::size(places), laid.size());
    for (size_t i = 0; i < laid.size(); ++i) {
        SCOPED_TRACE(places[i].name);
        expectSame(laid[i]);
    }
    ASSERT_EQ(5u, staticStyles.size());
    EXPECT_EQ(static_cast<DWORD>(SS_BLACKRECT), staticStyles[0] & SS_TYPEMASK);
    for (size_t i = 1; i < staticStyles.size(); ++i)
        EXPECT_EQ(static_cast<DWORD>(SS_CENTER), staticStyles[i] & SS_TYPEMASK);

    // The icon checks below rely on exactly two entries, the first being the upper one.
    ASSERT_EQ(2u, icons.size()) << "the stopwatch above the hourglass";
    for (size_t i = 0; i < icons.size(); ++i) {
        SCOPED_TRACE(i == 0 ? "icon 500" : "icon 502");
        expectSame(icons[i]);
        EXPECT_TRUE(iconLoaded[i]) << "shows its own icon";
    }
}

}  // namespace
