/*
 * Converts iCalendar dates, durations and UTC offsets to ticks, and ticks back to the date-time
 * form. The parsers check the shape of the text through Digits or their own loop and return false
 * on anything that does not fit. Zones are not resolved: a time with a TZID keeps its wall-clock
 * ticks and the zone's name, so the caller has to apply the offset.
 */
#include "ical/ics_time.h"

#include "platform/calendar.h"
#include "platform/clock.h"

namespace ics {

namespace {

constexpr int64_t kMaxDurationTicks = 100LL * 366 * 864000000000LL;  // a century

// Exactly count digits are needed, with no sign or blank. On failure value may hold a partial
// number, so use it only after true.
bool Digits(const std::string& text, size_t at, size_t count, uint32_t& value) {
    if (at + count > text.size()) return false;
    value = 0;
    for (size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        value = value * 10 + static_cast<uint32_t>(text[i] - '0');
    }
    return true;
}

}  // namespace

bool ParseDateTime(const std::string& value, const std::string& tzid, IcsTime& time) {
    uint32_t year = 0, month = 0, day = 0;
    if (!Digits(value, 0, 4, year) || !Digits(value, 4, 2, month) || !Digits(value, 6, 2, day)) return false;
    CalendarTime fields;
    fields.Year = static_cast<uint16_t>(year);
    fields.Month = static_cast<uint16_t>(month);
    fields.Day = static_cast<uint16_t>(day);
    // Resets the result only once the date digits have been read; a failure before this leaves
    // time as it was, a later one may not.
    time = IcsTime();
    if (value.size() == 8) {
        // A bare date ignores tzid.
        time.form = TimeForm::Date;
        return platform::PortableCalendarToTicks(fields, time.ticks);
    }
    uint32_t hour = 0, minute = 0, second = 0;
    // The length is tested first, so that value[8] exists.
    if (value.size() < 15 || value[8] != 'T' || !Digits(value, 9, 2, hour) || !Digits(value, 11, 2, minute) ||
        !Digits(value, 13, 2, second))
        return false;
    const bool utc = value.size() == 16 && (value[15] == 'Z' || value[15] == 'z');
    if (value.size() != 15 && !utc) return false;
    // A leap second is taken as the second before it.
    if (second == 60) second = 59;
    fields.Hour = static_cast<uint16_t>(hour);
    fields.Minute = static_cast<uint16_t>(minute);
    fields.Second = static_cast<uint16_t>(second);
    if (!platform::PortableCalendarToTicks(fields, time.ticks)) return false;
    // A trailing Z wins over a TZID. With neither, form keeps the default that IcsTime gives it.
    if (utc) {
        time.form = TimeForm::Utc;
    } else if (!tzid.empty()) {
        time.form = TimeForm::Zoned;
        time.zone = tzid;
    }
    return true;
}

// Sums number and unit pairs: PT1H30M is 3600 + 1800 = 5400 seconds' worth of ticks. Units may
// repeat or come in any order. ticks is written only on success.
bool ParseDuration(const std::string& value, int64_t& ticks) {
    size_t i = 0;
    bool negative = false;
    if (i < value.size() && (value[i] == '+' || value[i] == '-')) negative = value[i++] == '-';
    if (i >= value.size() || value[i++] != 'P') return false;
    int64_t total = 0;
    bool inTime = false, any = false;
    while (i < value.size()) {
        if (value[i] == 'T') {
            if (inTime) return false;
            inTime = true;
            ++i;
            continue;
        }
        int64_t number = 0;
        size_t digits = 0;
        while (i < value.size() && value[i] >= '0' && value[i] <= '9') {
            number = number * 10 + (value[i++] - '0');
            // At most nine digits, so number stays below 1000000000 and cannot overflow.
            if (++digits > 9) return false;
        }
        if (digits == 0 || i >= value.size()) return false;
        const char unit = value[i++];
        int64_t unitTicks = 0;
        // inTime decides which letters count: M is minutes and valid only after T, so P1M is
        // refused.
        if (!inTime && unit == 'W') unitTicks = 7 * static_cast<int64_t>(kTicksPerDay);
        else if (!inTime && unit == 'D') unitTicks = static_cast<int64_t>(kTicksPerDay);
        else if (inTime && unit == 'H') unitTicks = static_cast<int64_t>(kTicksPerHour);
        else if (inTime && unit == 'M') unitTicks = static_cast<int64_t>(kTicksPerMinute);
        else if (inTime && unit == 'S') unitTicks = static_cast<int64_t>(kTicksPerSecond);
        else return false;
        // Divides rather than multiplies, so the product below stays within the limit and adding
        // it to total cannot overflow.
        if (number > kMaxDurationTicks / unitTicks) return false;
        total += number * unitTicks;
        if (total > kMaxDurationTicks) return false;
        any = true;
    }
    // P or PT without any amount is no duration.
    if (!any) return false;
    ticks = negative ? -total : total;
    return true;
}

bool ParseUtcOffset(const std::string& value, int64_t& ticks) {
    // A sign with hhmm or hhmmss: +0530 gives (5 * 60 + 30) * 60 = 19800 seconds.
    if (value.size() != 5 && value.size() != 7) return false;
    if (value[0] != '+' && value[0] != '-') return false;
    uint32_t hours = 0, minutes = 0, seconds = 0;
    if (!Digits(value, 1, 2, hours) || !Digits(value, 3, 2, minutes)) return false;
    if (value.size() == 7 && !Digits(value, 5, 2, seconds)) return false;
    if (hours > 23 || minutes > 59 || seconds > 59) return false;
    const int64_t magnitude = static_cast<int64_t>((hours * 60 + minutes) * 60 + seconds) *
                              static_cast<int64_t>(kTicksPerSecond);
    ticks = value[0] == '-' ? -magnitude : magnitude;
    return true;
}

std::string FormatDateTime(uint64_t ticks, bool utc) {
    CalendarTime c;
    // A fifth year digit would break the fixed-width form, so such a time, or one that cannot be
    // converted, becomes the last second of 9999.
    if (!platform::PortableTicksToCalendar(ticks, c) || c.Year > 9999) {
        c = CalendarTime();
        c.Year = 9999;
        c.Month = 12;
        c.Day = 31;
        c.Hour = 23;
        c.Minute = 59;
        c.Second = 59;
    }
    // YYYYMMDDTHHMMSS, written out rather than with snprintf, which would
    // bring the C library's whole formatter into the program.
    std::string text;
    auto put = [&text](unsigned value, size_t width) {
        // Ten digits hold any 32-bit value. They are collected lowest first and appended in
        // reverse: 7 at width 2 gets one zero and becomes 07.
        char digits[10];
        size_t count = 0;
        do digits[count++] = static_cast<char>('0' + value % 10);
        while ((value /= 10) != 0);
        if (count < width) text.append(width - count, '0');
        while (count) text += digits[--count];
    };
    put(c.Year, 4);
    put(c.Month, 2);
    put(c.Day, 2);
    text += 'T';
    put(c.Hour, 2);
    put(c.Minute, 2);
    put(c.Second, 2);
    if (utc) text += 'Z';
    return text;
}

}  // namespace ics
