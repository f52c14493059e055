// The notice made ahead of its alarm: hidden until the firing shows it, the
// very window that was prepared, made again for the next alarm while the
// first is open, and centred on the screen as it is when it is shown.
#include <windows.h>
#include <gtest/gtest.h>

#include <vector>

#include "firing/notice.h"
#include "resources/resource.h"
#include "tests/gui/firing_test_support.h"
#include "tests/gui/gui_harness.h"
#include "ui/idle.h"

namespace {

constexpr const char* kCaption = "VokAlarm 1.22";

class NoticeAheadTest : public firingtest::FiringFixture {
protected:
    std::vector<HWND> Notices(bool visibleOnly) const {
        std::vector<HWND> mine;
        for (HWND w : gui::TopWindows(kCaption, "#32770", visibleOnly))
            if (GetWindow(w, GW_OWNER) == owner_.Get()) mine.push_back(w);
        return mine;
    }

    // Runs the notice of record and notes which window showed it and which
    // one was made ahead for the next alarm while it was open.
    HWND Show(uint32_t record, HWND* nextMade = nullptr, RECT* place = nullptr) {
        LoadAsFired(record);
        HWND shown = nullptr;
        gui::ModalDriver driver([&](gui::ModalDriver& d) {
            shown = d.WaitFor(kCaption);
            if (place) GetWindowRect(shown, place);
            d.WaitFor([&] { return Notices(false).size() == 2; }, "the next notice made ahead");
            for (HWND w : Notices(false))
                if (w != shown && nextMade) *nextMade = w;
            gui::Click(shown, IDOK);
            d.WaitGone(shown);
        });
        AlarmNotice(owner_);
        EXPECT_TRUE(driver.Finish());
        return shown;
    }
};

TEST_F(NoticeAheadTest, ThePreparedNoticeWaitsHiddenAndIsTheOneShown) {
    PrepareNotice(owner_);
    PrepareNotice(owner_);  // once is enough: no second one
    const std::vector<HWND> ready = Notices(false);
    ASSERT_EQ(1u, ready.size());
    EXPECT_FALSE(IsWindowVisible(ready[0]));
    EXPECT_TRUE(Notices(true).empty());
    EXPECT_EQ("", gui::Text(ready[0], IDC_AN_TEXT));  // nothing of an alarm in it yet

    // The next one is made while the first is open (an alarm of the same
    // moment shows it at once), and is new.
    const uint32_t first = AddAlarm({0, "first", 6});
    HWND madeDuring = nullptr;
    EXPECT_EQ(ready[0], Show(first, &madeDuring));
    EXPECT_FALSE(IsWindow(ready[0]));
    ASSERT_NE(nullptr, madeDuring);
    const std::vector<HWND> next = Notices(false);
    ASSERT_EQ(1u, next.size());
    EXPECT_EQ(madeDuring, next[0]);
    EXPECT_FALSE(IsWindowVisible(next[0]));
    EXPECT_EQ(next[0], Show(AddAlarm({0, "second", 6})));
}

// Made ahead where the screen's centre was; shown where the centre is now.
TEST_F(NoticeAheadTest, ANoticeMadeAheadIsCentredWhenShown) {
    PrepareNotice(owner_);
    const std::vector<HWND> ready = Notices(false);
    ASSERT_EQ(1u, ready.size());
    SetWindowPos(ready[0], nullptr, -900, 3000, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    RECT place = {};
    EXPECT_EQ(ready[0], Show(AddAlarm({0, "centred", 6}), nullptr, &place));
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof monitor;
    ASSERT_TRUE(GetMonitorInfoA(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &monitor));
    const RECT& work = monitor.rcWork;
    EXPECT_NEAR((work.left + work.right) / 2, (place.left + place.right) / 2, 1);
    EXPECT_NEAR((work.top + work.bottom) / 2, (place.top + place.bottom) / 2, 1);
}

// At the start the notice waits for the first window to be on screen: it
// is made only once nothing is left to paint.
TEST_F(NoticeAheadTest, MadeAheadOnlyWhenEveryWindowIsPainted) {
    gui::OwnerWindow first(true, "First Window");
    InvalidateRect(first, nullptr, TRUE);
    WhenIdle(PrepareNotice, owner_);
    RunIdleWork();
    EXPECT_TRUE(Notices(false).empty()) << "made while a window waited to be painted";
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
    RunIdleWork();
    EXPECT_EQ(1u, Notices(false).size());
    RunIdleWork();  // once: nothing more waits
    EXPECT_EQ(1u, Notices(false).size());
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
    EXPECT_EQ(1u, Notices(false).size());  // the next one, prepared for this owner
}

}  // namespace
