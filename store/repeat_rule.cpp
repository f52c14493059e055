#include "store/repeat_rule.h"

#include "store/alarm_table.h"

RepeatRule RepeatRuleOf(RecordFile& table, uint32_t record) {
    RepeatRule rule;
    rule.RepeatMode = table.ReadNumber(record, Field::RepeatMode);
    rule.RepeatCount = table.ReadNumber(record, Field::RepeatCount);
    rule.RepeatUnit = table.ReadNumber(record, Field::RepeatUnit);
    for (uint32_t d = 0; d < 7; ++d) rule.Days[d] = table.ReadNumber(record, Field::Sun + d) != 0;
    return rule;
}
