#include "ical/export.h"

#include <unordered_set>

#include "core/alarm_record.h"
#include "core/alarm_uid.h"
#include "ical/alarm_text.h"
#include "ical/ics_text.h"
#include "ical/ics_time.h"
#include "ical/rule_as_repeat.h"
#include "ical/vokalarm_fields.h"
#include "store/alarm_table.h"

namespace ics {

namespace {

// Names and most values are literals: no string is made of them at every call.
void Line(const char* name, const char* value, std::string& out) {
    std::string line(name);
    line += ':';
    line += value;
    AppendContentLine(line, out);
}

void Line(const char* name, const std::string& value, std::string& out) { Line(name, value.c_str(), out); }

void Vok(VokField field, const std::string& value, std::string& out) { Line(VokPropertyName(field), value, out); }

// value in decimal after text: one small loop for every number of the file.
void AppendNumber(uint64_t value, std::string& text) {
    char digits[21];
    char* first = digits + sizeof digits;
    do *--first = static_cast<char>('0' + value % 10);
    while ((value /= 10) != 0);
    text.append(first, digits + sizeof digits);
}

void VokNumber(VokField field, uint64_t value, std::string& out) {
    std::string text;
    AppendNumber(value, text);
    Vok(field, text, out);
}

constexpr const char kHex[] = "0123456789ABCDEF";

std::string Hex(uint64_t value, int digits) {
    std::string text(static_cast<size_t>(digits), '0');
    for (int i = digits - 1; i >= 0; --i, value >>= 4) text[static_cast<size_t>(i)] = kHex[value & 15];
    return text;
}

// The alarm's own number (core/alarm_uid.h) as "VOK-1A2B3C4D@VokAlarm". A
// table opened only for reading may hold alarms without one, or two with
// the same, from before: they are named for this export by their time and
// place, as earlier versions named them all. (Written out: snprintf would
// bring the C library's whole formatter into the program.)
std::string UidText(uint32_t uid, uint32_t record, uint64_t time) {
    if (uid != 0) return kUidPrefix + Hex(uid, 8) + kUidSuffix;
    std::string text = Hex(time, 16) + "-";
    AppendNumber(record, text);
    return text + kUidSuffix;
}

void ExportAlarm(RecordFile& table, uint32_t r, uint32_t uid, const std::string& stamp, std::string& out) {
    WorkingAlarmRecord w;
    ReadAlarm(table, r, w);
    const std::string text = ExportText(w.Text);

    Line("BEGIN", "VEVENT", out);
    Line("UID", UidText(uid, r, w.Time), out);
    Line("DTSTAMP", stamp, out);
    Line("DTSTART", FormatDateTime(w.Time, false), out);
    Line("SUMMARY", text, out);
    const RuleText rule = RepeatAsRule(RepeatRuleOfAlarm(w));
    if (rule.text[0]) Line("RRULE", rule.text, out);

    // The numbers as a table, so that each is one entry rather than a call
    // of its own.
    const struct {
        VokField field;
        uint64_t value;
    } numbers[] = {
        {VokTime, w.Time},         {VokRepeatMode, w.RepeatMode},   {VokRepeatCount, w.RepeatCount},
        {VokRepeatUnit, w.RepeatUnit}, {VokEnabled, w.Enabled},     {VokAction, w.Action},
        {VokFlags, w.Flags},       {VokCutOffWarn, w.CutOffWarn},   {VokRepeatSound, w.RepeatSound},
        {VokOrdinal, w.Ordinal},   {VokDaysBefore, w.DaysBefore},
    };
    for (const auto& number : numbers) VokNumber(number.field, number.value, out);
    std::string dayList;
    for (uint32_t d = 0; d < 7; ++d) {
        if (d) dayList += ' ';
        AppendNumber(w.Days[d], dayList);
    }
    Vok(VokDays, dayList, out);
    Vok(VokFile, ExportText(w.FilePath), out);
    Vok(VokParameters, ExportText(w.Parameters), out);

    // An alarm that is switched off reminds of nothing in a calendar either.
    if (w.Enabled != 0) {
        Line("BEGIN", "VALARM", out);
        Line("ACTION", "DISPLAY", out);
        Line("TRIGGER", "PT0S", out);
        Line("DESCRIPTION", text, out);
        Line("END", "VALARM", out);
    }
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
    std::unordered_set<uint32_t> named;
    for (uint32_t r : LiveRecords(table)) {
        // The blank alarm a new database starts with was never given a
        // time (it would be an untitled event of 1601): no alarm of the user's.
        if (ReadAlarmTime(table, r) == 0) continue;
        const uint32_t uid = AlarmUidOf(table, r);
        ExportAlarm(table, r, named.insert(uid).second ? uid : 0, stamp, out);
        ++written;
    }
    Line("END", "VCALENDAR", out);
    return written;
}

}  // namespace ics
