// The user's calendar words: the order of the short date's numbers, the
// names of the months and week days, and the long date format. Typed dates
// are read in the user's own order and names; the long date is what a
// reader expects to see a moment named by.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/calendar.h"

namespace platform {

enum class DateOrder : uint32_t { DayMonthYear, MonthDayYear, YearMonthDay };

// Win32: LOCALE_IDATE of the user's locale; posix: day, month, year (the
// order of the portable "dd/mm/yyyy").
DateOrder ShortDateOrder();

// Month 1..12 and week day 0 (Sunday)..6, full or abbreviated, in the
// user's language, cut to size; empty outside the ranges. Win32:
// GetLocaleInfoA (LOCALE_SMONTHNAME1.., LOCALE_SABBREVDAYNAME1..); posix:
// the English names.
void MonthName(uint32_t month, bool abbreviated, char* out, size_t size);
void DayName(uint32_t day, bool abbreviated, char* out, size_t size);

// The user's long date format, cut to size. Win32: GetDateFormatA with
// DATE_LONGDATE into a 250-character buffer; posix, and everywhere while the
// portable formats are in use (platform/clock.h): "Monday, 21 December 2026".
void FormatLongDateText(const CalendarTime& calendar, char* out, size_t size);
void PortableLongDateText(const CalendarTime& calendar, char* out, size_t size);

// The English names, on every platform.
const char* EnglishMonthName(uint32_t month);  // "January".."December"
const char* EnglishDayName(uint32_t day);      // "Sunday".."Saturday"

namespace os {
DateOrder ShortDateOrder();
void MonthName(uint32_t month, bool abbreviated, char* out, size_t size);
void DayName(uint32_t day, bool abbreviated, char* out, size_t size);
void FormatLongDateText(const CalendarTime& calendar, char* out, size_t size);
}  // namespace os

}  // namespace platform
