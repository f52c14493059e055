// The text and number helpers, with the odd cases the callers rely on.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "store/text.h"

namespace {

// The start counts from 1, and so does the position returned: "cd" in "abcdef" is at 3, and 0
// means not found.
struct FindCase {
    int32_t start;
    const char* text;
    const char* pattern;
    int32_t expected;
};

class FindTextTest : public testing::TestWithParam<FindCase> {};

TEST_P(FindTextTest, GivesPositionOrCode) {
    const FindCase& c = GetParam();
    EXPECT_EQ(FindText(c.start, c.text, c.pattern), c.expected)
        << "start " << c.start << " text '" << c.text << "' pattern '" << c.pattern << "'";
}

// A start below 1 gives -2, and so does one too near the end: for a two-byte pattern in six bytes,
// 5 is the last start accepted. A pattern as long as the text or longer gives -1, even when the
// two are equal. "aab" in "aaab" needs the search to go back after a partial match at 1 and try
// again from 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, FindTextTest,
    testing::Values(FindCase{1, "abcdef", "cd", 3}, FindCase{4, "abcdef", "cd", 0},
                    FindCase{0, "abcdef", "cd", -2}, FindCase{-5, "abcdef", "cd", -2},
                    FindCase{6, "abcdef", "cd", -2}, FindCase{5, "abcdef", "ef", 5},
                    FindCase{1, "abc", "abc", -1}, FindCase{1, "ab", "abc", -1},
                    FindCase{1, "aXbc", "xb", 0}, FindCase{1, "aaab", "aab", 2},
                    FindCase{2, "abab", "ab", 3}, FindCase{1, "abcdef", "a", 1},
                    FindCase{1, "abcdef", "f", 6},
                    // An empty pattern is never found; the start is still checked.
                    FindCase{1, "abc", "", 0}, FindCase{1, "", "", 0},
                    FindCase{0, "abc", "", -2}));

struct ParseCase {
    const char* text;
    uint32_t expected;
};

class ParseDecimalTest : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseDecimalTest, Parses) {
    EXPECT_EQ(ParseDecimal(GetParam().text), GetParam().expected) << GetParam().text;
}

// Each step is value * 10 + digit in 32 bits, the digit being a byte: "1a" is 10 + (97 - 48) = 59.
// A minus negates only in first place; in "1-2" it is a digit, (45 - 48) mod 256 = 253.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseDecimalTest,
    testing::Values(ParseCase{"123", 123u}, ParseCase{"-45", static_cast<uint32_t>(-45)},
                    ParseCase{"007", 7u}, ParseCase{"", 0u}, ParseCase{"-", 0u},
                    // Any character counts as a digit of its code less 48.
                    ParseCase{"1a", 59u}, ParseCase{" ", 240u},  // (32 - 48) mod 256
                    ParseCase{"4294967295", 4294967295u},
                    ParseCase{"4294967296", 0u},  // wraps in 32 bits
                    ParseCase{"-2147483648", 0x80000000u}, ParseCase{"1-2", (10u + 253u) * 10u + 2u}));

struct FormatCase {
    uint32_t value;
    const char* expected;
};

class FormatDecimalTest : public testing::TestWithParam<FormatCase> {};

