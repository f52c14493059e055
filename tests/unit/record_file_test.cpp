// The record-file engine: the layout of a new file and its fields.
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

// ---- layout -----------------------------------------------------------------

TEST(RecordLayout, OneNum8FieldIsByteExact) {
    ScratchFile file("num8");
    RecordFile t;
    // The list holds type codes, one per field; code 0 is a number of one byte.
    ASSERT_TRUE(MakeTable(t, file.c_str(), {0}));
    // Two bytes of status and one of number.
    EXPECT_EQ(t.RecordSize(), 3u);
    EXPECT_EQ(t.Capacity(), 10u);
    t.CloseRecordFile();

    Bytes b = ReadBytes(file.path);
    ASSERT_EQ(b.size(), 6354u);  // the zero area outlasts the ten slots (1358..1388)
    // The expected file is built by hand from the header, the table and zeros, so a change of any
    // byte in the format shows up here.
    Bytes expected = ExpectedHeader(1, 10);
    expected.resize(6354, 0);
    PutWord(expected, 1354, 0);     // type Num8
    PutWord(expected, 1356, 1360);  // record area 1358 + status word
    EXPECT_EQ(b, expected);
}

TEST(RecordLayout, SlotsLongerThanTheZeroAreaExtendTheFile) {
    ScratchFile file("long");
    RecordFile t;
    ASSERT_TRUE(MakeTable(t, file.c_str(), {14, 2, 15}));  // Text1000, Num32, Text5000
    // The leading 2 is the status word, which every slot has in front of its fields.
    EXPECT_EQ(t.RecordSize(), 2u + 1000 + 4 + 5000);
    t.CloseRecordFile();
    Bytes b = ReadBytes(file.path);
    // Three fields put the slots at 1354 + 12 = 1366. Ten slots of 6006 bytes reach to 61426, well
    // past the 6354 bytes a small table has.
    EXPECT_EQ(b.size(), 1366u + 10u * 6006u);
    EXPECT_EQ(Word(b, 1354), 14u);
    // Each offset is the one before plus that field's width: 1368, then 1000 further, then 4
    // further.
    EXPECT_EQ(Word(b, 1356), 1368u);
    EXPECT_EQ(Word(b, 1358), 2u);
    EXPECT_EQ(Word(b, 1360), 2368u);
    EXPECT_EQ(Word(b, 1362), 15u);
    EXPECT_EQ(Word(b, 1364), 2372u);
    EXPECT_EQ(Slice(b, 0, 1354), ExpectedHeader(3, 10));
}

TEST(RecordLayout, FieldTypeSizes) {
    // Indexed by type code: 0 to 2 are numbers and 10 to 15 texts. The codes between and above
    // them have width 0.
    const uint32_t widths[] = {1, 2, 4, 0, 0, 0, 0, 0, 0, 0, 4, 16, 64, 300, 1000, 5000, 0, 0};
    for (uint32_t code = 0; code < 18; ++code) EXPECT_EQ(RecordFile::FieldTypeSize(code), widths[code]) << code;
    EXPECT_EQ(RecordFile::FieldTypeSize(65535), 0u);
}

TEST(RecordLayout, UnstorableLayoutsAreRefused) {
    ScratchFile file("wide");
    RecordFile t;
    // 14 Text5000 fields put field 14 past offset 65535.
    EXPECT_FALSE(MakeTable(t, file.c_str(), std::vector<uint32_t>(14, 15)));
    // A layout that fails must not leave a half-made table open.
    EXPECT_FALSE(t.IsOpen());
    // With twelve fields the last starts at 1404 + 11 * 5000 = 56404, which a word can hold. With
    // fourteen it would be 1412 + 13 * 5000 = 66412.
    EXPECT_TRUE(MakeTable(t, file.c_str(), std::vector<uint32_t>(12, 15)));
    EXPECT_EQ(t.CreateRecordFile(file.c_str(), 70000), 0);  // not a 16-bit count
    // The count itself fits in 16 bits, but the first field would start at 1354 + 80000 + 2 =
    // 81356.
    EXPECT_EQ(t.CreateRecordFile(file.c_str(), 20000), 0);  // first offset unstorable
}

