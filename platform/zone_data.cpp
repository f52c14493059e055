// The portable half of the zone data: the two readers' formats and the
// expansion of yearly rules into changes.
#include "platform/zone_data.h"

#include <string>

#include "platform/clock.h"
#include "platform/remake.h"

namespace platform {

namespace {

// Turns stored time zone records into a list of UTC instants at which a zone's offset changes.
// ReadTziValue fills one YearRule from a registry value; ReadTzifBytes fills a SystemZone with a
// history and at most one rule. ExpandZone copies the history, then has YearChanges work out the
// later years one by one, with Add keeping the new entries in ascending order. Offsets are ticks
// added to UTC to give local time; the registry's biases and the TZ text count the other way and
// are negated.
constexpr int64_t kSecond = static_cast<int64_t>(kTicksPerSecond);
constexpr int64_t kMinute = static_cast<int64_t>(kTicksPerMinute);
// 1 January 1970 in seconds since 1601.
constexpr int64_t kUnixEpochSeconds = 11644473600LL;
// TZif times before 1601 or after 9999 are of no use to any alarm.
constexpr int64_t kLastUnixSecond = 253402300799LL;

int32_t Little32(const unsigned char* p) {
    // Each byte is widened to unsigned first, so that a top byte of 0x80 or more is not shifted
    // into a sign bit; the outer cast brings negatives back: C4 FF FF FF reads as -60.
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                                static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
}

uint16_t Little16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

uint32_t Big32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
           static_cast<uint32_t>(p[2]) << 8 | static_cast<uint32_t>(p[3]);
}

int64_t Big64(const unsigned char* p) {
    return static_cast<int64_t>(static_cast<uint64_t>(Big32(p)) << 32 | Big32(p + 4));
}

// A SYSTEMTIME of a TZI value as a change day; false for an absolute date
// (wYear set), which no zone of the registry uses for its yearly rule.
bool ChangeOf(const unsigned char* st, ChangeDay& day) {
    const uint16_t year = Little16(st), month = Little16(st + 2), weekday = Little16(st + 4);
    const uint16_t week = Little16(st + 6), hour = Little16(st + 8), minute = Little16(st + 10);
    if (month == 0) {
        day = ChangeDay();
        return true;
    }
    if (year != 0 || month > 12 || weekday > 6 || week < 1 || week > 5 || hour > 23 || minute > 59) return false;
    day.month = month;
    day.weekday = weekday;
    day.week = week;
    day.seconds = (hour * 60 + minute) * 60;
    return true;
}

// The day (ticks at its midnight) of a change in a year.
bool DayOfChange(uint32_t year, const ChangeDay& change, uint64_t& ticks) {
    CalendarTime first;
    first.Year = static_cast<uint16_t>(year);
    first.Month = change.month;
    first.Day = 1;
    if (!PortableCalendarToTicks(first, ticks)) return false;
    const uint32_t weekdayOfFirst = static_cast<uint32_t>((ticks / kTicksPerDay + 1) % 7);  // 1601-01-01: Monday
    // Week 5 means the last such weekday, so a day past the month's end steps back by sevens. For
    // Sunday (0) of week 5 in October 2024, the 1st is a Tuesday (2): 1 + 5 + 28 = 34, which
    // becomes the 27th.
    uint32_t day = 1 + (change.weekday + 7 - weekdayOfFirst) % 7 + 7 * (change.week - 1u);
    while (day > DaysInMonth(year, change.month)) day -= 7;
    ticks += static_cast<uint64_t>(day - 1) * kTicksPerDay;
    return true;
}

// Moves an instant by a signed span and stops at 0 instead of wrapping round below it. An offset
// is taken off by passing it negated, which is how clock time becomes UTC.
uint64_t Shifted(uint64_t ticks, int64_t by) {
    if (by < 0) return ticks < static_cast<uint64_t>(-by) ? 0 : ticks - static_cast<uint64_t>(-by);
    return ticks + static_cast<uint64_t>(by);
}

// Appends a change when it changes something and comes after the last one.
void Add(std::vector<ZoneChange>& changes, size_t maxChanges, uint64_t utc, int64_t& current, int64_t after) {
    if (after == current || changes.size() >= maxChanges) return;
    if (!changes.empty() && utc <= changes.back().utc) return;
    const ZoneChange change{utc, current, after};  // named: one push_back for the list
    changes.push_back(change);
    current = after;
}

// Appends one year's changes, at most three: the step to the offset the year opens with, then the
// two summer-time changes in order. Those not later than after are left out, because the history
// already covers that span. current carries the offset on from year to year.
void YearChanges(uint32_t year, const YearRule& rule, uint64_t after, std::vector<ZoneChange>& changes,
                 size_t maxChanges, int64_t& current) {
    CalendarTime january;
    january.Year = static_cast<uint16_t>(year);
    january.Month = 1;
    january.Day = 1;
    uint64_t newYear = 0;
    PortableCalendarToTicks(january, newYear);
    const bool summer = rule.toDaylight.month != 0 && rule.toStandard.month != 0;
    if (!summer) {
        // A year without summer time keeps its standard offset all year.
        if (Shifted(newYear, -current) > after) Add(changes, maxChanges, Shifted(newYear, -current), current, rule.standard);
        return;
    }
    uint64_t toDaylight = 0, toStandard = 0;
    if (!DayOfChange(year, rule.toDaylight, toDaylight) || !DayOfChange(year, rule.toStandard, toStandard)) return;
    // Each change's time is on the clock before it.
    toDaylight = Shifted(Shifted(toDaylight, rule.toDaylight.seconds * kSecond), -rule.standard);
    // The clock shows summer time until this change, so the summer offset comes off: with offsets
    // of 1 and 2 hours, 03:00 becomes 01:00 UTC, as does 02:00 in spring, where the standard
    // offset comes off.
    toStandard = Shifted(Shifted(toStandard, rule.toStandard.seconds * kSecond), -rule.daylight);
    const bool northern = toDaylight < toStandard;
    // The offset the year begins with: summer time in the south.
    const int64_t atNewYear = northern ? rule.standard : rule.daylight;
    // This adds a change only where the offset left by the history or by last year's rule differs
    // from this rule's; in a steady run of years Add drops it.
    if (Shifted(newYear, -current) > after) Add(changes, maxChanges, Shifted(newYear, -current), current, atNewYear);
    const uint64_t first = northern ? toDaylight : toStandard, second = northern ? toStandard : toDaylight;
    if (first > after) Add(changes, maxChanges, first, current, northern ? rule.daylight : rule.standard);
    if (second > after) Add(changes, maxChanges, second, current, northern ? rule.standard : rule.daylight);
}

// "5", "-3:30", "+10", "2:00:00": hours[:minutes[:seconds]], as seconds.
bool TzTime(const std::string& text, size_t& i, int32_t& seconds) {
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    int32_t parts[3] = {0, 0, 0};
    for (int p = 0; p < 3; ++p) {
        size_t digits = 0;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9' && digits < 3) {
            parts[p] = parts[p] * 10 + (text[i++] - '0');
            ++digits;
        }
        if (digits == 0) return false;
        if (p == 2 || i >= text.size() || text[i] != ':') break;
        ++i;
    }
    if (parts[0] > 167 || parts[1] > 59 || parts[2] > 59) return false;
    seconds = (parts[0] * 60 + parts[1]) * 60 + parts[2];
    // The sign covers the whole time, so it is applied after the sum: -3:30 gives -12600, not -3
    // hours plus 30 minutes.
    if (negative) seconds = -seconds;
    return true;
}

