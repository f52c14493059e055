// The system's zones on Windows: the registry's time-zone keys.
#include "platform/zone_data.h"

#include <windows.h>

#include <cstring>
#include <string>

#include "platform/handles.h"
#include "platform/remake.h"

namespace platform {

namespace {

// Looks a zone up in the registry and turns it into yearly rules. ReadSystemZone opens the zone's
// key, reads its TZI value as a fallback and lets ReadDynamicYears replace that with one rule for
// each year. Both go through ReadTzi, which checks type and size before ReadTziValue decodes the
// bytes.
constexpr const char* kZonesKey = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Time Zones\\";
constexpr DWORD kTziSize = 44;

bool ReadTzi(HKEY key, const char* name, uint32_t fromYear, YearRule& rule) {
    unsigned char value[kTziSize];
    DWORD type = 0, size = sizeof value;
    if (RegQueryValueExA(key, name, nullptr, &type, value, &size) != ERROR_SUCCESS || type != REG_BINARY ||
        size != kTziSize)
        return false;
    return ReadTziValue(value, size, fromYear, rule);
}

bool ReadYear(HKEY key, const char* name, DWORD& year) {
    DWORD type = 0, size = sizeof year;
    return RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&year), &size) == ERROR_SUCCESS &&
           type == REG_DWORD && size == sizeof year && year >= 1601 && year <= 9999;
}

// The "Dynamic DST" years, each from its year on; empty when the zone has
// none or they do not read.
// A year as the name of its value under "Dynamic DST", in decimal.
struct YearText {
    // Ten digits, the longest 32-bit number, and the terminator.
    char text[11];
};
YearText YearName(DWORD year) {
    YearText name;
    char* first = name.text + sizeof name.text - 1;
    *first = 0;
    // Digits are written backwards from the end; testing after the step gives 0 its one digit.
    do *--first = static_cast<char>('0' + year % 10);
    while ((year /= 10) != 0);
    // The ranges can overlap, hence memmove: 2007 stands at text[6] to text[9], and five bytes
    // move to the front.
    std::memmove(name.text, first, static_cast<size_t>(name.text + sizeof name.text - first));
    return name;
}

void ReadDynamicYears(HKEY zoneKey, SystemZone& zone) {
    HKEY opened = nullptr;
    if (RegOpenKeyExA(zoneKey, "Dynamic DST", 0, KEY_READ, &opened) != ERROR_SUCCESS) return;
    UniqueKey key(opened);
    DWORD first = 0, last = 0;
    // Testing last < first beforehand keeps the unsigned difference from wrapping.
    if (!ReadYear(key.Get(), "FirstEntry", first) || !ReadYear(key.Get(), "LastEntry", last) || last < first ||
        last - first >= kMaxRuleYears)
        return;
    std::vector<YearRule> rules;
    for (DWORD year = first; year <= last; ++year) {
        YearRule rule;
        // The first entry counts from year 0, so it also covers all earlier years.
        if (!ReadTzi(key.Get(), YearName(year).text, year == first ? 0 : year, rule)) return;
        rules.push_back(rule);
    }
    // Swapped in only once every year has been read; after an early return the caller finds no
    // rules and uses TZI.
    zone.rules.swap(rules);
}

}  // namespace

bool ReadSystemZone(const char* ianaName, const char* windowsName, SystemZone& zone) {
    Remake(zone);
    if (!windowsName || !IsPlainZoneName(windowsName, false, true)) return false;
    HKEY opened = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, (std::string(kZonesKey) + windowsName).c_str(), 0, KEY_READ, &opened) !=
        ERROR_SUCCESS)
        return false;
    UniqueKey key(opened);
    YearRule always;
    if (!ReadTzi(key.Get(), "TZI", 0, always)) return false;
    ReadDynamicYears(key.Get(), zone);
    if (zone.rules.empty()) zone.rules.push_back(always);
    // No history is filled in here, so the earliest rule's standard offset serves as the first
    // one.
    zone.firstOffset = zone.rules.front().standard;
    return true;
}

}  // namespace platform
