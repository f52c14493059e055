// Opening the alarm database: a file that cannot be the alarm table is never
// written to; replaced by a new database when it holds no record, refused
// with what is wrong when it does. And how each change reaches the file:
// one write, inside its own slot.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/file.h"
#include "store/alarm_table.h"
#include "store_test_files.h"

using namespace storetest;

namespace {

// The alarm table's header and field table, laid out, with `slots` slots.
Bytes AlarmFile(uint32_t fields = kAlarmFieldCount, uint32_t capacity = 10) {
    Bytes b = ExpectedHeader(fields, capacity);
    uint32_t offset = 1354 + 4 * fields + 2;
    for (uint32_t f = 1; f <= fields; ++f) {
        uint32_t type = f <= kAlarmFieldCount ? AlarmFieldType(f) : 2;
        PutWord(b, 1354 + 4 * (f - 1), type);
        PutWord(b, 1356 + 4 * (f - 1), offset);
        offset += RecordFile::FieldTypeSize(type);
    }
    b.resize(std::max<size_t>(6354, 1354 + 4 * fields + capacity * (offset - (1354 + 4 * fields))), 0);
    return b;
}

Bytes NewDatabase() {
    Bytes b = AlarmFile();
    PutWord(b, 1454, Live);
    return b;
}

// A later version of the program, with two fields added at the end.
uint32_t LaterFieldType(uint32_t field) { return field <= kAlarmFieldCount ? AlarmFieldType(field) : 2; }
constexpr AlarmSchema kLaterSchema = {27, LaterFieldType};

struct OpenCase {
    const char* name;
    std::function<Bytes()> bytes;
    const char* refusedWith;  // null: replaced by a new database; "any": refused, whatever the reason
};

std::vector<OpenCase> DamagedCases() {
    return {
        {"zero_bytes", [] { return Bytes(); }, nullptr},
        {"header_only", [] { return ExpectedHeader(25, 10); }, nullptr},
        {"header_and_zero_area", [] { Bytes b = ExpectedHeader(25, 10); b.resize(6354, 0); return b; }, nullptr},
        {"field_table_cut_short", [] { Bytes b = ExpectedHeader(25, 10); b.resize(1400, 0); return b; }, nullptr},
        // Laid out by somebody, so somebody's: only this program's own
        // creation cut short is taken for empty.
        {"fewer_fields_empty", [] { return AlarmFile(24); }, kTooFewFields},
        // The new database with one alarm, its FieldCount damaged: read with
        // that count it shows no record, yet it holds one.
        {"damaged_field_count",
         [] { Bytes b = NewDatabase(); PutWord(b, 1454 + 58, 'A'); PutWord(b, 1278, 26); return b; }, "any"},
        {"damaged_field_count_below",
         [] { Bytes b = NewDatabase(); PutWord(b, 1278, 24); return b; }, kTooFewFields},
        {"random_bytes",
         [] {
             Bytes b(8994);
             uint32_t x = 12345;
             for (uint8_t& c : b) c = static_cast<uint8_t>((x = x * 1103515245u + 12345u) >> 24);
             return b;
         },
         "any"},
        {"fewer_fields_with_an_alarm",
         [] { Bytes b = AlarmFile(24); PutWord(b, 1354 + 96, Live); return b; }, kTooFewFields},
        {"other_type_with_an_alarm",
         [] { Bytes b = NewDatabase(); PutWord(b, 1354 + 4 * 14, 2); return b; }, kOtherFieldType},
        // A template is the user's as much as an alarm is.
        {"unfinished_layout_with_a_template",
         [] {
             Bytes b = NewDatabase();
             for (uint32_t f = 0; f < 25; ++f) PutWord(b, 1356 + 4 * f, 0);
             PutWord(b, 1454, NormalTemplate);
             return b;
         },
         kUnfinishedLayout},
        {"unstorable_layout_with_slots_in_use",
         [] { Bytes b = ExpectedHeader(65535, 10); b.resize(300000, 0x41); return b; }, kOtherFieldType},
    };
}

class DamagedDatabase : public testing::TestWithParam<size_t> {};

TEST_P(DamagedDatabase, IsReplacedWhenEmptyElseRefusedUntouched) {
    const OpenCase c = DamagedCases()[GetParam()];
    ScratchFile file(c.name);
    const Bytes before = c.bytes();
    WriteBytes(file.path, before);
    RecordFile t;
    const char* problem = "unset";
    int opened = OpenAlarmTable(t, file.c_str(), &problem);
    t.CloseRecordFile();
    if (c.refusedWith) {
        const std::string why = std::strcmp(c.refusedWith, "any") == 0 && problem ? problem : c.refusedWith;
        EXPECT_EQ(opened, 0);
        EXPECT_STREQ(problem, why.c_str());
        EXPECT_EQ(ReadBytes(file.path), before) << "a refused file was written to";
        // A later version, knowing more fields, refuses it alike.
        EXPECT_EQ(OpenAlarmTable(t, file.c_str(), &problem, kLaterSchema), 0);
        if (std::strcmp(c.refusedWith, "any") != 0) {
            EXPECT_STREQ(problem, why.c_str());
        }
        EXPECT_EQ(ReadBytes(file.path), before) << "a refused file was written to by a later version";
    } else {
        EXPECT_EQ(opened, 1);
        EXPECT_EQ(problem, nullptr);
        EXPECT_EQ(ReadBytes(file.path), NewDatabase()) << "not replaced by the new database";
    }
    EXPECT_FALSE(platform::FileExists(SidePath(file.c_str(), "tmp").c_str()));
    EXPECT_FALSE(platform::FileExists(SidePath(file.c_str(), "jnl").c_str()));
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedDatabase, testing::Range<size_t>(0, DamagedCases().size()),
                         [](const testing::TestParamInfo<size_t>& i) {
                             return std::string(DamagedCases()[i.param].name);
                         });

TEST(AlarmTableOpen, MoreFieldsThanTheTableAreOpenedAsTheyAre) {
    ScratchFile file("wider");
    Bytes b = AlarmFile(27);
    PutWord(b, 1354 + 4 * 27, Live);
    WriteBytes(file.path, b);
    RecordFile t;
    ASSERT_EQ(OpenAlarmTable(t, file.c_str()), 1);
    EXPECT_EQ(t.FieldCount(), 27u);
    EXPECT_EQ(t.LiveCount(), 1u);
    t.CloseRecordFile();
    EXPECT_EQ(ReadBytes(file.path), b);
}

// ---- how the table grows ------------------------------------------------------

void PutLong(Bytes& b, size_t at, uint32_t value) {
    PutWord(b, at, value & 0xFFFF);
    PutWord(b, at + 2, value >> 16);
}

// The 25-field table as the first format wrote it, byte by byte: two alarms
// and a template, with values in Reserved fields too.
Bytes OldLayoutDatabase() {
    Bytes b = AlarmFile();
    auto slot = [](uint32_t n) { return 1454 + 754 * (n - 1); };
    auto text = [&b](size_t at, const char* t) { std::memcpy(&b[at], t, std::strlen(t)); };
    PutWord(b, slot(1), Live);
    PutLong(b, slot(1) + 6, 1);            // Enabled
    PutLong(b, slot(1) + 10, 0xA3);        // Reserved3
    PutLong(b, slot(1) + 18, 0x01DA1234);  // TimeHigh
    PutLong(b, slot(1) + 22, 0x56789ABC);  // TimeLow
    text(slot(1) + 58, "Old morning");
    PutLong(b, slot(1) + 750, 0x25);       // Reserved25
    PutWord(b, slot(2), NormalTemplate);
    text(slot(2) + 58, "Template");
    PutWord(b, slot(3), Live);
    PutLong(b, slot(3) + 22, 7);
    text(slot(3) + 58, "Old evening");
    PutLong(b, slot(3) + 742, 15);         // CutOffWarn
    return b;
}

// Today's program, and a later one that knows two fields more, open the
// first format's file as it is and find its alarms.
TEST(AlarmTableGrowth, AnOldLayoutFileOpensWithItsAlarms) {
    for (const AlarmSchema* schema : {&kAlarmSchema, &kLaterSchema}) {
        SCOPED_TRACE(schema->fieldCount);
        ScratchFile file("old");
        const Bytes before = OldLayoutDatabase();
        WriteBytes(file.path, before);
        RecordFile t;
        const char* problem = "unset";
        ASSERT_EQ(OpenAlarmTable(t, file.c_str(), &problem, *schema), 1);
        EXPECT_EQ(problem, nullptr);
        EXPECT_EQ(t.FieldCount(), 25u);
        EXPECT_EQ(t.LiveCount(), 2u);
        EXPECT_STREQ(t.ReadText(1, Field::Text), "Old morning");
        EXPECT_EQ(ReadAlarmTime(t, 1), 0x01DA123456789ABCull);
        EXPECT_EQ(t.ReadNumber(1, Field::Enabled), 1u);
        EXPECT_EQ(t.ReadNumber(1, Field::Reserved3), 0xA3u);
        EXPECT_EQ(t.ReadNumber(1, Field::Reserved25), 0x25u);
        EXPECT_EQ(t.FindByStatus(NormalTemplate), 2u);
        EXPECT_STREQ(t.ReadText(3, Field::Text), "Old evening");
        EXPECT_EQ(t.ReadNumber(3, Field::CutOffWarn), 15u);
        EXPECT_EQ(t.ReadNumber(1, 26), 0u);  // fields the file lacks read as 0
        EXPECT_EQ(t.ReadNumber(3, 27), 0u);
        t.CloseRecordFile();
        EXPECT_EQ(ReadBytes(file.path), before);
    }
}

// A later version's write to a field the file lacks is dropped; the rest of
// the record, and every other record, is written and kept as ever.
TEST(AlarmTableGrowth, AWriteToAFieldTheFileLacksIsDropped) {
    ScratchFile file("fewer");
    const Bytes before = OldLayoutDatabase();
    WriteBytes(file.path, before);
    RecordFile t;
    ASSERT_EQ(OpenAlarmTable(t, file.c_str(), nullptr, kLaterSchema), 1);
    ASSERT_EQ(t.BeginRecord(1), 1);
    t.WriteNumber(1, 26, 99);
    t.WriteText(1, Field::Text, "Changed");
    EXPECT_EQ(t.CommitRecord(1), 1);
    const uint32_t copy = t.AddRecord();
    ASSERT_EQ(t.BeginRecord(copy), 1);
    t.CopyRecord(1, copy);
    t.WriteNumber(copy, 27, 5);
    EXPECT_EQ(t.CommitRecord(copy), 1);
    t.CloseRecordFile();

    ASSERT_EQ(OpenAlarmTable(t, file.c_str(), nullptr, kLaterSchema), 1);
    EXPECT_EQ(t.FieldCount(), 25u);
    for (uint32_t r : {1u, copy}) {
        EXPECT_STREQ(t.ReadText(r, Field::Text), "Changed") << r;
        EXPECT_EQ(t.ReadNumber(r, Field::Reserved3), 0xA3u) << r;
        EXPECT_EQ(t.ReadNumber(r, 26), 0u) << r;
        EXPECT_EQ(t.ReadNumber(r, 27), 0u) << r;
    }
    EXPECT_STREQ(t.ReadText(3, Field::Text), "Old evening");
    t.CloseRecordFile();
    const Bytes after = ReadBytes(file.path);
    ASSERT_EQ(after.size(), before.size());
    EXPECT_TRUE(std::equal(before.begin(), before.begin() + 1454, after.begin())) << "the header changed";
}

// A later version makes its own, wider, database; today's opens that as it is.
TEST(AlarmTableGrowth, ALaterVersionsNewDatabaseOpensToday) {
    ScratchFile file("later");
    RecordFile t;
    ASSERT_EQ(OpenAlarmTable(t, file.c_str(), nullptr, kLaterSchema), 1);
    EXPECT_EQ(t.FieldCount(), 27u);
    t.WriteNumber(1, 27, 5);
    t.CloseRecordFile();
    ASSERT_EQ(OpenAlarmTable(t, file.c_str()), 1);
    EXPECT_EQ(t.FieldCount(), 27u);
    EXPECT_EQ(t.LiveCount(), 1u);
    const uint32_t copy = t.AddRecord();
    t.CopyRecord(1, copy);  // the field today's program does not know goes with the record
    EXPECT_EQ(t.ReadNumber(copy, 27), 5u);
}

// A compaction stopped before its rename leaves its file; the database is
// as it was before the compaction.
TEST(AlarmTableOpen, LeftoverTemporaryFileIsRemoved) {
    ScratchFile file("leftover");
    WriteBytes(file.path, NewDatabase());
    const std::string temp = SidePath(file.c_str(), "tmp");
    WriteBytes(temp, Bytes(5000, 7));
    RecordFile t;
    EXPECT_EQ(OpenAlarmTable(t, file.c_str()), 1);
    EXPECT_FALSE(platform::FileExists(temp.c_str()));
    EXPECT_EQ(ReadBytes(file.path), NewDatabase());
}

// A creation that fails, at any write, leaves no database behind; the next
// start makes a whole one.
TEST(AlarmTableOpen, CreationUnderFaultsLeavesNoneOrAWholeOne) {
    ScratchFile file("create");
    for (uint64_t n = 1; n <= 4; ++n) {
        for (int fault = 0; fault < 3; ++fault) {
            std::remove(file.c_str());
            platform::ResetFaults();
            if (fault == 0) platform::Faults().failWrite = n;
            if (fault == 1) platform::Faults().crashAfterWrite = n;
            if (fault == 2) platform::Faults().tornWrite = n, platform::Faults().tornLength = 4000;
            RecordFile t;
            OpenAlarmTable(t, file.c_str());
            t.CloseRecordFile();
            platform::ResetFaults();
            Bytes left = ReadBytes(file.path);
            EXPECT_TRUE(left.empty() || left == NewDatabase()) << "write " << n << " fault " << fault;
            ASSERT_EQ(OpenAlarmTable(t, file.c_str()), 1);
            t.CloseRecordFile();
            EXPECT_EQ(ReadBytes(file.path), NewDatabase());
            EXPECT_FALSE(platform::FileExists(SidePath(file.c_str(), "tmp").c_str()));
        }
    }
}

// ---- how changes reach the file ----------------------------------------------

class OneWrite : public testing::Test {
protected:
    void SetUp() override { Fresh(); }

