// Pictures for the eye of lines longer than their box: the status box's
// next-alarm line and a notice's text end in "..." rather than mid-word.
// Run with GUI_SHOTS naming a folder (scripts/shots); skipped otherwise.
#include <windows.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "firing/notice.h"
#include "tests/gui/firing_test_support.h"
#include "tests/gui/gui_harness.h"
#include "ui/message_box.h"

namespace {

class LongLinesShots : public firingtest::FiringFixture {
protected:
    void SetUp() override {
        if (!std::getenv("GUI_SHOTS")) GTEST_SKIP() << "GUI_SHOTS is not set";
        FiringFixture::SetUp();
    }
};

TEST_F(LongLinesShots, StatusBoxAndNotice) {
    gui::ModalDriver box([](gui::ModalDriver& d) {
        HWND shown = d.WaitFor("VokAlarm 1.22");
        EXPECT_TRUE(gui::Snapshot("long-status-box", shown));
        gui::PressEscape(shown);
        d.WaitGone(shown);
    });
    ShowMessage(nullptr, MessagePlain,
                "Next alarm at 12:05:34 AM on 12/21/2026 -\"Call the plumber about the kitchen tap\"",
                "", "Windows UpTime", "2 Hrs, 5 Mns, 3 Scs");
    EXPECT_TRUE(box.Finish());

    LoadAsFired(AddAlarm({0, "WWWW Wide words that fill the whole line", 6}));
    gui::ModalDriver notice([](gui::ModalDriver& d) {
        HWND shown = d.WaitFor("VokAlarm 1.22");
        EXPECT_TRUE(gui::Snapshot("long-notice", shown));
        gui::Click(shown, IDOK);
        d.WaitGone(shown);
    });
    AlarmNotice(owner_);
    EXPECT_TRUE(notice.Finish());

    // A monthly alarm's notice: its repeat in words under the text.
    const uint32_t monthly = AddAlarm({0, "Team meeting", 6, 0, RepeatWeekDayOfMonth});
    AlarmTable.WriteNumber(monthly, Field::Tue, 1);
    AlarmTable.WriteNumber(monthly, Field::Reserved3, 2);
    LoadAsFired(monthly);
    gui::ModalDriver repeat([](gui::ModalDriver& d) {
        HWND shown = d.WaitFor("VokAlarm 1.22");
        EXPECT_TRUE(gui::Snapshot("notice-monthly", shown));
        gui::Click(shown, IDOK);
        d.WaitGone(shown);
    });
    AlarmNotice(owner_);
    EXPECT_TRUE(repeat.Finish());
}

}  // namespace
