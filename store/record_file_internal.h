// What the record-file engine's own sources share: the fixed places of the
// format and two small byte routines. Not for callers of the engine.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace recordfile {

constexpr uint64_t kFieldTable = 1354;
constexpr uint64_t kFieldCountAt = 1278;
constexpr uint64_t kCapacityAt = 1280;
constexpr char kTag[8] = {'D', 'A', 'T', 'A', '0', '0', '0', '2'};  // at 0, not zero-terminated
// Words a new header carries at fixed places; nothing reads them.
struct FixedWord {
    uint32_t at;
    uint32_t value;
};
inline constexpr FixedWord kFixedWords[] = {{608, 1}, {674, 1}, {1276, 2}, {1282, 10}};
constexpr uint32_t kZeroArea = 5000;
constexpr uint32_t kGrowBy = 10;
constexpr uint32_t kMaxWord = 0xFFFF;
constexpr uint32_t kFirstText = 10;
constexpr uint32_t kWorkWidth = 302;  // the search pads every field to this
constexpr char kPad = '`';
// Reads of the file come in blocks of whole slots of about this size: a walk
// over neighbouring records then costs one system call per block.
constexpr uint32_t kWindowBytes = 64u * 1024u;
// The index is loaded, and a compacted file written, in pieces this large.
constexpr uint32_t kChunkBytes = 4u * 1024u * 1024u;

inline constexpr uint16_t kWidth[16] = {1, 2, 4, 0, 0, 0, 0, 0, 0, 0, 4, 16, 64, 300, 1000, 5000};

inline size_t BoundedLength(const char* text, size_t limit) {
    const void* zero = std::memchr(text, 0, limit);
    return zero ? static_cast<size_t>(static_cast<const char*>(zero) - text) : limit;
}

inline void StoreWord(uint8_t* at, uint32_t value) {
    at[0] = static_cast<uint8_t>(value);
    at[1] = static_cast<uint8_t>(value >> 8);
}

inline uint32_t LoadWord(const uint8_t* at) { return at[0] | (static_cast<uint32_t>(at[1]) << 8); }

// The layout rule over a field table of `fieldCount` entries: each field of
// record 1 starts where the one before it ends, the first right after the
// first slot's status word. With `write`, each entry's offset is stored.
struct Layout {
    uint32_t recordSize = 2;  // the status word and every field's width
    bool storable = true;     // every field of record 1 starts below 65536
    bool asStored = true;     // every entry's offset is the one the rule gives
};
Layout LayOut(uint8_t* table, uint32_t fieldCount, bool write);

// The header CreateRecordFile writes, into kFieldTable bytes.
inline void PutCreationHeader(uint8_t* header, uint32_t fieldCount, uint32_t capacity) {
    std::memset(header, 0, kFieldTable);
    std::memcpy(header, kTag, sizeof kTag);
    for (const FixedWord& word : kFixedWords) StoreWord(&header[word.at], word.value);
    StoreWord(&header[kFieldCountAt], fieldCount);
    StoreWord(&header[kCapacityAt], capacity);
}

// Only these slots are handed out for new records.
inline bool Claimable(uint32_t status) { return status == 0 || status == 5; }

}  // namespace recordfile
