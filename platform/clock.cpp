// The portable half of the clock seam: our own calendar conversion, the fixed
// text forms, and the fake clock that tests put in front of the system.
#include "platform/clock.h"

#include <algorithm>
#include <cstring>

namespace platform {

namespace {

constexpr uint32_t kFirstYear = 1601;
constexpr uint32_t kLastYear = 30827;  // the system's calendar ends there
constexpr uint64_t kFirstUnconvertible = 0x8000000000000000ULL;

// Whole days from 1 January 1601 to the given date. The year is counted
// from March so that the leap day falls at the end of it.
uint64_t DaysSince1601(uint32_t year, uint32_t month, uint32_t day) {
    const uint64_t y = month <= 2 ? year - 1 : year;  // year >= 1601, so y >= 1600
    const uint64_t era = y / 400;
    const uint64_t yearOfEra = y - era * 400;
    const uint64_t monthFromMarch = month > 2 ? month - 3 : month + 9;
    const uint64_t dayOfYear = (153 * monthFromMarch + 2) / 5 + day - 1;
    const uint64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // Day count from 1 March of year 0, minus the same count for 1 January 1601.
    return era * 146097 + dayOfEra - 584694;
}

struct FakeClock {
    bool active = false;
    uint64_t universal = 0;
    FakeZone zone;
};
FakeClock fake;
bool portableFormats = false;

// 01:00 UTC on the last Sunday of a month, where the European Union changes.
uint64_t EuropeanChange(uint32_t year, uint16_t month) {
    CalendarTime last;
    last.Year = static_cast<uint16_t>(year);
    last.Month = month;
    last.Day = static_cast<uint16_t>(DaysInMonth(year, month));
    uint64_t ticks = 0;
    PortableCalendarToTicks(last, ticks);
    const uint64_t weekday = (ticks / kTicksPerDay + 1) % 7;  // 1601-01-01: Monday
    return ticks - weekday * kTicksPerDay + kTicksPerHour;
}

// The fake zone's changes in the year of a time.
void FakeChanges(uint64_t ticks, uint64_t& changeAt, uint64_t& changeBackAt) {
    changeAt = fake.zone.changeAt;
    changeBackAt = fake.zone.changeBackAt;
    if (!fake.zone.europeanYears) return;
    CalendarTime c;
    if (!PortableTicksToCalendar(ticks, c)) return;
    changeAt = EuropeanChange(c.Year, 3);
    changeBackAt = EuropeanChange(c.Year, 10);
}

int64_t FakeOffsetAt(uint64_t universal) {
    uint64_t changeAt = 0, changeBackAt = 0;
    FakeChanges(universal, changeAt, changeBackAt);
    if (universal < changeAt) return fake.zone.offsetBefore;
    if (changeBackAt != 0 && universal >= changeBackAt) return fake.zone.offsetBefore;
    return fake.zone.offsetAfter;
}

uint64_t FakeUniversalToLocal(uint64_t universal) {
    uint64_t local = 0;
    if (fake.zone.system) return os::UniversalToLocal(universal, local) ? local : universal;
    return universal + static_cast<uint64_t>(FakeOffsetAt(universal));
}

uint64_t FakeLocalToUniversal(uint64_t local) {
    uint64_t universal = 0;
    if (fake.zone.system) return os::LocalToUniversal(local, universal) ? universal : local;
    // The earlier of the two readings that the zone confirms; a time that
    // neither confirms is skipped by a change and read with the offset before it.
    const uint64_t before = local - static_cast<uint64_t>(fake.zone.offsetBefore);
    const uint64_t after = local - static_cast<uint64_t>(fake.zone.offsetAfter);
    const bool beforeHolds = FakeOffsetAt(before) == fake.zone.offsetBefore;
    const bool afterHolds = FakeOffsetAt(after) == fake.zone.offsetAfter;
    if (beforeHolds && afterHolds) return before < after ? before : after;
    if (beforeHolds) return before;
    if (afterHolds) return after;
    uint64_t changeAt = 0, changeBackAt = 0;
    FakeChanges(local, changeAt, changeBackAt);
    const uint64_t skippedAt = fake.zone.offsetAfter > fake.zone.offsetBefore ? changeAt : changeBackAt;
    return local - static_cast<uint64_t>(FakeOffsetAt(skippedAt - 1));
}

}  // namespace

bool IsLeapYear(uint32_t year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

uint32_t DaysInMonth(uint32_t year, uint32_t month) {
    static const uint8_t days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    if (month == 2 && IsLeapYear(year)) return 29;
    return days[month - 1];
}

bool IsRealCalendarTime(const CalendarTime& c) {
    if (c.Year < kFirstYear || c.Year > kLastYear) return false;
    if (c.Month < 1 || c.Month > 12) return false;
    if (c.Day < 1 || c.Day > DaysInMonth(c.Year, c.Month)) return false;
    return c.Hour <= 23 && c.Minute <= 59 && c.Second <= 59 && c.Milliseconds <= 999;
}

bool PortableCalendarToTicks(const CalendarTime& c, uint64_t& ticks) {
    if (!IsRealCalendarTime(c)) return false;
    const uint64_t days = DaysSince1601(c.Year, c.Month, c.Day);
    const uint64_t milliseconds =
        ((c.Hour * 60ULL + c.Minute) * 60ULL + c.Second) * 1000ULL + c.Milliseconds;
    ticks = days * kTicksPerDay + milliseconds * kTicksPerMillisecond;
    return true;
}

bool PortableTicksToCalendar(uint64_t ticks, CalendarTime& c) {
    if (ticks >= kFirstUnconvertible) return false;
    const uint64_t days = ticks / kTicksPerDay;
    uint64_t rest = (ticks % kTicksPerDay) / kTicksPerMillisecond;
    c.Milliseconds = static_cast<uint16_t>(rest % 1000);
    rest /= 1000;
    c.Second = static_cast<uint16_t>(rest % 60);
    rest /= 60;
    c.Minute = static_cast<uint16_t>(rest % 60);
    c.Hour = static_cast<uint16_t>(rest / 60);
    c.DayOfWeek = static_cast<uint16_t>((days + 1) % 7);  // 1 January 1601 was a Monday

    // Back to a count from 1 March of year 0, then the inverse of DaysSince1601.
    const uint64_t z = days + 584694;
    const uint64_t era = z / 146097;
    const uint64_t dayOfEra = z - era * 146097;
    const uint64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const uint64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const uint64_t monthFromMarch = (5 * dayOfYear + 2) / 153;
    const uint64_t day = dayOfYear - (153 * monthFromMarch + 2) / 5 + 1;
    const uint64_t month = monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9;
    const uint64_t year = era * 400 + yearOfEra + (month <= 2 ? 1 : 0);
    c.Year = static_cast<uint16_t>(year);
    c.Month = static_cast<uint16_t>(month);
    c.Day = static_cast<uint16_t>(day);
    return true;
}

namespace {

// Writes value in decimal, at least width digits, and returns the end.
char* PutDigits(char* at, unsigned value, int width) {
    char digits[12];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0 || n < width);
    while (n > 0) *at++ = digits[--n];
    return at;
}

// "a<sep>b<sep>c" with the given least widths, cut to size. Written out
// rather than with snprintf, which would bring the C library's whole
// formatter, floating point and all, into the program for these two texts.
void PutFields(const unsigned (&values)[3], const int (&widths)[3], char separator, char* out,
               size_t size) {
    if (size == 0) return;
    char text[40];
    char* at = text;
    for (int i = 0; i < 3; ++i) {
        if (i > 0) *at++ = separator;
        at = PutDigits(at, values[i], widths[i]);
    }
    size_t length = std::min(static_cast<size_t>(at - text), size - 1);
    std::memcpy(out, text, length);
    out[length] = 0;
}

}  // namespace

void PortableTimeText(const CalendarTime& c, char* out, size_t size) {
    PutFields({c.Hour, c.Minute, c.Second}, {2, 2, 2}, ':', out, size);
}

void PortableDateText(const CalendarTime& c, char* out, size_t size) {
    PutFields({c.Day, c.Month, c.Year}, {2, 2, 4}, '/', out, size);
}

void LocalNow(CalendarTime& now) {
    if (!fake.active) return os::LocalNow(now);
    now = CalendarTime();
    TicksToCalendar(FakeUniversalToLocal(fake.universal), now);
}

uint64_t UniversalNow() {
    return fake.active ? fake.universal : os::UniversalNow();
}

bool CalendarToTicks(const CalendarTime& calendar, uint64_t& ticks) {
    // Checked here rather than left to the system: Wine's SystemTimeToFileTime
    // takes 29 February of any year, and the monthly and yearly steps rely on
    // a day the month lacks being refused.
    if (!IsRealCalendarTime(calendar)) return false;
    return os::CalendarToTicks(calendar, ticks);
}

bool TicksToCalendar(uint64_t ticks, CalendarTime& calendar) {
    return os::TicksToCalendar(ticks, calendar);
}

bool LocalToUniversal(uint64_t local, uint64_t& universal) {
    if (!fake.active) return os::LocalToUniversal(local, universal);
    universal = FakeLocalToUniversal(local);
    return true;
}

bool UniversalToLocal(uint64_t universal, uint64_t& local) {
    if (!fake.active) return os::UniversalToLocal(universal, local);
    local = FakeUniversalToLocal(universal);
    return true;
}

void FormatTimeText(const CalendarTime& calendar, char* out, size_t size) {
    if (portableFormats) return PortableTimeText(calendar, out, size);
    os::FormatTimeText(calendar, out, size);
}

void FormatDateText(const CalendarTime& calendar, char* out, size_t size) {
    if (portableFormats) return PortableDateText(calendar, out, size);
    os::FormatDateText(calendar, out, size);
}

void SetFakeNow(uint64_t local) {
    fake.active = true;
    fake.universal = FakeLocalToUniversal(local);
}

void SetFakeUniversalNow(uint64_t universal) {
    fake.active = true;
    fake.universal = universal;
}

void AdvanceFakeClock(uint64_t ticks) {
    fake.universal += ticks;
}

void SetFakeZone(const FakeZone& zone) {
    fake.zone = zone;
}

void SetFakeUniversalOffset(int64_t localMinusUniversal) {
    FakeZone zone;
    zone.offsetBefore = localMinusUniversal;
    zone.offsetAfter = localMinusUniversal;
    fake.zone = zone;
}

void ClearFakeClock() {
    fake = FakeClock();
    portableFormats = false;
}

bool FakeClockActive() {
    return fake.active;
}

void UsePortableFormats(bool portable) {
    portableFormats = portable;
}

bool PortableFormatsInUse() {
    return portableFormats;
}

}  // namespace platform