    // The new database with two alarms more (slots 2 and 3), opened again so
    // that no journal from making them is pending.
    void Fresh() {
        t.CloseRecordFile();
        platform::ResetFaults();
        std::remove(file.c_str());
        ASSERT_EQ(OpenAlarmTable(t, file.c_str()), 1);
        for (uint32_t r : {t.AddRecord(), t.AddRecord()}) {
            t.BeginRecord(r);
            t.WriteText(r, Field::Text, r == 2 ? "second" : "third");
            t.WriteNumber(r, Field::Enabled, 1);
            WriteAlarmTime(t, r, 0x01DA000012345678ull);
            ASSERT_EQ(t.CommitRecord(r), 1);
        }
        ASSERT_EQ(OpenAlarmTable(t, file.c_str()), 1);
        platform::ResetFaults();
        platform::Faults().skipFlush = true;
        before = ReadBytes(file.path);
    }
    void TearDown() override { platform::ResetFaults(); }

    // The bytes of the database that changed lie in one slot.
    uint32_t ChangedSlot() {
        Bytes after = ReadBytes(file.path);
        size_t lo = 0, hi = std::max(after.size(), before.size());
        auto at = [](const Bytes& b, size_t i) { return i < b.size() ? b[i] : 0; };
        while (lo < hi && at(after, lo) == at(before, lo)) ++lo;
        while (hi > lo && at(after, hi - 1) == at(before, hi - 1)) --hi;
        if (lo == hi || lo < 1454) return 0;
        uint32_t slot = static_cast<uint32_t>((lo - 1454) / 754 + 1);
        return (hi - 1 - 1454) / 754 + 1 == slot ? slot : 0;
    }

