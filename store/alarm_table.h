// The alarm table: the schema of the alarm database on top of RecordFile.
//
// | No | Name        | Type    | Offset in slot |
// |----|-------------|---------|----------------|
// | 1  | RepeatMode  | Num32   | 2   |
// | 2  | Enabled     | Num32   | 6   |
// | 3  | Reserved3   | Num32   | 10  |
// | 4  | Reserved4   | Num32   | 14  |
// | 5  | TimeHigh    | Num32   | 18  |
// | 6  | TimeLow     | Num32   | 22  |
// | 7  | RepeatCount | Num32   | 26  |
// | 8-14 | Sun..Sat  | Num32   | 30..54 |
// | 15 | Text        | Text300 | 58  |
// | 16 | FilePath    | Text300 | 358 |
// | 17 | Parameters  | Text64  | 658 |
// | 18 | Action      | Num32   | 722 |
// | 19 | Flags       | Num32   | 726 |
// | 20 | RepeatSound | Num32   | 730 |
// | 21 | Reserved21  | Num32   | 734 |
// | 22 | RepeatUnit  | Num32   | 738 |
// | 23 | CutOffWarn  | Num32   | 742 |
// | 24 | FiredMark   | Num32   | 746 | (Reserved24 until it carried this)
// | 25 | Reserved25  | Num32   | 750 |
//
// FiredMark: FiredMarkOf (scheduler/fired_mark.h) of the time at which the
// alarm last fired or was let go unfired (a casual alarm the catch-up walked
// over), 0 for never; an alarm whose mark matches its own time is done with
// that time whatever the clock does, and a changed time no longer matches.
// Existing files hold 0 there, which no time's mark is.
//
// Record area at 1454, RecordSize 754; a new database is 8994 bytes long and
// holds one live alarm in slot 1 with every field zero.
//
// The Reserved fields in use (0, as in every older record, means not set):
// - Reserved3, the ordinal of "Week Day of Month": 1 to 4 for the first to
//   the fourth of the ticked week day, 5 for the last (kLastOrdinal). Every
//   record saved in that mode holds 1 to 5; 0 there is a damaged record,
//   which keeps its time.
// - Reserved4, the days of "Last Day of Month" before the month's last day:
//   0 (the last day itself) to 27 (kMostDaysBefore), so that every month has
//   the day.
// Other modes leave both 0.
//
// A file is the alarm table only with at least the first format's 25 fields,
// each field the program knows of its type, laid out as the layout rule lays
// them (the engine's inspection, InspectRecordFile): any other is never
// written to. One that holds no record (a first creation cut short, a 0-byte
// file) is replaced by a new database; one that does is left as it is.
//
// How the table grows:
// - New alarm data goes into the Reserved fields first: 3, 4, 21 and 25 (24
//   now carries FiredMark), all Num32 and 0 in every record written before
//   their use, so 0 must mean "not set". A version that does not know the
//   new use keeps the value: nothing but the use's own code writes a Reserved
//   field by number (21: the alarm's number for calendars, core/alarm_uid.h),
//   and a record is copied whole (snooze copies, compaction).
// - A field beyond those is added at the end (26 on) and kAlarmFieldCount
//   grows. A file with fewer fields than the program knows is opened as it
//   is, never refused for that alone: a missing field reads as 0, and a write
//   to one is dropped (the engine refuses field numbers above the file's
//   FieldCount) while the rest of the record is written as usual, so the
//   value is simply not kept in that file. A version that does not know the
//   added fields opens the wider file as it is: it checks only the fields it
//   knows and copies the others with the record.
// - When the added fields must be kept (more than the four Reserved ones
//   hold), the file needs an upgrade, not built yet: written as a compaction
//   is, the table with the new field table laid out and every slot's fields
//   moved to their new places (the new ones 0), under the temporary name,
//   flushed and renamed over the old file once the journal is struck out, so
//   that a crash leaves the old file or the new one, whole.
// - Fewer than 25 fields is never the alarm table, since no version wrote
//   such a file: its count is damaged or it is foreign. (A damaged count
//   never opens with a wrong layout either way: the first field's stored
//   offset names the count the file was laid out with.)
#pragma once
#include <cstdint>
#include "store/alarm_kinds.h"  // what the numbers of Action, RepeatMode and RepeatUnit mean
#include "store/record_file.h"

namespace Field {
enum : uint32_t {
    RepeatMode = 1,
    Enabled = 2,
    Reserved3 = 3,  // "Week Day of Month": the ordinal, 1..4, 5 the last
    Reserved4 = 4,  // "Last Day of Month": days before the last day, 0..27
    TimeHigh = 5,
    TimeLow = 6,
    RepeatCount = 7,
    Sun = 8, Mon = 9, Tue = 10, Wed = 11, Thu = 12, Fri = 13, Sat = 14,
    Text = 15,
    FilePath = 16,
    Parameters = 17,
    Action = 18,
    Flags = 19,
    RepeatSound = 20,
    Reserved21 = 21,  // the alarm's own number for calendars, its UID in an export (core/alarm_uid.h); 0 none yet
    RepeatUnit = 22,
    CutOffWarn = 23,
    FiredMark = 24,
    Reserved25 = 25,
};
}  // namespace Field
constexpr uint32_t kAlarmFieldCount = 25;       // the fields this program knows
constexpr uint32_t kFirstAlarmFieldCount = 25;  // the fields of the first format, in every file

namespace FlagBit {
enum : uint32_t { Casual = 1, Subtle = 2, MathsTest = 4 };
}

// The type code of each alarm field, by field number (index 0 unused).
uint32_t AlarmFieldType(uint32_t field);

// What a version of the program knows of the table: its fields and their
// types. A later version's differs only by fields added at the end.
struct AlarmSchema {
    uint32_t fieldCount;
    uint32_t (*fieldType)(uint32_t field);
};
constexpr AlarmSchema kAlarmSchema = {kAlarmFieldCount, AlarmFieldType};

// What is wrong with a database the program cannot use (the start-up
// message's second line).
// The most records the table can hold: Capacity grows ten slots at a time
// and never past 65,535.
constexpr uint32_t kMaxTableSlots = 65530;

inline constexpr char kCannotBeOpened[] = "cannot be opened";
inline constexpr char kCannotBeWritten[] = "cannot be written";
inline constexpr char kShorterThanHeader[] = "is shorter than its header";
inline constexpr char kTooFewFields[] = "has fewer than 25 fields";
inline constexpr char kOtherFieldType[] = "has a field of another type";
inline constexpr char kUnfinishedLayout[] = "has an unfinished layout";

// Opens the database at path, or creates it with the schema's table and one
// blank live alarm when it does not exist (only then: a file that exists but
// cannot be opened is never taken for a missing one), or when it cannot be
// the alarm table and holds no record. A leftover temporary file beside it
// is removed first. Returns the engine's open state; when 0, *problem (if
// given) says what is wrong, in one of the texts above.
int OpenAlarmTable(RecordFile& table, const char* path, const char** problem = nullptr,
                   const AlarmSchema& schema = kAlarmSchema);

// 64-bit alarm time of a record, from TimeHigh and TimeLow.
uint64_t ReadAlarmTime(RecordFile& table, uint32_t record);
// Both halves in one change (into the record's held changes, if it has any).
void WriteAlarmTime(RecordFile& table, uint32_t record, uint64_t time);
