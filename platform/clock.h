// The clock seam: the local wall clock, the calendar conversions, universal
// time for real-time waits, and the user's time and date formats.
//
// Times here are 64-bit counts of 100-nanosecond ticks since 1 January 1601.
// A "local" count is read off the local wall clock with no zone shift (the
// program's alarm times); a "universal" count is the same on UTC. Alarms are
// stored and compared on the local clock; only the length of a timer's wait
// is measured in universal time, because that is the clock a timer runs on.
//
// Tests replace "now" with a fake clock: a universal instant plus a zone with
// at most one change of offset, so that a change of daylight-saving time
// can be walked through on every build with the same expectations.
#pragma once
#include <cstddef>
#include <cstdint>
#include "platform/calendar.h"

namespace platform {

// Local now, to the millisecond. System: GetLocalTime / clock_gettime and
// localtime_r. Fake: the fake universal now seen through the fake zone.
void LocalNow(CalendarTime& now);
// Universal now. System: GetSystemTimeAsFileTime / clock_gettime.
uint64_t UniversalNow();

// Calendar fields <-> ticks on the same clock, no zone shift. False when the
// fields name no real date or time (or lie outside 1601..30827), and when the
// ticks are 2^63 or more. Win32: SystemTimeToFileTime / FileTimeToSystemTime;
// posix: the portable conversion below. DayOfWeek is ignored on the way in and
// computed on the way out.
bool CalendarToTicks(const CalendarTime& calendar, uint64_t& ticks);
bool TicksToCalendar(uint64_t ticks, CalendarTime& calendar);

// The Gregorian calendar's leap years and month lengths (0 for a month
// outside 1..12).
bool IsLeapYear(uint32_t year);
uint32_t DaysInMonth(uint32_t year, uint32_t month);

// The exact proleptic Gregorian conversion of our own, built on every
// platform so that the Win32 build can check it against the system's.
bool IsRealCalendarTime(const CalendarTime& calendar);
bool PortableCalendarToTicks(const CalendarTime& calendar, uint64_t& ticks);
bool PortableTicksToCalendar(uint64_t ticks, CalendarTime& calendar);

// The universal instant at which the local wall clock shows `local`, and the
// reverse. A local time that a change of offset skips or repeats comes back
// as the system resolves it (or fails); callers check with the reverse.
// Win32: TzSpecificLocalTimeToSystemTime / SystemTimeToTzSpecificLocalTime;
// posix: mktime with tm_isdst -1 / localtime_r.
bool LocalToUniversal(uint64_t local, uint64_t& universal);
bool UniversalToLocal(uint64_t universal, uint64_t& local);

// The user's default time format and short date format, cut to size.
// Win32: GetTimeFormatA / GetDateFormatA (LOCALE_USER_DEFAULT, DATE_SHORTDATE)
// into 250-character buffers; posix: "HH:MM:SS" and "dd/mm/yyyy".
void FormatTimeText(const CalendarTime& calendar, char* out, size_t size);
void FormatDateText(const CalendarTime& calendar, char* out, size_t size);
// The fixed "HH:MM:SS" and "dd/mm/yyyy" forms, on every platform.
void PortableTimeText(const CalendarTime& calendar, char* out, size_t size);
void PortableDateText(const CalendarTime& calendar, char* out, size_t size);

// --- Fakes for tests -------------------------------------------------------

// A zone whose offset (local minus universal, in ticks) is offsetBefore until
// the universal instant changeAt, offsetAfter from then on, and offsetBefore
// again from changeBackAt when that is not 0 (a summer time). A local time
// that a change skips converts with the offset before it (as glibc's mktime
// does); one that a change repeats converts to its first occurrence. With
// `system` set the system's own zone converts instead, so that only "now" is
// fake. With `europeanYears` the summer time comes again every year as the
// European Union keeps it (01:00 UTC on the last Sundays of March and
// October), and changeAt and changeBackAt are not used.
struct FakeZone {
    int64_t offsetBefore = 0;
    int64_t offsetAfter = 0;
    uint64_t changeAt = 0;
    uint64_t changeBackAt = 0;
    bool system = false;
    bool europeanYears = false;
};

// Switches the fake clock on (if it is not) and sets local now; universal now
// follows through the fake zone (offset 0 unless one was set).
void SetFakeNow(uint64_t local);
void SetFakeUniversalNow(uint64_t universal);
// Real time passes: universal now moves on, local now follows the zone.
void AdvanceFakeClock(uint64_t ticks);
void SetFakeZone(const FakeZone& zone);
// A zone with one offset and no change.
void SetFakeUniversalOffset(int64_t localMinusUniversal);
// Back to the system clock and zone (and the system formats).
void ClearFakeClock();
bool FakeClockActive();
// While set, FormatTimeText and FormatDateText give the portable forms on
// every platform, so that tests can expect exact texts.
void UsePortableFormats(bool portable);
bool PortableFormatsInUse();

// The system side of the seam (clock_win.cpp / clock_posix.cpp).
namespace os {
void LocalNow(CalendarTime& now);
uint64_t UniversalNow();
bool CalendarToTicks(const CalendarTime& calendar, uint64_t& ticks);
bool TicksToCalendar(uint64_t ticks, CalendarTime& calendar);
bool LocalToUniversal(uint64_t local, uint64_t& universal);
bool UniversalToLocal(uint64_t universal, uint64_t& local);
void FormatTimeText(const CalendarTime& calendar, char* out, size_t size);
void FormatDateText(const CalendarTime& calendar, char* out, size_t size);
}  // namespace os

}  // namespace platform