    ScratchFile file{"onewrite"};
    RecordFile t;
    Bytes before;
};

TEST_F(OneWrite, EachUserChangeIsOneWriteToItsSlot) {
    struct Case {
        const char* what;
        std::function<void(RecordFile&)> change;
        uint32_t slot;
        uint64_t writes;  // to the journal (the change, then striking it out) and the database together
    } cases[] = {
        {"editor save", [](RecordFile& t) {
             t.BeginRecord(2);
             t.WriteText(2, Field::Text, "saved again");
             t.WriteText(2, Field::FilePath, "C:\\bell.wav");
             t.WriteNumber(2, Field::Action, ActionWindowOnly);
             WriteAlarmTime(t, 2, 0x01DB000000000000ull);
             t.CommitRecord(2);
         }, 2, 3},
        {"time change", [](RecordFile& t) { WriteAlarmTime(t, 3, 0x01DC000000000001ull); }, 3, 3},
        {"snooze copy", [](RecordFile& t) {
             uint32_t copy = t.AddRecord();
             t.BeginRecord(copy);
             t.CopyRecord(2, copy);
             WriteAlarmTime(t, copy, 0x01DD000000000000ull);
             t.WriteNumber(copy, Field::RepeatMode, RepeatDeleteAfter);
             t.CommitRecord(copy);
         }, 4, 3},
        {"switched off", [](RecordFile& t) { t.WriteNumber(3, Field::Enabled, 0); }, 3, 1},
        {"delete", [](RecordFile& t) { t.DeleteRecord(2); }, 2, 1},
    };
    for (const Case& c : cases) {
        Fresh();
        c.change(t);
        EXPECT_EQ(platform::Faults().writes, c.writes) << c.what;
        EXPECT_EQ(ChangedSlot(), c.slot) << c.what;
        t.CloseRecordFile();
    }
}

TEST_F(OneWrite, AnAddNeverWrittenLeavesTheFileAsItWas) {
    uint32_t r = t.AddRecord();
    ASSERT_NE(r, 0u);
    t.BeginRecord(r);
    t.CopyRecord(2, r);
    EXPECT_STREQ(t.ReadText(r, Field::Text), "second");  // shown while held
    EXPECT_EQ(t.LiveCount(), 4u);
    t.CloseRecordFile();
    EXPECT_EQ(ReadBytes(file.path), before);
    EXPECT_EQ(platform::Faults().writes, 1u);  // the journal's removal
}

// Alarms moved on together reach the file as one change.
TEST_F(OneWrite, ABatchIsOneJournaledChange) {
    t.BeginBatch();
    WriteAlarmTime(t, 2, 0x01DE000000000000ull);
    WriteAlarmTime(t, 3, 0x01DE000000000001ull);
    EXPECT_EQ(platform::Faults().writes, 0u);
    EXPECT_EQ(ReadAlarmTime(t, 3), 0x01DE000000000001ull);  // shown before it is written
    t.EndBatch();
    EXPECT_EQ(platform::Faults().writes, 4u);  // the journal, one write to each slot, the journal struck out
    t.CloseRecordFile();
    ASSERT_EQ(OpenAlarmTable(t, file.c_str()), 1);
    EXPECT_EQ(ReadAlarmTime(t, 2), 0x01DE000000000000ull);
    EXPECT_EQ(ReadAlarmTime(t, 3), 0x01DE000000000001ull);
}

// A batch holds a change per record, found by its slot; a record dropped,
// committed on its own or changed again in the middle of the batch leaves
// every other record's change as it was.
TEST(BatchHolds, ChangesDroppedAndCommittedInTheMiddleLeaveTheRestWhole) {
    const std::string path = TempPath("batch");
    std::remove(path.c_str());
    RecordFile t;
    ASSERT_EQ(OpenAlarmTable(t, path.c_str()), 1);
    const uint32_t count = 40;
    for (uint32_t i = 1; i < count; ++i) ASSERT_EQ(t.AddRecord(), i + 1);
    for (uint32_t r = 1; r <= count; ++r) t.WriteNumber(r, Field::Enabled, 1);
    auto moved = [](uint32_t r) { return 0x01DE000000000000ull + r; };
    t.BeginBatch();
    for (uint32_t r = 1; r <= count; ++r) WriteAlarmTime(t, r, moved(r));
    t.DeleteRecord(5);                       // its held change goes, the last one takes its place
    WriteAlarmTime(t, count, moved(count) + 1);  // the one that moved, changed again
    t.BeginRecord(7);
    t.WriteText(7, Field::Text, "saved on its own");
    t.CommitRecord(7);
    WriteAlarmTime(t, 6, moved(6) + 1);
    EXPECT_EQ(ReadAlarmTime(t, count), moved(count) + 1);
    EXPECT_EQ(t.EndBatch(), 1);
    t.CloseRecordFile();
    ASSERT_EQ(OpenAlarmTable(t, path.c_str()), 1);
    for (uint32_t r = 1; r <= count; ++r) {
        if (r == 5) {
            EXPECT_NE(uint32_t(Live), t.RecordStatusOf(r));
            continue;
        }
        const uint64_t want = moved(r) + (r == 6 || r == count ? 1 : 0);
        EXPECT_EQ(ReadAlarmTime(t, r), want) << r;
        EXPECT_EQ(t.ReadNumber(r, Field::Enabled), 1u) << r;
    }
    EXPECT_STREQ(t.ReadText(7, Field::Text), "saved on its own");
    t.CloseRecordFile();
    std::remove(path.c_str());
    std::remove(SidePath(path.c_str(), "jnl").c_str());
}

}  // namespace

