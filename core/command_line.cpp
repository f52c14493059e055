#include "core/command_line.h"

#include <cstring>

#include "store/text.h"

namespace {

constexpr char kQuote = '"';

bool IsSeparator(char c) { return c == ' '; }

}  // namespace

namespace {

// Word n of line, read no further than `limit` characters into the line;
// the rules of CommandLineWord.
uint32_t WordOfLine(const char* line, uint32_t limit, uint32_t n, char* word, uint32_t size) {
    if (!line) line = "";
    uint32_t quotes = 0;
    for (const char* p = line; *p; ++p)
        if (*p == kQuote) ++quotes;
    if (quotes % 2 != 0) return WordUnbalanced;

    uint32_t room = size == 0 ? 0 : size - 1;
    if (size) word[0] = 0;
    // A tab counts as a space; a cut may leave a quoted stretch open, which
    // then runs to the cut.
    auto at = [&](uint32_t i) -> char { return i >= limit ? 0 : line[i] == '\t' ? ' ' : line[i]; };

    uint32_t i = 0;
    while (IsSeparator(at(i))) ++i;
    for (uint32_t index = 0;; ++index) {
        // i is at the start of word `index` (possibly at the end of the line
        // when the line ends in separators: the empty last word).
        bool quoted = false;
        uint32_t used = 0;
        while (at(i) && (quoted || !IsSeparator(at(i)))) {
            if (at(i) == kQuote) {
                quoted = !quoted;
            } else if (index == n && used < room) {
                word[used++] = at(i);
            }
            ++i;
        }
        if (index == n) {
            if (size) word[used] = 0;
            return used == 0 ? WordEmpty : WordFound;
        }
        if (!at(i)) return WordMissing;
        while (IsSeparator(at(i))) ++i;
    }
}

}  // namespace

uint32_t CommandLineWord(const char* line, uint32_t n, char* word, uint32_t size) {
    // The working copy holds the line cut to its limit.
    if (size > kCommandWordSize) size = kCommandWordSize;
    return WordOfLine(line, kCommandWordChars, n, word, size);
}

FileSwitch ReadFileSwitch(const char* line) {
    FileSwitch found;
    char word[kFileSwitchPathSize];
    for (uint32_t n = 1; WordOfLine(line, ~0u, n, word, sizeof word) == WordFound; ++n) {
        LowerCase(word);
        if (std::strcmp(word, "/export") == 0)
            found.Kind = FileSwitchExport;
        else if (std::strcmp(word, "/import") == 0)
            found.Kind = FileSwitchImport;
        else if (std::strcmp(word, "/add") == 0)
            found.Kind = FileSwitchAdd;
        else
            continue;
        // The file is the next word, whole: the 191-character cut of the
        // other switches would cut long paths.
        if (found.Kind != FileSwitchAdd) {
            char path[kFileSwitchPathSize + 1];
            if (WordOfLine(line, ~0u, n + 1, path, sizeof path) != WordFound) return found;
            found.TooLong = TextLength(path) >= kFileSwitchPathSize;
            if (!found.TooLong) std::memcpy(found.Path, path, kFileSwitchPathSize);
            return found;
        }
        // A line of words may come quoted or not: every word after "/add".
        uint32_t used = 0;
        for (uint32_t k = n + 1; WordOfLine(line, ~0u, k, word, sizeof word) == WordFound; ++k) {
            if (used > 0 && used + 1 < sizeof found.Path) found.Path[used++] = ' ';
            CopyTextCut(found.Path + used, word, sizeof found.Path - used);
            used = TextLength(found.Path);
        }
        return found;
    }
    return found;
}

StartSwitches ReadSwitches(const char* line) {
    StartSwitches switches;
    char word[kCommandWordSize];
    for (uint32_t n = 1; CommandLineWord(line, n, word, sizeof word) == WordFound; ++n) {
        if (TextLength(word) < 2) continue;
        char last[3];
        RightText(word, last, 2);
        LowerCase(last);
        if (std::strcmp(last, "/q") == 0)
            switches.Quiet = true;
        else if (std::strcmp(last, "/r") == 0)
            switches.RunOnce = true;
        else if (std::strcmp(last, "/s") == 0)
            switches.Silent = true;
    }
    return switches;
}
