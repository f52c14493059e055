// The Quick Alarm line: its words are matched, phrase by phrase, into the
// parts of a moment; quick_moment.cpp makes the alarm of them.
#include "scheduler/quick_parse.h"

#include <cstring>
#include <iterator>

#include "platform/clock.h"
#include "scheduler/quick_parse_internal.h"
#include "store/alarm_table.h"
#include "store/text.h"

namespace {

using namespace quick;

constexpr uint64_t kUnitTicks[] = {kTicksPerSecond, kTicksPerMinute, kTicksPerHour, kTicksPerDay,
                                   7 * kTicksPerDay};
constexpr uint32_t kMaxCount = 99999;
constexpr uint32_t kMaxDigits = 9;
// A match that looks like a time phrase but names none: the line is not
// understood, rather than the phrase taken for text.
constexpr int kWrong = -1;

struct Name {
    const char* word;
    uint32_t value;
};

const Name kUnits[] = {
    {"s", UnitSeconds},     {"sec", UnitSeconds},     {"secs", UnitSeconds},  {"second", UnitSeconds},
    {"seconds", UnitSeconds}, {"m", UnitMinutes},     {"min", UnitMinutes},   {"mins", UnitMinutes},
    {"minute", UnitMinutes}, {"minutes", UnitMinutes}, {"h", UnitHours},      {"hr", UnitHours},
    {"hrs", UnitHours},     {"hour", UnitHours},      {"hours", UnitHours},   {"d", UnitDays},
    {"day", UnitDays},      {"days", UnitDays},       {"w", UnitWeeks},       {"wk", UnitWeeks},
    {"wks", UnitWeeks},     {"week", UnitWeeks},      {"weeks", UnitWeeks},   {"month", UnitMonths},
    {"months", UnitMonths}, {"year", UnitYears},      {"years", UnitYears},
};

constexpr uint8_t kWorkDays = 0x3E;  // Monday..Friday
constexpr uint8_t kWeekend = 0x41;   // Saturday and Sunday

// Repeats in one word, and the sets of days after "every".
struct OneWord {
    const char* word;
    uint32_t unit;
    uint8_t days;  // not 0: a set of days rather than a unit
};
const OneWord kOneWordRepeats[] = {
    {"daily", UnitDays, 0},     {"hourly", UnitHours, 0},  {"weekly", UnitWeeks, 0},
    {"monthly", UnitMonths, 0}, {"yearly", UnitYears, 0},  {"annually", UnitYears, 0},
    {"weekdays", 0, kWorkDays}, {"weekends", 0, kWeekend},
};
const OneWord kDaySets[] = {
    {"weekday", 0, kWorkDays}, {"weekdays", 0, kWorkDays}, {"weekend", 0, kWeekend}, {"weekends", 0, kWeekend},
};

const char* const kEnglishMonths[12] = {"january", "february", "march",     "april",   "may",      "june",
                                        "july",    "august",   "september", "october", "november", "december"};
const char* const kEnglishDays[7] = {"sunday",   "monday", "tuesday", "wednesday",
                                     "thursday", "friday", "saturday"};
const Name kMoreDayNames[] = {{"tues", 2}, {"weds", 3}, {"thur", 4}, {"thurs", 4}};
const Name kMoreMonthNames[] = {{"sept", 9}};

const OneWord* FindOneWord(const OneWord* table, size_t count, const char* word) {
    for (size_t i = 0; i < count; ++i)
        if (std::strcmp(table[i].word, word) == 0) return &table[i];
    return nullptr;
}

template <size_t N>
bool Lookup(const Name (&names)[N], const char* word, uint32_t& value) {
    for (const Name& name : names)
        if (std::strcmp(name.word, word) == 0) {
            value = name.value;
            return true;
        }
    return false;
}

// The word without one trailing full stop ("dec.", "mon.").
bool SameName(const char* word, const char* name, size_t length) {
    if (length == 0 || std::strncmp(word, name, length) != 0) return false;
    return word[length] == 0 || (word[length] == '.' && word[length + 1] == 0);
}
bool SameName(const char* word, const char* name) { return SameName(word, name, std::strlen(name)); }

// A full English name or its first three letters, or the user's own names.
bool NameOf(const char* word, const char* const* english, const char (*own)[2][kQuickNameSize], uint32_t count,
            uint32_t& index) {
    for (uint32_t i = 0; i < count; ++i)
        if (SameName(word, english[i]) || SameName(word, english[i], 3) || SameName(word, own[i][0]) ||
            SameName(word, own[i][1])) {
            index = i;
            return true;
        }
    return false;
}

struct Matcher {
    Token* tokens;
    uint32_t count;
    const QuickWords& words;
    Parts parts;

