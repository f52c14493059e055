// One alarm as the program works on it: every field of one record of the
// alarm table, with the time also in calendar fields and the flags unpacked;
// and the one pair of operations that moves it between record and memory.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/alarm_time.h"
#include "store/record_file.h"
#include "store/repeat_rule.h"

constexpr size_t kAlarmTextSize = 300;
constexpr size_t kAlarmParametersSize = 64;
// Fields 3, 4, 21 and 25, kept for new alarm data (store/alarm_table.h):
// read with the rest and never written with them, so that whatever a later
// version keeps there survives every save of this one. Field 21 holds the
// alarm's own number for calendars, written only by core/alarm_uid.h. (24,
// FiredMark, is the scheduler's: WriteAlarm leaves it too.)
constexpr size_t kReservedFieldCount = 4;

struct WorkingAlarmRecord {
    AlarmTime Time = 0;
    CalendarTime Calendar;
    uint32_t RepeatMode = 0;
    uint32_t RepeatCount = 0;
    uint32_t RepeatUnit = 0;
    uint32_t RepeatSound = 0;
    uint32_t Enabled = 0;
    uint32_t Action = 0;
    uint32_t CutOffWarn = 0;
    bool CutOffInUse = false;
    char Text[kAlarmTextSize + 1] = {};
    char FilePath[kAlarmTextSize + 1] = {};
    char Parameters[kAlarmParametersSize + 1] = {};
    uint32_t Flags = 0;
    bool Casual = false;
    bool Subtle = false;
    bool MathsTest = false;
    uint32_t Days[7] = {};  // Sun .. Sat
    uint32_t Reserved[kReservedFieldCount] = {};  // as read; WriteAlarm leaves them
    // The monthly modes' place in the month (Reserved3 and Reserved4), which
    // WriteAlarm writes only with a monthly mode: the others leave the
    // record's, as a version that does not know them would.
    uint32_t Ordinal = 0;
    uint32_t DaysBefore = 0;
};

// What a new alarm starts with when there is no normal template (the
// editor shows it, a Quick Alarm takes it): on, "Just Once", "Play Wave
// File" with its sound repeated, the notice cut off after 10 minutes, a
// count of 10; time, text and files empty.
void NewAlarmDefaults(WorkingAlarmRecord& alarm);

// Every field of `record` into `alarm`, with Calendar, CutOffInUse, Casual,
// Subtle and MathsTest worked out from them.
void ReadAlarm(RecordFile& table, uint32_t record, WorkingAlarmRecord& alarm);
// Every field of `alarm` into `record` but the Reserved ones, which keep what
// the record holds (Flags as it is; the unpacked flags, Calendar and
// CutOffInUse are not stored), as one change: begun and committed here
// unless the record already holds changes or a batch is open, which then
// take these with them.
void WriteAlarm(RecordFile& table, uint32_t record, const WorkingAlarmRecord& alarm);

// The alarm's repeat rule, as RepeatRuleOf reads it from its record.
RepeatRule RepeatRuleOfAlarm(const WorkingAlarmRecord& alarm);
