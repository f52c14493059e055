// The record-file engine on damaged and foreign files: it never writes
// outside the table, and what it holds is what the file holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "store/record_file.h"
#include "store/text.h"
#include "store_test_files.h"

using namespace storetest;

namespace {

// ---- damaged and foreign files ----------------------------------------------

Bytes AlarmLikeFile() {
    // A well-formed table of two fields and ten slots, which the cases then damage one spot at a
    // time. The field table starts at 1354 with two words per field, type and offset, so the slots
    // start at 1354 + 2 * 4 = 1362.
    Bytes b = ExpectedHeader(2, 10);
    PutWord(b, 1354, 2);
    // The first field lies behind the slot's status word, at 1362 + 2. It is 4 bytes wide, so the
    // second starts at 1368; with its 16 bytes a slot takes 22.
    PutWord(b, 1356, 1364);
    PutWord(b, 1358, 11);
    PutWord(b, 1360, 1368);
    // The ten slots end at 1582. They and the rest of the file are zeros, so no slot holds a
    // record.
    b.resize(6354, 0);
    return b;
}

struct DamagedCase {
    const char* name;
    Bytes bytes;
    // Whether OpenRecordFile must accept the bytes. Most damage does not keep a file from opening;
    // the test then checks that working on it does no harm.
    bool opens;
};

// Built anew at each call, and the tests find their case by index, so every call must give the
// same list in the same order.
std::vector<DamagedCase> DamagedCases() {
    std::vector<DamagedCase> cases;
    cases.push_back({"empty", {}, true});
    cases.push_back({"short", Bytes(100, 0x41), true});
    Bytes b = ExpectedHeader(0, 10);
    cases.push_back({"fieldcount0", b, true});
    // A table of 65535 fields takes 262140 bytes, which puts the first field far beyond what a
    // 16-bit offset can name, so the file is refused.
    b = ExpectedHeader(65535, 10);
    b.resize(8000, 0);
    cases.push_back({"fieldcount65535", b, false});
    b = AlarmLikeFile();
    PutWord(b, 1280, 0);
    cases.push_back({"capacity0", b, true});
    b = AlarmLikeFile();
    // The header claims 65535 slots while the file has bytes for only a small part of them.
    PutWord(b, 1280, 65535);
    cases.push_back({"capacity65535", b, true});
    b = AlarmLikeFile();
    std::memcpy(b.data(), "FOREIGN!", 8);
    cases.push_back({"wrongtag", b, true});
    b = AlarmLikeFile();
    PutWord(b, 1356, 0);      // field 1 points into the header
    PutWord(b, 1360, 65535);  // field 2 points far past its slot
    cases.push_back({"badoffsets", b, true});
    b = AlarmLikeFile();
    // Writes the statuses 10, 13, 16 and so on. The cut below keeps the first three slots, though
    // the header still claims ten.
    for (uint32_t s = 0; s < 10; ++s) PutWord(b, 1362 + s * 22, 10 + s * 3);
    b.resize(1362 + 3 * 22);  // slots beyond the end, odd statuses
    cases.push_back({"truncated", b, true});
    b.assign(7000, 0);
    // A fixed seed gives the same noise at every call and in every run.
    uint32_t seed = 99;
    for (uint8_t& byte : b) {
        // Unsigned arithmetic wraps, so the overflow is well defined. The top byte is used because
        // the low bits of such a generator repeat quickly.
        seed = seed * 1103515245u + 12345u;
        byte = static_cast<uint8_t>(seed >> 24);
    }
    // Puts a small field count over the noise, so that the table can be stored and the file opens;
    // the types, offsets and capacity stay random.
    PutWord(b, 1278, 3);
    cases.push_back({"noise", b, true});
    return cases;
}

class DamagedFiles : public testing::TestWithParam<size_t> {};

TEST_P(DamagedFiles, NeverWriteOutsideTheTable) {
    DamagedCase c = DamagedCases()[GetParam()];
    SCOPED_TRACE(c.name);
    ScratchFile file(c.name);
    WriteBytes(file.path, c.bytes);
    RecordFile t;
    ASSERT_EQ(t.OpenRecordFile(file.c_str()) == 1, c.opens);
    if (!c.opens) {
        // A refused file leaves the object closed: adding answers 0, and no byte of the file may
        // differ.
        EXPECT_EQ(t.AddRecord(), 0u);
        EXPECT_EQ(ReadBytes(file.path), c.bytes);
        return;
    }
    // The first byte after the field table. Everything before it belongs to the header and the
    // table, which working on records must not touch.
    uint64_t area = 1354 + 4ull * t.FieldCount();
    uint32_t fields = t.FieldCount();
    for (int round = 0; round < 30; ++round) {
        uint32_t r = t.AddRecord();
        // Runs from 0 to one past the last field, so both refused numbers are tried along with the
        // real ones.
        for (uint32_t f = 0; f <= fields + 1; ++f) {
            // Set again for each field, because ReadField replaces the current values with what it
            // found.
            t.CurrentNumber = 0xDEADBEEF;
            std::strcpy(t.CurrentText, "written");
            t.WriteField(r, f);
            t.ReadField(r, f);
        }
        t.CommitRecord(r);
        // The source is the new record and the target its neighbour: the one before, or record 2
        // when the new one is record 1.
        t.CopyRecord(r, r > 1 ? r - 1 : r + 1);
        t.SetRecordStatus(t.Capacity() + 1, Live);
        // Beyond the capacity of most cases. Where the header claims 65535 slots it is a valid
        // number, but far past the end of the file.
        t.WriteField(60000, 1);
        // Deletes in ten of the thirty rounds, so later adds meet freed slots as well as new ones.
        if (round % 3 == 0) t.DeleteRecord(r);
        std::strcpy(t.SearchText, "wri");
        // The answers of the searches do not matter here; what counts is that walking damaged
        // slots changes nothing outside the table.
        t.SearchForward(0);
        t.SearchBackward(0xFFFFFFFFu);
        t.NthLive(t.LiveCount());
    }
    uint32_t capacity = t.Capacity();
    uint64_t rs = t.RecordSize();
    std::vector<uint32_t> statuses;
    // Taken before closing, to be compared with what a fresh opening reads back.
    for (uint32_t r = 1; r <= capacity; ++r) statuses.push_back(t.RecordStatusOf(r));
    t.CloseRecordFile();

    Bytes after = ReadBytes(file.path);
    // A file that was shorter than header and table is compared only over the bytes it had; the
    // 100-byte case, for example, over its 100.
    uint64_t kept = std::min<uint64_t>(c.bytes.size(), area);
    ASSERT_GE(after.size(), kept);
    for (uint64_t i = 0; i < kept; ++i) {
        // The two bytes of the capacity word, which growing rewrites.
        if (i == 1280 || i == 1281) continue;  // Capacity may change
        ASSERT_EQ(after[i], c.bytes[i]) << "byte " << i;
    }
    // Thirty adds claim at most thirty slots and grow at most a few times.
    EXPECT_LE(after.size(), std::max<uint64_t>(c.bytes.size(), area) + 80u * rs + 64u);

    ASSERT_TRUE(t.OpenRecordFile(file.c_str()));
    ASSERT_EQ(t.Capacity(), capacity);
    // The object was closed in between, so equal statuses prove that each one had reached the
    // file.
    for (uint32_t r = 1; r <= capacity; ++r) ASSERT_EQ(t.RecordStatusOf(r), statuses[r - 1]) << r;
}

// The range follows the length of the list, so a new case is run without a change here.
INSTANTIATE_TEST_SUITE_P(Cases, DamagedFiles, testing::Range<size_t>(0, DamagedCases().size()),
                         [](const testing::TestParamInfo<size_t>& i) {
                             // The name becomes part of the test's name, so it may hold only
                             // letters, digits and underscores and must be unique.
                             return std::string(DamagedCases()[i.param].name);
                         });

// ---- what a file is, before it is opened -------------------------------------

struct InspectCase {
    const char* name;
    std::function<Bytes()> bytes;  // null: no file
    RecordFileState state;
    uint32_t fieldCount;
    // True when the stored offsets fit the field count, false when the layout was begun but its
    // offsets were never filled in.
    bool finishedLayout;
    bool holdsRecords;
};

std::vector<InspectCase> InspectCases() {
    using S = RecordFileState;
    // Returns a function that builds the file with one slot's status set. Slot and status are
    // captured by value, since the function is called long after this call has returned.
    auto withStatus = [](uint32_t slot, uint32_t status) {
        return [slot, status] { Bytes b = AlarmLikeFile(); PutWord(b, 1362 + 22 * (slot - 1), status); return b; };
    };
    // Any status but empty or deleted counts as a record, even an unknown 300. Slot 11 starts at
    // 1582, inside the file but beyond the ten slots, so it does not count. A status of which only
    // the low byte is left, at 1450, does.
    return {
        {"missing", nullptr, S::Missing, 0, false, false},
        {"zero_bytes", [] { return Bytes(); }, S::Short, 0, false, false},
        {"shorter_than_header", [] { return Bytes(1000, 0x41); }, S::Short, 0, false, false},
        {"field_table_cut_short", [] { Bytes b = AlarmLikeFile(); b.resize(1360); return b; }, S::Short, 0, false, false},
        {"laid_out_empty", [] { return AlarmLikeFile(); }, S::HeaderRead, 2, true, false},
        {"foreign_tag", [] { Bytes b = AlarmLikeFile(); std::memcpy(b.data(), "FOREIGN!", 8); return b; },
         S::HeaderRead, 2, true, false},
        {"deleted_slots_only", withStatus(1, Deleted), S::HeaderRead, 2, true, false},
        {"a_live_slot_last", withStatus(10, Live), S::HeaderRead, 2, true, true},
        {"a_template", withStatus(4, NormalTemplate), S::HeaderRead, 2, true, true},
        {"an_unknown_status_above", withStatus(2, 300), S::HeaderRead, 2, true, true},
        {"a_live_slot_beyond_capacity", withStatus(11, Live), S::HeaderRead, 2, true, false},
        {"a_status_cut_by_the_end", [] { Bytes b = AlarmLikeFile(); b.resize(1362 + 22 * 4 + 1); b.back() = Live; return b; },
         S::HeaderRead, 2, true, true},
        {"offsets_never_written", [] { Bytes b = AlarmLikeFile(); PutWord(b, 1356, 0); PutWord(b, 1360, 0); return b; },
         S::HeaderRead, 2, false, false},
        {"unstorable_layout", [] { Bytes b = ExpectedHeader(65535, 10); b.resize(300000, 0x41); return b; },
         S::HeaderRead, 65535, false, true},
    };
}

class Inspection : public testing::TestWithParam<size_t> {};

TEST_P(Inspection, SaysWhatTheFileIsAndWritesNothing) {
    const InspectCase c = InspectCases()[GetParam()];
    ScratchFile file(c.name);
    // An empty function stands for a missing file, so it must be tested before it is called.
    const Bytes before = c.bytes ? c.bytes() : Bytes();
    if (c.bytes) WriteBytes(file.path, before);
    // Comes after the file is written, so that the write counter covers the inspection alone.
    platform::ResetFaults();
    const RecordFileInspection found = InspectRecordFile(file.c_str());
    EXPECT_EQ(platform::Faults().writes, 0u);
    EXPECT_EQ(found.state, c.state);
    EXPECT_EQ(found.fieldCount, c.fieldCount);
    // One type per field is reported even for the layout with 65535 fields that could not be
    // opened.
    EXPECT_EQ(found.types.size(), c.fieldCount);
    EXPECT_EQ(found.finishedLayout, c.finishedLayout);
    EXPECT_EQ(found.holdsRecords, c.holdsRecords);
    if (c.bytes) {
        EXPECT_EQ(found.size, before.size());
        EXPECT_EQ(ReadBytes(file.path), before);
    }
    // Only these cases come from AlarmLikeFile, whose capacity and two types are known.
    if (c.state == RecordFileState::HeaderRead && c.fieldCount == 2) {
        EXPECT_EQ(found.capacity, 10u);
        EXPECT_EQ(found.types, (std::vector<uint16_t>{2, 11}));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Inspection, testing::Range<size_t>(0, InspectCases().size()),
                         [](const testing::TestParamInfo<size_t>& i) {
                             return std::string(InspectCases()[i.param].name);
                         });

// The first field's stored offset names the count the file was laid out
// with, so a count damaged either way is no finished layout.
TEST(InspectionOfADamagedCount, IsNeverAFinishedLayout) {
    ScratchFile file("count");
    // The first field's offset must be 1354 + 4 * count + 2. The file stores 1364, which fits a
    // count of 2 only; 1 would need 1360 and 3 would need 1368.
    for (uint32_t count : {1u, 3u, 25u, 300u}) {
        Bytes b = AlarmLikeFile();
        PutWord(b, 1278, count);
        WriteBytes(file.path, b);
        const RecordFileInspection found = InspectRecordFile(file.c_str());
        EXPECT_EQ(found.state, RecordFileState::HeaderRead) << count;
        EXPECT_EQ(found.fieldCount, count);
        EXPECT_FALSE(found.finishedLayout) << count;
    }
}

// A read the file refuses leaves nothing known, or, among the slots, a
// record that may be there.
TEST(InspectionOfAnUnreadableFile, KnowsNothingOrTakesTheSlotForARecord) {
    ScratchFile file("unreadable");
    WriteBytes(file.path, AlarmLikeFile());
    // The first two reads fetch what describes the file, so losing either leaves it unreadable.
    // The third is among the slots, when the header is already known.
    for (uint64_t n : {1, 2, 3}) {
        platform::ResetFaults();
        // The count of reads starts at the reset above, so n means the n-th read of this
        // inspection.
        platform::Faults().failRead = n;
        const RecordFileInspection found = InspectRecordFile(file.c_str());
        // Ends the fault before the next round sets up its own.
        platform::ResetFaults();
        EXPECT_EQ(found.state, n < 3 ? RecordFileState::Unreadable : RecordFileState::HeaderRead) << n;
        // All slots of this file are empty, so true can come only from the failed read.
        EXPECT_EQ(found.holdsRecords, n == 3) << n;
    }
}

TEST(DamagedFile, CapacityZeroGrowsOnTheFirstAdd) {
    ScratchFile file("cap0");
    Bytes b = AlarmLikeFile();
    PutWord(b, 1280, 0);
    PutWord(b, 1362, Live);  // slots the header does not own
    PutWord(b, 1362 + 22, Live);
    WriteBytes(file.path, b);
    RecordFile t;
    ASSERT_TRUE(t.OpenRecordFile(file.c_str()));
    EXPECT_EQ(t.Capacity(), 0u);
    EXPECT_EQ(t.LiveCount(), 0u);
    // With no live record to go on to, NextLive answers the number it was given.
    EXPECT_EQ(t.NextLive(1), 1u);
    EXPECT_EQ(t.RecordStatusOf(2), 0u);
    EXPECT_EQ(t.ReadNumber(1, 1), 0u);
    // Bytes beyond the slots the header owns are no records: the ten new
    // slots start empty, whatever lay there.
    EXPECT_EQ(t.AddRecord(), 1u);
    EXPECT_EQ(t.Capacity(), 10u);
    // The two statuses written above lie in slots 1 and 2. Had growing kept them, the count here
    // would be 2.
    EXPECT_EQ(t.LiveCount(), 1u);
}

TEST(DamagedFile, ShortFileGrowsOneSlotAtATime) {
    ScratchFile file("shortcap");
    Bytes b = AlarmLikeFile();
    PutWord(b, 1280, 65000);
    b.resize(1362);  // header and field table only
    WriteBytes(file.path, b);
    RecordFile t;
    ASSERT_TRUE(t.OpenRecordFile(file.c_str()));
    EXPECT_EQ(t.AddRecord(), 1u);  // 0 % of 65000: compaction finds nothing to cut
    // 64000 is below the claimed capacity, but its slot lies far past the end of the file. It is
    // refused, or one write would stretch the file by more than a megabyte.
    EXPECT_EQ(t.WriteField(64000, 1), 0);
    t.CurrentNumber = 9;
    // Slot 1 ends at 1384, where slot 2 begins, so this write may extend the file by that one
    // slot.
    EXPECT_EQ(t.WriteField(2, 1), 1);  // the slot right after the file's end
    EXPECT_LE(ReadBytes(file.path).size(), 1362u + 2u * 22u);
}

}  // namespace
