// The alarm table: a new database byte for byte, alarm numbers around
// templates, templates copied into new alarms, and alarm times.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/file.h"
#include "store/alarm_table.h"
#include "store/text.h"
#include "store_test_files.h"

using namespace storetest;

namespace {

// Types run by position: fields 15 and 16 have type 13, field 17 has type 12, and the rest of 1 to
// 25 have type 2. Type 0 is the answer for a number off either end, so callers can tell it from a
// real field.
TEST(AlarmTable, FieldTypes) {
    for (uint32_t f = 1; f <= 25; ++f) {
        uint32_t expected = (f == 15 || f == 16) ? 13u : f == 17 ? 12u : 2u;
        EXPECT_EQ(AlarmFieldType(f), expected) << f;
    }
    EXPECT_EQ(AlarmFieldType(0), 0u);
    EXPECT_EQ(AlarmFieldType(26), 0u);
}

TEST(AlarmTable, NewDatabaseIsByteExact) {
    ScratchFile file("new");
    RecordFile t;
    ASSERT_EQ(OpenAlarmTable(t, file.c_str()), 1);
    EXPECT_EQ(t.FieldCount(), 25u);
    EXPECT_EQ(t.RecordSize(), 754u);
    EXPECT_EQ(t.Capacity(), 10u);
    EXPECT_EQ(t.LiveCount(), 1u);
    EXPECT_EQ(t.FirstLive(), 1u);
    t.CloseRecordFile();

    Bytes b = ReadBytes(file.path);
    // The length is 1454 bytes of header and field descriptions plus ten slots of 754 bytes: 1454
    // + 7540 = 8994. The buffer starts as zeros, so any byte not set below must also be zero in
    // the file.
    Bytes expected(8994, 0);
    std::memcpy(expected.data(), "DATA0002", 8);
    PutWord(expected, 608, 1);
    PutWord(expected, 674, 1);
    PutWord(expected, 1276, 2);
    PutWord(expected, 1278, 25);
    PutWord(expected, 1280, 10);
    PutWord(expected, 1282, 10);
    // Entry 0 is the slot's status word; entry f is where field f starts inside a slot. The gaps
    // give the widths: 4 bytes for type 2, 300 for type 13 and 64 for type 12, so a slot takes 2 +
    // 22 * 4 + 2 * 300 + 64 = 754 bytes.
    const uint32_t slotOffsets[26] = {0,   2,   6,   10,  14,  18,  22,  26,  30,
                                      34,  38,  42,  46,  50,  54,  58,  358, 658,
                                      722, 726, 730, 734, 738, 742, 746, 750};
    // Each field has a four-byte description: its type, then its place in the file within slot 1.
    // Field 1 puts 2 at 1354 and 1454 + 2 = 1456 at 1356. The 25 descriptions end at 1454, exactly
    // where the slots begin.
    for (uint32_t f = 1; f <= 25; ++f) {
        PutWord(expected, 1354 + 4 * (f - 1), AlarmFieldType(f));
        PutWord(expected, 1354 + 4 * (f - 1) + 2, 1454 + slotOffsets[f]);
    }
    PutWord(expected, 1454, Live);  // slot 1 holds the blank alarm
    EXPECT_EQ(b, expected);
}

TEST(AlarmTable, ExistingDatabaseOpensUnchanged) {
    ScratchFile file("again");
    {
        RecordFile t;
        ASSERT_EQ(OpenAlarmTable(t, file.c_str()), 1);
        t.WriteText(1, Field::Text, "keep me");
    }
    // The first table has gone out of scope by now, so these bytes are what a second open finds.
    Bytes before = ReadBytes(file.path);
    RecordFile t;
    ASSERT_EQ(OpenAlarmTable(t, file.c_str()), 1);
    EXPECT_STREQ(t.ReadText(1, Field::Text), "keep me");
    t.CloseRecordFile();
    EXPECT_EQ(ReadBytes(file.path), before);
}

TEST(AlarmTable, UnreadableDatabaseIsNotReplaced) {
    ScratchFile file("unreadable");
    {
        RecordFile t;
        ASSERT_EQ(OpenAlarmTable(t, file.c_str()), 1);
    }
    Bytes before = ReadBytes(file.path);
    platform::ResetFaults();
    platform::Faults().failRead = 1;
    RecordFile t;
    // A failed read must be told apart from a missing database, or the alarms would be overwritten
    // with a blank table. EXPECT lets the test go on after a failure, so the faults are still
    // cleared on the next line.
    EXPECT_EQ(OpenAlarmTable(t, file.c_str()), 0);
    platform::ResetFaults();
    EXPECT_FALSE(t.IsOpen());
    EXPECT_EQ(ReadBytes(file.path), before);
}

TEST(AlarmTable, MissingFolderLeavesTheTableClosed) {
    RecordFile t;
    std::string path = testing::TempDir() + "store_no_such_folder/sVokAlm.dat";
    EXPECT_EQ(OpenAlarmTable(t, path.c_str()), 0);
    EXPECT_FALSE(t.IsOpen());
    // Adding to a closed table answers 0, which is no record number, since slots count from 1.
    EXPECT_EQ(t.AddRecord(), 0u);
}

class Alarms : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(OpenAlarmTable(t, file.c_str()), 1); }
    uint32_t NewAlarm(const char* text) {
        uint32_t r = t.AddRecord();
        t.WriteText(r, Field::Text, text);
        t.WriteNumber(r, Field::Enabled, 1);
        return r;
    }
    // Members are destroyed in reverse order, so the table goes before the scratch file it was
    // opened on.
    ScratchFile file{"alarms"};
    RecordFile t;
};

