#include "store/repeat_rule.h"

#include <string>

#include "store/alarm_table.h"
#include "store/text.h"

RepeatRule RepeatRuleOf(RecordFile& table, uint32_t record) {
    RepeatRule rule;
    rule.RepeatMode = table.ReadNumber(record, Field::RepeatMode);
    rule.RepeatCount = table.ReadNumber(record, Field::RepeatCount);
    rule.RepeatUnit = table.ReadNumber(record, Field::RepeatUnit);
    for (uint32_t d = 0; d < 7; ++d) rule.Days[d] = table.ReadNumber(record, Field::Sun + d) != 0;
    rule.Ordinal = table.ReadNumber(record, Field::Reserved3);
    rule.DaysBefore = table.ReadNumber(record, Field::Reserved4);
    return rule;
}

uint32_t RuleWeekDay(const RepeatRule& rule) {
    uint32_t d = 0;
    while (d < 7 && !rule.Days[d]) ++d;
    return d;
}

namespace {

const char* const kShortDays[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const kOrdinals[kLastOrdinal + 1] = {"", "1st", "2nd", "3rd", "4th", "last"};

// " every month", " every 2 months", " every year" (12 months: the fourth
// Thursday of November), " every 2 years".
std::string Every(uint32_t count) {
    if (count <= 1) return " every month";
    if (count == 12) return " every year";
    if (count % 12 == 0) return " every " + std::to_string(count / 12) + " years";
    return " every " + std::to_string(count) + " months";
}

}  // namespace

void DescribeRepeat(const RepeatRule& rule, char* text, size_t size) {
    if (size == 0) return;
    std::string words;
    const MonthPlace place = RepeatModeOf(rule.RepeatMode).month;
    if (place == MonthPlace::WeekDay && rule.Ordinal >= 1 && rule.Ordinal <= kLastOrdinal &&
        RuleWeekDay(rule) < 7)
        words = std::string(kOrdinals[rule.Ordinal]) + " " + kShortDays[RuleWeekDay(rule)] + Every(rule.RepeatCount);
    if (place == MonthPlace::LastDay && rule.DaysBefore <= kMostDaysBefore) {
        if (rule.DaysBefore == 1) words = "1 day before the last day";
        else if (rule.DaysBefore > 1) words = std::to_string(rule.DaysBefore) + " days before the last day";
        else words = "last day";
        words += Every(rule.RepeatCount);
    }
    CopyTextCut(text, words.c_str(), static_cast<uint32_t>(size));
}

void AppendRepeatWords(const RepeatRule& rule, char* text, size_t size) {
    char words[64];
    DescribeRepeat(rule, words, sizeof words);
    const uint32_t used = TextLength(text);
    if (!words[0] || used + 1 >= size) return;
    const std::string tail = std::string(used ? " (" : "(") + words + ")";
    CopyTextCut(text + used, tail.c_str(), static_cast<uint32_t>(size - used));
}
