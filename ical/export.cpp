#include "ical/export.h"

#include "core/alarm_record.h"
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
    WorkingAlarmRecord w;
    ReadAlarm(table, r, w);
    const std::string text = ExportText(w.Text);

    Line("BEGIN", "VEVENT", out);
    Line("UID", UidOf(r, w.Time), out);
    Line("DTSTAMP", stamp, out);
    Line("DTSTART", FormatDateTime(w.Time, false), out);
    Line("SUMMARY", text, out);
    const std::string rule = RepeatAsRule(w.RepeatMode, w.RepeatCount, w.RepeatUnit, w.Days);
    if (!rule.empty()) Line("RRULE", rule, out);

    VokNumber(VokTime, w.Time, out);
    VokNumber(VokRepeatMode, w.RepeatMode, out);
    VokNumber(VokRepeatCount, w.RepeatCount, out);
    VokNumber(VokRepeatUnit, w.RepeatUnit, out);
    std::string dayList;
    for (uint32_t d = 0; d < 7; ++d) dayList += (d ? " " : "") + std::to_string(w.Days[d]);
    Vok(VokDays, dayList, out);
    VokNumber(VokEnabled, w.Enabled, out);
    VokNumber(VokAction, w.Action, out);
    Vok(VokFile, ExportText(w.FilePath), out);
    Vok(VokParameters, ExportText(w.Parameters), out);
    VokNumber(VokFlags, w.Flags, out);
    VokNumber(VokCutOffWarn, w.CutOffWarn, out);
    VokNumber(VokRepeatSound, w.RepeatSound, out);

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
        // The blank alarm a new database starts with was never given a
        // time (it would be an untitled event of 1601): no alarm of the user's.
        if (ReadAlarmTime(table, r) == 0) continue;
        ExportAlarm(table, r, stamp, out);
        ++written;
    }
    Line("END", "VCALENDAR", out);
    return written;
}

}  // namespace ics