// Steps over a zone abbreviation without keeping it: either bracketed, as <+03>, or at least three
// letters. The brackets allow digits and signs, which would otherwise run into the offset that
// follows.
bool TzName(const std::string& text, size_t& i) {
    const size_t start = i;
    if (i < text.size() && text[i] == '<') {
        const size_t close = text.find('>', i);
        if (close == std::string::npos) return false;
        i = close + 1;
        return true;
    }
    while (i < text.size() && ((text[i] >= 'A' && text[i] <= 'Z') || (text[i] >= 'a' && text[i] <= 'z'))) ++i;
    return i - start >= 3;
}

// ",Mm.w.d[/time]"; the Julian forms are not used by any zone of today.
bool TzChange(const std::string& text, size_t& i, ChangeDay& day) {
    if (i + 1 >= text.size() || text[i] != ',' || text[i + 1] != 'M') return false;
    i += 2;
    int32_t numbers[3];
    for (int n = 0; n < 3; ++n) {
        if (n > 0 && (i >= text.size() || text[i++] != '.')) return false;
        size_t digits = 0;
        numbers[n] = 0;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9' && digits < 2) {
            numbers[n] = numbers[n] * 10 + (text[i++] - '0');
            ++digits;
        }
        if (digits == 0) return false;
    }
    if (numbers[0] < 1 || numbers[0] > 12 || numbers[1] < 1 || numbers[1] > 5 || numbers[2] > 6) return false;
    day.month = static_cast<uint16_t>(numbers[0]);
    day.week = static_cast<uint16_t>(numbers[1]);
    day.weekday = static_cast<uint16_t>(numbers[2]);
    day.seconds = 2 * 3600;
    if (i < text.size() && text[i] == '/') {
        ++i;
        return TzTime(text, i, day.seconds);
    }
    return true;
}

