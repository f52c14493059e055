// The record-file engine on damaged and foreign files: it never writes
// outside the table, and what it holds is what the file holds.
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

// ---- damaged and foreign files ----------------------------------------------

Bytes AlarmLikeFile() {
    Bytes b = ExpectedHeader(2, 10);
    PutWord(b, 1354, 2);
    PutWord(b, 1356, 1364);
    PutWord(b, 1358, 11);
    PutWord(b, 1360, 1368);
    b.resize(6354, 0);
    return b;
}

struct DamagedCase {
    const char* name;
    Bytes bytes;
    bool opens;
};

std::vector<DamagedCase> DamagedCases() {
    std::vector<DamagedCase> cases;
    cases.push_back({"empty", {}, true});
    cases.push_back({"short", Bytes(100, 0x41), true});
    Bytes b = ExpectedHeader(0, 10);
    cases.push_back({"fieldcount0", b, true});
    b = ExpectedHeader(65535, 10);
    b.resize(8000, 0);
    cases.push_back({"fieldcount65535", b, false});
    b = AlarmLikeFile();
    PutWord(b, 1280, 0);
    cases.push_back({"capacity0", b, true});
    b = AlarmLikeFile();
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
    for (uint32_t s = 0; s < 10; ++s) PutWord(b, 1362 + s * 22, 10 + s * 3);
    b.resize(1362 + 3 * 22);  // slots beyond the end, odd statuses
    cases.push_back({"truncated", b, true});
    b.assign(7000, 0);
    uint32_t seed = 99;
    for (uint8_t& byte : b) {
        seed = seed * 1103515245u + 12345u;
        byte = static_cast<uint8_t>(seed >> 24);
    }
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
        EXPECT_EQ(t.AddRecord(), 0u);
        EXPECT_EQ(ReadBytes(file.path), c.bytes);
        return;
    }
    uint64_t area = 1354 + 4ull * t.FieldCount();
    uint32_t fields = t.FieldCount();
    for (int round = 0; round < 30; ++round) {
        uint32_t r = t.AddRecord();
        for (uint32_t f = 0; f <= fields + 1; ++f) {
            t.CurrentNumber = 0xDEADBEEF;
            std::strcpy(t.CurrentText, "written");
            t.WriteField(r, f);
            t.ReadField(r, f);
        }
        t.CommitRecord(r);
        t.CopyRecord(r, r > 1 ? r - 1 : r + 1);
        t.SetRecordStatus(t.Capacity() + 1, Live);
        t.WriteField(60000, 1);
        if (round % 3 == 0) t.DeleteRecord(r);
        std::strcpy(t.SearchText, "wri");
        t.SearchForward(0);
        t.SearchBackward(0xFFFFFFFFu);
        t.NthLive(t.LiveCount());
    }
    uint32_t capacity = t.Capacity();
    uint64_t rs = t.RecordSize();
    std::vector<uint32_t> statuses;
    for (uint32_t r = 1; r <= capacity; ++r) statuses.push_back(t.RecordStatusOf(r));
    t.CloseRecordFile();

    Bytes after = ReadBytes(file.path);
    uint64_t kept = std::min<uint64_t>(c.bytes.size(), area);
    ASSERT_GE(after.size(), kept);
    for (uint64_t i = 0; i < kept; ++i) {
        if (i == 1280 || i == 1281) continue;  // Capacity may change
        ASSERT_EQ(after[i], c.bytes[i]) << "byte " << i;
    }
    // Thirty adds claim at most thirty slots and grow at most a few times.
    EXPECT_LE(after.size(), std::max<uint64_t>(c.bytes.size(), area) + 80u * rs + 64u);

    ASSERT_TRUE(t.OpenRecordFile(file.c_str()));
    ASSERT_EQ(t.Capacity(), capacity);
    for (uint32_t r = 1; r <= capacity; ++r) ASSERT_EQ(t.RecordStatusOf(r), statuses[r - 1]) << r;
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedFiles, testing::Range<size_t>(0, DamagedCases().size()),
                         [](const testing::TestParamInfo<size_t>& i) {
                             return std::string(DamagedCases()[i.param].name);
                         });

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
    EXPECT_EQ(t.NextLive(1), 1u);
    EXPECT_EQ(t.RecordStatusOf(2), 0u);
    EXPECT_EQ(t.ReadNumber(1, 1), 0u);
    // Bytes beyond the slots the header owns are no records: the ten new
    // slots start empty, whatever lay there.
    EXPECT_EQ(t.AddRecord(), 1u);
    EXPECT_EQ(t.Capacity(), 10u);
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
    EXPECT_EQ(t.WriteField(64000, 1), 0);
    t.CurrentNumber = 9;
    EXPECT_EQ(t.WriteField(2, 1), 1);  // the slot right after the file's end
    EXPECT_LE(ReadBytes(file.path).size(), 1362u + 2u * 22u);
}

}  // namespace