TEST(RecordLayout, FieldTableIsFixedOnceLaidOut) {
    ScratchFile file("fixed");
    RecordFile t;
    ASSERT_TRUE(MakeTable(t, file.c_str(), {2, 2}));
    // Changing a type now would move the fields behind it, while the slots are already laid out.
    EXPECT_EQ(t.DefineField(1, 13), 0);
    EXPECT_EQ(t.FinishLayout(), 0);
    t.CloseRecordFile();
    // Creating over the existing file starts a new layout, whose fields may be defined until
    // FinishLayout.
    ASSERT_TRUE(t.CreateRecordFile(file.c_str(), 2));
    EXPECT_EQ(t.DefineField(3, 2), 0);  // would land in the record area
    EXPECT_EQ(t.DefineField(0, 2), 0);
    EXPECT_EQ(t.AddRecord(), 0u);       // no records before the layout
}

// ---- fields -----------------------------------------------------------------

class Fields : public testing::Test {
protected:
    // 1 Num8, 2 Num16, 3 Num32, 4 width-0 number, 5 Text4, 6 Text16,
    // 7 width-0 text, 8 Text300, 9 Text5000
    void SetUp() override {
        // Field numbers start at 1, so the field with number n has the n-th code in this list.
        // Codes 5 and 16 are the two without a width.
        ASSERT_TRUE(MakeTable(t, file.c_str(), {0, 1, 2, 5, 10, 11, 16, 13, 15}));
        record = t.AddRecord();
        ASSERT_EQ(record, 1u);
    }
    // Reads the offset from the field's entry in the file itself, the second word of four bytes.
    // It is the position in record 1; for record n, add (n - 1) * RecordSize().
    uint64_t FieldPos(uint32_t field) {
        Bytes b = ReadBytes(file.path);
        return Word(b, 1354 + 4 * (field - 1) + 2);
    }
    // Declared before the table, so it is destroyed after it, when the table no longer has the
    // file open.
    ScratchFile file{"fields"};
    RecordFile t;
    uint32_t record = 0;
};

TEST_F(Fields, NumbersKeepTheirWidth) {
    struct Case {
        uint32_t field, written, read;
    } cases[] = {{1, 0x12345678u, 0x78u}, {2, 0x12345678u, 0x5678u}, {3, 0x12345678u, 0x12345678u},
                 {3, 0xFFFFFFFFu, 0xFFFFFFFFu}, {4, 99u, 0u}};
    for (const Case& c : cases) {
        t.WriteNumber(record, c.field, c.written);
        // Overwrites what the write left behind, so the value checked below must come from the
        // read.
        t.CurrentNumber = 7;
        // ReadField answers the field's type code: for fields 1 to 3 that is one less than the
        // number, for field 4 it is 5.
        EXPECT_EQ(t.ReadField(record, c.field), c.field == 4 ? 5u : c.field - 1);
        EXPECT_EQ(t.CurrentNumber, c.read) << "field " << c.field;
    }
    Bytes b = ReadBytes(file.path);
    uint64_t at = FieldPos(3);
    EXPECT_EQ(Slice(b, at, 4), (Bytes{0xFF, 0xFF, 0xFF, 0xFF}));
    at = FieldPos(2);
    // Numbers are stored low byte first and cut from the top, so 0x12345678 leaves 78 56 in a
    // field of two bytes.
    EXPECT_EQ(Slice(b, at, 2), (Bytes{0x78, 0x56}));
}

TEST_F(Fields, TextsAreCutToTheirFieldAndZeroPadded) {
    struct Case {
        uint32_t field;
        std::string written, read;
    } cases[] = {{5, "ab", "ab"}, {5, "abcd", "abcd"}, {5, "abcdefg", "abcd"},
                 {6, "sixteen chars ok", "sixteen chars ok"}, {6, "", ""}, {7, "lost", ""},
                 {8, std::string(299, 'x'), std::string(299, 'x')},
                 {8, std::string(400, 'y'), std::string(300, 'y')}};
    for (const Case& c : cases) {
        t.WriteText(record, c.field, c.written.c_str());
        // "abcd" fills its four bytes and leaves no room for a closing zero, so the read must stop
        // at the field's width.
        EXPECT_EQ(std::string(t.ReadText(record, c.field)), c.read) << "field " << c.field;
    }
    // A short text after a long one leaves zeros, not the old tail.
    t.WriteText(record, 6, "abcdefghijklmnop");
    // Two letters over sixteen: the remaining fourteen bytes must be zeros in the file, not merely
    // hidden when read.
    t.WriteText(record, 6, "xy");
    Bytes b = ReadBytes(file.path);
    uint64_t at = FieldPos(6);
    Bytes expected{'x', 'y'};
    expected.resize(16, 0);
    EXPECT_EQ(Slice(b, at, 16), expected);
}

