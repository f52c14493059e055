/*
 * Supplies the os date functions without consulting any locale: the order is fixed, names come
 * from the English tables, and the long date is the portable one.
 */
#include "platform/date_words.h"


namespace platform {
namespace os {

namespace {

void Put(const char* name, bool abbreviated, char* out, size_t size) {
    if (size == 0) return;
    size_t used = 0;
    // Stops at the name's end, a full buffer or the third letter: "September" abbreviates to
    // "Sep", or to "Se" when size is 3.
    for (; name[used] && used + 1 < size && (!abbreviated || used < 3); ++used) out[used] = name[used];
    out[used] = 0;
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
