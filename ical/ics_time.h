// The time values of iCalendar: DATE, DATE-TIME in its three forms, DURATION
// and UTC-OFFSET, read into tick counts (100 ns since 1 January 1601) and
// written back. A value is read as the clock it names; turning it into the
// program's local wall clock is the event clock's job (ical/event_clock.h).
#pragma once
#include <cstdint>
#include <string>

namespace ics {

enum class TimeForm {
    Floating,  // 19980118T230000: the wall clock wherever the reader is
    Utc,       // 19980119T070000Z
    Zoned,     // TZID=America/New_York:19980119T020000
    Date,      // VALUE=DATE:19970714, a whole day; ticks at its midnight
};

struct IcsTime {
    TimeForm form = TimeForm::Floating;
    uint64_t ticks = 0;  // on the clock of the form (UTC for Utc)
    std::string zone;    // the TZID of a Zoned time
};

// "YYYYMMDD" or "YYYYMMDDTHHMMSS" with an optional "Z". A date is taken as a
// date also without VALUE=DATE; a second of 60 (a leap second) reads as 59.
// tzid applies to a date-time without "Z". False for anything else and for
// dates before 1601.
bool ParseDateTime(const std::string& value, const std::string& tzid, IcsTime& time);

// [+|-]P[nW] or [+|-]P[nD][T[nH][nM][nS]], as signed ticks. Weeks and days
// are 7 and 1 times 24 hours: the program's days are too.
bool ParseDuration(const std::string& value, int64_t& ticks);

// "+HHMM" or "-HHMMSS", as signed ticks.
bool ParseUtcOffset(const std::string& value, int64_t& ticks);

// "YYYYMMDDTHHMMSS" (plus "Z" when utc) of a tick count; years beyond 9999
// are written as the last second of 9999, the latest iCalendar can say.
std::string FormatDateTime(uint64_t ticks, bool utc);

}  // namespace ics
