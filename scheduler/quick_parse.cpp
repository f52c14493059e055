// The Quick Alarm line: its words are matched, phrase by phrase, into the
// parts of a moment (quick_words.cpp, quick_dates.cpp); quick_moment.cpp
// makes the alarm of them.
#include "scheduler/quick_parse.h"

#include <cstring>

#include "platform/remake.h"
#include "scheduler/quick_parse_internal.h"
#include "store/text.h"

namespace quick {

// Past the last token Word gives an empty string, and a word too long for its token is stored
// empty, so looking ahead needs no bounds test and simply fails to match.
bool Matcher::Is(uint32_t i, const char* word) const { return std::strcmp(Word(i), word) == 0; }

// The matchers run in the table's order and the first answer other than 0 ends the search. kWrong
// counts as such an answer, so a phrase one matcher finds faulty is never offered to the later
// ones.
int Matcher::Phrase(uint32_t i) {
    int (Matcher::*const matchers[])(uint32_t) = {&Matcher::In,          &Matcher::Repeat,
                                                  &Matcher::Clock,       &Matcher::NumericDate,
                                                  &Matcher::NamedDate,   &Matcher::Day};
    for (auto matcher : matchers) {
        const int taken = (this->*matcher)(i);
        if (taken != 0) return taken;
    }
    return 0;
}

}  // namespace quick

namespace {

using namespace quick;

bool IsSeparator(char c) { return c == ' ' || c == '\t'; }

// A line of 255 characters holds at most 128 words, one letter and one space in turn, which is
// kMaxTokens, so the count limit drops no word.
uint32_t Split(const char* line, uint32_t length, Token* tokens) {
    uint32_t count = 0;
    uint32_t i = 0;
    while (i < length && count < kMaxTokens) {
        while (i < length && IsSeparator(line[i])) ++i;
        if (i >= length) break;
        Token& token = tokens[count++];
        token.start = i;
        while (i < length && !IsSeparator(line[i])) ++i;
        token.length = i - token.start;
        // A longer word keeps its start and length but an empty word, so it matches nothing and
        // still reaches the text. Lower case and the comma trimming touch only this copy; TextOf
        // reads the line as typed.
        if (token.length < kTokenSize) {
            std::memcpy(token.word, line + token.start, token.length);
            token.word[token.length] = 0;
            LowerCase(token.word);
            // "mon, wed, fri": a comma after a word is the list's, not the word's.
            for (uint32_t end = token.length; end > 0 && token.word[end - 1] == ','; --end) token.word[end - 1] = 0;
        }
    }
    return count;
}

// The words no phrase took as they were typed, one space between each, cut
// to the field; a comma left at the end belonged to a list of days.
void TextOf(const char* line, const Token* tokens, uint32_t count, QuickAlarm& alarm) {
    char text[kQuickLineChars + 1] = {};
    uint32_t used = 0;
    for (uint32_t i = 0; i < count; ++i) {
        if (tokens[i].used) continue;
        if (used && used < kQuickLineChars) text[used++] = ' ';
        for (uint32_t k = 0; k < tokens[i].length && used < kQuickLineChars; ++k)
            text[used++] = line[tokens[i].start + k];
    }
    while (used > 0 && text[used - 1] == ',') --used;
    text[used] = 0;
    // Measured before the copy cuts it: a text of 45 characters sets TextCut, one of exactly 39
    // does not.
    alarm.TextCut = used > kQuickTextChars;
    CopyTextCut(alarm.Text, text, sizeof alarm.Text);
}

}  // namespace

bool ParseQuickAlarm(const char* line, AlarmTime now, const QuickWords& words, QuickAlarm& alarm) {
    // Comes before the null test, so the caller's alarm is touched even when the line is refused.
    Remake(alarm);
    if (!line) return false;
    uint32_t length = 0;
    while (length < kQuickLineChars && line[length]) ++length;
    Token tokens[kMaxTokens];
    const uint32_t count = Split(line, length, tokens);
    Matcher matcher{tokens, count, words, Parts()};
    for (uint32_t i = 0; i < count;) {
        const int taken = matcher.Phrase(i);
        if (taken < 0) return false;
        // No phrase starts at this word, so it stays unused and becomes text; the next word is
        // tried on its own.
        if (taken == 0) {
            ++i;
            continue;
        }
        for (int k = 0; k < taken; ++k) tokens[i + k].used = true;
        i += static_cast<uint32_t>(taken);
    }
    // Runs only after the whole line is matched, since a later phrase can still add to or
    // contradict the parts.
    if (!MomentOf(matcher.parts, now, alarm)) return false;
    TextOf(line, tokens, count, alarm);
    return true;
}

// The name tables stay empty, and SameName refuses an empty name, so just the built-in English
// names match.
QuickWords EnglishQuickWords(platform::DateOrder order) {
    QuickWords words;
    words.Order = order;
    return words;
}

void ReadQuickWords(QuickWords& words) {
    Remake(words);
    words.Order = platform::ShortDateOrder();
    for (uint32_t m = 0; m < 12; ++m)
        for (int abbreviated = 0; abbreviated < 2; ++abbreviated) {
            platform::MonthName(m + 1, abbreviated != 0, words.Months[m][abbreviated], kQuickNameSize);
            // The line's words are lowered in Split and compared byte for byte, so these names
            // must be lowered too.
            LowerCase(words.Months[m][abbreviated]);
        }
    for (uint32_t d = 0; d < 7; ++d)
        for (int abbreviated = 0; abbreviated < 2; ++abbreviated) {
            platform::DayName(d, abbreviated != 0, words.Days[d][abbreviated], kQuickNameSize);
            LowerCase(words.Days[d][abbreviated]);
        }
}
