#include "scheduler/fired_mark.h"

#include "core/settings_file.h"
#include "core/state.h"
#include "store/alarm_table.h"

uint32_t FiredMarkOf(AlarmTime time) {
    // Both halves of the time reach the high bits that are kept: times a
    // second, a day or a year apart all get different marks.
    const uint64_t mixed = (time ^ (time >> 29)) * 0x9E3779B97F4A7C15ULL;
    // Odd, so that not even its low half is ever 0.
    return static_cast<uint32_t>(mixed >> 32) | 1;
}

bool FiredAtItsTime(uint32_t record) {
    const uint32_t mark = FiredMarkOf(ReadAlarmTime(AlarmTable, record));
    // The index's low half passes over nearly every record that does not
    // match; the file is read only for the rest.
    if (AlarmTable.IndexedLowHalf(record) != (mark & 0xFFFF)) return false;
    return AlarmTable.ReadNumber(record, Field::FiredMark) == mark;
}

void MarkFired(uint32_t record) {
    AlarmTable.WriteNumber(record, Field::FiredMark, FiredMarkOf(ReadAlarmTime(AlarmTable, record)));
}

void RecordAlarmFired(uint32_t record, AlarmTime firedTime) {
    if (record != 0 && AlarmTable.RecordStatusOf(record) == Live) {
        if (AlarmTable.ReadNumber(record, Field::RepeatMode) == RepeatDeleteAfter)
            AlarmTable.DeleteRecord(record);
        else if (ReadAlarmTime(AlarmTable, record) == firedTime)
            MarkFired(record);
    }
    Settings.LastAlarmTime = firedTime;
    WriteSettings();
}
