#include "store/repeat_rule.h"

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

// Four bytes a day and a place in the month, packed: no table of pointers
// to relocate.
constexpr char kShortDays[] = "Sun\0Mon\0Tue\0Wed\0Thu\0Fri\0Sat";
constexpr char kOrdinals[] = "1st\0" "2nd\0" "3rd\0" "4th\0" "last";

// Words put together in a fixed buffer, cut at its end: no string class in
// the windows' texts, which would bring its allocator into the program.
class Words {
public:
    Words(char* text, size_t size) : text_(text), size_(size) {}
    Words& operator<<(const char* part) {
        AppendText(text_, size_, part);
        return *this;
    }
    Words& operator<<(uint32_t number) {
        AppendDecimal(text_, size_, number);
        return *this;
    }

private:
    char* text_;
    size_t size_;
};

// " every month", " every 2 months", " every year" (12 months: the fourth
// Thursday of November).
void Every(Words& words, uint32_t count) {
    if (count == 12) {
        words << " every year";
        return;
    }
    words << " every ";
    if (count > 1) words << count << " months";
    else words << "month";
}

}  // namespace

void DescribeRepeat(const RepeatRule& rule, char* text, size_t size) {
    if (size == 0) return;
    text[0] = 0;
    Words words(text, size);
    const MonthPlace place = RepeatModeOf(rule.RepeatMode).month;
    const uint32_t day = RuleWeekDay(rule);
    if (place == MonthPlace::WeekDay && rule.Ordinal >= 1 && rule.Ordinal <= kLastOrdinal && day < 7) {
        words << kOrdinals + (rule.Ordinal - 1) * 4 << " " << kShortDays + day * 4;
        Every(words, rule.RepeatCount);
    }
    if (place == MonthPlace::LastDay && rule.DaysBefore <= kMostDaysBefore) {
        if (rule.DaysBefore > 0) words << rule.DaysBefore << (rule.DaysBefore == 1 ? " day" : " days") << " before the ";
        words << "last day";
        Every(words, rule.RepeatCount);
    }
}

void AppendRepeatWords(const RepeatRule& rule, char* text, size_t size) {
    char said[64];
    DescribeRepeat(rule, said, sizeof said);
    if (!said[0]) return;
    Words(text, size) << (text[0] ? " (" : "(") << said << ")";
}