    const char* Word(uint32_t i) const { return i < count ? tokens[i].word : ""; }
    bool Is(uint32_t i, const char* word) const { return std::strcmp(Word(i), word) == 0; }

    bool DayOf(uint32_t i, uint32_t& day) const {
        if (Lookup(kMoreDayNames, Word(i), day)) return true;
        return Word(i)[0] && NameOf(Word(i), kEnglishDays, words.Days, 7, day);
    }
    bool MonthOf(uint32_t i, uint32_t& month) const {
        if (Lookup(kMoreMonthNames, Word(i), month)) return true;
        if (!Word(i)[0] || !NameOf(Word(i), kEnglishMonths, words.Months, 12, month)) return false;
        ++month;
        return true;
    }

    // "10 min", "10min", "1h", "an hour": a count and a unit. Returns the
    // tokens taken (0 when none).
    int Piece(uint32_t i, uint32_t& number, uint32_t& unit) const {
        const char* word = Word(i);
        size_t digits = 0;
        while (word[digits] >= '0' && word[digits] <= '9') ++digits;
        if (digits > 0 && word[digits] != 0) {
            if (!UnitOf(word + digits, unit)) return 0;
            return NumberOf(word, digits, number) ? 1 : kWrong;
        }
        if (!UnitOf(Word(i + 1), unit)) return 0;
        if (Is(i, "a") || Is(i, "an")) {
            number = 1;
            return 2;
        }
        if (digits == 0) return 0;
        return NumberOf(word, digits, number) ? 2 : kWrong;
    }
    static bool UnitOf(const char* word, uint32_t& unit) { return Lookup(kUnits, word, unit); }

    static bool NumberOf(const char* text, size_t length, uint32_t& value) {
        if (length == 0 || length > kMaxDigits) return false;
        value = 0;
        for (size_t i = 0; i < length; ++i) {
            if (text[i] < '0' || text[i] > '9') return false;
            value = value * 10 + static_cast<uint32_t>(text[i] - '0');
        }
        return true;
    }

    // "in 1h 30m", "in 2 hours and 10 minutes".
    int In(uint32_t i) {
        if (!Is(i, "in")) return 0;
        uint32_t at = i + 1;
        uint64_t total = 0;
        bool withinDay = false;
        for (;;) {
            uint32_t number = 0, unit = 0;
            int taken = Piece(at, number, unit);
            if (taken == 0 && Is(at, "and") && at > i + 1) {
                taken = Piece(at + 1, number, unit);
                if (taken > 0) ++at;
            }
            if (taken == kWrong) return kWrong;
            if (taken == 0) break;
            // Months and years are no fixed length: "in" counts up to weeks.
            if (unit > UnitWeeks) return kWrong;
            const uint64_t step = kUnitTicks[unit];
            if (number > (UINT64_MAX - total) / step) return kWrong;
            total += number * step;
            withinDay = withinDay || unit < UnitDays;
            at += static_cast<uint32_t>(taken);
        }
        if (at == i + 1) return 0;
        if (parts.hasOffset || total == 0) return kWrong;
        parts.hasOffset = true;
        parts.offset = total;
        parts.offsetWithinDay = withinDay;
        return static_cast<int>(at - i);
    }

    bool SetEvery(uint32_t count, uint32_t unit, uint8_t days) {
        if (parts.hasEvery) return false;
        parts.hasEvery = true;
        parts.count = count;
        parts.unit = unit;
        parts.days = days;
        return true;
    }

