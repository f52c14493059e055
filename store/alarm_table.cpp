// The alarm database on top of the record-file engine.
#include "store/alarm_table.h"

#include <vector>

#include "platform/file.h"

namespace {

constexpr uint64_t kFieldTable = 1354;

uint32_t WordOf(const std::vector<uint8_t>& b, size_t at) { return b[at] | (uint32_t(b[at + 1]) << 8); }

// Reads exactly count bytes at pos; false when the file has fewer.
bool ReadExactly(platform::File& file, uint64_t pos, std::vector<uint8_t>& into, uint32_t count) {
    into.assign(count, 0);
    return count == 0 || file.ReadAt(pos, into.data(), count) == count;
}

struct Damage {
    const char* reason = nullptr;  // null: the file can be the alarm table
    bool holdsRecords = false;
    bool unreadable = false;       // the file refused a read: nothing is known
};

// Whether any slot, as the file's own header lays them out, holds a record;
// a slot that cannot be read is taken to hold one.
bool HoldsRecords(platform::File& file, uint64_t size, const std::vector<uint8_t>& table, uint32_t fields,
                  uint32_t capacity) {
    uint64_t recordSize = 2;
    for (uint32_t f = 0; f < fields; ++f) recordSize += RecordFile::FieldTypeSize(WordOf(table, 4 * f));
    const uint64_t area = kFieldTable + 4ull * fields;
    for (uint32_t slot = 0; slot < capacity; ++slot) {
        uint64_t at = area + slot * recordSize;
        if (at >= size) break;
        std::vector<uint8_t> word;
        if (!ReadExactly(file, at, word, at + 1 < size ? 2 : 1)) return true;
        word.resize(2, 0);
        if (WordOf(word, 0) >= Live) return true;
    }
    return false;
}

Damage DamageOf(platform::File& file) {
    Damage damage;
    const uint64_t size = file.Size();
    std::vector<uint8_t> header, table;
    if (size < kFieldTable) {
        damage.reason = kShorterThanHeader;
        return damage;
    }
    if (!ReadExactly(file, 0, header, static_cast<uint32_t>(kFieldTable))) {
        damage.unreadable = true;
        return damage;
    }
    const uint32_t fields = WordOf(header, 1278), capacity = WordOf(header, 1280);
    if (size < kFieldTable + 4ull * fields) {
        damage.reason = kShorterThanHeader;
        return damage;
    }
    if (!ReadExactly(file, kFieldTable, table, 4 * fields)) {
        damage.unreadable = true;
        return damage;
    }
    uint64_t running = kFieldTable + 4ull * fields + 2;
    bool finished = true;
    for (uint32_t f = 1; f <= fields; ++f) {
        const uint32_t type = WordOf(table, 4 * (f - 1));
        if (f <= kAlarmFieldCount && type != AlarmFieldType(f) && !damage.reason) damage.reason = kOtherFieldType;
        finished = finished && running <= 0xFFFF && WordOf(table, 4 * (f - 1) + 2) == running;
        running += RecordFile::FieldTypeSize(type);
    }
    if (fields < kAlarmFieldCount) damage.reason = kTooFewFields;
    else if (!damage.reason && !finished) damage.reason = kUnfinishedLayout;
    if (damage.reason) damage.holdsRecords = HoldsRecords(file, size, table, fields, capacity);
    return damage;
}

// Written whole under a temporary name and renamed into place, with its
// blank first alarm: a failure leaves no database behind.
int CreateAlarmTable(RecordFile& table, const char* path, const char** problem) {
    if (table.CreateRecordFile(path, kAlarmFieldCount)) {
        for (uint32_t f = 1; f <= kAlarmFieldCount; ++f) table.DefineField(f, AlarmFieldType(f));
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

int OpenAlarmTable(RecordFile& table, const char* path, const char** problem) {
    table.CloseRecordFile();
    table.IndexFields(Field::Enabled, Field::TimeHigh, Field::TimeLow);
    if (problem) *problem = nullptr;
    const std::string temp = SidePath(path, "tmp");
    if (platform::FileExists(temp.c_str())) platform::DeleteFileAt(temp.c_str());

    platform::File probe;
    if (!probe.Open(path, platform::FileMode::ReadOnlyShared)) {
        if (probe.Failure() == platform::FileFailure::Missing) return CreateAlarmTable(table, path, problem);
        if (problem) *problem = kCannotBeOpened;
        return 0;
    }
    const Damage damage = DamageOf(probe);
    probe.Close();
    if (damage.unreadable) {
        if (problem) *problem = kCannotBeOpened;
        return 0;
    }
    if (damage.reason) {
        if (!damage.holdsRecords) return CreateAlarmTable(table, path, problem);
        if (problem) *problem = damage.reason;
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
