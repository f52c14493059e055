// The clock seam on Win32: the system's local clock, calendar, zone and the
// user's national-language formats.
#include "platform/clock.h"

#include <windows.h>

#include "platform/system_time_win.h"

namespace platform {
namespace os {

namespace {

constexpr int kFormatBufferSize = 250;

// The first cast keeps the low 32 bits and the shift brings down the rest: 0x100000002 splits into
// high 1 and low 2.
FILETIME ToFileTime(uint64_t ticks) {
    FILETIME ft;
    ft.dwLowDateTime = static_cast<DWORD>(ticks);
    ft.dwHighDateTime = static_cast<DWORD>(ticks >> 32);
    return ft;
}

uint64_t FromFileTime(const FILETIME& ft) {
    // The high half is widened before the shift, since shifting a 32-bit value by 32 is undefined.
    return (static_cast<uint64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
}

// SYSTEMTIME stops at milliseconds; the finer ticks ride along unchanged.
uint64_t SubMillisecond(uint64_t ticks) {
    return ticks % kTicksPerMillisecond;
}

// size includes the terminator, so "12:30" cut to size 4 is "12:". With size 0 there is no room
// even for the terminator and out is not touched.
void CopyCut(const char* source, char* out, size_t size) {
    if (size == 0) return;
    size_t i = 0;
    for (; i + 1 < size && source[i]; ++i) out[i] = source[i];
    out[i] = 0;
}

}  // namespace

void LocalNow(CalendarTime& now) {
    SYSTEMTIME st;
    GetLocalTime(&st);
    now = FromSystemTime(st);
}

uint64_t UniversalNow() {
    FILETIME ft;
    // A FILETIME already counts 100-nanosecond ticks from 1601 in universal time, so no epoch
    // shift is needed.
    GetSystemTimeAsFileTime(&ft);
    return FromFileTime(ft);
}

bool CalendarToTicks(const CalendarTime& calendar, uint64_t& ticks) {
    const SYSTEMTIME st = ToSystemTime(calendar);
    FILETIME ft;
    // The system refuses impossible dates such as 30 February; ticks then keeps its old value.
    if (!SystemTimeToFileTime(&st, &ft)) return false;
    ticks = FromFileTime(ft);
    return true;
}

bool TicksToCalendar(uint64_t ticks, CalendarTime& calendar) {
    const FILETIME ft = ToFileTime(ticks);
    SYSTEMTIME st;
    if (!FileTimeToSystemTime(&ft, &st)) return false;
    calendar = FromSystemTime(st);
    return true;
}

// The zone call takes only SYSTEMTIME, so the ticks are unpacked to calendar fields, converted and
// packed again. Each step can fail, and universal is assigned only after the last.
bool LocalToUniversal(uint64_t local, uint64_t& universal) {
    const FILETIME localFile = ToFileTime(local);
    SYSTEMTIME localSystem, universalSystem;
    if (!FileTimeToSystemTime(&localFile, &localSystem)) return false;
    // Null selects the system's current zone. Whether daylight saving applies is judged by the
    // date passed in, not by today's.
    if (!TzSpecificLocalTimeToSystemTime(nullptr, &localSystem, &universalSystem)) return false;
    FILETIME universalFile;
    if (!SystemTimeToFileTime(&universalSystem, &universalFile)) return false;
    // A time 1234567 ticks past the second goes through SYSTEMTIME as 123 ms; the other 4567 ticks
    // are added back here.
    universal = FromFileTime(universalFile) + SubMillisecond(local);
    return true;
}

// The mirror of LocalToUniversal, with the same carry of the finer ticks, here taken from
// universal.
bool UniversalToLocal(uint64_t universal, uint64_t& local) {
    const FILETIME universalFile = ToFileTime(universal);
    SYSTEMTIME universalSystem, localSystem;
    if (!FileTimeToSystemTime(&universalFile, &universalSystem)) return false;
    if (!SystemTimeToTzSpecificLocalTime(nullptr, &universalSystem, &localSystem)) return false;
    FILETIME localFile;
    if (!SystemTimeToFileTime(&localSystem, &localFile)) return false;
    local = FromFileTime(localFile) + SubMillisecond(universal);
    return true;
}

void FormatTimeText(const CalendarTime& calendar, char* out, size_t size) {
    const SYSTEMTIME st = ToSystemTime(calendar);
    // Zeroed so that a format call that fails without writing leaves an empty text for CopyCut.
    char buffer[kFormatBufferSize] = {};
    // No flags and a null picture select the user's own time format.
    GetTimeFormatA(LOCALE_USER_DEFAULT, 0, &st, nullptr, buffer, kFormatBufferSize);
    CopyCut(buffer, out, size);
}

void FormatDateText(const CalendarTime& calendar, char* out, size_t size) {
    const SYSTEMTIME st = ToSystemTime(calendar);
    char buffer[kFormatBufferSize] = {};
    GetDateFormatA(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &st, nullptr, buffer, kFormatBufferSize);
    CopyCut(buffer, out, size);
}

}  // namespace os
}  // namespace platform
