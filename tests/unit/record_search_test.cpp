// The record-file engine: the search for a text in live records.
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

// ---- search -----------------------------------------------------------------

class Search : public testing::Test {
protected:
    // 1 Num32, 2 Text16, 3 Text1000
    void SetUp() override { ASSERT_TRUE(MakeTable(t, file.c_str(), {2, 11, 14})); }
    // Only the record in memory is written, with no CommitRecord, so these tests search what
    // RecordFile holds rather than what was saved.
    uint32_t Add(uint32_t number, const char* shortText, const char* longText) {
        uint32_t r = t.AddRecord();
        t.WriteNumber(r, 1, number);
        t.WriteText(r, 2, shortText);
        t.WriteText(r, 3, longText);
        return r;
    }
    // The search takes its text from t.SearchText and lower-cases it there, so the text is copied
    // in afresh before each call.
    uint32_t Forward(const char* text, uint32_t from) {
        CopyTextCut(t.SearchText, text, kCurrentTextSize);
        return t.SearchForward(from);
    }
    uint32_t Backward(const char* text, uint32_t from) {
        CopyTextCut(t.SearchText, text, kCurrentTextSize);
        return t.SearchBackward(from);
    }
    ScratchFile file{"search"};
    RecordFile t;
};

TEST_F(Search, FindsFoldedTextsAndNumbersAsDecimal) {
    Add(0, "", "");
    uint32_t dentist = Add(7, "Dentist", "");
    uint32_t number = Add(1234, "", "");
    uint32_t negative = Add(0xFFFFFF85u, "", "");  // -123
    struct Case {
        const char* text;
        // "123" stands in both 1234 and -123; the forward search meets the record added first, so
        // number wins.
        uint32_t found;
    } cases[] = {{"DENT", dentist}, {"dentist", dentist}, {"Dentist", dentist}, {"ntis", dentist},
                 {"dentists", 0}, {"123", number}, {"1234", number}, {"-12", negative},
                 {"tist`", dentist},  // backquotes pad every field
                 {"dentist`", 0},     // but no field is searched that is shorter than the text
                 {"12345", 0}, {"", 0}};
    for (const Case& c : cases) EXPECT_EQ(Forward(c.text, 0), c.found) << c.text;
    Forward("DeNT", 0);
    EXPECT_STREQ(t.SearchText, "dent");  // lower-cased in place
}

TEST_F(Search, WalksFromTheGivenRecordWithoutWrapping) {
    uint32_t a = Add(0, "apple", "");
    Add(0, "pear", "");
    uint32_t c = Add(0, "apple pie", "");
    // Ten more slots put last far behind c with unused slots between, so the walk has to step over
    // slots that are not live.
    t.GrowSlots();
    uint32_t last = t.Capacity();
    t.SetRecordStatus(last, Live);
    t.WriteText(last, 2, "apple core");
    EXPECT_EQ(Forward("apple", 0), a);
    // The starting record is left out, which lets a caller pass the last hit to get the next one.
    EXPECT_EQ(Forward("apple", a), c);
    EXPECT_EQ(Forward("apple", c), last);
    EXPECT_EQ(Forward("apple", last), last);  // at Capacity the slot itself is tested
    EXPECT_EQ(Forward("apple", last + 1), 0u);
    EXPECT_EQ(Backward("apple", last), c);
    EXPECT_EQ(Backward("apple", c), a);
    EXPECT_EQ(Backward("apple", a), 0u);
    EXPECT_EQ(Backward("apple", 1), 0u);
    // A start beyond the table still reaches the last slot, whereas starting at last itself leaves
    // it out.
    EXPECT_EQ(Backward("apple", 0xFFFFFFFFu), last);
    t.SetRecordStatus(c, InstantTemplate);  // templates are never found
    EXPECT_EQ(Forward("pie", 0), 0u);
}

