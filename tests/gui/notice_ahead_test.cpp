// The notices made ahead of their alarms: two wait hidden until the firing
// shows one, the very window that was prepared; the one taken is made again
// while its notice is open, and destroyed at an idle moment once answered; a notice answered at once still leaves one ready
// for an alarm of the same moment; each is centred on the screen as it is
// when it is shown, with the focus on "Snooze....".
#include <windows.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "firing/notice.h"
#include "resources/resource.h"
#include "tests/gui/firing_test_support.h"
#include "tests/gui/gui_harness.h"
#include "ui/idle.h"

namespace {

constexpr const char* kCaption = "VokAlarm 1.22";

bool Holds(const std::vector<HWND>& windows, HWND window) {
    return std::find(windows.begin(), windows.end(), window) != windows.end();
}

class NoticeAheadTest : public firingtest::FiringFixture {
protected:
    std::vector<HWND> Notices(bool visibleOnly) const {
        std::vector<HWND> mine;
        for (HWND w : gui::TopWindows(kCaption, "#32770", visibleOnly))
            if (GetWindow(w, GW_OWNER) == owner_.Get()) mine.push_back(w);
        return mine;
    }

    // Every message handled, then what the program's loop does before it
    // waits for the next.
    static void IdleMoment() {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
        RunIdleWork();
    }
    // Every idle moment used, as once nothing happens for a while.
    static void Settle() {
        for (int i = 0; i < 10; ++i) IdleMoment();
    }

