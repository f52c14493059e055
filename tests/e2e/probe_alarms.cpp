/*
 * Fills an alarm database with one record for each row of a fixed table, and prints databases back
 * in three text forms. AlarmCommand picks the job by name. MakeAlarms works out its times once
 * from the current clock and then writes record after record; the printing jobs share one
 * read-only walk over the live records and differ in the line they make of each. Lines go to
 * standard output; the exit code is 0 when done, 1 when a file cannot be opened or a record cannot
 * be added, and 2 for a command that is unknown or lacks arguments.
 */
#include "tests/e2e/probe_alarms.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/alarm_time.h"
#include "scheduler/next_occurrence.h"
#include "store/alarm_table.h"
#include "tests/support/ticks.h"

namespace {

// Rows are filled by position, so a member added in the middle would shift the values of kKinds.
// The last two have defaults and may be left out of a row.
struct Kind {
    uint32_t mode, count, unit, action, flags, sound, cutOff, enabled;
    const char* days;  // Sun..Sat as '1'/'0'
    const char* text;
    const char* file;
    const char* parameters;
    uint32_t ordinal = 0, daysBefore = 0;  // the monthly modes' place (Reserved3, Reserved4)
};

// Times of the alarms: tomorrow's day at 07:30:15 and a bit, the next 31st,
// the next 29 February, the next Monday; tomorrow at 09:00 and the next 1st
// of November at 18:00, from which the monthly modes start.
struct Times {
    AlarmTime soon, the31st, leapDay, monday, tomorrowAtNine, november;
};

// All times come from one reading of the clock and lie on a later day than today, so that the
// alarms are still to come when the database is used.
Times ComingTimes() {
    CalendarTime today;
    TimeToCalendar(Now(), today);
    Times t;
    const AlarmTime midnight = TicksAt(today.Year, today.Month, today.Day, 0, 0);
    t.soon = midnight + kTicksPerDay + 7 * kTicksPerHour + 30 * kTicksPerMinute + 15 * kTicksPerSecond + 1234567;
    uint16_t y = today.Year, m = today.Month;
    // TicksAt gives 0 for a day the month does not have, and the search relies on that. It begins
    // with next month: from January it tries 31 February, gets 0, and settles on 31 March.
    do {
        if (++m > 12) m = 1, ++y;
        t.the31st = TicksAt(y, m, 31, 8, 0);
    } while (t.the31st == 0);
    // Begins with next year, so this year's 29 February is not chosen. From 2096 the search passes
    // over 2100, which 400 does not divide, and stops at 2104.
    for (y = today.Year + 1; !((y % 4 == 0 && y % 100 != 0) || y % 400 == 0); ++y) {
    }
    t.leapDay = TicksAt(y, 2, 29, 8, 0);
    // Days count from Sunday as 0. On a Wednesday (8 - 3) % 7 gives 5; on a Monday the result is
    // 0, and 7 is taken so that the alarm does not fall on today.
    const uint32_t ahead = (8 - today.DayOfWeek) % 7 == 0 ? 7 : (8 - today.DayOfWeek) % 7;
    t.monday = midnight + ahead * kTicksPerDay + 6 * kTicksPerHour + 45 * kTicksPerMinute;
    t.tomorrowAtNine = midnight + kTicksPerDay + 9 * kTicksPerHour;
    // During November next year's is taken already, since the 1st has begun or passed.
    t.november = TicksAt(today.Month < 11 ? today.Year : today.Year + 1, 11, 1, 18, 0);
    return t;
}

// Rows become records in this order. Where a text holds bytes above 126, the space after the hex
// escape ends it; a digit straight after \x80 would be read as part of the number.
const Kind kKinds[] = {
    {0, 10, 0, 0, 0, 1, 10, 1, "0000000", "Just once", "C:\\Sounds\\bell, loud; long.wav", ""},
    {1, 10, 0, 1, 1, 0, 0, 1, "0000000", "Delete after", "C:\\Sounds\\", ""},
    {2, 30, 0, 2, 2, 1, 5, 1, "0000000", "Every 30 seconds", "C:\\Sounds\\tick.wav", ""},
    {2, 15, 1, 3, 3, 1, 30, 1, "0000000", "Every 15 minutes", "C:\\Tools\\app.exe", "/x \"a b\""},
    {2, 2, 2, 4, 0, 1, 10, 0, "0000000", "Every 2 hours", "C:\\Docs\\", "-p"},
    {2, 1, 3, 5, 0, 1, 10, 1, "0000000", "Daily", "", ""},
    {2, 2, 4, 6, 0, 1, 0, 1, "0000000", "Fortnightly", "", ""},
    {2, 1, 5, 7, 0, 1, 10, 1, "0000000", "Monthly on the 31st", "C:\\Pictures\\", ""},
    {2, 1, 6, 8, 0, 1, 30, 1, "0000000", "Yearly on 29 February", "", ""},
    {3, 10, 1, 9, 0, 1, 60, 1, "0000000", "Set on boot", "", ""},
    {4, 10, 0, 10, 0, 0, 0, 1, "0111110", "Work days", "", ""},
    {4, 10, 0, 11, 0, 1, 10, 1, "1000001", "Weekends", "", ""},
    {0, 10, 0, 6, 4, 1, 10, 1, "0000000", "Caf\xE9 \x80 5", "", ""},
    {5, 1, 5, 6, 0, 1, 10, 1, "0010000", "Second Tuesday", "", "", 2},
    {5, 2, 5, 5, 0, 1, 10, 1, "0000010", "Last Friday every 2 months", "", "", 5},
    {5, 12, 5, 6, 0, 0, 10, 1, "0000100", "Fourth Thursday of November", "", "", 4},
    {6, 1, 5, 6, 0, 0, 10, 1, "0000000", "Last day of the month", "", ""},
    {6, 3, 5, 5, 0, 1, 10, 1, "0000000", "3 days before the last, every 3 months", "", "", 0, 3},
};

// The time stored should be one the alarm's own rule falls on, because Walk prints it as the first
// firing without checking it.
AlarmTime TimeOf(const Kind& k, const Times& t) {
    if (RepeatModeOf(k.mode).month != MonthPlace::None) {
        RepeatRule rule;
        rule.RepeatMode = k.mode;
        rule.RepeatCount = k.count;
        for (uint32_t d = 0; d < 7; ++d) rule.Days[d] = k.days[d] == '1';
        rule.Ordinal = k.ordinal;
        rule.DaysBefore = k.daysBefore;
        AlarmTime first = 0;
        // With a count of 12 the starting month fixes the month of the firings, so the search
        // starts at 1 November; the other monthly rows start tomorrow.
        FirstOccurrenceFrom(rule, k.count == 12 ? t.november : t.tomorrowAtNine, first);
        return first;
    }
    if (k.mode == 2 && k.unit == 5) return t.the31st;
    if (k.mode == 2 && k.unit == 6) return t.leapDay;
    // Index 1 is Monday: "0111110" has it set and stays there, while "1000001" has not and moves
    // five days on.
    if (k.mode == 4) return t.monday + (k.days[1] == '1' ? 0 : 5 * kTicksPerDay);  // a Monday or a Saturday
    return t.soon;
}

int MakeAlarms(const char* path) {
    RecordFile table;
    if (!OpenAlarmTable(table, path)) return 1;
    const Times times = ComingTimes();
    for (const Kind& k : kKinds) {
        const uint32_t r = table.AddRecord();
        if (!r) return 1;
        table.WriteNumber(r, Field::RepeatMode, k.mode);
        table.WriteNumber(r, Field::Enabled, k.enabled);
        table.WriteNumber(r, Field::RepeatCount, k.count);
        table.WriteNumber(r, Field::RepeatUnit, k.unit);
        table.WriteNumber(r, Field::Action, k.action);
        table.WriteNumber(r, Field::Flags, k.flags);
        table.WriteNumber(r, Field::RepeatSound, k.sound);
        table.WriteNumber(r, Field::CutOffWarn, k.cutOff);
        // Needs the seven day fields to be numbered in a row from Sun, in the order of the digits.
        for (uint32_t d = 0; d < 7; ++d) table.WriteNumber(r, Field::Sun + d, k.days[d] == '1' ? 1 : 0);
        table.WriteText(r, Field::Text, k.text);
        table.WriteText(r, Field::FilePath, k.file);
        table.WriteText(r, Field::Parameters, k.parameters);
        table.WriteNumber(r, Field::Reserved3, k.ordinal);
        table.WriteNumber(r, Field::Reserved4, k.daysBefore);
        WriteAlarmTime(table, r, TimeOf(k, times));
    }
    return 0;
}

std::string Printable(const char* text) {
    std::string out;
    // Read as unsigned: where char is signed, \xE9 would be negative, fail the test against 126
    // and go out raw.
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "\\x%02X", *p);
        out += *p > 126 ? std::string(hex) : std::string(1, static_cast<char>(*p));
    }
    return out;
}

