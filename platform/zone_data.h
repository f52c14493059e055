// The system's own time-zone data, looked up by a zone's name, for the
// calendars that name a zone without defining it. Win32: the registry's
// HKLM\SOFTWARE\Microsoft\Windows NT\CurrentVersion\Time Zones\<Windows
// name>, its TZI value and its "Dynamic DST" years; posix: the TZif file
// /usr/share/zoneinfo/<IANA name> with the TZ rule at its end.
//
// Both are read into one form: the changes a zone has had (TZif), then
// yearly rules, each from its year on, in the words both systems share: a
// month, the first to fourth or last such week day of it, and a time of
// day on the clock before the change.
//
// Registry TZI value (REG_TZI_FORMAT, 44 bytes, little-endian):
//
// | Offset | Size | Meaning                                             |
// |--------|------|-----------------------------------------------------|
// | 0      | 4    | Bias: minutes to add to local time to get UTC       |
// | 4      | 4    | StandardBias, added to Bias in winter (usually 0)   |
// | 8      | 4    | DaylightBias, added to Bias in summer (usually -60) |
// | 12     | 16   | StandardDate, SYSTEMTIME: the change to winter      |
// | 28     | 16   | DaylightDate, SYSTEMTIME: the change to summer      |
//
// A SYSTEMTIME of a change has wYear 0, wMonth 1..12 (0: no summer time),
// wDayOfWeek, wDay 1..5 (5: the last such day of the month), wHour and
// wMinute on the clock before the change. "Dynamic DST" holds FirstEntry and
// LastEntry (DWORD years) and one TZI value named by each year between;
// years before the first take the first, years after the last the last.
//
// TZif (RFC 8536, big-endian): "TZif", a version, 15 octets, then six
// counts (isutcnt, isstdcnt, leapcnt, timecnt, typecnt, charcnt) and the
// data of 32-bit times; from version 2 a second header and the same data
// with 64-bit times, then the TZ rule between two line feeds
// ("EST5EDT,M3.2.0,M11.1.0": offsets west of Greenwich, Mmonth.week.day).
//
// The names, the files and the values are outside input: a name that could
// reach past the zone data is refused, and every count and size is held to
// the limits below before anything is read by it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

constexpr size_t kMaxZoneNameOctets = 64;
constexpr uint32_t kMaxZoneFileOctets = 128 * 1024;
constexpr uint32_t kMaxZoneHistory = 2000;  // changes kept from a TZif file
constexpr uint32_t kMaxRuleYears = 400;     // "Dynamic DST" years read

// One change of a zone's offset (local minus universal, in ticks).
struct ZoneChange {
    uint64_t utc = 0;
    int64_t before = 0;
    int64_t after = 0;
};

struct ChangeDay {
    uint16_t month = 0;    // 1..12; 0: no change
    uint16_t week = 0;     // 1..4, 5: the last such day of the month
    uint16_t weekday = 0;  // 0 Sunday .. 6 Saturday
    int32_t seconds = 0;   // time of day on the clock before, may pass either midnight
};

struct YearRule {
    uint32_t fromYear = 0;
    int64_t standard = 0;  // local minus universal, in ticks
    int64_t daylight = 0;
    ChangeDay toDaylight, toStandard;  // both month 0: no summer time
};

struct SystemZone {
    int64_t firstOffset = 0;          // before the first change
    std::vector<ZoneChange> history;  // sorted by instant
    std::vector<YearRule> rules;      // sorted by year; they hold after the history
};

// The zone named ianaName (posix) or windowsName (Win32); either may be
// empty. False when the system has no such zone or its data cannot be read.
bool ReadSystemZone(const char* ianaName, const char* windowsName, SystemZone& zone);

// Every change of the zone from its first up to the end of lastYear, sorted,
// at most maxChanges of them: its history, then each year's changes by its
// rule. Rules are followed from firstRuleYear on where there is no history.
void ExpandZone(const SystemZone& zone, uint32_t firstRuleYear, uint32_t lastYear, size_t maxChanges,
                std::vector<ZoneChange>& changes);

// The portable half of the readers, shared so that each is tested natively.
// A REG_TZI_FORMAT value as the rule of its year.
bool ReadTziValue(const unsigned char* value, size_t size, uint32_t fromYear, YearRule& rule);
// A TZif file's bytes.
bool ReadTzifBytes(const unsigned char* data, size_t size, SystemZone& zone);
// A zone name that names nothing beyond itself: printable ASCII, no
// backslash, no ".." part, not absolute, within kMaxZoneNameOctets.
bool IsPlainZoneName(const char* name, bool allowSlash, bool allowSpace);

}  // namespace platform
