// What the record-file engine's own sources share: the fixed places of the
// format and two small byte routines. Not for callers of the engine.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

namespace recordfile {

constexpr uint64_t kFieldTable = 1354;
constexpr uint64_t kFieldCountAt = 1278;
constexpr uint64_t kCapacityAt = 1280;
constexpr uint32_t kZeroArea = 5000;
constexpr uint32_t kGrowBy = 10;
constexpr uint32_t kMaxWord = 0xFFFF;
constexpr uint32_t kFirstText = 10;
constexpr uint32_t kWorkWidth = 302;  // the search pads every field to this
constexpr char kPad = '`';
constexpr uint32_t kLoadChunk = 32u * 1024u;
constexpr size_t kSlack = 256u * 1024u;  // spare room kept while a file grows
inline const uint64_t kMaxImage = static_cast<uint64_t>(std::numeric_limits<std::ptrdiff_t>::max() / 2);

inline constexpr uint16_t kWidth[16] = {1, 2, 4, 0, 0, 0, 0, 0, 0, 0, 4, 16, 64, 300, 1000, 5000};

inline size_t BoundedLength(const char* text, size_t limit) {
    const void* zero = std::memchr(text, 0, limit);
    return zero ? static_cast<size_t>(static_cast<const char*>(zero) - text) : limit;
}

inline void StoreWord(uint8_t* at, uint32_t value) {
    at[0] = static_cast<uint8_t>(value);
    at[1] = static_cast<uint8_t>(value >> 8);
}

}  // namespace recordfile
