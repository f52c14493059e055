// An alarm's repeat rule as one plain record: what the next occurrence, the
// import and the export step by, read from the record in one place.
#pragma once
#include <cstddef>
#include <cstdint>

#include "store/record_file.h"

// The ordinal of "Week Day of Month" (Reserved3): 1 to 4, or the last.
constexpr uint32_t kLastOrdinal = 5;
// The most days before the month's last day (Reserved4) that every month has.
constexpr uint32_t kMostDaysBefore = 27;

struct RepeatRule {
    uint32_t RepeatMode = 0;   // what RepeatModeOf describes
    uint32_t RepeatCount = 0;  // 0 (a damaged record) steps as 1
    uint32_t RepeatUnit = 0;   // what RepeatUnitOf describes
    bool Days[7] = {};         // Sun..Sat
    uint32_t Ordinal = 0;      // "Week Day of Month": 1..4, kLastOrdinal; 0 unset
    uint32_t DaysBefore = 0;   // "Last Day of Month": 0..kMostDaysBefore
};

// The rule of a record of the alarm table.
RepeatRule RepeatRuleOf(RecordFile& table, uint32_t record);

// The one week day of a "Week Day of Month" rule, 0 Sunday .. 6 Saturday:
// the first ticked; 7 when none is.
uint32_t RuleWeekDay(const RepeatRule& rule);

// The repeat in words for the windows ("2nd Tue every month", "last day
// every 2 months", "3 days before the last day every month"); "" for the
// modes whose label says it all. Cut to size, never overrun.
void DescribeRepeat(const RepeatRule& rule, char* text, size_t size);
// The same words after a text, in brackets (" (2nd Tue every month)"), for
// the rows and the tip; nothing for a repeat without words.
void AppendRepeatWords(const RepeatRule& rule, char* text, size_t size);
