// Inside the Quick Alarm parser: the line's words and the parts of a moment
// they name (quick_parse.cpp fills them, quick_moment.cpp makes the
// alarm of them).
#pragma once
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

// The moment and the repeat of the parts, after now; false when there is
// none or the parts contradict each other.
bool MomentOf(const Parts& parts, AlarmTime now, QuickAlarm& alarm);

}  // namespace quick