    // Runs the notice of record and notes the window that showed it, where,
    // and whether the focus was on "Snooze....". With waitForNext the
    // answer waits for the notice made ahead in place of the one taken;
    // otherwise it comes at once, as a quick hand answers it.
    HWND Show(uint32_t record, bool waitForNext = true, RECT* place = nullptr, bool* snoozeFocused = nullptr) {
        LoadAsFired(record);
        HWND shown = nullptr;
        const size_t before = Notices(false).size();
        gui::ModalDriver driver([&](gui::ModalDriver& d) {
            shown = d.WaitFor(kCaption);
            if (place) GetWindowRect(shown, place);
            if (snoozeFocused)
                gui::OnUi([&] { *snoozeFocused = GetFocus() == GetDlgItem(shown, IDC_AN_SNOOZE); });
            if (waitForNext)
                d.WaitFor([&] { return Notices(false).size() == before + 1; }, "the next notice made ahead");
            gui::Click(shown, IDOK);
            d.WaitGone(shown);
        });
        AlarmNotice(owner_);
        EXPECT_TRUE(driver.Finish());
        return shown;
    }
};

TEST_F(NoticeAheadTest, TwoWaitHiddenAndTheOlderIsTheOneShown) {
    PrepareNotice(owner_);
    PrepareNotice(owner_);
    PrepareNotice(owner_);  // two are enough: no third one
    const std::vector<HWND> ready = Notices(false);
    ASSERT_EQ(2u, ready.size());
    EXPECT_TRUE(Notices(true).empty());
    for (HWND w : ready) EXPECT_EQ("", gui::Text(w, IDC_AN_TEXT));  // nothing of an alarm in them yet

    // The one taken is made again while its notice is open, and is new.
    bool snoozeFocused = false;
    HWND first = Show(AddAlarm({0, "first", 6}), true, nullptr, &snoozeFocused);
    ASSERT_TRUE(Holds(ready, first));
    EXPECT_TRUE(snoozeFocused) << "the focus is on Snooze.... as the notice shows";
    // Destroyed at the next idle moment, not before the next notice can come.
    EXPECT_TRUE(IsWindow(first) && !IsWindowVisible(first));
    Settle();
    EXPECT_FALSE(IsWindow(first));
    const std::vector<HWND> next = Notices(false);
    ASSERT_EQ(2u, next.size());
    const HWND older = ready[0] == first ? ready[1] : ready[0];
    EXPECT_TRUE(Holds(next, older));
    for (HWND w : next) EXPECT_FALSE(IsWindowVisible(w));
    EXPECT_EQ(older, Show(AddAlarm({0, "second", 6})));
}

// Alarms of the same moment: the first notice answered before the thread
// had an idle moment, the second is still one made ahead, not made now.
TEST_F(NoticeAheadTest, ASecondNoticeWaitsReadyWhenTheFirstIsAnsweredAtOnce) {
    PrepareNotice(owner_);
    PrepareNotice(owner_);
    const std::vector<HWND> ready = Notices(false);
    ASSERT_EQ(2u, ready.size());
    HWND first = Show(AddAlarm({0, "first", 6}), false);
    HWND second = Show(AddAlarm({0, "second", 6}), false);
    EXPECT_TRUE(Holds(ready, first));
    EXPECT_TRUE(Holds(ready, second));
    EXPECT_NE(first, second);
    Settle();
    EXPECT_EQ(2u, Notices(false).size()) << "both made again at idle moments";
}

// Made ahead where the screen's centre was; shown where the centre is now.
TEST_F(NoticeAheadTest, ANoticeMadeAheadIsCentredWhenShown) {
    PrepareNotice(owner_);
    const std::vector<HWND> ready = Notices(false);
    ASSERT_EQ(1u, ready.size());
    SetWindowPos(ready[0], nullptr, -900, 3000, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    RECT place = {};
    EXPECT_EQ(ready[0], Show(AddAlarm({0, "centred", 6}), false, &place));
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof monitor;
    ASSERT_TRUE(GetMonitorInfoA(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &monitor));
    const RECT& work = monitor.rcWork;
    EXPECT_NEAR((work.left + work.right) / 2, (place.left + place.right) / 2, 1);
    EXPECT_NEAR((work.top + work.bottom) / 2, (place.top + place.bottom) / 2, 1);
}

// At the start the notices wait for the first window to be on screen: they
// are made only once nothing is left to paint, one an idle moment.
TEST_F(NoticeAheadTest, MadeAheadOnlyWhenEveryWindowIsPaintedOneAMoment) {
    gui::OwnerWindow first(true, "First Window");
    InvalidateRect(first, nullptr, TRUE);
    WhenIdle(PrepareNotice, owner_);
    RunIdleWork();
    EXPECT_TRUE(Notices(false).empty()) << "made while a window waited to be painted";
    IdleMoment();
    EXPECT_EQ(1u, Notices(false).size());
    IdleMoment();
    EXPECT_EQ(2u, Notices(false).size());
    IdleMoment();  // nothing more waits
    EXPECT_EQ(2u, Notices(false).size());
}

// Work waiting for an idle moment runs one piece a moment, in the order
// asked for; asked for again, a piece keeps its place and takes the last
// window asked for. While more waits, a message that does nothing wakes the
// loop, which would otherwise wait for the next message to come back.
TEST_F(NoticeAheadTest, IdleWorkRunsOneAMomentInTheOrderAskedFor) {
    static std::vector<std::pair<char, HWND>> ran;
    ran.clear();
    gui::OwnerWindow other;
    WhenIdle([](HWND w) { ran.push_back({'a', w}); }, owner_);
    auto b = [](HWND w) { ran.push_back({'b', w}); };
    WhenIdle(b, owner_);
    WhenIdle(b, other);
    {
        gui::OwnerWindow gone;
        WhenIdle([](HWND w) { ran.push_back({'c', w}); }, gone);
    }
    MSG message;
    IdleMoment();
    ASSERT_EQ(1u, ran.size());
    EXPECT_EQ('a', ran[0].first);
    ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE)) << "the loop is not woken";
    EXPECT_EQ(UINT(WM_NULL), message.message);
    IdleMoment();
    ASSERT_EQ(2u, ran.size());
    EXPECT_EQ('b', ran[1].first);
    EXPECT_EQ(other.Get(), ran[1].second);
    EXPECT_FALSE(PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE)) << "woken with nothing left to do";
    IdleMoment();
    EXPECT_EQ(2u, ran.size()) << "each piece runs once, none for a window that has gone";
}

// A notice prepared for another owner is not used: the notice is owned by
// the window it is run for.
TEST_F(NoticeAheadTest, ANoticeForAnotherOwnerIsMadeAnew) {
    gui::OwnerWindow other;
    PrepareNotice(other);
    const std::vector<HWND> ready = gui::TopWindows(kCaption, "#32770", false);
    HWND shown = Show(AddAlarm({0, "mine", 6}));
    ASSERT_NE(nullptr, shown);
    for (HWND w : ready) EXPECT_NE(w, shown);
    Settle();
    EXPECT_EQ(2u, Notices(false).size());  // the next ones, prepared for this owner
}

}  // namespace