TEST_P(FormatDecimalTest, FormatsAsSigned) {
    // Twelve bytes are just enough for the longest result, "-2147483648", and its terminator. The
    // fill makes a missing terminator show up in the comparison.
    char buffer[12];
    std::memset(buffer, 'x', sizeof buffer);
    FormatDecimal(GetParam().value, buffer);
    EXPECT_STREQ(buffer, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, FormatDecimalTest,
                         testing::Values(FormatCase{0u, "0"}, FormatCase{7u, "7"},
                                         FormatCase{1999999999u, "1999999999"},
                                         FormatCase{4294967295u, "-1"},
                                         FormatCase{0x80000000u, "-2147483648"},
                                         FormatCase{0x7FFFFFFFu, "2147483647"},
                                         FormatCase{1000u, "1000"}));

TEST(FormatDecimal, RoundTripsThroughParseDecimal) {
    // Values from 0x80000000 up are written as negative numbers and come back by wrapping:
    // 4000000000 becomes "-294967296", which parses to 2^32 - 294967296.
    const uint32_t values[] = {0u, 1u, 9u, 10u, 12345u, 0x7FFFFFFFu, 0x80000000u, 0x80000001u,
                               0xFFFFFFFEu, 4000000000u};
    for (uint32_t v : values) {
        char buffer[12];
        FormatDecimal(v, buffer);
        EXPECT_EQ(ParseDecimal(buffer), v) << buffer;
    }
}

TEST(LowerCase, FoldsOnlyAsciiCapitals) {
    // '@' and '[' are the neighbours of 'A' and 'Z', and '`' comes just before 'a', so a range
    // wrong by one shows. The bytes above 0x7F must stay as they are.
    char text[] = "ABC-xyz@[`Z\xC4\xE4";
    LowerCase(text);
    EXPECT_STREQ(text, "abc-xyz@[`z\xC4\xE4");
}

TEST(LowerCase, StopsAtTheTerminator) {
    char text[] = {'A', '\0', 'B', '\0'};
    LowerCase(text);
    EXPECT_EQ(text[0], 'a');
    EXPECT_EQ(text[2], 'B');
}

TEST(CopyBytes, CopiesCountPlusOneAndAddsNoTerminator) {
    char target[8];
    std::memset(target, '#', sizeof target);
    // A count of 2 copies the bytes at 0, 1 and 2; the '#' after them shows that nothing more was
    // written.
    CopyBytes("abcdef", target, 2);
    EXPECT_EQ(std::string(target, 4), "abc#");
}

TEST(MidText, TakesBytesFromStartAndTerminates) {
    char target[8];
    std::memset(target, '#', sizeof target);
    // The start counts from 0 here, unlike FindText's: byte 3 is the 'd' after "C:\". The target
    // needs room for the count plus a terminator, which is written even for a count of 0.
    MidText("C:\\dir\\prog.exe", target, 3, 3);
    EXPECT_STREQ(target, "dir");
    MidText("VOKA1220", target, 0, 4);
    EXPECT_STREQ(target, "VOKA");
    MidText("abc", target, 1, 0);
    EXPECT_STREQ(target, "");
}

struct RightCase {
    const char* source;
    uint32_t count;
    const char* expected;
};

class RightTextTest : public testing::TestWithParam<RightCase> {};

TEST_P(RightTextTest, TakesTheLastCharacters) {
    char target[16];
    std::memset(target, '#', sizeof target);
    RightText(GetParam().source, target, GetParam().count);
    EXPECT_STREQ(target, GetParam().expected);
}

// A count beyond the length gives the whole text, so "s" with 2 stays "s" and nothing before its
// start is read.
INSTANTIATE_TEST_SUITE_P(Cases, RightTextTest,
                         testing::Values(RightCase{"x/s", 2, "/s"}, RightCase{"/Q", 2, "/Q"},
                                         RightCase{"s", 2, "s"}, RightCase{"", 2, ""},
                                         RightCase{"abc", 0, ""}, RightCase{"abc", 3, "abc"}));

TEST(RightText, ThenLowerCaseGivesTheSwitch) {
    char target[4];
    RightText("/Q", target, 2);
    LowerCase(target);
    EXPECT_STREQ(target, "/q");
}

TEST(TextLength, CountsBytesBeforeTheZero) {
    EXPECT_EQ(TextLength(""), 0u);
    EXPECT_EQ(TextLength("abc"), 3u);
    EXPECT_EQ(TextLength("ab\0cd"), 2u);
}

TEST(CopyTextCut, CutsAndAlwaysTerminates) {
    char target[4];
    std::memset(target, '#', sizeof target);
    // The size is that of the whole target, terminator included: 4 leaves room for three
    // characters, and 1 for the terminator alone.
    CopyTextCut(target, "abcdef", sizeof target);
    EXPECT_STREQ(target, "abc");
    CopyTextCut(target, "ab", sizeof target);
    EXPECT_STREQ(target, "ab");
    CopyTextCut(target, "xyz", 1);
    EXPECT_STREQ(target, "");
    target[0] = 'q';
    CopyTextCut(target, "xyz", 0);  // no room at all: nothing is touched
    EXPECT_EQ(target[0], 'q');
}

TEST(CopyTextCut, CopiesOntoItself) {
    char text[] = "hello";
    // Source and target may be the same buffer; a size of 3 then shortens the text in place to two
    // characters.
    CopyTextCut(text, text, 3);
    EXPECT_STREQ(text, "he");
}

}  // namespace