    // "every 2 hours", "every week", "every mon, wed, fri", "daily", "weekdays".
    int Repeat(uint32_t i) {
        if (const OneWord* one = FindOneWord(kOneWordRepeats, std::size(kOneWordRepeats), Word(i)))
            return SetEvery(one->days ? 0 : 1, one->unit, one->days) ? 1 : kWrong;
        if (!Is(i, "every")) return 0;
        if (const OneWord* set = FindOneWord(kDaySets, std::size(kDaySets), Word(i + 1)))
            return SetEvery(0, 0, set->days) ? 2 : kWrong;
        uint32_t unit = 0;
        if (UnitOf(Word(i + 1), unit) && Word(i + 1)[1] != 0)  // "every day", not "every m"
            return SetEvery(1, unit, 0) ? 2 : kWrong;
        uint32_t number = 0;
        const int taken = Piece(i + 1, number, unit);
        if (taken == kWrong) return kWrong;
        if (taken > 0) {
            if (number == 0 || number > kMaxCount) return kWrong;
            return SetEvery(number, unit, 0) ? 1 + taken : kWrong;
        }
        uint8_t days = 0;
        uint32_t at = i + 1, day = 0;
        for (;;) {
            if (DayOf(at, day)) {
                days |= uint8_t(1u << day);
                ++at;
            } else if ((Is(at, "and") || Is(at, "&")) && days && DayOf(at + 1, day)) {
                ++at;
            } else {
                break;
            }
        }
        // "every" and no repeat after it: not a guess at one.
        if (!days) return kWrong;
        return SetEvery(0, 0, days) ? static_cast<int>(at - i) : kWrong;
    }

    bool SetClock(uint32_t hour, uint32_t minute, uint32_t second) {
        if (parts.hasClock) return false;
        parts.hasClock = true;
        parts.hour = hour;
        parts.minute = minute;
        parts.second = second;
        return true;
    }

    // 0 none, 1 "am", 2 "pm" (also "a.m.", "p.m.").
    static int HalfOf(const char* word) {
        if (!std::strcmp(word, "am") || !std::strcmp(word, "a.m.")) return 1;
        if (!std::strcmp(word, "pm") || !std::strcmp(word, "p.m.")) return 2;
        return 0;
    }

    // "14:30", "14:30:15", "2:30pm", "2:30 pm", "9am", "2 pm", "noon",
    // "midnight", each also after "at".
    int Clock(uint32_t i) {
        const uint32_t at = Is(i, "at") ? i + 1 : i;
        const char* word = Word(at);
        uint32_t fields[3] = {};
        size_t widths[3] = {};
        uint32_t used = 0;
        size_t p = 0;
        int taken = 0;
        if (!std::strcmp(word, "noon") || !std::strcmp(word, "midnight")) {
            fields[0] = word[0] == 'n' ? 12 : 0;
            taken = 1;
            used = 1;
        } else {
            while (used < 3) {
                size_t start = p;
                while (word[p] >= '0' && word[p] <= '9') ++p;
                if (p == start || p - start > 2) break;
                widths[used] = p - start;
                NumberOf(word + start, p - start, fields[used++]);
                if (word[p] != ':') break;
                ++p;
            }
            if (used == 0 || (word[p] != 0 && !HalfOf(word + p)) || (word[p - 1] == ':')) return 0;
            // "1:2" is no clock time.
            for (uint32_t f = 1; f < used; ++f)
                if (widths[f] != 2) return 0;
        }
        int half = 0;
        if (!taken) {
            half = HalfOf(word + p);
            taken = 1;
            if (!half && HalfOf(Word(at + 1))) {
                half = HalfOf(Word(at + 1));
                taken = 2;
            }
            // A number alone is no time ("3 apples").
            if (used == 1 && !half) return 0;
        }
        uint32_t hour = fields[0];
        if (half) {
            if (hour < 1 || hour > 12) return kWrong;
            hour = hour % 12 + (half == 2 ? 12 : 0);
        }
        if (hour > 23 || fields[1] > 59 || fields[2] > 59) return kWrong;
        if (!SetClock(hour, fields[1], fields[2])) return kWrong;
        return static_cast<int>(at - i) + taken;
    }