// ---- a journal left by a killed run ------------------------------------------

namespace {

class LeftJournal : public OneWrite {
protected:
    // Killed while the change to slot 2 was going into the file: the journal
    // is whole, the file has not got the change.
    void KillDuringSave() {
        platform::Faults().crashAfterWrite = 1;  // the journal, then nothing more
        t.BeginRecord(2);
        t.WriteText(2, Field::Text, "from the killed run");
        t.CommitRecord(2);
        t.CloseRecordFile();
        platform::ResetFaults();
        ASSERT_TRUE(platform::FileExists(SidePath(file.c_str(), "jnl").c_str()));
    }
};

TEST_F(LeftJournal, RollsForwardOntoItsOwnDatabase) {
    KillDuringSave();
    ASSERT_EQ(OpenAlarmTable(t, file.c_str()), 1);
    EXPECT_STREQ(t.ReadText(2, Field::Text), "from the killed run");
    t.CloseRecordFile();
    EXPECT_FALSE(platform::FileExists(SidePath(file.c_str(), "jnx").c_str()));
}

// A backup of another database (as long as this one: every small database
// is) restored over it: the journal does not know it and goes aside.
TEST_F(LeftJournal, IsSetAsideBesideARestoredBackup) {
    KillDuringSave();
    Bytes backup = before;
    const char other[] = "the backup's own";
    std::memcpy(&backup[1454 + 754 + 2 + 4 * 14], other, sizeof other);  // slot 2's text
    WriteBytes(file.path, backup);
    ASSERT_EQ(OpenAlarmTable(t, file.c_str()), 1);
    EXPECT_STREQ(t.ReadText(2, Field::Text), other);
    t.CloseRecordFile();
    EXPECT_EQ(ReadBytes(file.path), backup);
    EXPECT_TRUE(platform::FileExists(SidePath(file.c_str(), "jnx").c_str())) << "set aside, not deleted";
    std::remove(SidePath(file.c_str(), "jnx").c_str());
}

}  // namespace
