#include "platform/date_words.h"

#include <cstdio>

#include "platform/clock.h"

namespace platform {

namespace {

const char* const kMonths[12] = {"January", "February", "March",     "April",   "May",      "June",
                                 "July",    "August",   "September", "October", "November", "December"};
const char* const kDays[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

}  // namespace

const char* EnglishMonthName(uint32_t month) { return month >= 1 && month <= 12 ? kMonths[month - 1] : ""; }

const char* EnglishDayName(uint32_t day) { return day < 7 ? kDays[day] : ""; }

DateOrder ShortDateOrder() {
    return PortableFormatsInUse() ? DateOrder::DayMonthYear : os::ShortDateOrder();
}

void MonthName(uint32_t month, bool abbreviated, char* out, size_t size) {
    os::MonthName(month, abbreviated, out, size);
}

void DayName(uint32_t day, bool abbreviated, char* out, size_t size) { os::DayName(day, abbreviated, out, size); }

void PortableLongDateText(const CalendarTime& c, char* out, size_t size) {
    if (size == 0) return;
    std::snprintf(out, size, "%s, %u %s %u", EnglishDayName(c.DayOfWeek), unsigned(c.Day),
                  EnglishMonthName(c.Month), unsigned(c.Year));
}

void FormatLongDateText(const CalendarTime& calendar, char* out, size_t size) {
    if (PortableFormatsInUse()) return PortableLongDateText(calendar, out, size);
    os::FormatLongDateText(calendar, out, size);
}

}  // namespace platform
