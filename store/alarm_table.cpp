// The alarm database on top of the record-file engine.
#include "store/alarm_table.h"

#include "platform/file.h"

uint32_t AlarmFieldType(uint32_t field) {
    if (field == Field::Text || field == Field::FilePath) return 13;  // Text300
    if (field == Field::Parameters) return 12;                        // Text64
    if (field >= 1 && field <= kAlarmFieldCount) return 2;            // Num32
    return 0;
}

// An existing file is only ever opened, never replaced: a database that
// fails to open leaves the program without alarms but keeps the user's file.
int OpenAlarmTable(RecordFile& table, const char* path) {
    if (platform::FileExists(path)) return table.OpenRecordFile(path);
    if (!table.CreateRecordFile(path, kAlarmFieldCount)) return 0;
    for (uint32_t f = 1; f <= kAlarmFieldCount; ++f) table.DefineField(f, AlarmFieldType(f));
    table.FinishLayout();
    table.AddRecord();
    return table.IsOpen() ? 1 : 0;
}

uint64_t ReadAlarmTime(RecordFile& table, uint32_t record) {
    if (!table.IsOpen() || record == 0) return 0;
    uint64_t high = table.ReadNumber(record, Field::TimeHigh);
    uint64_t low = table.ReadNumber(record, Field::TimeLow);
    return (high << 32) | low;
}

void WriteAlarmTime(RecordFile& table, uint32_t record, uint64_t time) {
    table.WriteNumber(record, Field::TimeLow, static_cast<uint32_t>(time));
    table.WriteNumber(record, Field::TimeHigh, static_cast<uint32_t>(time >> 32));
}
