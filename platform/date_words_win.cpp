/*
 * Answers the os date questions from the current user's regional settings. Names and the short
 * date order are fetched through LocaleText; the long date is formatted by the system directly.
 * Both routes fill a local buffer first and then cut the text to the caller's size.
 */
#include "platform/date_words.h"

#include <windows.h>

#include "platform/system_time_win.h"

namespace platform {
namespace os {

namespace {

constexpr int kBufferSize = 250;

void LocaleText(LCTYPE what, char* out, size_t size) {
    if (size == 0) return;
    char buffer[kBufferSize] = {};
    if (GetLocaleInfoA(LOCALE_USER_DEFAULT, what, buffer, kBufferSize) == 0) buffer[0] = 0;
    // The length given to lstrcpynA includes the terminator. Taking the smaller size before the
    // cast keeps a very large size from turning negative as an int.
    lstrcpynA(out, buffer, static_cast<int>(size < kBufferSize ? size : kBufferSize));
}

}  // namespace

DateOrder ShortDateOrder() {
    char order[4] = {};
    LocaleText(LOCALE_IDATE, order, sizeof order);
    if (order[0] == '0') return DateOrder::MonthDayYear;
    if (order[0] == '2') return DateOrder::YearMonthDay;
    // '1' lands here, and so does the empty text left by a failed query.
    return DateOrder::DayMonthYear;
}

void MonthName(uint32_t month, bool abbreviated, char* out, size_t size) {
    // Emptied before the range check, so a month out of range leaves a valid empty string.
    if (size) out[0] = 0;
    if (month < 1 || month > 12) return;
    // The twelve month constants are consecutive, so month 1 adds 0 and month 12 adds 11.
    LocaleText((abbreviated ? LOCALE_SABBREVMONTHNAME1 : LOCALE_SMONTHNAME1) + month - 1, out, size);
}

void DayName(uint32_t day, bool abbreviated, char* out, size_t size) {
    if (size) out[0] = 0;
    if (day > 6) return;
    // The locale numbers its days from Monday (1) to Sunday (7).
    const LCTYPE index = day == 0 ? 6 : day - 1;
    // Sunday, 0, has become offset 6 and Wednesday, 3, offset 2 from the Monday constant.
    LocaleText((abbreviated ? LOCALE_SABBREVDAYNAME1 : LOCALE_SDAYNAME1) + index, out, size);
}

void FormatLongDateText(const CalendarTime& calendar, char* out, size_t size) {
    if (size == 0) return;
    const SYSTEMTIME st = ToSystemTime(calendar);
    char buffer[kBufferSize] = {};
    GetDateFormatA(LOCALE_USER_DEFAULT, DATE_LONGDATE, &st, nullptr, buffer, kBufferSize);
    lstrcpynA(out, buffer, static_cast<int>(size < kBufferSize ? size : kBufferSize));
}

}  // namespace os
}  // namespace platform
