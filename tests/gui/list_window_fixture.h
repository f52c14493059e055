// The "Next Alarms" window opened as the main window opens it, in a program
// folder of its own, with its children found and small drivers for clicks
// that open modal windows.
#pragma once
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "list/list_internal.h"
#include "list/list_window.h"
#include "tests/gui/gui_harness.h"
#include "tests/gui/list_test_support.h"
#include "ui/app.h"
#include "ui/dpi.h"

namespace listtest {

constexpr DWORD kQuietMs = 300;  // long enough for a window that would open

class ListWindowFixture : public ProgramFixture {
protected:
    void SetUp() override {
        ProgramFixture::SetUp();
        static bool registered = RegisterListWindowClass(AppInstance);
        ASSERT_TRUE(registered);
    }

    void TearDown() override {
        if (window_ && IsWindow(window_)) DestroyWindow(window_);
        ProgramFixture::TearDown();
    }

    void Open() {
        window_ = CreateListWindow(MainWindow);
        ASSERT_NE(nullptr, window_);
        list_ = ChildOfClass(window_, WC_LISTVIEWA);
        toolbar_ = ChildOfClass(window_, TOOLBARCLASSNAMEA);
        status_ = ChildOfClass(window_, STATUSCLASSNAMEA);
        ASSERT_NE(nullptr, list_);
        ASSERT_NE(nullptr, toolbar_);
        ASSERT_NE(nullptr, status_);
        gui::Pump(50);
    }

    std::vector<std::string> Column(int column) const {
        std::vector<std::string> cells;
        for (int row = 0; row < gui::ListViewCount(list_); ++row)
            cells.push_back(gui::ListViewText(list_, row, column));
        return cells;
    }

    // Runs a toolbar click whose command opens a modal window, with the
    // script driving that window.
    bool ClickWithScript(int command, gui::ModalDriver::Script script) {
        gui::ModalDriver driver(std::move(script));
        ClickToolbarButton(toolbar_, command);
        return driver.Finish();
    }

    // No window of the caption turns up for a while after the click.
    void ExpectNothingOpens(int command, const char* caption) {
        ClickToolbarButton(toolbar_, command);
        gui::Pump(kQuietMs);
        EXPECT_EQ(nullptr, gui::FindTopWindow(caption)) << "command " << command;
    }

    // The list between the toolbar and the status bar: 27 from the top and
    // 45 less high at 96 DPI (in proportion at another), unless the bars are
    // taller, and then filling the room between them; the status bar split
    // in thirds.
    void ExpectLaidOut() const {
        const UINT dpi = ListControls.dpi;
        RECT client = {};
        GetClientRect(window_, &client);
        auto inClient = [&](HWND child) {
            RECT r = {};
            GetWindowRect(child, &r);
            MapWindowPoints(nullptr, window_, reinterpret_cast<POINT*>(&r), 2);
            return r;
        };
        RECT list = inClient(list_), bar = inClient(toolbar_), status = inClient(status_);
        EXPECT_EQ(0, list.left);
        EXPECT_EQ(std::max<LONG>(ScaleToDpi(27, dpi), bar.bottom), list.top);
        EXPECT_EQ(client.right, list.right);
        EXPECT_EQ(std::min<LONG>(client.bottom - ScaleToDpi(18, dpi), status.top), list.bottom);
        EXPECT_EQ(client.right, bar.right - bar.left);
        EXPECT_EQ(client.right, status.right - status.left);
        EXPECT_EQ(0, bar.top);
        EXPECT_LE(bar.bottom, list.top);
        EXPECT_LE(list.bottom, status.top);
        EXPECT_EQ(client.bottom, status.bottom);
        int parts[3] = {};
        SendMessageA(status_, SB_GETPARTS, 3, reinterpret_cast<LPARAM>(parts));
        EXPECT_EQ(client.right / 3, parts[0]);
        EXPECT_EQ(client.right * 2 / 3, parts[1]);
        EXPECT_EQ(-1, parts[2]);
    }

    HWND window_ = nullptr;
    HWND list_ = nullptr;
    HWND toolbar_ = nullptr;
    HWND status_ = nullptr;
};

}  // namespace listtest