TEST_F(Search, TriesFieldsFromTheLast) {
    // "abc" is in fields 2 and 3, so the text left in CurrentText tells which field matched.
    uint32_t r = Add(5, "abc", "xxabcxx");
    EXPECT_EQ(Forward("abc", 0), r);
    EXPECT_STREQ(t.CurrentText, "xxabcxx");  // the match ended the test at field 3
    EXPECT_EQ(Forward("5", 0), r);
    EXPECT_STREQ(t.CurrentText, "5");  // fields 3 and 2 did not match
}

// The search exactly as first described: a 302-backquote work text per field.
bool LiteralMatch(const std::vector<std::string>& fields, std::string search) {
    char pattern[kCurrentTextSize];
    CopyTextCut(pattern, search.c_str(), sizeof pattern);
    LowerCase(pattern);
    uint32_t l = TextLength(pattern);
    // Testing before the decrement lets the unsigned index go from size - 1 down to 0 without
    // wrapping.
    for (size_t f = fields.size(); f-- > 0;) {
        const std::string& text = fields[f];
        uint32_t length = static_cast<uint32_t>(text.size());
        // The length test comes before the padding: a 7-letter field is skipped for an 8-character
        // search even if backquotes would complete it.
        if (length < l) continue;
        std::string work(302, '`');
        // A field above 302 characters gets a buffer of its own length and so no backquote
        // padding.
        if (length > 302) work.assign(length, ' ');
        // For an empty field length - 1 would wrap to 0xFFFFFFFF, hence the guard.
        if (length > 0) CopyBytes(text.c_str(), &work[0], length - 1);
        std::vector<char> buffer(work.begin(), work.end());
        buffer.push_back('\0');
        LowerCase(buffer.data());
        if (FindText(1, buffer.data(), pattern) >= 1) return true;
    }
    return false;
}

TEST_F(Search, AgreesWithTheLiteralWorkTextSearch) {
    uint32_t r = Add(0, "", "");
    // The fixed seed makes each run produce the same rounds, so a failure can be repeated.
    uint32_t seed = 12345;
    auto next = [&seed](uint32_t n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    // Few characters make chance matches frequent: two cases of one letter for folding, the
    // backquote for padding, and the minus and digit for decimals.
    const char alphabet[] = "aAb`-1";
    auto randomText = [&](uint32_t maxLength) {
        std::string s(next(maxLength + 1), ' ');
        for (char& ch : s) ch = alphabet[next(6)];
        return s;
    };
    int found = 0;
    for (int round = 0; round < 3000; ++round) {
        // About a third of the numbers are -1 to -2000 when read as signed; the rest are 0 to
        // 99999.
        uint32_t number = next(3) == 0 ? 0xFFFFFFFFu - next(2000) : next(100000);
        std::string shortText = randomText(16);
        // A limit of 330 lets some texts pass 302 characters, where the padding ends.
        uint32_t longest = next(4) == 0 ? 330 : 20;
        std::string longText = randomText(longest);
        t.WriteNumber(r, 1, number);
        t.WriteText(r, 2, shortText.c_str());
        t.WriteText(r, 3, longText.c_str());
        char decimal[12];
        FormatDecimal(number, decimal);
        std::vector<std::string> fields{decimal, shortText.substr(0, 16), longText};
        std::string search;
        switch (next(4)) {
        case 0: search = randomText(4); break;
        // A tail of the field plus up to two backquotes probes the edge of the padding: in "ab",
        // "b`" is found, but "ab`" is longer than the field.
        case 1: search = longText.substr(next(longText.size() + 1)) + std::string(next(3), '`'); break;
        // With a 20-character field, 20 backquotes fit in the padding, while 21 are refused by the
        // length test.
        case 2: search = std::string(next(310) + 1, '`'); break;
        default: search = randomText(320); break;
        }
        bool expected = LiteralMatch(fields, search);
        found += expected;
        // r is the table's sole record, so the search returns r or 0 and the comparison reads as
        // found or not found.
        ASSERT_EQ(Forward(search.c_str(), 0) == r, expected)
            << "search '" << search << "' text '" << longText << "' short '" << shortText << "'";
    }
    EXPECT_GT(found, 300);  // both outcomes were exercised
}

}  // namespace