TEST_F(Fields, WidthZeroFieldsChangeNothing) {
    Bytes before = ReadBytes(file.path);
    t.CurrentNumber = 5;
    // The field exists, so the write succeeds with 1 although there is nothing to store.
    EXPECT_EQ(t.WriteField(record, 4), 1);
    EXPECT_EQ(t.WriteField(record, 7), 1);
    EXPECT_EQ(ReadBytes(file.path), before);
}

TEST_F(Fields, Text5000IsCutInCurrentTextButCopiedWhole) {
    std::string longText(5000, 'q');
    // Different first and last letters show whether a copy lost or shifted either end.
    longText[0] = 'A';
    longText[4999] = 'Z';
    t.WriteText(record, 9, longText.c_str());
    // CurrentText holds 1023 characters at most, so neither a write nor a read through it can
    // carry all 5000.
    EXPECT_EQ(std::string(t.ReadText(record, 9)), longText.substr(0, 1023));

    // Only raw bytes can hold the full text; put them there behind the engine.
    uint64_t at = FieldPos(9);
    // Closed before the file is rewritten from outside, and opened again so that the engine works
    // on the new bytes.
    t.CloseRecordFile();
    Bytes b = ReadBytes(file.path);
    std::memcpy(&b[at], longText.data(), 5000);
    WriteBytes(file.path, b);
    ASSERT_TRUE(t.OpenRecordFile(file.c_str()));
    EXPECT_EQ(std::string(t.ReadText(1, 9)), longText.substr(0, 1023));
    uint32_t second = t.AddRecord();
    // The copy must move the stored bytes directly; by way of CurrentText, everything after the
    // first 1023 would be lost.
    ASSERT_EQ(t.CopyRecord(1, second), 1);
    b = ReadBytes(file.path);
    // The same field of another record lies one record size further for each slot between them.
    uint64_t copied = at + (second - 1) * uint64_t(t.RecordSize());
    EXPECT_EQ(SliceText(b, copied, 5000), longText);
}

TEST_F(Fields, RefusedNumbersLeaveEverythingAlone) {
    t.WriteNumber(record, 3, 42);
    Bytes before = ReadBytes(file.path);
    uint32_t fieldCount = t.FieldCount();
    uint32_t beyond = t.Capacity() + 1;

    // Marks that any read would replace; they are still there after all the refused ones.
    t.CurrentNumber = 1234;
    std::strcpy(t.CurrentText, "kept");
    EXPECT_EQ(t.ReadField(0, 3), 0u);
    EXPECT_EQ(t.ReadField(record, 0), 0u);
    EXPECT_EQ(t.ReadField(record, fieldCount + 1), 0u);
    // The shorthands answer 0 and "" for a refused read, never the value
    // some earlier read left behind, and still leave the current values.
    EXPECT_EQ(t.ReadNumber(record, 0), 0u);
    EXPECT_EQ(t.ReadNumber(0, 3), 0u);
    EXPECT_EQ(t.ReadNumber(record, fieldCount + 1), 0u);
    EXPECT_STREQ(t.ReadText(0, 3), "");
    EXPECT_STREQ(t.ReadText(record, fieldCount + 1), "");
    EXPECT_EQ(t.CurrentNumber, 1234u);
    EXPECT_STREQ(t.CurrentText, "kept");

    EXPECT_EQ(t.WriteField(0, 3), 0);
    EXPECT_EQ(t.WriteField(record, 0), 0);
    EXPECT_EQ(t.WriteField(record, fieldCount + 1), 0);
    EXPECT_EQ(t.WriteField(beyond, 3), 0);
    EXPECT_EQ(t.WriteField(0xFFFFFFFFu, 3), 0);
    EXPECT_EQ(t.SetRecordStatus(beyond, Live), 0);
    EXPECT_EQ(t.SetRecordStatus(0, Live), 0);
    EXPECT_EQ(t.CopyRecord(record, beyond), 0);
    EXPECT_EQ(t.CopyRecord(0, record), 0);
    // Compared once for all the writes above: none of them changed the file or made it longer.
    EXPECT_EQ(ReadBytes(file.path), before);

    // Beyond Capacity a record reads as zeros.
    EXPECT_EQ(t.ReadField(beyond, 3), 2u);
    // Reading beyond the capacity is answered, with the type code and a zero value, whereas
    // writing there is refused.
    EXPECT_EQ(t.CurrentNumber, 0u);
    // 13 is the type code of field 8, the text of 300 characters.
    EXPECT_EQ(t.ReadField(0xFFFFFFFFu, 8), 13u);
    EXPECT_STREQ(t.CurrentText, "");
    EXPECT_EQ(t.RecordStatusOf(beyond), 0u);
    EXPECT_EQ(t.RecordStatusOf(0), 0u);
}

