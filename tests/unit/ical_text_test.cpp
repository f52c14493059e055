// The text rules of content lines: TEXT escaping both ways, folding at 75
// octets that never splits a UTF-8 character, CRLF ends, the check of UTF-8,
// and the program's ANSI texts to UTF-8 and back (Windows-1252 on both
// builds: natively by the posix seam, under Wine by the system's code page).
#include <gtest/gtest.h>

#include <string>

#include "ical/alarm_text.h"
#include "ical/ics_text.h"
#include "platform/ansi_text.h"

namespace {

struct EscapeCase {
    const char* text;
    const char* escaped;
};

TEST(IcalText, EscapesAndUnescapesText) {
    const EscapeCase cases[] = {
        {"plain", "plain"},
        {"Lunch, then gym; bring \\towel", "Lunch\\, then gym\\; bring \\\\towel"},
        {"two\nlines", "two\\nlines"},
        {"dos\r\nline", "dos\\nline"},
        {"old mac\rline", "old mac\\nline"},
        {"tab\tstays", "tab\tstays"},
        {"bell\x07gone", "bell gone"},
        {"", ""},
    };
    for (const EscapeCase& c : cases) {
        std::string escaped, back;
        ics::EscapeText(c.text, escaped);
        EXPECT_EQ(c.escaped, escaped) << c.text;
        ics::UnescapeText(escaped, back);
        std::string expected = c.text;
        // Line breaks come back as LF, controls as the spaces they became.
        for (size_t at; (at = expected.find("\r\n")) != std::string::npos;) expected.replace(at, 2, "\n");
        for (char& ch : expected)
            if (ch == '\r') ch = '\n';
            else if (ch == '\x07') ch = ' ';
        EXPECT_EQ(expected, back) << c.text;
    }
}

TEST(IcalText, UnescapingIsLenientWithWhatOthersWrite) {
    const EscapeCase cases[] = {
        {"Line\nbreak", "Line\\Nbreak"},  // upper-case N
        {"colon: kept", "colon\\: kept"},  // needless escape
        {"ends in \\", "ends in \\"},      // lone backslash at the end
    };
    for (const EscapeCase& c : cases) {
        std::string back;
        ics::UnescapeText(c.escaped, back);
        EXPECT_EQ(c.text, back) << c.escaped;
    }
}

// Splits folded output into its physical lines; every one must end in CRLF.
std::vector<std::string> PhysicalLines(const std::string& out) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < out.size()) {
        const size_t end = out.find("\r\n", start);
        EXPECT_NE(std::string::npos, end) << "a line without CRLF";
        if (end == std::string::npos) break;
        lines.push_back(out.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

TEST(IcalText, FoldsAt75OctetsWithoutSplittingCharacters) {
    const std::string euro = "\xE2\x82\xAC";  // three octets
    const struct {
        std::string line;
        size_t physical;
    } cases[] = {
        {std::string(75, 'a'), 1},
        {std::string(76, 'a'), 2},
        {std::string(75 + 74, 'a'), 2},
        {std::string(75 + 74 + 1, 'a'), 3},
        {"SUMMARY:" + std::string(66, 'x') + euro + euro, 2},  // a euro would straddle octet 75
        {std::string(5000, 'z'), 68},
    };
    for (const auto& c : cases) {
        std::string out;
        ics::AppendContentLine(c.line, out);
        const std::vector<std::string> lines = PhysicalLines(out);
        ASSERT_EQ(c.physical, lines.size()) << c.line.size();
        std::string unfolded;
        for (size_t i = 0; i < lines.size(); ++i) {
            EXPECT_LE(lines[i].size(), 75u);
            if (i > 0) {
                ASSERT_EQ(' ', lines[i][0]);
                unfolded += lines[i].substr(1);
            } else {
                unfolded += lines[i];
            }
            EXPECT_TRUE(ics::IsValidUtf8(lines[i].data(), lines[i].size())) << "split character in line " << i;
        }
        EXPECT_EQ(c.line, unfolded);
    }
}

TEST(IcalText, ChecksUtf8) {
    const struct {
        std::string bytes;
        bool valid;
    } cases[] = {
        {"ascii", true},
        {"J\xC3\xBCrgen", true},
        {"\xE2\x82\xAC 5", true},
        {"\xF0\x9F\x98\x80", true},        // an emoji, four octets
        {"\xC3", false},                   // cut short
        {"\x80 stray", false},             // continuation first
        {"\xC0\xAF", false},               // overlong '/'
        {"\xE0\x80\xAF", false},           // overlong, three octets
        {"\xED\xA0\x80", false},           // a surrogate
        {"\xF4\x90\x80\x80", false},       // beyond U+10FFFF
        {"J\xFCrgen", false},              // Latin-1, not UTF-8
        {std::string("nul\0in", 6), false},
    };
    for (const auto& c : cases) EXPECT_EQ(c.valid, ics::IsValidUtf8(c.bytes.data(), c.bytes.size())) << c.bytes;
}

TEST(IcalText, AnsiAndUtf8MeetOnWindows1252) {
    const struct {
        const char* ansi;
        const char* utf8;
    } cases[] = {
        {"Caf\xE9", "Caf\xC3\xA9"},
        {"\x80 10", "\xE2\x82\xAC 10"},          // the euro sign of the 0x80 block
        {"\x93quoted\x94", "\xE2\x80\x9Cquoted\xE2\x80\x9D"},
        {"plain", "plain"},
    };
    for (const auto& c : cases) {
        std::string utf8, ansi;
        platform::AnsiToUtf8(c.ansi, utf8);
        EXPECT_EQ(c.utf8, utf8) << c.ansi;
        platform::Utf8ToAnsi(utf8.data(), utf8.size(), 300, ansi);
        EXPECT_EQ(c.ansi, ansi) << c.ansi;
    }
}

TEST(IcalText, ImportedTextIsCutAndForeignCharactersMarked) {
    // A character Windows-1252 lacks becomes '?'; the cut counts ANSI bytes.
    EXPECT_EQ("Tokyo ??", ics::ImportText("Tokyo \xE6\x9D\xB1\xE4\xBA\xAC", 300));
    EXPECT_EQ("abc", ics::ImportText("abcdef", 3));
    EXPECT_EQ("a,b;c", ics::ImportText("a\\,b\\;c", 300));
    // Not UTF-8: an old exporter's own code page, taken byte for byte.
    EXPECT_EQ("J\xFCrgen", ics::ImportText("J\xFCrgen", 300));
    EXPECT_EQ("Caf\xE9", ics::ImportText(ics::ExportText("Caf\xE9"), 300));
    // The program's line breaks are CR LF, also after the way out and back,
    // and the cut counts them and never halves one.
    EXPECT_EQ("two\r\nlines", ics::ImportText(ics::ExportText("two\r\nlines"), 300));
    EXPECT_EQ("a\r\nb\r\nc", ics::ImportText("a\\nb\\Nc", 300));
    EXPECT_EQ("ab", ics::ImportText("ab\\ncd", 3));
    EXPECT_EQ(std::string(300, 'x'), ics::ImportText(std::string(400, 'x'), 300));
}

}  // namespace
