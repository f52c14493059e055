// An alarm's repeat rule as one plain record: what the next occurrence, the
// import and the export step by, read from the record in one place.
#pragma once
#include <cstdint>

#include "store/record_file.h"

struct RepeatRule {
    uint32_t RepeatMode = 0;   // what RepeatModeOf describes
    uint32_t RepeatCount = 0;  // 0 (a damaged record) steps as 1
    uint32_t RepeatUnit = 0;   // what RepeatUnitOf describes
    bool Days[7] = {};         // Sun..Sat
};

// The rule of a record of the alarm table.
RepeatRule RepeatRuleOf(RecordFile& table, uint32_t record);
