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

const char* const kShortDays[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const kOrdinals[kLastOrdinal + 1] = {"", "1st", "2nd", "3rd", "4th", "last"};

// Words put together in a fixed buffer, cut at its end: no string class in
// the windows' texts, which would bring its allocator into the program.
class Words {
public:
    Words(char* text, size_t size) : text_(text), size_(static_cast<uint32_t>(size)) {}
    Words& operator<<(const char* part) {
        const uint32_t used = TextLength(text_);
        if (used + 1 < size_) CopyTextCut(text_ + used, part, size_ - used);
        return *this;
    }
    Words& operator<<(uint32_t number) {
        char digits[12];
        FormatDecimal(number, digits);
        return *this << digits;
    }

private:
    char* text_;
    uint32_t size_;
};

// " every month", " every 2 months", " every year" (12 months: the fourth
// Thursday of November), " every 2 years".
void Every(Words& words, uint32_t count) {
    if (count <= 1) words << " every month";
    else if (count == 12) words << " every year";
    else if (count % 12 == 0) words << " every " << count / 12 << " years";
    else words << " every " << count << " months";
}

}  // namespace

void DescribeRepeat(const RepeatRule& rule, char* text, size_t size) {
    if (size == 0) return;
    text[0] = 0;
    Words words(text, size);
    const MonthPlace place = RepeatModeOf(rule.RepeatMode).month;
    if (place == MonthPlace::WeekDay && rule.Ordinal >= 1 && rule.Ordinal <= kLastOrdinal &&
        RuleWeekDay(rule) < 7) {
        words << kOrdinals[rule.Ordinal] << " " << kShortDays[RuleWeekDay(rule)];
        Every(words, rule.RepeatCount);
    }
    if (place == MonthPlace::LastDay && rule.DaysBefore <= kMostDaysBefore) {
        if (rule.DaysBefore == 1) words << "1 day before the last day";
        else if (rule.DaysBefore > 1) words << rule.DaysBefore << " days before the last day";
        else words << "last day";
        Every(words, rule.RepeatCount);
    }
}

void AppendRepeatWords(const RepeatRule& rule, char* text, size_t size) {
    char said[64];
    DescribeRepeat(rule, said, sizeof said);
    if (!said[0]) return;
    Words(text, size) << (text[0] ? " (" : "(") << said << ")";
}
