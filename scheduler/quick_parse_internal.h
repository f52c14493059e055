// Inside the Quick Alarm parser: the line's words and the parts of a moment
// they name (quick_parse.cpp fills them, quick_moment.cpp makes the
// alarm of them).
#pragma once
#include <cstddef>
#include <cstdint>

#include "scheduler/quick_parse.h"

namespace quick {

constexpr uint32_t kMaxTokens = kQuickLineChars / 2 + 1;
constexpr uint32_t kTokenSize = 48;  // longer words never name a time

struct Token {
    uint32_t start = 0;   // in the line
    uint32_t length = 0;
    char word[kTokenSize] = {};  // lower case; empty when too long to be a time word
    bool used = false;           // part of a time phrase, not of the text
};

enum DayKind : uint32_t { DayNone, DayToday, DayTomorrow, DayWeekday, DayNextWeekday, DayDate };

struct Parts {
    bool hasOffset = false;
    uint64_t offset = 0;          // ticks
    bool offsetWithinDay = false; // the offset has seconds, minutes or hours
    bool hasClock = false;
    uint32_t hour = 0, minute = 0, second = 0;
    DayKind day = DayNone;
    uint32_t weekday = 0;               // DayWeekday, DayNextWeekday
    uint32_t year = 0, month = 0, dayOfMonth = 0;  // DayDate; year 0: the next such date
    bool hasEvery = false;
    uint32_t count = 0, unit = 0;
    uint8_t days = 0;  // a set of week days, bit 0 Sunday
};

// A phrase that looks like a time but names none: the line is not
// understood, rather than the phrase taken for text.
constexpr int kWrong = -1;

// Each phrase matcher takes the phrase that starts at token i into the parts
// and returns the number of tokens it took: 0 when none starts there,
// kWrong when it names no time or a second one of its kind.
struct Matcher {
    const Token* tokens;
    uint32_t count;
    const QuickWords& words;
    Parts parts;

    const char* Word(uint32_t i) const { return i < count ? tokens[i].word : ""; }
    bool Is(uint32_t i, const char* word) const;
    int Phrase(uint32_t i);  // the first matcher that takes it

    // quick_words.cpp
    bool DayOf(uint32_t i, uint32_t& day) const;
    bool MonthOf(uint32_t i, uint32_t& month) const;
    int Piece(uint32_t i, uint32_t& number, uint32_t& unit) const;
    static bool UnitOf(const char* word, uint32_t& unit);
    static bool NumberOf(const char* text, size_t length, uint32_t& value);
    int In(uint32_t i);
    bool SetEvery(uint32_t count, uint32_t unit, uint8_t days);
    int Repeat(uint32_t i);

    // quick_dates.cpp
    bool SetClock(uint32_t hour, uint32_t minute, uint32_t second);
    static int HalfOf(const char* word);
    int Clock(uint32_t i);
    bool SetDay(DayKind kind, uint32_t weekday);
    bool SetDate(uint32_t year, uint32_t month, uint32_t day);
    static uint32_t DaysInMonthOf(uint32_t year, uint32_t month);
    int NumericDate(uint32_t i);
    bool DayNumberOf(uint32_t i, uint32_t& day) const;
    bool YearOf(uint32_t i, uint32_t& year) const;
    int NamedDate(uint32_t i);
    int Day(uint32_t i);
};

// The moment and the repeat of the parts, after now; false when there is
// none or the parts contradict each other.
bool MomentOf(const Parts& parts, AlarmTime now, QuickAlarm& alarm);

}  // namespace quick