TEST_F(Alarms, NumbersCountOnlyLiveRecords) {
    NewAlarm("two");
    uint32_t tmpl = NewAlarm("template");
    NewAlarm("four");
    ASSERT_EQ(tmpl, 3u);
    // The template keeps slot 3 but leaves the live count. Slots 1, 2 and 4 therefore have
    // ordinals 1, 2 and 3, and LiveOrdinal and NthLive must undo each other.
    t.SetRecordStatus(tmpl, NormalTemplate);
    struct Case {
        uint32_t record, ordinal;
    } cases[] = {{1, 1}, {2, 2}, {4, 3}};
    for (const Case& c : cases) {
        EXPECT_EQ(t.LiveOrdinal(c.record), c.ordinal);
        EXPECT_EQ(t.NthLive(c.ordinal), c.record);
    }
    EXPECT_EQ(t.LiveCount(), 3u);  // "Alarm 3 of 3" for slot 4
    EXPECT_EQ(t.NthLive(4), 0u);
    EXPECT_EQ(t.NextLive(2), 4u);
    // SearchForward takes its text from this member of the table. "templ" matches the text in slot
    // 3, so the 0 below comes from the record's status and not from a missing match.
    std::strcpy(t.SearchText, "templ");
    EXPECT_EQ(t.SearchForward(0), 0u);  // a template is never found
    t.DeleteRecord(2);
    EXPECT_EQ(t.LiveOrdinal(4), 2u);  // later alarms move up by one
}

