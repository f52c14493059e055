// Every alarm's own number for calendars: given by the one way to add a
// record, a new one for a copy of an alarm, kept through a save; never 0,
// and never the same twice in one run.
#include <gtest/gtest.h>

#include <set>

#include "core/add_record.h"
#include "core/alarm_record.h"
#include "core/alarm_uid.h"
#include "core/state.h"
#include "store/alarm_table.h"
#include "store_test_files.h"

using namespace storetest;

namespace {

class AlarmUidTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(OpenAlarmTable(AlarmTable, file.c_str()), 1); }
    void TearDown() override { AlarmTable.CloseRecordFile(); }
    ScratchFile file{"alarm_uid"};
};

TEST_F(AlarmUidTest, AddedAlarmsAndTheirCopiesHaveNumbersOfTheirOwn) {
    const uint32_t alarm = AddAlarmRecord();
    ASSERT_NE(0u, alarm);
    AlarmTable.CommitRecord(alarm);
    const uint32_t number = AlarmUidOf(AlarmTable, alarm);
    EXPECT_NE(0u, number);
    const uint32_t copy = AddAlarmRecord();
    ASSERT_EQ(1, CopyAlarmRecord(alarm, copy));
    AlarmTable.CommitRecord(copy);
    EXPECT_NE(0u, AlarmUidOf(AlarmTable, copy));
    EXPECT_NE(number, AlarmUidOf(AlarmTable, copy));
    // An editor's save leaves it as it is.
    WorkingAlarmRecord w;
    ReadAlarm(AlarmTable, alarm, w);
    w.Time += 1;
    WriteAlarm(AlarmTable, alarm, w);
    EXPECT_EQ(number, AlarmUidOf(AlarmTable, alarm));
}

TEST(AlarmUid, DrawsAreNeverZeroAndNeverMeetInOneRun) {
    std::set<uint32_t> drawn;
    for (int i = 0; i < 10000; ++i) {
        const uint32_t uid = NewAlarmUid();
        EXPECT_NE(0u, uid);
        drawn.insert(uid);
    }
    EXPECT_EQ(10000u, drawn.size());
}

}  // namespace
