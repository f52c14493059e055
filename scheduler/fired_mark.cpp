#include "scheduler/fired_mark.h"

#include "core/alarm_uid.h"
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

bool MarkFired(uint32_t record) {
    return AlarmTable.WriteNumber(record, Field::FiredMark, FiredMarkOf(ReadAlarmTime(AlarmTable, record))) != 0;
}

namespace {

// The table's part of recording a firing; true when it reached the file or
// there was nothing to write.
bool RecordInTable(uint32_t record, AlarmTime firedTime) {
    if (record == 0 || AlarmTable.RecordStatusOf(record) != Live) return true;
    if (AlarmTable.ReadNumber(record, Field::RepeatMode) == RepeatDeleteAfter)
        return AlarmTable.DeleteRecord(record) != 0;
    return ReadAlarmTime(AlarmTable, record) != firedTime || MarkFired(record);
}

void KeepUnrecorded(uint32_t record, AlarmTime firedTime) {
    if (UnrecordedCount == kMaxUnrecorded) {  // the oldest gives way
        for (uint32_t i = 1; i < kMaxUnrecorded; ++i) Unrecorded[i - 1] = Unrecorded[i];
        --UnrecordedCount;
    }
    Unrecorded[UnrecordedCount++] = UnrecordedFiring{record, firedTime, AlarmUidOf(AlarmTable, record)};
}

bool StillHolds(const UnrecordedFiring& firing) {
    return firing.record != 0 && AlarmTable.RecordStatusOf(firing.record) == Live &&
           ReadAlarmTime(AlarmTable, firing.record) == firing.time &&
           AlarmUidOf(AlarmTable, firing.record) == firing.uid;
}

}  // namespace

bool RecordAlarmFired(uint32_t record, AlarmTime firedTime) {
    const bool stored = RecordInTable(record, firedTime);
    if (!stored) KeepUnrecorded(record, firedTime);
    // Alarms of the same moment: the time is in the file since the first.
    if (Settings.LastAlarmTime != firedTime) {
        Settings.LastAlarmTime = firedTime;
        WriteSettings();
    }
    TakeStockOfWrites();
    return stored;
}

void RecordUnrecordedFirings() {
    if (UnrecordedCount == 0) return;
    uint32_t kept = 0;
    for (uint32_t i = 0; i < UnrecordedCount; ++i) {
        const UnrecordedFiring firing = Unrecorded[i];
        if (StillHolds(firing) && !RecordInTable(firing.record, firing.time)) Unrecorded[kept++] = firing;
    }
    UnrecordedCount = kept;
    TakeStockOfWrites();
}

void TakeStockOfWrites() {
    if (!MovedOnRefused && UnrecordedCount == 0)
        RefusalTold = false;
    else if (!RefusalTold)
        RefusalUntold = true;
}
