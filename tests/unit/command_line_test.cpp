#include "core/command_line.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

struct WordCase {
    const char* line;
    uint32_t n;
    uint32_t code;
    const char* word;
};

class CommandLineWordTable : public testing::TestWithParam<WordCase> {};

TEST_P(CommandLineWordTable, GivesCodeAndWord) {
    const WordCase& c = GetParam();
    char word[kCommandWordSize];
    std::strcpy(word, "untouched");
    EXPECT_EQ(c.code, CommandLineWord(c.line, c.n, word, sizeof word)) << c.line << " #" << c.n;
    EXPECT_STREQ(c.word, word) << c.line << " #" << c.n;
}

INSTANTIATE_TEST_SUITE_P(
    Words, CommandLineWordTable,
    testing::Values(
        WordCase{"prog /q", 0, WordFound, "prog"},
        WordCase{"prog /q", 1, WordFound, "/q"},
        WordCase{"prog /q", 2, WordMissing, ""},
        WordCase{"   prog    /q", 1, WordFound, "/q"},
        WordCase{"prog\t/q\t\t/r", 2, WordFound, "/r"},
        // A quoted path keeps its space and loses its quotes.
        WordCase{"\"C:\\Program Files\\VokAlarm.exe\" /q", 0, WordFound,
                 "C:\\Program Files\\VokAlarm.exe"},
        WordCase{"\"C:\\Program Files\\VokAlarm.exe\" /q", 1, WordFound, "/q"},
        WordCase{"a\"b c\"d e", 0, WordFound, "ab cd"},
        WordCase{"a\"b\tc\" e", 0, WordFound, "ab c"},
        // Odd quotes: nothing at all, the buffer left as it was.
        WordCase{"prog \"/q\" \"", 1, WordUnbalanced, "untouched"},
        WordCase{"\"", 0, WordUnbalanced, "untouched"},
        // Empty words: a quoted empty one, and the one after trailing spaces.
        WordCase{"prog \"\" /q", 1, WordEmpty, ""},
        WordCase{"prog /q  ", 2, WordEmpty, ""},
        WordCase{"prog /q  ", 3, WordMissing, ""},
        WordCase{"prog", 1, WordMissing, ""},
        WordCase{"", 1, WordMissing, ""}));

TEST(CommandLineWord, LongLineIsCutNeverOverrun) {
    // 300 characters of one word, then a switch far beyond the limit.
    std::string line = "prog " + std::string(300, 'x') + " /q";
    char word[kCommandWordSize + 8];
    std::memset(word, '#', sizeof word);
    EXPECT_EQ(WordFound, CommandLineWord(line.c_str(), 1, word, kCommandWordSize));
    EXPECT_EQ(kCommandWordChars - 5, std::strlen(word));  // the rest of the cut copy
    EXPECT_EQ('#', word[kCommandWordSize]);               // nothing written past the buffer
    // The switch lies past the cut: it is not seen.
    EXPECT_EQ(WordMissing, CommandLineWord(line.c_str(), 2, word, kCommandWordSize));
}

TEST(CommandLineWord, SmallBufferIsCut) {
    char word[4];
    std::memset(word, '#', sizeof word);
    EXPECT_EQ(WordFound, CommandLineWord("prog abcdefgh", 1, word, 3));
    EXPECT_STREQ("ab", word);
    EXPECT_EQ('#', word[3]);
}

TEST(CommandLineWord, QuoteOpenedBeforeTheCutRunsToTheEnd) {
    // Balanced in the whole line, but the cut falls inside the quotes.
    std::string line = "prog \"" + std::string(250, 'y') + " z\"";
    char word[kCommandWordSize];
    EXPECT_EQ(WordFound, CommandLineWord(line.c_str(), 1, word, sizeof word));
    EXPECT_EQ(std::string(kCommandWordChars - 6, 'y'), word);
}

struct SwitchCase {
    const char* line;
    bool quiet, runOnce, silent;
};

class SwitchTable : public testing::TestWithParam<SwitchCase> {};

TEST_P(SwitchTable, ReadsSwitches) {
    const SwitchCase& c = GetParam();
    StartSwitches s = ReadSwitches(c.line);
    EXPECT_EQ(c.quiet, s.Quiet) << c.line;
    EXPECT_EQ(c.runOnce, s.RunOnce) << c.line;
    EXPECT_EQ(c.silent, s.Silent) << c.line;
}