// The TZ rule at the end of a TZif file; false when it is absent or of a
// form not read here (then the last change of the history holds).
bool ReadTzRule(const std::string& text, YearRule& rule) {
    // CET-1CEST,M3.5.0,M10.5.0/3 reads as west -3600, hence a standard offset of +1 hour, with
    // summer time an hour ahead of it as no second offset is given; the spring change is at 02:00,
    // the default, and the autumn one at 03:00.
    size_t i = 0;
    int32_t west = 0;
    if (!TzName(text, i) || !TzTime(text, i, west)) return false;
    rule.standard = rule.daylight = -static_cast<int64_t>(west) * kSecond;
    if (i == text.size()) return true;
    if (!TzName(text, i)) return false;
    rule.daylight = rule.standard + 60 * kMinute;
    if (i < text.size() && text[i] != ',') {
        int32_t daylightWest = 0;
        if (!TzTime(text, i, daylightWest)) return false;
        rule.daylight = -static_cast<int64_t>(daylightWest) * kSecond;
    }
    return TzChange(text, i, rule.toDaylight) && TzChange(text, i, rule.toStandard) && i == text.size();
}

}  // namespace

bool IsPlainZoneName(const char* name, bool allowSlash, bool allowSpace) {
    size_t length = 0;
    for (; name[length]; ++length) {
        const char c = name[length];
        if (length >= kMaxZoneNameOctets) return false;
        if (c == '\\' || c < 0x20 || c > 0x7E || (c == ' ' && !allowSpace) || (c == '/' && !allowSlash)) return false;
        // No part of a path may begin with a dot and no two dots may meet, so ../x and a/.b fail
        // while a.b passes.
        if (c == '.' && (length == 0 || name[length - 1] == '/' || name[length - 1] == '.')) return false;
    }
    return length > 0 && name[0] != '/' && name[length - 1] != '/';
}

bool ReadTziValue(const unsigned char* value, size_t size, uint32_t fromYear, YearRule& rule) {
    if (size < 44) return false;
    const int32_t bias = Little32(value), standardBias = Little32(value + 4), daylightBias = Little32(value + 8);
    // Offsets beyond a day are no zone's.
    const int32_t limit = 24 * 60;
    if (bias < -limit || bias > limit || standardBias < -limit || standardBias > limit || daylightBias < -limit ||
        daylightBias > limit)
        return false;
    Remake(rule);
    rule.fromYear = fromYear;
    // A bias is what is added to local time to reach UTC, hence the minus: a bias of -60 with a
    // standard bias of 0 and a daylight bias of -60 gives offsets of +60 and +120 minutes.
    rule.standard = -static_cast<int64_t>(bias + standardBias) * kMinute;
    rule.daylight = -static_cast<int64_t>(bias + daylightBias) * kMinute;
    if (!ChangeOf(value + 12, rule.toStandard) || !ChangeOf(value + 28, rule.toDaylight)) return false;
    if ((rule.toStandard.month == 0) != (rule.toDaylight.month == 0)) rule.toStandard = rule.toDaylight = ChangeDay();
    return true;
}