    bool SetDay(DayKind kind, uint32_t weekday) {
        if (parts.day != DayNone) return false;
        parts.day = kind;
        parts.weekday = weekday;
        return true;
    }

    bool SetDate(uint32_t year, uint32_t month, uint32_t day) {
        if (parts.day != DayNone) return false;
        if (year != 0 && year < 100) year += 2000;
        if (month < 1 || month > 12 || day < 1 || day > DaysInMonthOf(year, month)) return false;
        parts.day = DayDate;
        parts.year = year;
        parts.month = month;
        parts.dayOfMonth = day;
        return true;
    }
    // Without a year, 29 February is a date (of the next leap year).
    static uint32_t DaysInMonthOf(uint32_t year, uint32_t month) {
        return year == 0 && month == 2 ? 29 : platform::DaysInMonth(year, month);
    }

    // "24/12", "24/12/2027", "24.12.", "2027-12-24".
    int NumericDate(uint32_t i) {
        const char* word = Word(i);
        uint32_t fields[3] = {};
        size_t lengths[3] = {};
        uint32_t used = 0;
        size_t p = 0;
        char separator = 0;
        while (used < 3) {
            const size_t start = p;
            while (word[p] >= '0' && word[p] <= '9') ++p;
            if (p == start || p - start > 4) return 0;
            lengths[used] = p - start;
            NumberOf(word + start, p - start, fields[used++]);
            if (word[p] == 0) break;
            if (separator == 0 && (word[p] == '/' || word[p] == '.' || word[p] == '-')) separator = word[p];
            if (word[p] != separator) return 0;
            ++p;
            if (separator == '.' && word[p] == 0) break;  // "24.12."
        }
        if (word[p] != 0 || used < 2) return 0;
        // "1.5" is more often a number than the first of May.
        if (separator == '.' && used == 2 && word[p - 1] != '.') return 0;
        if (separator == '-') {
            if (used != 3 || lengths[0] != 4) return 0;
            return SetDate(fields[0], fields[1], fields[2]) ? 1 : kWrong;
        }
        if (used == 3 && lengths[2] != 2 && lengths[2] != 4 && words.Order != platform::DateOrder::YearMonthDay)
            return kWrong;
        bool good = false;
        switch (words.Order) {
        case platform::DateOrder::DayMonthYear:
            good = SetDate(used == 3 ? fields[2] : 0, fields[1], fields[0]);
            break;
        case platform::DateOrder::MonthDayYear:
            good = SetDate(used == 3 ? fields[2] : 0, fields[0], fields[1]);
            break;
        case platform::DateOrder::YearMonthDay:
            good = used == 3 ? SetDate(fields[0], fields[1], fields[2]) : SetDate(0, fields[0], fields[1]);
            break;
        }
        return good ? 1 : kWrong;
    }

    // "24", "24th", "1st": a day of the month.
    bool DayNumberOf(uint32_t i, uint32_t& day) const {
        const char* word = Word(i);
        size_t p = 0;
        while (word[p] >= '0' && word[p] <= '9') ++p;
        if (p == 0 || p > 2) return false;
        const char* rest = word + p;
        if (*rest && std::strcmp(rest, "st") && std::strcmp(rest, "nd") && std::strcmp(rest, "rd") &&
            std::strcmp(rest, "th"))
            return false;
        return NumberOf(word, p, day);
    }
    bool YearOf(uint32_t i, uint32_t& year) const {
        return std::strlen(Word(i)) == 4 && NumberOf(Word(i), 4, year);
    }