INSTANTIATE_TEST_SUITE_P(
    Switches, SwitchTable,
    testing::Values(SwitchCase{"VokAlarm.exe", false, false, false},
                    SwitchCase{"VokAlarm.exe /q", true, false, false},
                    SwitchCase{"VokAlarm.exe /Q", true, false, false},
                    SwitchCase{"VokAlarm.exe prog/q", true, false, false},
                    SwitchCase{"VokAlarm.exe /S /r", false, true, true},
                    SwitchCase{"VokAlarm.exe q", false, false, false},       // one character
                    SwitchCase{"VokAlarm.exe /x /q", true, false, false},    // unknown word goes on
                    SwitchCase{"VokAlarm.exe \"\" /q", false, false, false}, // empty word stops
                    SwitchCase{"VokAlarm.exe /q \"", false, false, false},   // odd quotes: none
                    SwitchCase{"\"C:\\My Apps\\VokAlarm.exe\" /q /s", true, false, true},
                    // The path itself (word 0) never counts, whatever it ends with.
                    SwitchCase{"C:\\x/q", false, false, false}));

TEST(FileSwitches, ReadTheWordAfterTheSwitchWhole) {
    const std::string longPath = "C:\\Users\\someone\\" + std::string(200, 'd') + "\\cal.ics";
    const struct {
        std::string line;
        FileSwitchKind kind;
        std::string path;
    } cases[] = {
        {"VokAlarm.exe", FileSwitchNone, ""},
        {"VokAlarm.exe /q", FileSwitchNone, ""},
        {"VokAlarm.exe /export out.ics", FileSwitchExport, "out.ics"},
        {"VokAlarm.exe /IMPORT \"C:\\My Files\\cal.ics\"", FileSwitchImport, "C:\\My Files\\cal.ics"},
        {"VokAlarm.exe /q /import\tcal.ics", FileSwitchImport, "cal.ics"},
        {"VokAlarm.exe /export", FileSwitchExport, ""},
        {"VokAlarm.exe /import \"\"", FileSwitchImport, ""},
        {"VokAlarm.exe /import \"odd.ics", FileSwitchNone, ""},    // unbalanced quotes: no switch
        {"VokAlarm.exe x/export out.ics", FileSwitchNone, ""},      // the whole word, not its end
        {"VokAlarm.exe /add \"tomorrow 7:30 Dentist\"", FileSwitchAdd, "tomorrow 7:30 Dentist"},
        {"VokAlarm.exe /ADD in 10  min \"Tea for two\"", FileSwitchAdd, "in 10 min Tea for two"},
        {"VokAlarm.exe /add", FileSwitchAdd, ""},
        {"VokAlarm.exe /add \"in 10 min", FileSwitchNone, ""},
        {"VokAlarm.exe /add " + std::string(300, 'x'), FileSwitchAdd, std::string(kFileSwitchPathSize - 1, 'x')},
        // Longer than the 191 characters the other switches read.
        {"\"C:\\Program Files\\VokAlarm\\VokAlarm.exe\" /import \"" + longPath + "\"", FileSwitchImport,
         longPath},
    };
    for (const auto& c : cases) {
        const FileSwitch s = ReadFileSwitch(c.line.c_str());
        EXPECT_EQ(c.kind, s.Kind) << c.line;
        EXPECT_EQ(c.path, s.Path) << c.line;
        EXPECT_FALSE(s.TooLong) << c.line;
    }
    // One character more than the path holds: refused whole, never cut to
    // the name of another file.
    for (size_t length : {size_t(kFileSwitchPathSize) - 1, size_t(kFileSwitchPathSize), size_t(kFileSwitchPathSize) + 40}) {
        const std::string path = "C:\\" + std::string(length - 3, 'p');
        const FileSwitch s = ReadFileSwitch(("VokAlarm.exe /export \"" + path + "\"").c_str());
        EXPECT_EQ(FileSwitchExport, s.Kind);
        EXPECT_EQ(length >= kFileSwitchPathSize, s.TooLong) << length;
        EXPECT_EQ(length >= kFileSwitchPathSize ? std::string() : path, s.Path) << length;
    }
}

}  // namespace
