// The record-file engine: slots, the scans over live records, growth,
// compaction and shrinking.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "store/record_file.h"
#include "store/text.h"
#include "store_test_files.h"

using namespace storetest;

namespace {

// ---- scans ------------------------------------------------------------------

class Scans : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(MakeTable(t, file.c_str(), {2}));
        for (int i = 0; i < 5; ++i) ASSERT_EQ(t.AddRecord(), uint32_t(i + 1));
    }
    ScratchFile file{"scans"};
    RecordFile t;
};

TEST_F(Scans, NumberLiveRecordsAroundADeletedOne) {
    t.DeleteRecord(3);
    EXPECT_EQ(t.LiveCount(), 4u);
    EXPECT_EQ(t.LiveOrdinal(5), 4u);
    EXPECT_EQ(t.NthLive(3), 4u);
    EXPECT_EQ(t.NextLive(2), 4u);
    EXPECT_EQ(t.PreviousLive(4), 2u);
    EXPECT_EQ(t.NextLive(5), 5u);  // the last live record answers itself
    EXPECT_EQ(t.PreviousLive(1), 1u);
    EXPECT_EQ(t.NextLive(0), 0u);
    EXPECT_EQ(t.PreviousLive(0), 0u);
    EXPECT_EQ(t.LiveOrdinal(0), 0u);
    EXPECT_EQ(t.NthLive(0), 0u);
    EXPECT_EQ(t.NthLive(5), 0u);
    EXPECT_EQ(t.LiveOrdinal(0xFFFFFFFFu), 4u);
    EXPECT_EQ(t.PreviousLive(0xFFFFFFFFu), 5u);
    EXPECT_EQ(t.NextLive(0xFFFFFFFFu), 0xFFFFFFFFu);
    EXPECT_EQ(t.FindByStatus(Deleted), 3u);
    EXPECT_EQ(t.FindByStatus(Empty), 6u);
    EXPECT_EQ(t.FindByStatus(NormalTemplate), 0u);
    EXPECT_EQ(t.FirstLive(), 1u);
}

TEST_F(Scans, TemplatesAreSteppedOverAndNeverCounted) {
    t.SetRecordStatus(3, NormalTemplate);
    t.SetRecordStatus(1, InstantTemplate);
    EXPECT_EQ(t.LiveCount(), 3u);
    EXPECT_EQ(t.FirstLive(), 2u);
    EXPECT_EQ(t.NextLive(2), 4u);
    EXPECT_EQ(t.PreviousLive(4), 2u);
    EXPECT_EQ(t.PreviousLive(2), 2u);
    EXPECT_EQ(t.LiveOrdinal(4), 2u);
    EXPECT_EQ(t.NthLive(3), 5u);
    EXPECT_EQ(t.FindByStatus(NormalTemplate), 3u);
    EXPECT_EQ(t.FindByStatus(InstantTemplate), 1u);
}

std::vector<uint32_t> Walk(RecordFile& t, uint32_t after = 0) {
    std::vector<uint32_t> seen;
    for (uint32_t r : LiveRecords(t, after)) seen.push_back(r);
    return seen;
}

TEST_F(Scans, LiveRecordsVisitsEachLiveSlotOnce) {
    t.SetRecordStatus(1, NormalTemplate);
    t.DeleteRecord(3);
    EXPECT_EQ(Walk(t), (std::vector<uint32_t>{2, 4, 5}));
    EXPECT_EQ(Walk(t, 2), (std::vector<uint32_t>{4, 5}));
    EXPECT_EQ(Walk(t, 3), (std::vector<uint32_t>{4, 5}));  // from a slot that is not live
    EXPECT_TRUE(Walk(t, 5).empty());
    EXPECT_TRUE(Walk(t, 0xFFFFFFFFu).empty());
    t.DeleteRecord(5);
    EXPECT_EQ(Walk(t), (std::vector<uint32_t>{2, 4}));  // the last live slot is not the last slot
    t.CloseRecordFile();
    EXPECT_TRUE(Walk(t).empty());
    EXPECT_TRUE(Walk(t, 2).empty());
}

// The body may delete or change the record it is on: the walk goes on to
// the next live one, and ends after the last.
TEST_F(Scans, LiveRecordsGoesOnPastARecordTheBodyDeletes) {
    std::vector<uint32_t> seen;
    for (uint32_t r : LiveRecords(t)) {
        seen.push_back(r);
        if (r % 2 == 1) t.DeleteRecord(r);
        else t.WriteNumber(r, 1, 7);
    }
    EXPECT_EQ(seen, (std::vector<uint32_t>{1, 2, 3, 4, 5}));
    EXPECT_EQ(Walk(t), (std::vector<uint32_t>{2, 4}));
    EXPECT_EQ(t.ReadNumber(4, 1), 7u);
}

