// The record-file engine: what a file is, read without opening it as a table
// (InspectRecordFile).
#include <algorithm>
#include <vector>

#include "store/record_file.h"
#include "store/record_file_internal.h"

using namespace recordfile;

namespace {

// Reads exactly count bytes at pos; false when the file gives fewer.
bool ReadExactly(platform::File& file, uint64_t pos, std::vector<uint8_t>& into, uint64_t count) {
    into.assign(static_cast<size_t>(count), 0);
    return count == 0 || file.ReadAt(pos, into.data(), static_cast<uint32_t>(count)) == count;
}

// Reads the status words in blocks of neighbouring slots, and stops at the
// first slot that holds a record: a table in use answers at its first slot.
bool HoldsRecords(platform::File& file, uint64_t size, uint64_t area, uint32_t recordSize, uint32_t capacity) {
    const uint32_t perBlock = std::max<uint32_t>(1, kWindowBytes / recordSize);
    std::vector<uint8_t> block;
    uint64_t at = area;
    for (uint32_t slot = 0; slot < capacity && at < size;) {
        const uint32_t n = std::min(perBlock, capacity - slot);
        // From the first slot's status word to the last one's, as far as the file goes.
        const uint64_t want = std::min<uint64_t>(size - at, uint64_t(n - 1) * recordSize + 2);
        if (!ReadExactly(file, at, block, want)) return true;
        for (uint64_t i = 0; i < want; i += recordSize) {
            const uint32_t status = block[i] | (i + 1 < want ? uint32_t(block[i + 1]) << 8 : 0);
            if (status >= Live) return true;
        }
        slot += n;
        at += uint64_t(n) * recordSize;
    }
    return false;
}

// Written by CreateRecordFile and never laid out: the header exactly, type
// words at most in the field table, zeros after it. Such a file is no
// longer than the zero area or ten empty slots.
bool OwnUnfinished(platform::File& file, uint64_t size, const std::vector<uint8_t>& header,
                   const std::vector<uint8_t>& table, uint32_t fields) {
    std::vector<uint8_t> created(kFieldTable);
    PutCreationHeader(created.data(), fields, kGrowBy);
    if (header != created) return false;
    for (uint32_t f = 0; f < fields; ++f)
        if (LoadWord(&table[4ull * f + 2]) != 0) return false;
    const uint64_t area = kFieldTable + 4ull * fields;
    const uint64_t longest = std::max<uint64_t>(kFieldTable + kZeroArea, area + uint64_t(kGrowBy) * 0x10000);
    if (size > longest) return false;
    std::vector<uint8_t> rest;
    if (size > area && !ReadExactly(file, area, rest, size - area)) return false;
    return std::all_of(rest.begin(), rest.end(), [](uint8_t b) { return b == 0; });
}

}  // namespace

RecordFileInspection InspectRecordFile(const char* path) {
    RecordFileInspection found;
    platform::File file;
    if (path == nullptr || !file.Open(path, platform::FileMode::ReadOnlyShared)) {
        found.failure = path ? file.Failure() : platform::FileFailure::Other;
        found.state = found.failure == platform::FileFailure::Missing ? RecordFileState::Missing
                                                                      : RecordFileState::Unreadable;
        return found;
    }
    found.size = file.Size();
    found.state = RecordFileState::Short;
    std::vector<uint8_t> header, table;
    found.ownUnfinished = found.size < kFieldTable;
    if (found.size < kFieldTable) return found;
    found.state = RecordFileState::Unreadable;
    if (!ReadExactly(file, 0, header, kFieldTable)) return found;
    const uint32_t fields = LoadWord(&header[kFieldCountAt]);
    const uint64_t area = kFieldTable + 4ull * fields;
    found.state = RecordFileState::Short;
    if (found.size < area) {
        // Cut inside its field table: the type words written so far, if any.
        if (!ReadExactly(file, kFieldTable, table, found.size - kFieldTable)) return found;
        table.resize(4ull * fields, 0);
        found.ownUnfinished = OwnUnfinished(file, found.size, header, table, fields);
        return found;
    }
    found.state = RecordFileState::Unreadable;
    if (!ReadExactly(file, kFieldTable, table, 4ull * fields)) return found;
    found.ownUnfinished = OwnUnfinished(file, found.size, header, table, fields);

    found.state = RecordFileState::HeaderRead;
    found.fieldCount = fields;
    found.capacity = LoadWord(&header[kCapacityAt]);
    found.types.resize(fields);
    for (uint32_t f = 0; f < fields; ++f) found.types[f] = static_cast<uint16_t>(LoadWord(&table[4ull * f]));
    const Layout layout = LayOut(table.data(), fields, false);
    found.finishedLayout = layout.storable && layout.asStored;
    found.holdsRecords = HoldsRecords(file, found.size, area, layout.recordSize, found.capacity);
    return found;
}
