#include "platform/date_words.h"

#include <cstdio>

namespace platform {
namespace os {

namespace {

void Put(const char* name, bool abbreviated, char* out, size_t size) {
    if (size == 0) return;
    std::snprintf(out, size, abbreviated ? "%.3s" : "%s", name);
}

}  // namespace

DateOrder ShortDateOrder() { return DateOrder::DayMonthYear; }

void MonthName(uint32_t month, bool abbreviated, char* out, size_t size) {
    Put(EnglishMonthName(month), abbreviated, out, size);
}

void DayName(uint32_t day, bool abbreviated, char* out, size_t size) {
    Put(EnglishDayName(day), abbreviated, out, size);
}

void FormatLongDateText(const CalendarTime& calendar, char* out, size_t size) {
    PortableLongDateText(calendar, out, size);
}

}  // namespace os
}  // namespace platform
