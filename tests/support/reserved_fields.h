// The alarm table's four Reserved fields, which no window shows: a test
// marks them with values of their own and looks for them again after a
// save, a copy or a compaction, so that nothing on the way loses them.
#pragma once
#include <cstdint>
#include <vector>

#include "store/alarm_table.h"

namespace reserved {

constexpr uint32_t kFields[] = {Field::Reserved3, Field::Reserved4, Field::Reserved21, Field::Reserved25};

// Every field its own non-zero value, with bits in both halves.
inline uint32_t MarkOf(uint32_t field) { return 0xA5000000u + field * 0x10101u; }

inline void Mark(RecordFile& table, uint32_t record) {
    for (uint32_t field : kFields) table.WriteNumber(record, field, MarkOf(field));
}

inline std::vector<uint32_t> Marks() {
    std::vector<uint32_t> marks;
    for (uint32_t field : kFields) marks.push_back(MarkOf(field));
    return marks;
}

inline std::vector<uint32_t> Of(RecordFile& table, uint32_t record) {
    std::vector<uint32_t> values;
    for (uint32_t field : kFields) values.push_back(table.ReadNumber(record, field));
    return values;
}

}  // namespace reserved
