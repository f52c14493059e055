// How long the list window takes to open with a large database against a
// small one, end to end in one run: create, fill, show and paint. Disabled by
// default; scripts/bench-list runs it and prints the figures and the ratio.
//
// The two databases are opened in turn, run after run, so that whatever the
// machine (and Wine, and the X server) does meanwhile falls on both alike.
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "list/list_window.h"
#include "tests/gui/list_test_support.h"

namespace {

using listtest::FixedNow;


constexpr int kRuns = 15;

class ListWindowBench : public listtest::ProgramFixture {
protected:
    void TearDown() override {
        AlarmTable.CloseRecordFile();
        for (const std::string& path : extra_) DeleteFileA(path.c_str());
        ProgramFixture::TearDown();
    }

    // A database of its own with that many alarms, every one still to come,
    // in an order unlike the slot order.
    std::string MakeDatabase(int alarms) {
        std::string path = std::string(folder_) + "bench" + std::to_string(alarms) + ".dat";
        extra_.push_back(path);
        DeleteFileA(path.c_str());
        AlarmTable.CloseRecordFile();
        EXPECT_TRUE(OpenAlarmTable(AlarmTable, path.c_str()));
        AlarmTable.DeleteRecord(1);
        for (int i = 0; i < alarms; ++i) {
            AlarmTime time =
                FixedNow() + static_cast<AlarmTime>((i * 7919) % alarms + 1) * kMinute;
            AddAlarm(time, "benchmark alarm");
        }
        AlarmTable.CloseRecordFile();
        return path;
    }

    // Milliseconds from the request to a painted window with its rows.
    double OpenOnce(const std::string& database, int rows) {
        AlarmTable.CloseRecordFile();
        EXPECT_TRUE(AlarmTable.OpenRecordFile(database.c_str()));
        gui::Pump(20);
        LARGE_INTEGER frequency, start, end;
        QueryPerformanceFrequency(&frequency);
        QueryPerformanceCounter(&start);
        HWND window = CreateListWindow(MainWindow);
        UpdateWindow(window);
        HWND list = FindWindowExA(window, nullptr, WC_LISTVIEWA, nullptr);
        UpdateWindow(list);
        QueryPerformanceCounter(&end);
        EXPECT_EQ(rows, SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
        DestroyWindow(window);
        return 1000.0 * double(end.QuadPart - start.QuadPart) / double(frequency.QuadPart);
    }

    std::vector<std::string> extra_;
};

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

TEST_F(ListWindowBench, DISABLED_OpenWithTenThousandAgainstTenAlarms) {
    ASSERT_TRUE(RegisterListWindowClass(AppInstance));
    const std::string small = MakeDatabase(10);
    const std::string full = MakeDatabase(101);
    const std::string large = MakeDatabase(10000);
    // One window outside the figures, so that neither pays for loading the
    // common controls.
    OpenOnce(small, 10);
    std::vector<double> smallTimes, fullTimes, largeTimes;
    for (int run = 0; run < kRuns; ++run) {
        smallTimes.push_back(OpenOnce(small, 10));
        fullTimes.push_back(OpenOnce(full, 101));
        largeTimes.push_back(OpenOnce(large, 101));
    }
    const double smallMs = Median(smallTimes);
    const double fullMs = Median(fullTimes);
    const double largeMs = Median(largeTimes);
    // 101 alarms fill the list as 10,000 do: the difference between those two
    // is what the size of the database costs, the rest is drawing a full list.
    std::printf("list window open, 10 alarms:     %8.2f ms (median of %d)\n", smallMs, kRuns);
    std::printf("list window open, 101 alarms:    %8.2f ms (median of %d)\n", fullMs, kRuns);
    std::printf("list window open, 10,000 alarms: %8.2f ms (median of %d)\n", largeMs, kRuns);
    std::printf("ratio 10,000 / 10 alarms: %.2f\n", largeMs / smallMs);
    std::printf("ratio 10,000 / 101 alarms: %.2f\n", largeMs / fullMs);
    RecordProperty("small_ms", std::to_string(smallMs));
    RecordProperty("large_ms", std::to_string(largeMs));
}

}  // namespace
