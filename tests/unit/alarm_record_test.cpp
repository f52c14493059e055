// ReadAlarm and WriteAlarm: every field of a record, each in its own field,
// written as one change; the Reserved fields read, never written, and kept
// by the engine's moves.
#include <gtest/gtest.h>

#include <string>

#include "core/alarm_record.h"
#include "store/alarm_table.h"
#include "store_test_files.h"
#include "tests/support/reserved_fields.h"

using namespace storetest;

namespace {

class AlarmRecordTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(OpenAlarmTable(t, file.c_str()), 1); }
    void Reopen() {
        t.CloseRecordFile();
        ASSERT_EQ(OpenAlarmTable(t, file.c_str()), 1);
    }
    ScratchFile file{"alarm_record"};
    RecordFile t;
};

// Distinct values in every field, texts as long as their fields hold; the
// Reserved members other than the record's, which WriteAlarm must not store.
WorkingAlarmRecord Busy() {
    WorkingAlarmRecord w;
    w.Time = 0x01DA00000000BEEFull;
    w.RepeatMode = 2;
    w.RepeatCount = 14;
    w.RepeatUnit = 5;
    w.RepeatSound = 1;
    w.Enabled = 1;
    w.Action = 9;
    w.CutOffWarn = 7;
    std::string(kAlarmTextSize, 't').copy(w.Text, kAlarmTextSize);
    std::string(kAlarmTextSize, 'f').copy(w.FilePath, kAlarmTextSize);
    std::string(kAlarmParametersSize, 'p').copy(w.Parameters, kAlarmParametersSize);
    w.Flags = 6;
    for (uint32_t d = 0; d < 7; ++d) w.Days[d] = d % 2;
    for (size_t i = 0; i < kReservedFieldCount; ++i) w.Reserved[i] = 1;
    return w;
}

TEST_F(AlarmRecordTest, EveryFieldGoesToItsOwnFieldAndComesBack) {
    reserved::Mark(t, 1);
    const WorkingAlarmRecord w = Busy();
    WriteAlarm(t, 1, w);
    EXPECT_FALSE(t.IsPending(1));
    Reopen();
    // Field by field as the table numbers them, so that a swap on both ways shows.
    const struct {
        uint32_t field, value;
    } numbers[] = {
        {Field::RepeatMode, 2},  {Field::Enabled, 1},     {Field::TimeHigh, 0x01DA0000u},
        {Field::TimeLow, 0xBEEFu}, {Field::RepeatCount, 14}, {Field::Action, 9},
        {Field::Flags, 6},       {Field::RepeatSound, 1}, {Field::RepeatUnit, 5},
        {Field::CutOffWarn, 7},
    };
    for (const auto& n : numbers) EXPECT_EQ(n.value, t.ReadNumber(1, n.field)) << "field " << n.field;
    for (uint32_t d = 0; d < 7; ++d) EXPECT_EQ(d % 2, t.ReadNumber(1, Field::Sun + d)) << "day " << d;
    EXPECT_EQ(reserved::Marks(), reserved::Of(t, 1));
    EXPECT_EQ(std::string(kAlarmTextSize, 't'), t.ReadText(1, Field::Text));
    EXPECT_EQ(std::string(kAlarmTextSize, 'f'), t.ReadText(1, Field::FilePath));
    EXPECT_EQ(std::string(kAlarmParametersSize, 'p'), t.ReadText(1, Field::Parameters));

    WorkingAlarmRecord back;
    ReadAlarm(t, 1, back);
    EXPECT_EQ(w.Time, back.Time);
    EXPECT_EQ(2023, back.Calendar.Year);
    EXPECT_TRUE(back.CutOffInUse);
    EXPECT_FALSE(back.Casual);
    EXPECT_TRUE(back.Subtle);
    EXPECT_TRUE(back.MathsTest);  // Flags above 3
    EXPECT_STREQ(w.Text, back.Text);
    EXPECT_STREQ(w.FilePath, back.FilePath);
    EXPECT_STREQ(w.Parameters, back.Parameters);
    for (uint32_t d = 0; d < 7; ++d) EXPECT_EQ(w.Days[d], back.Days[d]);
    for (size_t i = 0; i < kReservedFieldCount; ++i)
        EXPECT_EQ(reserved::MarkOf(reserved::kFields[i]), back.Reserved[i]) << "field " << reserved::kFields[i];

    // A record written back as it was read is the same record, byte for byte.
    const Bytes before = ReadBytes(file.path);
    WriteAlarm(t, 1, back);
    EXPECT_EQ(before, ReadBytes(file.path));
}

// A record the caller holds, or a batch, takes the whole alarm with it and
// writes it at its own commit.
TEST_F(AlarmRecordTest, AHeldRecordOrABatchWritesTheAlarmAtItsEnd) {
    reserved::Mark(t, 1);
    for (bool batch : {false, true}) {
        SCOPED_TRACE(batch ? "batch" : "held record");
        WorkingAlarmRecord w = Busy();
        w.RepeatCount = batch ? 21 : 22;
        const Bytes before = ReadBytes(file.path);
        if (batch)
            t.BeginBatch();
        else
            t.BeginRecord(1);
        WriteAlarm(t, 1, w);
        EXPECT_TRUE(t.IsPending(1));
        EXPECT_EQ(before, ReadBytes(file.path));
        if (batch)
            t.EndBatch();
        else
            t.CommitRecord(1);
        EXPECT_FALSE(t.IsPending(1));
        Reopen();
        EXPECT_EQ(w.RepeatCount, t.ReadNumber(1, Field::RepeatCount));
        EXPECT_EQ(reserved::Marks(), reserved::Of(t, 1));
    }
}

// A compaction and CopyRecord move records whole: the Reserved fields go
// with them, into the file.
TEST_F(AlarmRecordTest, TheReservedFieldsMoveWithACompactionAndACopy) {
    while (t.Capacity() < 60) t.GrowSlots();
    for (uint32_t r = 2; r <= 60; ++r) t.SetRecordStatus(r, r == 57 ? Live : Deleted);
    reserved::Mark(t, 57);
    const uint32_t copy = t.AddRecord();
    ASSERT_LT(t.Capacity(), 60u);  // the add compacted and shrank
    const uint32_t moved = t.RecordAfterAdd(57);
    ASSERT_NE(57u, moved);
    ASSERT_EQ(1, t.CopyRecord(moved, copy));
    Reopen();
    EXPECT_EQ(reserved::Marks(), reserved::Of(t, moved));
    EXPECT_EQ(reserved::Marks(), reserved::Of(t, copy));
}

}  // namespace
