#include "core/command_line.h"

#include <cstring>

#include "store/text.h"

namespace {

constexpr char kQuote = '"';

bool IsSeparator(char c) { return c == ' '; }

}  // namespace

uint32_t CommandLineWord(const char* line, uint32_t n, char* word, uint32_t size) {
    if (!line) line = "";
    uint32_t quotes = 0;
    for (const char* p = line; *p; ++p)
        if (*p == kQuote) ++quotes;
    if (quotes % 2 != 0) return WordUnbalanced;

    // The working copy: the line cut to its limit. A cut may leave a quoted
    // stretch open; it then runs to the end of the copy.
    char copy[kCommandWordSize];
    CopyTextCut(copy, line, sizeof copy);
    for (char* c = copy; *c; ++c)
        if (*c == '\t') *c = ' ';

    uint32_t room = size == 0 ? 0 : size - 1;
    if (room > kCommandWordChars) room = kCommandWordChars;
    if (size) word[0] = 0;

    const char* p = copy;
    while (IsSeparator(*p)) ++p;
    for (uint32_t index = 0;; ++index) {
        // p is at the start of word `index` (possibly at the end of the line
        // when the line ends in separators: the empty last word).
        bool quoted = false;
        uint32_t used = 0;
        while (*p && (quoted || !IsSeparator(*p))) {
            if (*p == kQuote) {
                quoted = !quoted;
            } else if (index == n && used < room) {
                word[used++] = *p;
            }
            ++p;
        }
        if (index == n) {
            if (size) word[used] = 0;
            return used == 0 ? WordEmpty : WordFound;
        }
        if (!*p) return WordMissing;
        while (IsSeparator(*p)) ++p;
    }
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
