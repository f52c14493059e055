// The notice made ahead of its alarm: hidden until the firing shows it, the
// very window that was prepared, and made again for the next alarm.
#include <windows.h>
#include <gtest/gtest.h>

#include <vector>

#include "firing/notice.h"
#include "resources/resource.h"
#include "tests/gui/firing_test_support.h"
#include "tests/gui/gui_harness.h"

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

    // Runs the notice of record and notes which window showed it.
    HWND Show(uint32_t record) {
        LoadAsFired(record);
        HWND shown = nullptr;
        gui::ModalDriver driver([&](gui::ModalDriver& d) {
            shown = d.WaitFor(kCaption);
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

    const uint32_t first = AddAlarm({0, "first", 6});
    EXPECT_EQ(ready[0], Show(first));
    EXPECT_FALSE(IsWindow(ready[0]));

    // The next one is made as soon as the first has gone, and is new.
    const std::vector<HWND> next = Notices(false);
    ASSERT_EQ(1u, next.size());
    EXPECT_FALSE(IsWindowVisible(next[0]));
    EXPECT_EQ(next[0], Show(AddAlarm({0, "second", 6})));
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