    // "24 dec", "24th of december 2027", "dec 24", "december 24 2027".
    int NamedDate(uint32_t i) {
        uint32_t day = 0, month = 0, year = 0;
        uint32_t at = i;
        if (DayNumberOf(at, day)) {
            const uint32_t of = Is(at + 1, "of") ? 1 : 0;
            if (!MonthOf(at + 1 + of, month)) return 0;
            at += 2 + of;
        } else if (MonthOf(at, month)) {
            if (!DayNumberOf(at + 1, day)) return 0;
            at += 2;
        } else {
            return 0;
        }
        if (YearOf(at, year)) ++at;
        return SetDate(year, month, day) ? static_cast<int>(at - i) : kWrong;
    }

    // "today", "tomorrow", "monday", "next monday", each also after "on".
    int Day(uint32_t i) {
        const uint32_t at = Is(i, "on") ? i + 1 : i;
        const uint32_t lead = at - i;
        int taken = 0;
        uint32_t weekday = 0;
        if (Is(at, "today")) {
            taken = SetDay(DayToday, 0) ? 1 : kWrong;
        } else if (Is(at, "tomorrow")) {
            taken = SetDay(DayTomorrow, 0) ? 1 : kWrong;
        } else if (Is(at, "next") && DayOf(at + 1, weekday)) {
            taken = SetDay(DayNextWeekday, weekday) ? 2 : kWrong;
        } else if (DayOf(at, weekday)) {
            taken = SetDay(DayWeekday, weekday) ? 1 : kWrong;
        } else if (lead) {
            taken = NumericDate(at);
            if (taken == 0) taken = NamedDate(at);
        }
        return taken > 0 ? static_cast<int>(lead) + taken : taken;
    }

    // The phrase at token i: the tokens it takes, 0 when none starts there,
    // kWrong when the line cannot be understood.
    int Phrase(uint32_t i) {
        int (Matcher::*const matchers[])(uint32_t) = {&Matcher::In,          &Matcher::Repeat,
                                                      &Matcher::Clock,       &Matcher::NumericDate,
                                                      &Matcher::NamedDate,   &Matcher::Day};
        for (auto matcher : matchers) {
            const int taken = (this->*matcher)(i);
            if (taken != 0) return taken;
        }
        return 0;
    }
};

bool IsSeparator(char c) { return c == ' ' || c == '\t'; }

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
    alarm.TextCut = used > kQuickTextChars;
    CopyTextCut(alarm.Text, text, sizeof alarm.Text);
}

}  // namespace

bool ParseQuickAlarm(const char* line, AlarmTime now, const QuickWords& words, QuickAlarm& alarm) {
    alarm = QuickAlarm();
    if (!line) return false;
    uint32_t length = 0;
    while (length < kQuickLineChars && line[length]) ++length;
    Token tokens[kMaxTokens];
    const uint32_t count = Split(line, length, tokens);
    Matcher matcher{tokens, count, words, Parts()};
    for (uint32_t i = 0; i < count;) {
        const int taken = matcher.Phrase(i);
        if (taken < 0) return false;
        if (taken == 0) {
            ++i;
            continue;
        }
        for (int k = 0; k < taken; ++k) tokens[i + k].used = true;
        i += static_cast<uint32_t>(taken);
    }
    if (!MomentOf(matcher.parts, now, alarm)) return false;
    TextOf(line, tokens, count, alarm);
    return true;
}

QuickWords EnglishQuickWords(platform::DateOrder order) {
    QuickWords words;
    words.Order = order;
    return words;
}

void ReadQuickWords(QuickWords& words) {
    words = QuickWords();
    words.Order = platform::ShortDateOrder();
    for (uint32_t m = 0; m < 12; ++m)
        for (int abbreviated = 0; abbreviated < 2; ++abbreviated) {
            platform::MonthName(m + 1, abbreviated != 0, words.Months[m][abbreviated], kQuickNameSize);
            LowerCase(words.Months[m][abbreviated]);
        }
    for (uint32_t d = 0; d < 7; ++d)
        for (int abbreviated = 0; abbreviated < 2; ++abbreviated) {
            platform::DayName(d, abbreviated != 0, words.Days[d][abbreviated], kQuickNameSize);
            LowerCase(words.Days[d][abbreviated]);
        }
}
