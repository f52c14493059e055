// The clock seam on a posix system: clock_gettime, the C library's zone
// (TZ) for local <-> universal, and our own calendar conversion.
#include "platform/clock.h"

#include <ctime>

namespace platform {
namespace os {

namespace {

// 1 January 1970 in ticks since 1601.
constexpr uint64_t kUnixEpochTicks = 116444736000000000ULL;
// The same span in whole seconds: multiplied by 10,000,000 ticks it gives kUnixEpochTicks, so the
// two must stay in step.
constexpr int64_t kUnixEpochSeconds = 11644473600LL;

// A tm counts years from 1900 and months from 0, so tm_year 126 and tm_mon 11 become 2026 and 12.
// Milliseconds come in separately because a tm has no field for them.
void FromTm(const std::tm& tm, uint16_t milliseconds, CalendarTime& c) {
    c.Year = static_cast<uint16_t>(tm.tm_year + 1900);
    c.Month = static_cast<uint16_t>(tm.tm_mon + 1);
    c.DayOfWeek = static_cast<uint16_t>(tm.tm_wday);
    c.Day = static_cast<uint16_t>(tm.tm_mday);
    c.Hour = static_cast<uint16_t>(tm.tm_hour);
    c.Minute = static_cast<uint16_t>(tm.tm_min);
    c.Second = static_cast<uint16_t>(tm.tm_sec > 59 ? 59 : tm.tm_sec);  // leap second
    c.Milliseconds = milliseconds;
}

}  // namespace

void LocalNow(CalendarTime& now) {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    std::tm tm{};
    const time_t seconds = ts.tv_sec;
    localtime_r(&seconds, &tm);
    FromTm(tm, static_cast<uint16_t>(ts.tv_nsec / 1000000), now);
}

uint64_t UniversalNow() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    // A tick is 100 nanoseconds, so half a second, 500000000 ns, adds 5000000 ticks.
    return kUnixEpochTicks + static_cast<uint64_t>(ts.tv_sec) * kTicksPerSecond +
           static_cast<uint64_t>(ts.tv_nsec) / 100;
}

bool CalendarToTicks(const CalendarTime& calendar, uint64_t& ticks) {
    return PortableCalendarToTicks(calendar, ticks);
}

bool TicksToCalendar(uint64_t ticks, CalendarTime& calendar) {
    return PortableTicksToCalendar(ticks, calendar);
}

// Splits the ticks into calendar fields, lets mktime read them in the TZ zone, then shifts the
// result from 1970 back to 1601. universal is written only on success.
bool LocalToUniversal(uint64_t local, uint64_t& universal) {
    CalendarTime c;
    if (!PortableTicksToCalendar(local, c)) return false;
    std::tm tm{};
    tm.tm_year = c.Year - 1900;
    tm.tm_mon = c.Month - 1;
    tm.tm_mday = c.Day;
    tm.tm_hour = c.Hour;
    tm.tm_min = c.Minute;
    tm.tm_sec = c.Second;
    tm.tm_isdst = -1;  // let the zone decide whether summer time applies
    tm.tm_wday = -1;   // mktime fills it in only when it succeeds
    const time_t seconds = mktime(&tm);
    // The return value cannot show failure: -1 is also the valid second just before 1970.
    if (tm.tm_wday < 0) return false;
    const int64_t since1601 = static_cast<int64_t>(seconds) + kUnixEpochSeconds;
    // A moment before 1601 would wrap to a huge value in the unsigned ticks.
    if (since1601 < 0) return false;
    // mktime works in whole seconds, so the fraction is taken from local unchanged.
    universal = static_cast<uint64_t>(since1601) * kTicksPerSecond + local % kTicksPerSecond;
    return true;
}

bool UniversalToLocal(uint64_t universal, uint64_t& local) {
    // The subtraction is signed so that moments before 1970 come out negative: universal 0 gives
    // -11644473600.
    const time_t seconds =
        static_cast<time_t>(static_cast<int64_t>(universal / kTicksPerSecond) - kUnixEpochSeconds);
    std::tm tm{};
    if (!localtime_r(&seconds, &tm)) return false;
    CalendarTime c;
    // Milliseconds are passed as 0 because the whole fraction of the second is added back below;
    // passing them here would count them twice.
    FromTm(tm, 0, c);
    uint64_t whole = 0;
    if (!PortableCalendarToTicks(c, whole)) return false;
    local = whole + universal % kTicksPerSecond;
    return true;
}

void FormatTimeText(const CalendarTime& calendar, char* out, size_t size) {
    PortableTimeText(calendar, out, size);
}

void FormatDateText(const CalendarTime& calendar, char* out, size_t size) {
    PortableDateText(calendar, out, size);
}

}  // namespace os
}  // namespace platform