TEST_F(Fields, ChangesAreInTheFileBeforeTheCallReturns) {
    t.WriteNumber(record, 3, 0xA1B2C3D4u);
    Bytes b = ReadBytes(file.path);  // the engine still holds the file
    uint64_t at = FieldPos(3);
    EXPECT_EQ(Slice(b, at, 4), (Bytes{0xD4, 0xC3, 0xB2, 0xA1}));
    t.DeleteRecord(record);
    b = ReadBytes(file.path);
    // Nine entries of four bytes put the slots at 1390, and the first word there is the status of
    // record 1.
    EXPECT_EQ(Word(b, 1354 + 4 * 9), Deleted);
}

TEST_F(Fields, CopyRecordCopiesFieldsButNotStatus) {
    t.WriteNumber(record, 1, 200);
    t.WriteNumber(record, 3, 77777);
    t.WriteText(record, 6, "copied text");
    t.WriteText(record, 8, "long text");
    uint32_t target = t.AddRecord();
    // A status other than the source's, so that a copied status would be noticed.
    t.SetRecordStatus(target, NormalTemplate);
    // Longer than the text copied over it, so a leftover tail would show.
    t.WriteText(target, 6, "old old old old");
    ASSERT_EQ(t.CopyRecord(record, target), 1);
    EXPECT_EQ(t.RecordStatusOf(target), static_cast<uint32_t>(NormalTemplate));
    EXPECT_EQ(t.ReadNumber(target, 1), 200u);
    EXPECT_EQ(t.ReadNumber(target, 3), 77777u);
    EXPECT_STREQ(t.ReadText(target, 6), "copied text");
    EXPECT_STREQ(t.ReadText(target, 8), "long text");

    // Copying onto itself changes no byte.
    Bytes before = ReadBytes(file.path);
    // Still answers 1, for a copy onto itself counts as done.
    EXPECT_EQ(t.CopyRecord(target, target), 1);
    EXPECT_EQ(ReadBytes(file.path), before);

    // A source beyond Capacity reads as zeros, so it blanks the target.
    EXPECT_EQ(t.CopyRecord(t.Capacity() + 5, target), 1);
    EXPECT_EQ(t.ReadNumber(target, 3), 0u);
    EXPECT_STREQ(t.ReadText(target, 6), "");
}

TEST(RecordClosed, EveryOperationAnswersZero) {
    RecordFile t;
    EXPECT_FALSE(t.IsOpen());
    // The failed opening leaves the object as closed as before, so everything below also holds
    // after a failure.
    EXPECT_EQ(t.OpenRecordFile((testing::TempDir() + "store_no_such_file.dat").c_str()), 0);
    t.CurrentNumber = 3;
    EXPECT_EQ(t.ReadField(1, 1), 0u);
    // A refused read on a closed table leaves the current number alone, just as on an open one.
    EXPECT_EQ(t.CurrentNumber, 3u);
    EXPECT_EQ(t.WriteField(1, 1), 0);
    EXPECT_EQ(t.AddRecord(), 0u);
    EXPECT_EQ(t.GrowSlots(), 0);
    EXPECT_EQ(t.DefineField(1, 2), 0);
    EXPECT_EQ(t.FinishLayout(), 0);
    EXPECT_EQ(t.LiveCount(), 0u);
    EXPECT_EQ(t.FirstLive(), 0u);
    EXPECT_EQ(t.NextLive(1), 0u);
    EXPECT_EQ(t.PreviousLive(3), 0u);
    EXPECT_EQ(t.NthLive(1), 0u);
    EXPECT_EQ(t.LiveOrdinal(1), 0u);
    EXPECT_EQ(t.SetRecordStatus(1, Live), 0);
    EXPECT_EQ(t.DeleteRecord(1), 0);
    EXPECT_EQ(t.CopyRecord(1, 2), 0);
    std::strcpy(t.SearchText, "ABC");
    EXPECT_EQ(t.SearchForward(0), 0u);
    EXPECT_EQ(t.SearchBackward(5), 0u);
    EXPECT_STREQ(t.SearchText, "ABC");
}

}  // namespace
