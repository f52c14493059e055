// The Quick Alarm line's names and counts: week days, months, units, the
// phrases of a while ("in 1h 30m") and of a repeat ("every mon, wed").
#include <cstring>
#include <iterator>

#include "scheduler/quick_parse_internal.h"
#include "store/alarm_table.h"

namespace quick {

namespace {

// The largest count a repeat may have; the counts after "in" are not held to it.
constexpr uint32_t kMaxCount = 99999;
// Nine digits reach at most 999999999, which fits 32 bits; ten might not.
constexpr uint32_t kMaxDigits = 9;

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

// One bit for each day with bit 0 Sunday: 0x3E sets bits 1 to 5, and 0x41 below sets bits 0 and 6.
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
// Short forms that are neither the full name nor its first three letters, which is all NameOf
// accepts. The values count from Sunday as 0.
const Name kMoreDayNames[] = {{"tues", 2}, {"weds", 3}, {"thur", 4}, {"thurs", 4}};
// The value is the month's number from 1, not an index from 0 as NameOf gives, so MonthOf returns
// it without adding one.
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
    // An empty name would be a prefix of every word, so a name the user's tables leave blank must
    // match nothing. What follows the prefix is tested as well: "dec" and "dec." pass for the
    // length 3, "dece" does not.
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

}  // namespace

bool Matcher::DayOf(uint32_t i, uint32_t& day) const {
    if (Lookup(kMoreDayNames, Word(i), day)) return true;
    return Word(i)[0] && NameOf(Word(i), kEnglishDays, words.Days, 7, day);
}

bool Matcher::MonthOf(uint32_t i, uint32_t& month) const {
    if (Lookup(kMoreMonthNames, Word(i), month)) return true;
    // The empty word stands for a token past the end or one too long, and names no month.
    if (!Word(i)[0] || !NameOf(Word(i), kEnglishMonths, words.Months, 12, month)) return false;
    ++month;
    return true;
}

// "10 min", "10min", "1h", "an hour": a count and a unit. Returns the
// tokens taken (0 when none).
int Matcher::Piece(uint32_t i, uint32_t& number, uint32_t& unit) const {
    const char* word = Word(i);
    size_t digits = 0;
    while (word[digits] >= '0' && word[digits] <= '9') ++digits;
    // Count and unit in one word: "10min" has two digits and the rest "min" is a unit, so one
    // token is taken. In "2pm" or "14:30" the rest is no unit, and 0 leaves the word to the other
    // matchers.
    if (digits > 0 && word[digits] != 0) {
        if (!UnitOf(word + digits, unit)) return 0;
        return NumberOf(word, digits, number) ? 1 : kWrong;
    }
    // A bare number counts only when a unit follows, so "in 5" alone is not taken for a while.
    if (!UnitOf(Word(i + 1), unit)) return 0;
    if (Is(i, "a") || Is(i, "an")) {
        number = 1;
        return 2;
    }
    if (digits == 0) return 0;
    // The unit is already known here, so a number with too many digits makes the line wrong
    // instead of turning into text.
    return NumberOf(word, digits, number) ? 2 : kWrong;
}

bool Matcher::UnitOf(const char* word, uint32_t& unit) { return Lookup(kUnits, word, unit); }

bool Matcher::NumberOf(const char* text, size_t length, uint32_t& value) {
    // The length limit is what keeps the sum below from overflowing.
    if (length == 0 || length > kMaxDigits) return false;
    value = 0;
    for (size_t i = 0; i < length; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        value = value * 10 + static_cast<uint32_t>(text[i] - '0');
    }
    return true;
}

// "in 1h 30m", "in 2 hours and 10 minutes".
int Matcher::In(uint32_t i) {
    if (!Is(i, "in")) return 0;
    uint32_t at = i + 1;
    uint64_t total = 0;
    bool withinDay = false;
    for (;;) {
        uint32_t number = 0, unit = 0;
        int taken = Piece(at, number, unit);
        // "and" joins two pieces only after a first one and only when another follows. In "in 2
        // hours and call" it is not taken and stays in the text.
        if (taken == 0 && Is(at, "and") && at > i + 1) {
            taken = Piece(at + 1, number, unit);
            if (taken > 0) ++at;
        }
        if (taken == kWrong) return kWrong;
        if (taken == 0) break;
        // Months and years are no fixed length: "in" counts up to weeks.
        const uint64_t step = RepeatUnitTicks(unit);
        if (step == 0) return kWrong;
        // Tested by division before the multiplication, because the product or the sum could pass
        // 64 bits and wrap to a small, plausible offset.
        if (number > (UINT64_MAX - total) / step) return kWrong;
        // "in 1h 30m" goes round twice: one hour, then 30 minutes more, 90 minutes in all, and
        // three tokens with the "in".
        total += number * step;
        // One unit shorter than a day is enough: "in 1 day 2 hours" already fixes a time of day,
        // so FirstMoment refuses a clock time beside it.
        withinDay = withinDay || step < kTicksPerDay;
        at += static_cast<uint32_t>(taken);
    }
    // An "in" with no count and unit after it is an ordinary word, as in "in town", and goes to
    // the text.
    if (at == i + 1) return 0;
    // A second "in" phrase, or a while of nothing such as "in 0 min", refuses the line.
    if (parts.hasOffset || total == 0) return kWrong;
    parts.hasOffset = true;
    parts.offset = total;
    parts.offsetWithinDay = withinDay;
    return static_cast<int>(at - i);
}

// A line has one repeat at most. A set of days comes with count and unit 0, a unit with days 0,
// and MomentOf tells the two kinds apart by days alone.
bool Matcher::SetEvery(uint32_t count, uint32_t unit, uint8_t days) {
    if (parts.hasEvery) return false;
    parts.hasEvery = true;
    parts.count = count;
    parts.unit = unit;
    parts.days = days;
    return true;
}

// "every 2 hours", "every week", "every mon, wed, fri", "daily", "weekdays".
int Matcher::Repeat(uint32_t i) {
    if (const OneWord* one = FindOneWord(kOneWordRepeats, std::size(kOneWordRepeats), Word(i)))
        return SetEvery(one->days ? 0 : 1, one->unit, one->days) ? 1 : kWrong;
    if (!Is(i, "every")) return 0;
    if (const OneWord* set = FindOneWord(kDaySets, std::size(kDaySets), Word(i + 1)))
        return SetEvery(0, 0, set->days) ? 2 : kWrong;
    uint32_t unit = 0;
    // A single letter needs a count before it, so "every 2 h" is left for Piece below.
    if (UnitOf(Word(i + 1), unit) && Word(i + 1)[1] != 0)  // "every day", not "every m"
        return SetEvery(1, unit, 0) ? 2 : kWrong;
    uint32_t number = 0;
    const int taken = Piece(i + 1, number, unit);
    if (taken == kWrong) return kWrong;
    if (taken > 0) {
        // The count is checked here because Piece accepts 0 and anything up to nine digits.
        if (number == 0 || number > kMaxCount) return kWrong;
        return SetEvery(number, unit, 0) ? 1 + taken : kWrong;
    }
    // Split has removed the commas, so a list arrives as plain day words. "every mon, wed, fri"
    // sets bits 1, 3 and 5, 0x2A, and takes four tokens. A day named twice sets the same bit
    // again, and an "and" with no day after it ends the list and stays in the text.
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

}  // namespace quick