std::string Stamp(AlarmTime t, const char* format) {
    CalendarTime c;
    TimeToCalendar(t, c);
    char text[40];
    // The format must take six unsigned numbers, from year to second; the casts give %u the type
    // it expects.
    std::snprintf(text, sizeof text, format, unsigned(c.Year), unsigned(c.Month), unsigned(c.Day), unsigned(c.Hour),
                  unsigned(c.Minute), unsigned(c.Second));
    return text;
}

// The live records after the first (the new database's blank alarm). Read
// only: the running program may hold the file.
template <typename Each>
int EachRecord(const char* path, Each each) {
    RecordFile table;
    if (!table.OpenRecordFile(path, true)) return 1;
    const uint32_t first = table.FirstLive();
    // NextLive gives the same record back when none follows, so the walk stops once the number no
    // longer grows. With live records 1, 3 and 7 it visits 3 and 7; with one alone r equals first
    // and nothing is visited.
    for (uint32_t r = first ? table.NextLive(first) : 0; r > first;) {
        each(table, r);
        const uint32_t next = table.NextLive(r);
        if (next <= r) break;
        r = next;
    }
    return 0;
}

int Dump(const char* path) {
    return EachRecord(path, [](RecordFile& table, uint32_t r) {
        std::string line;
        for (uint32_t f = 1; f <= kAlarmFieldCount; ++f) {
            if (AlarmFieldType(f) < 10)
                line += std::to_string(table.ReadNumber(r, f));
            else
                line += Printable(table.ReadText(r, f));
            line += '|';
        }
        std::printf("%s\n", line.c_str());
    });
}

