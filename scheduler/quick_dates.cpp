// The Quick Alarm line's clock times, days and dates.
#include <cstring>

#include "platform/clock.h"
#include "scheduler/quick_parse_internal.h"

namespace quick {

// A line has room for one clock time; a second one is refused, which Clock reports as kWrong.
// Ranges are not looked at here: Clock has checked them before it calls.
bool Matcher::SetClock(uint32_t hour, uint32_t minute, uint32_t second) {
    if (parts.hasClock) return false;
    parts.hasClock = true;
    parts.hour = hour;
    parts.minute = minute;
    parts.second = second;
    return true;
}

// 0 none, 1 "am", 2 "pm" (also "a.m.", "p.m.").
int Matcher::HalfOf(const char* word) {
    if (!std::strcmp(word, "am") || !std::strcmp(word, "a.m.")) return 1;
    if (!std::strcmp(word, "pm") || !std::strcmp(word, "p.m.")) return 2;
    return 0;
}

// "14:30", "14:30:15", "2:30pm", "2:30 pm", "9am", "2 pm", "noon",
// "midnight", each also after "at".
int Matcher::Clock(uint32_t i) {
    // The result is the number of words taken, 0 when the words are no clock time, so that another
    // reading may claim them, or kWrong when they look like one but cannot be used.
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
        // Testing used == 0 first keeps word[p - 1] from being read at p = 0. A colon left at the
        // end, as in "14:", makes the word no clock time.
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
        // With am or pm the hour runs from 1 to 12, and 12 counts as 0: 12 am gives 0, 12 pm gives
        // 12, 2 pm gives 14. "14 pm" is wrong, not 14:00.
        if (hour < 1 || hour > 12) return kWrong;
        hour = hour % 12 + (half == 2 ? 12 : 0);
    }
    if (hour > 23 || fields[1] > 59 || fields[2] > 59) return kWrong;
    if (!SetClock(hour, fields[1], fields[2])) return kWrong;
    return static_cast<int>(at - i) + taken;
}

// Shares parts.day with SetDate, so whichever comes first holds the line's only day: a date after
// "tomorrow" is refused.
bool Matcher::SetDay(DayKind kind, uint32_t weekday) {
    if (parts.day != DayNone) return false;
    parts.day = kind;
    parts.weekday = weekday;
    return true;
}

// Year 0 stands for no year given. Two-digit years are widened before the day is checked, because
// the length of February depends on it: 29/2/28 is taken as 2028, 29/2/27 is refused. A refusal
// leaves parts unchanged.
bool Matcher::SetDate(uint32_t year, uint32_t month, uint32_t day) {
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
uint32_t Matcher::DaysInMonthOf(uint32_t year, uint32_t month) {
    return year == 0 && month == 2 ? 29 : platform::DaysInMonth(year, month);
}

// "24/12", "24/12/2027", "24.12.", "2027-12-24".
int Matcher::NumericDate(uint32_t i) {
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
        // The first separator found binds the rest: "24/12.2027" stops at the dot and is no date.
        if (separator == 0 && (word[p] == '/' || word[p] == '.' || word[p] == '-')) separator = word[p];
        if (word[p] != separator) return 0;
        ++p;
        if (separator == '.' && word[p] == 0) break;  // "24.12."
    }
    if (word[p] != 0 || used < 2) return 0;
    // "1.5" is more often a number than the first of May.
    if (separator == '.' && used == 2 && word[p - 1] != '.') return 0;
    // With dashes the four-digit year must lead, whatever words.Order says; "24-12-2027" is not
    // read as a date.
    if (separator == '-') {
        if (used != 3 || lengths[0] != 4) return 0;
        return SetDate(fields[0], fields[1], fields[2]) ? 1 : kWrong;
    }
    if (used == 3 && lengths[2] != 2 && lengths[2] != 4 && words.Order != platform::DateOrder::YearMonthDay)
        return kWrong;
    bool good = false;
    // Without a year, 3/4 is 3 April for DayMonthYear but 4 March for the other two orders.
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
bool Matcher::DayNumberOf(uint32_t i, uint32_t& day) const {
    // Only the form is checked: "99" or "1th" passes, and the range is left to SetDate.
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

bool Matcher::YearOf(uint32_t i, uint32_t& year) const {
    return std::strlen(Word(i)) == 4 && NumberOf(Word(i), 4, year);
}

// "24 dec", "24th of december 2027", "dec 24", "december 24 2027".
int Matcher::NamedDate(uint32_t i) {
    // The month's name settles which part is the day, so words.Order plays no role. "24th of
    // december 2027" takes four words, "dec 24" two.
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
int Matcher::Day(uint32_t i) {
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
        // Dates are tried here only after "on". NumericDate goes first, and its kWrong is final; a
        // bare "24" gives 0 there, which lets NamedDate read "24 dec".
        taken = NumericDate(at);
        if (taken == 0) taken = NamedDate(at);
    }
    // "on" counts only when a day follows: "on next monday" gives 3, while 0 and kWrong pass
    // through unchanged.
    return taken > 0 ? static_cast<int>(lead) + taken : taken;
}

}  // namespace quick
