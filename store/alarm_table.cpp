// The alarm database on top of the record-file engine.
#include "store/alarm_table.h"

#include "platform/file.h"

namespace {

// What keeps the file from being the alarm table of a program that knows
// `schema`; null when nothing does. Only the fields it has and the program
// knows are checked: fewer (down to the first format's) or more are fine.
const char* ProblemOf(const RecordFileInspection& file, const AlarmSchema& schema) {
    if (file.state == RecordFileState::Short) return kShorterThanHeader;
    if (file.fieldCount < kFirstAlarmFieldCount) return kTooFewFields;
    for (uint32_t f = 1; f <= file.fieldCount && f <= schema.fieldCount; ++f)
        if (file.types[f - 1] != schema.fieldType(f)) return kOtherFieldType;
    return file.finishedLayout ? nullptr : kUnfinishedLayout;
}

// Written whole under a temporary name and renamed into place, with its
// blank first alarm: a failure leaves no database behind.
int CreateAlarmTable(RecordFile& table, const char* path, const AlarmSchema& schema, const char** problem) {
    if (table.CreateRecordFile(path, schema.fieldCount)) {
        for (uint32_t f = 1; f <= schema.fieldCount; ++f) table.DefineField(f, schema.fieldType(f));
        table.FinishLayout(1);
    }
    if (table.IsOpen()) return 1;
    if (problem) *problem = kCannotBeWritten;
    return 0;
}

}  // namespace

uint32_t AlarmFieldType(uint32_t field) {
    if (field == Field::Text || field == Field::FilePath) return 13;  // Text300
    if (field == Field::Parameters) return 12;                        // Text64
    if (field >= 1 && field <= kAlarmFieldCount) return 2;            // Num32
    return 0;
}

int OpenAlarmTable(RecordFile& table, const char* path, const char** problem, const AlarmSchema& schema) {
    table.CloseRecordFile();
    table.IndexFields(Field::Enabled, Field::TimeHigh, Field::TimeLow, Field::FiredMark);
    if (problem) *problem = nullptr;
    const std::string temp = SidePath(path, "tmp");
    if (platform::FileExists(temp.c_str())) platform::DeleteFileAt(temp.c_str());

    const RecordFileInspection file = InspectRecordFile(path);
    if (file.state == RecordFileState::Missing) return CreateAlarmTable(table, path, schema, problem);
    if (file.state == RecordFileState::Unreadable) {
        if (problem) *problem = kCannotBeOpened;
        return 0;
    }
    if (const char* damage = ProblemOf(file, schema)) {
        // A file that merely looks empty may be somebody's, or a table read
        // with a damaged count: only what holds nothing of anybody's goes.
        if (file.ownUnfinished) return CreateAlarmTable(table, path, schema, problem);
        if (problem) *problem = damage;
        return 0;
    }
    if (table.OpenRecordFile(path)) return 1;
    if (problem) *problem = table.OpenFailure() == platform::FileFailure::Denied ? kCannotBeWritten : kCannotBeOpened;
    return 0;
}

uint64_t ReadAlarmTime(RecordFile& table, uint32_t record) {
    if (!table.IsOpen() || record == 0) return 0;
    uint64_t high = table.ReadNumber(record, Field::TimeHigh);
    uint64_t low = table.ReadNumber(record, Field::TimeLow);
    return (high << 32) | low;
}

void WriteAlarmTime(RecordFile& table, uint32_t record, uint64_t time) {
    const bool own = !table.IsPending(record) && !table.InBatch() && table.BeginRecord(record);
    table.WriteNumber(record, Field::TimeLow, static_cast<uint32_t>(time));
    table.WriteNumber(record, Field::TimeHigh, static_cast<uint32_t>(time >> 32));
    if (own) table.CommitRecord(record);
}