TEST_F(Alarms, NewAlarmCopiesItsTemplate) {
    // No template yet: the options dialog makes room and marks a new record.
    EXPECT_EQ(t.FindByStatus(NormalTemplate), 0u);
    ASSERT_EQ(t.GrowSlots(), 1);
    uint32_t tmpl = t.AddRecord();
    ASSERT_EQ(t.SetRecordStatus(tmpl, NormalTemplate), 1);
    t.WriteNumber(tmpl, Field::RepeatMode, 2);
    t.WriteNumber(tmpl, Field::RepeatCount, 10);
    t.WriteNumber(tmpl, Field::Flags, FlagBit::Casual | FlagBit::Subtle);
    t.WriteText(tmpl, Field::FilePath, "C:\\sounds\\bell.wav");
    EXPECT_EQ(t.LiveCount(), 1u);

    uint32_t alarm = t.AddRecord();
    // Looked up after the add, because adding a record can compact the table and change record
    // numbers.
    uint32_t found = t.FindByStatus(NormalTemplate);
    ASSERT_EQ(found, tmpl);
    ASSERT_EQ(t.CopyRecord(found, alarm), 1);
    // Written after the copy, which would otherwise replace it with the template's time of 0. The
    // copy brings over the options but leaves the new record Live.
    WriteAlarmTime(t, alarm, 0x01D9000012345678ull);
    EXPECT_EQ(t.RecordStatusOf(alarm), static_cast<uint32_t>(Live));
    EXPECT_EQ(t.ReadNumber(alarm, Field::RepeatMode), 2u);
    EXPECT_EQ(t.ReadNumber(alarm, Field::Flags) & FlagBit::Casual, FlagBit::Casual);
    EXPECT_EQ(t.ReadNumber(alarm, Field::Flags) & FlagBit::Subtle, FlagBit::Subtle);
    EXPECT_STREQ(t.ReadText(alarm, Field::FilePath), "C:\\sounds\\bell.wav");
    EXPECT_EQ(ReadAlarmTime(t, alarm), 0x01D9000012345678ull);
    EXPECT_EQ(ReadAlarmTime(t, tmpl), 0u);
    EXPECT_EQ(t.LiveCount(), 2u);
}

TEST_F(Alarms, AlarmTimeIsSplitIntoHighAndLow) {
    // The values sit around the 32-bit split: 0xFFFFFFFF is high 0 with low all ones, and
    // 0x100000000 is high 1 with low 0.
    const uint64_t times[] = {0ull, 1ull, 0xFFFFFFFFull, 0x100000000ull, 0x01DA5E3B9C4F8000ull,
                              0xFFFFFFFFFFFFFFFFull};
    for (uint64_t time : times) {
        WriteAlarmTime(t, 1, time);
        EXPECT_EQ(ReadAlarmTime(t, 1), time);
        EXPECT_EQ(t.ReadNumber(1, Field::TimeHigh), static_cast<uint32_t>(time >> 32));
        EXPECT_EQ(t.ReadNumber(1, Field::TimeLow), static_cast<uint32_t>(time));
    }
    // A leftover number in the table must not show through: record 0 reads as time 0, not 77.
    t.CurrentNumber = 77;
    EXPECT_EQ(ReadAlarmTime(t, 0), 0u);
}

TEST_F(Alarms, SnoozeCopyFollowsItsAlarmThroughACompaction) {
    // 60 slots, the alarm to snooze high up, most others deleted.
    while (t.Capacity() < 60) t.GrowSlots();
    // Multiples of 3 stay live, 20 of them, beside the blank alarm in slot 1. Each text is the
    // record's old number, so a record can still be recognised after it moves.
    for (uint32_t r = 2; r <= 60; ++r) {
        t.SetRecordStatus(r, r % 3 == 0 ? Live : Deleted);
        char text[16];
        FormatDecimal(r, text);
        t.WriteText(r, Field::Text, text);
    }
    uint32_t snoozed = 57;
    uint32_t copy = t.AddRecord();
    ASSERT_LT(t.Capacity(), 60u);  // the add compacted and shrank
    // The add may renumber records, so the old number 57 has to be translated before use. Copying
    // from 57 itself would take another record or none.
    uint32_t now = t.RecordAfterAdd(snoozed);
    EXPECT_NE(now, snoozed);
    EXPECT_STREQ(t.ReadText(now, Field::Text), "57");
    ASSERT_EQ(t.CopyRecord(now, copy), 1);
    t.WriteNumber(copy, Field::RepeatMode, 1);  // "Delete After"
    EXPECT_STREQ(t.ReadText(copy, Field::Text), "57");
    EXPECT_EQ(t.RecordStatusOf(copy), static_cast<uint32_t>(Live));
    EXPECT_EQ(t.LiveCount(), 22u);  // 1 + 20 + the copy
}

}  // namespace
