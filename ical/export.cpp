#include "ical/export.h"

#include "ical/alarm_text.h"
#include "ical/ics_text.h"
#include "ical/ics_time.h"
#include "ical/rule_as_repeat.h"
#include "ical/vokalarm_fields.h"
#include "store/alarm_table.h"

namespace ics {

namespace {

void Line(const std::string& name, const std::string& value, std::string& out) {
    AppendContentLine(name + ":" + value, out);
}

void Vok(VokField field, const std::string& value, std::string& out) { Line(VokPropertyName(field), value, out); }

void VokNumber(VokField field, uint64_t value, std::string& out) { Vok(field, std::to_string(value), out); }

// A UID that stays the same for the same alarm in the same place: the time
// in 16 hexadecimal digits, the record number. (Written out: snprintf would
// bring the C library's whole formatter into the program.)
std::string UidOf(uint32_t record, uint64_t time) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string uid(16, '0');
    for (int i = 15; i >= 0; --i, time >>= 4) uid[static_cast<size_t>(i)] = kHex[time & 15];
    return uid + "-" + std::to_string(record) + "@VokAlarm";
}

void ExportAlarm(RecordFile& table, uint32_t r, const std::string& stamp, std::string& out) {
    const uint64_t time = ReadAlarmTime(table, r);
    const uint32_t mode = table.ReadNumber(r, Field::RepeatMode);
    const uint32_t count = table.ReadNumber(r, Field::RepeatCount);
    const uint32_t unit = table.ReadNumber(r, Field::RepeatUnit);
    uint32_t days[7];
    for (uint32_t d = 0; d < 7; ++d) days[d] = table.ReadNumber(r, Field::Sun + d);
    const std::string text = ExportText(table.ReadText(r, Field::Text));

    Line("BEGIN", "VEVENT", out);
    Line("UID", UidOf(r, time), out);
    Line("DTSTAMP", stamp, out);
    Line("DTSTART", FormatDateTime(time, false), out);
    Line("SUMMARY", text, out);
    const std::string rule = RepeatAsRule(mode, count, unit, days);
    if (!rule.empty()) Line("RRULE", rule, out);

    VokNumber(VokTime, time, out);
    VokNumber(VokRepeatMode, mode, out);
    VokNumber(VokRepeatCount, count, out);
    VokNumber(VokRepeatUnit, unit, out);
    std::string dayList;
    for (uint32_t d = 0; d < 7; ++d) dayList += (d ? " " : "") + std::to_string(days[d]);
    Vok(VokDays, dayList, out);
    VokNumber(VokEnabled, table.ReadNumber(r, Field::Enabled), out);
    VokNumber(VokAction, table.ReadNumber(r, Field::Action), out);
    Vok(VokFile, ExportText(table.ReadText(r, Field::FilePath)), out);
    Vok(VokParameters, ExportText(table.ReadText(r, Field::Parameters)), out);
    VokNumber(VokFlags, table.ReadNumber(r, Field::Flags), out);
    VokNumber(VokCutOffWarn, table.ReadNumber(r, Field::CutOffWarn), out);
    VokNumber(VokRepeatSound, table.ReadNumber(r, Field::RepeatSound), out);

    Line("BEGIN", "VALARM", out);
    Line("ACTION", "DISPLAY", out);
    Line("TRIGGER", "PT0S", out);
    Line("DESCRIPTION", text, out);
    Line("END", "VALARM", out);
    Line("END", "VEVENT", out);
}

}  // namespace

uint32_t ExportCalendar(RecordFile& table, uint64_t stampUtc, std::string& out) {
    out.clear();
    Line("BEGIN", "VCALENDAR", out);
    Line("VERSION", "2.0", out);
    Line("PRODID", kProductId, out);
    Line("CALSCALE", "GREGORIAN", out);
    const std::string stamp = FormatDateTime(stampUtc, true);
    uint32_t written = 0;
    for (uint32_t r : LiveRecords(table)) {
        ExportAlarm(table, r, stamp, out);
        ++written;
    }
    Line("END", "VCALENDAR", out);
    return written;
}

}  // namespace ics
