/*
 * Chooses between the system's date wording and a fixed English one. The short date order and the
 * long date ask PortableFormatsInUse on each call, while MonthName and DayName go straight to the
 * os functions whatever it says. The English long date is built piece by piece through a shared
 * running length, so a text that does not fit is cut but still terminated.
 */
#include "platform/date_words.h"

#include <cstring>

#include "platform/clock.h"

namespace platform {

namespace {

const char* const kMonths[12] = {"January", "February", "March",     "April",   "May",      "June",
                                 "July",    "August",   "September", "October", "November", "December"};
const char* const kDays[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

}  // namespace

// Months count from 1 but days from 0, hence the different checks. A number out of range gives an
// empty string, not null, so the result can be appended unchecked.
const char* EnglishMonthName(uint32_t month) { return month >= 1 && month <= 12 ? kMonths[month - 1] : ""; }

const char* EnglishDayName(uint32_t day) { return day < 7 ? kDays[day] : ""; }

DateOrder ShortDateOrder() {
    return PortableFormatsInUse() ? DateOrder::DayMonthYear : os::ShortDateOrder();
}

void MonthName(uint32_t month, bool abbreviated, char* out, size_t size) {
    os::MonthName(month, abbreviated, out, size);
}

void DayName(uint32_t day, bool abbreviated, char* out, size_t size) { os::DayName(day, abbreviated, out, size); }

namespace {

// Appends, cut to size (written out: snprintf would bring the C library's
// whole formatter into the program).
void Put(char* out, size_t size, size_t& used, const char* text) {
    // One byte is kept for the terminator. This needs used below size on entry, which is why
    // PortableLongDateText returns early on size 0.
    for (; *text && used + 1 < size; ++text) out[used++] = *text;
    out[used] = 0;
}

void PutNumber(char* out, size_t size, size_t& used, uint32_t value) {
    char digits[12];
    size_t n = 0;
    // Digits come out lowest first, 2026 as 6, 2, 0, 2, and are reversed below. Testing at the end
    // lets 0 still give one digit; the largest value has ten, which leaves room for the
    // terminator.
    do {
        digits[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value);
    char text[12];
    for (size_t i = 0; i < n; ++i) text[i] = digits[n - 1 - i];
    text[n] = 0;
    Put(out, size, used, text);
}

}  // namespace

void PortableLongDateText(const CalendarTime& c, char* out, size_t size) {
    if (size == 0) return;
    size_t used = 0;
    out[0] = 0;
    Put(out, size, used, EnglishDayName(c.DayOfWeek));
    Put(out, size, used, ", ");
    PutNumber(out, size, used, c.Day);
    Put(out, size, used, " ");
    Put(out, size, used, EnglishMonthName(c.Month));
    Put(out, size, used, " ");
    PutNumber(out, size, used, c.Year);
}

void FormatLongDateText(const CalendarTime& calendar, char* out, size_t size) {
    if (PortableFormatsInUse()) return PortableLongDateText(calendar, out, size);
    os::FormatLongDateText(calendar, out, size);
}

}  // namespace platform