int Local(const char* path) {
    return EachRecord(path, [](RecordFile& table, uint32_t r) {
        std::string days;
        // The place tells the two Ts and the two Ss apart: work days come out as -MTWTF-.
        for (uint32_t d = 0; d < 7; ++d) days += table.ReadNumber(r, Field::Sun + d) ? "SMTWTFS"[d] : '-';
        std::printf("%s|%u|%s|%u|%s\n", Stamp(ReadAlarmTime(table, r), "%04u-%02u-%02u %02u:%02u:%02u").c_str(),
                    table.ReadNumber(r, Field::RepeatMode), days.c_str(), table.ReadNumber(r, Field::Action),
                    Printable(table.ReadText(r, Field::Text)).c_str());
    });
}

// Each firing is followed by the step the scheduler makes just after it.
int Walk(const char* path, int count) {
    return EachRecord(path, [count](RecordFile& table, uint32_t r) {
        const RepeatRule rule = RepeatRuleOf(table, r);
        bool anyDay = false;
        for (bool day : rule.Days) anyDay |= day;
        // Mode 4 needs at least one day set and mode 2 a unit up to 6 to get a line. Whether the
        // alarm is enabled is not asked.
        const bool repeats = (rule.RepeatMode == 2 && rule.RepeatUnit <= 6) || (rule.RepeatMode == 4 && anyDay) ||
                             RepeatModeOf(rule.RepeatMode).month != MonthPlace::None;
        if (!repeats) return;
        std::string line = Printable(table.ReadText(r, Field::Text)) + "|";
        AlarmTime t = ReadAlarmTime(table, r);
        for (int i = 0; i < count; ++i) {
            line += (i ? "," : "") + Stamp(t, "%04u%02u%02uT%02u%02u%02u");
            AlarmTime next = 0;
            // Asks from one tick after t, so that the firing just printed is not found again. When
            // there is no further time the line ends with fewer than count entries.
            if (!NextOccurrence(rule, t, t + 1, false, next)) break;
            t = next;
        }
        std::printf("%s\n", line.c_str());
    });
}

}  // namespace

// The caller must have made sure that argv[1] exists. A count that is not a number becomes 0
// through atoi, and walk then prints the texts without times.
int AlarmCommand(int argc, char** argv) {
    const std::string command = argv[1];
    if (command == "makealarms" && argc >= 3) return MakeAlarms(argv[2]);
    if (command == "dump" && argc >= 3) return Dump(argv[2]);
    if (command == "local" && argc >= 3) return Local(argv[2]);
    if (command == "walk" && argc >= 4) return Walk(argv[2], std::atoi(argv[3]));
    return 2;
}