bool ReadTzifBytes(const unsigned char* data, size_t size, SystemZone& zone) {
    Remake(zone);
    if (size < 44 || size > kMaxZoneFileOctets || data[0] != 'T' || data[1] != 'Z' || data[2] != 'i' ||
        data[3] != 'f')
        return false;
    const bool wide = data[4] >= '2';
    size_t at = 0;
    uint32_t counts[6] = {};
    auto header = [&](size_t where) {
        if (where + 44 > size) return false;
        for (int c = 0; c < 6; ++c) counts[c] = Big32(data + where + 20 + 4 * c);
        // Counts larger than the file are refused before blockSize multiplies them, and at least
        // one type is needed for offsetOf(0) below.
        return counts[3] <= size && counts[4] >= 1 && counts[4] <= 256 && counts[5] <= size && counts[2] <= size &&
               counts[0] <= size && counts[1] <= size;
    };
    auto blockSize = [&](size_t timeSize) {
        return counts[3] * (timeSize + 1) + counts[4] * 6 + counts[5] + counts[2] * (timeSize + 4) + counts[1] +
               counts[0];
    };
    if (!header(0)) return false;
    size_t timeSize = 4;
    at = 44;
    if (wide) {
        // The first block has 4-byte times and is only measured, to find the second header. With 2
        // times, 2 types, 8 name octets and no other entries it takes 2 * 5 + 2 * 6 + 8 = 30, so
        // that header is at 74.
        const size_t skip = blockSize(4);
        if (at + skip > size || !header(at + skip)) return false;
        at += skip + 44;
        timeSize = 8;
    }
    const size_t block = blockSize(timeSize);
    if (at + block > size) return false;
    const uint32_t times = counts[3], types = counts[4];
    const unsigned char* timeData = data + at;
    const unsigned char* indexData = timeData + times * timeSize;
    const unsigned char* typeData = indexData + times;
    auto offsetOf = [&](uint32_t type) {
        return static_cast<int64_t>(static_cast<int32_t>(Big32(typeData + 6 * type))) * kSecond;
    };
    zone.firstOffset = offsetOf(0);
    int64_t current = zone.firstOffset;
    for (uint32_t t = 0; t < times; ++t) {
        // A 4-byte time passes through int32_t so that dates before 1970 stay negative.
        const int64_t unix = timeSize == 8 ? Big64(timeData + 8 * t) : static_cast<int32_t>(Big32(timeData + 4 * t));
        const uint32_t type = indexData[t];
        if (type >= types) return false;
        if (unix < -kUnixEpochSeconds || unix > kLastUnixSecond) continue;
        const uint64_t utc = static_cast<uint64_t>(unix + kUnixEpochSeconds) * kTicksPerSecond;
        // Transitions that alter only the abbreviation or the summer flag keep the same offset,
        // and Add drops them.
        Add(zone.history, kMaxZoneHistory, utc, current, offsetOf(type));
    }
    if (!wide) return true;
    const size_t footer = at + block;
    if (footer < size && data[footer] == '\n') {
        // The rule text stands between two newlines. An empty one fails in ReadTzRule and adds no
        // rule, but the zone still counts as read.
        const size_t end = std::string(reinterpret_cast<const char*>(data) + footer + 1, size - footer - 1).find('\n');
        YearRule rule;
        if (end != std::string::npos &&
            ReadTzRule(std::string(reinterpret_cast<const char*>(data) + footer + 1, end), rule)) {
            CalendarTime last;
            uint64_t lastUtc = zone.history.empty() ? 0 : zone.history.back().utc;
            PortableTicksToCalendar(lastUtc, last);
            rule.fromYear = zone.history.empty() ? 0 : last.Year;
            zone.rules.push_back(rule);
        }
    }
    return true;
}

void ExpandZone(const SystemZone& zone, uint32_t firstRuleYear, uint32_t lastYear, size_t maxChanges,
                std::vector<ZoneChange>& changes) {
    changes.clear();
    int64_t current = zone.firstOffset;
    for (const ZoneChange& change : zone.history) {
        if (changes.size() >= maxChanges) return;
        changes.push_back(change);
        current = change.after;
    }
    if (zone.rules.empty()) return;
    // The rules start in the year of the last recorded change, which the history may cover only in
    // part; after keeps YearChanges from repeating what is already listed.
    const uint64_t after = changes.empty() ? 0 : changes.back().utc;
    uint32_t year = firstRuleYear;
    if (!zone.history.empty()) {
        CalendarTime last;
        PortableTicksToCalendar(after, last);
        year = last.Year;
    }
    // r only moves forward, so the rules must be sorted by fromYear. With rules from 2006 and
    // 2007, the second serves 2007 and later; a year before the first rule's takes the first.
    size_t r = 0;
    for (; year <= lastYear && changes.size() < maxChanges; ++year) {
        while (r + 1 < zone.rules.size() && zone.rules[r + 1].fromYear <= year) ++r;
        YearChanges(year, zone.rules[r], after, changes, maxChanges, current);
    }
}

}  // namespace platform