// A reused slot never shows the deleted record: not in memory, and not in
// the file once the new record is written.
TEST_F(Scans, AddRecordReusesTheLowestFreeSlotBlank) {
    t.WriteNumber(2, 1, 555);
    t.WriteNumber(4, 1, 444);
    t.DeleteRecord(4);
    t.DeleteRecord(2);
    EXPECT_EQ(t.RecordStatusOf(2), static_cast<uint32_t>(Deleted));
    EXPECT_EQ(t.ReadNumber(2, 1), 0u);
    EXPECT_EQ(t.AddRecord(), 2u);
    EXPECT_EQ(t.ReadNumber(2, 1), 0u);
    EXPECT_EQ(t.AddRecord(), 4u);
    EXPECT_EQ(t.AddRecord(), 6u);
    ASSERT_EQ(t.CommitRecord(4), 1);
    t.CloseRecordFile();
    Bytes b = ReadBytes(file.path);
    for (uint32_t slot : {2u, 4u}) EXPECT_EQ(Slice(b, 1358 + (slot - 1) * 6 + 2, 4), Bytes(4, 0)) << slot;
    ASSERT_TRUE(t.OpenRecordFile(file.c_str()));
    EXPECT_EQ(t.RecordStatusOf(4), uint32_t(Live));
    EXPECT_EQ(t.RecordStatusOf(2), uint32_t(Deleted));  // added, never written: not in the file
}

// ---- growth, compaction, shrinking ------------------------------------------

TEST(RecordGrowth, TenthAddFitsEleventhGrows) {
    ScratchFile file("grow");
    RecordFile t;
    ASSERT_TRUE(MakeTable(t, file.c_str(), {2, 13}));
    uint64_t base = ReadBytes(file.path).size();
    for (uint32_t i = 1; i <= 10; ++i) ASSERT_EQ(t.AddRecord(), i);
    EXPECT_EQ(t.Capacity(), 10u);  // the tenth ran at 90 %
    EXPECT_EQ(ReadBytes(file.path).size(), base);
    EXPECT_EQ(t.AddRecord(), 11u);
    EXPECT_EQ(t.Capacity(), 20u);
    Bytes b = ReadBytes(file.path);
    EXPECT_EQ(b.size(), base + 10u * t.RecordSize());
    EXPECT_EQ(Word(b, 1280), 20u);
    EXPECT_EQ(t.GrowSlots(), 1);
    EXPECT_EQ(Word(ReadBytes(file.path), 1280), 30u);
    EXPECT_EQ(t.LiveCount(), 11u);
}

TEST(RecordGrowth, NoFreeSlotMeansNoRecord) {
    ScratchFile file("full");
    RecordFile t;
    ASSERT_TRUE(MakeTable(t, file.c_str(), {2}));
    for (uint32_t i = 1; i <= 10; ++i) t.SetRecordStatus(i, i == 1 ? Live : NormalTemplate);
    EXPECT_EQ(t.AddRecord(), 0u);  // 10 % live, 10 slots: neither grows nor compacts
    EXPECT_EQ(t.Capacity(), 10u);
}

// 65,530 slots is the largest table: ten more would not fit the header's
// word. Full, it refuses every add and says so; one freed slot takes the next.
TEST(RecordGrowth, AFullTableRefusesAddsUntilASlotIsFreed) {
    ScratchFile file("largest");
    RecordFile t;
    ASSERT_TRUE(MakeTable(t, file.c_str(), {0}));  // one Num8: 3-byte slots
    t.CloseRecordFile();
    Bytes b = ReadBytes(file.path);
    constexpr uint32_t kLargest = 65530;
    const size_t area = 1354 + 4;
    b.resize(area + size_t(kLargest) * 3, 0);
    PutWord(b, 1280, kLargest);
    for (size_t slot = 0; slot < kLargest; ++slot) PutWord(b, area + slot * 3, Live);
    WriteBytes(file.path, b);
    ASSERT_EQ(t.OpenRecordFile(file.c_str()), 1);
    ASSERT_EQ(t.Capacity(), kLargest);
    EXPECT_TRUE(t.IsFull());
    EXPECT_EQ(t.AddRecord(), 0u);
    EXPECT_EQ(t.GrowSlots(), 0);
    t.DeleteRecord(777);
    EXPECT_FALSE(t.IsFull());
    EXPECT_EQ(t.AddRecord(), 777u);
    EXPECT_TRUE(t.IsFull());

    RecordFile closed;
    EXPECT_FALSE(closed.IsFull());  // refused for another reason: not "full"
}

// A table of `capacity` slots with records at the given slots; each record
// carries its slot number as its identity in field 1 and its status.
void Populate(RecordFile& t, uint32_t capacity, const std::vector<uint32_t>& slots,
              uint32_t templateSlot = 0) {
    while (t.Capacity() < capacity) ASSERT_EQ(t.GrowSlots(), 1);
    for (uint32_t s : slots) {
        t.SetRecordStatus(s, s == templateSlot ? NormalTemplate : Live);
        t.WriteNumber(s, 1, s);
        char text[16];
        FormatDecimal(s, text);
        t.WriteText(s, 2, text);
    }
}

std::vector<uint32_t> Range(uint32_t from, uint32_t to) {
    std::vector<uint32_t> v;
    for (uint32_t i = from; i <= to; ++i) v.push_back(i);
    return v;
}

struct ThresholdCase {
    const char* name;
    uint32_t capacity;
    uint32_t live;
    uint32_t capacityAfter;
    uint32_t added;
};

class RecordThresholds : public testing::TestWithParam<ThresholdCase> {};

TEST_P(RecordThresholds, AddRecordCompactsAndShrinksOnlyBelowSeventyPercent) {
    const ThresholdCase& c = GetParam();
    ScratchFile file("thresh");
    RecordFile t;
    ASSERT_TRUE(MakeTable(t, file.c_str(), {2, 11}));
    Populate(t, c.capacity, Range(1, c.live));
    uint64_t before = ReadBytes(file.path).size();
    EXPECT_EQ(t.AddRecord(), c.added);
    EXPECT_EQ(t.Capacity(), c.capacityAfter);
    Bytes b = ReadBytes(file.path);
    EXPECT_EQ(Word(b, 1280), c.capacityAfter);
    uint64_t rs = t.RecordSize();
    // Shrinking cuts right after the last slot; growing appends ten slots.
    uint64_t expected = c.capacityAfter < c.capacity   ? 1362u + c.capacityAfter * rs
                        : c.capacityAfter > c.capacity ? before + 10u * rs
                                                       : before;
    EXPECT_EQ(b.size(), expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, RecordThresholds,
                         testing::Values(ThresholdCase{"68pc", 60, 41, 50, 42},
                                         ThresholdCase{"70pc", 60, 42, 60, 43},
                                         ThresholdCase{"fifty", 50, 2, 50, 3},
                                         ThresholdCase{"91pc", 100, 91, 110, 92},
                                         ThresholdCase{"90pc", 100, 90, 100, 91}),
                         [](const testing::TestParamInfo<ThresholdCase>& i) { return i.param.name; });

TEST(RecordCompaction, MovesRecordsDownInOrderAndRecordAfterAddFollows) {
    ScratchFile file("compact");
    RecordFile t;
    ASSERT_TRUE(MakeTable(t, file.c_str(), {2, 11}));
    // 30 records spread over 60 slots, the template among them.
    std::vector<uint32_t> slots;
    for (uint32_t s = 2; s <= 60; s += 2) slots.push_back(s);
    Populate(t, 60, slots, 20);
    for (uint32_t s = 1; s <= 60; s += 2) t.SetRecordStatus(s, Deleted);

    uint32_t added = t.AddRecord();
    EXPECT_EQ(t.Capacity(), 50u);
    EXPECT_EQ(added, 31u);
    for (size_t k = 0; k < slots.size(); ++k) {
        uint32_t now = static_cast<uint32_t>(k + 1);
        EXPECT_EQ(t.RecordAfterAdd(slots[k]), now);
        EXPECT_EQ(t.ReadNumber(now, 1), slots[k]);
        char text[16];
        FormatDecimal(slots[k], text);
        EXPECT_STREQ(t.ReadText(now, 2), text);
        EXPECT_EQ(t.RecordStatusOf(now), uint32_t(slots[k] == 20 ? NormalTemplate : Live));
    }
    EXPECT_EQ(t.FindByStatus(NormalTemplate), 10u);
    EXPECT_EQ(t.RecordAfterAdd(1), 1u);  // a free slot comes back unchanged
    EXPECT_EQ(t.RecordAfterAdd(0), 0u);
    EXPECT_EQ(t.RecordStatusOf(32), uint32_t(Deleted));  // a moved record's old slot

    // The next add finds nothing to move: numbers stay as they are.
    ASSERT_EQ(t.CommitRecord(added), 1);
    t.AddRecord();
    EXPECT_EQ(t.RecordAfterAdd(7), 7u);

    // The second add was never written: it is not in the file.
    t.CloseRecordFile();
    ASSERT_TRUE(t.OpenRecordFile(file.c_str()));
    EXPECT_EQ(t.LiveCount(), 30u);
    EXPECT_EQ(t.ReadNumber(30, 1), 60u);
}

TEST(RecordCompaction, NeverCutsOccupiedSlots) {
    ScratchFile file("keep");
    RecordFile t;
    ASSERT_TRUE(MakeTable(t, file.c_str(), {2, 11}));
    // Few live records but many other occupied ones (a foreign file could).
    Populate(t, 60, Range(1, 55));
    for (uint32_t s = 6; s <= 55; ++s) t.SetRecordStatus(s, 30);
    EXPECT_EQ(t.AddRecord(), 56u);
    EXPECT_EQ(t.Capacity(), 60u);
    for (uint32_t s = 1; s <= 55; ++s) EXPECT_EQ(t.ReadNumber(s, 1), s);
}

}  // namespace
