// Reading an RRULE value into a RecurrenceRule.

#include "ical/ics_text.h"
#include "ical/recurrence.h"
#include "platform/remake.h"
#include "store/alarm_kinds.h"

namespace ics {

namespace {

// Both list readers refuse a part that yields more items than this.
constexpr size_t kMaxListItems = 400;
constexpr uint32_t kMaxInterval = 1000000000;

const char* const kWeekdays[7] = {"SU", "MO", "TU", "WE", "TH", "FR", "SA"};
constexpr int kFrequencyCount = 7;
// The repeat units are named by their FREQ, in the same order, seconds to
// years: their table has the names.
static_assert(kFrequencyCount == kRepeatUnitCount, "a repeat unit for every FREQ");
const char* NameOf(int freq) { return RepeatUnitOf(static_cast<uint32_t>(freq)).freq; }

// Reads an optional sign and one to nine digits, with nothing else around them. Nine digits reach
// 999999999 at most, which fits an int, so the sum below needs no overflow test. On false, value
// is left as it was.
bool ParseInt(const std::string& text, int& value) {
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    if (i == text.size() || text.size() - i > 9) return false;
    int number = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        number = number * 10 + (text[i] - '0');
    }
    value = negative ? -number : number;
    return true;
}

// The index in kWeekdays is the number stored, 0 for Sunday, so the order of that table matters.
// The match is exact: the text has to be in upper case already.
bool ParseWeekday(const std::string& text, uint32_t& weekday) {
    for (uint32_t d = 0; d < 7; ++d)
        if (text == kWeekdays[d]) {
            weekday = d;
            return true;
        }
    return false;
}

// The largest hi a caller may pass. It sizes the table of marks in ParseNumbers, so a part with a
// wider range must raise it first.
constexpr int kMaxNumber = 366;

// A list of numbers in lo..hi, or also -hi..-lo when negative is allowed
// (hi at most kMaxNumber).
bool ParseNumbers(const std::string& text, int lo, int hi, bool negative, std::vector<int>& out) {
    out.clear();
    for (const std::string& item : SplitCommas(text, kMaxListItems)) {
        int value = 0;
        if (!ParseInt(item, value)) return false;
        // The range is tested on the magnitude: with lo at 1, both 31 and -31 pass for BYMONTHDAY
        // but 0 does not, while lo at 0 lets BYHOUR name midnight.
        const int magnitude = value < 0 ? -value : value;
        if (value < 0 && !negative) return false;
        if (magnitude < lo || magnitude > hi || (value < 0 && magnitude == 0)) return false;
        out.push_back(value);
    }
    if (out.size() > kMaxListItems) return false;
    // In order, each number once: marked, then read out from -hi up (no
    // list goes beyond the days of a year either way).
    bool marked[2 * kMaxNumber + 1] = {};
    // Shifted by kMaxNumber so that negative numbers have a place too: -1 marks 365, and 366 marks
    // 732, the last of 733. The list 15,-1,15 comes out as -1,15.
    for (int value : out) marked[value + kMaxNumber] = true;
    out.clear();
    for (int value = -hi; value <= hi; ++value)
        if (marked[value + kMaxNumber]) out.push_back(value);
    return true;
}

// The last two letters are the day, whatever stands before them is the ordinal: -1SU gives ordinal
// -1 and weekday 0. Unlike the number lists, these keep the order written, repeats included.
bool ParseDays(const std::string& text, std::vector<WeekdayNum>& out) {
    out.clear();
    for (const std::string& item : SplitCommas(text, kMaxListItems)) {
        if (item.size() < 2) return false;
        WeekdayNum day;
        if (!ParseWeekday(item.substr(item.size() - 2), day.weekday)) return false;
        const std::string number = item.substr(0, item.size() - 2);
        if (!number.empty()) {
            // A written 0 is refused because ordinal 0 already means that no number was given. No
            // weekday falls more than 53 times in a year.
            if (!ParseInt(number, day.ordinal) || day.ordinal == 0 || day.ordinal > 53 || day.ordinal < -53)
                return false;
        }
        out.push_back(day);
    }
    return out.size() <= kMaxListItems;
}

bool ParseFrequency(const std::string& text, Frequency& freq) {
    for (int i = 0; i < kFrequencyCount; ++i)
        if (text == NameOf(i)) {
            // The place in the name table is cast straight to the enum, so reordering either one
            // would change what a rule means.
            freq = static_cast<Frequency>(i);
            return true;
        }
    return false;
}

// Reads one NAME=value part into its field. False makes ParseRecurrenceRule give up the whole
// rule, not just the part. A part that comes twice replaces what the earlier one set.
bool ParsePart(const std::string& name, const std::string& value, RecurrenceRule& rule, bool& sawFreq) {
    int number = 0;
    // The assignment both notes that FREQ was read and returns whether its value was known.
    if (name == "FREQ") return sawFreq = ParseFrequency(value, rule.freq);
    if (name == "INTERVAL") {
        if (!ParseInt(value, number) || number < 1 || static_cast<uint32_t>(number) > kMaxInterval) return false;
        rule.interval = static_cast<uint32_t>(number);
        return true;
    }
    if (name == "COUNT") {
        // Zero is refused, since a count of 0 in the record stands for no COUNT.
        if (!ParseInt(value, number) || number < 1) return false;
        rule.count = static_cast<uint32_t>(number);
        return true;
    }
    if (name == "UNTIL") {
        rule.hasUntil = true;
        rule.until = value;
        return true;
    }
    if (name == "BYSECOND") {
        if (!ParseNumbers(value, 0, 60, false, rule.bySecond)) return false;
        // 60 reads as 59: it is the last, and once, if there are both.
        std::vector<int>& seconds = rule.bySecond;
        // Looking at the last item is enough because ParseNumbers returns ascending order: 58,60
        // becomes 58,59, and 59,60 a single 59.
        if (!seconds.empty() && seconds.back() == 60) {
            seconds.back() = 59;
            if (seconds.size() > 1 && seconds[seconds.size() - 2] == 59) seconds.pop_back();
        }
        return true;
    }
    if (name == "BYMINUTE") return ParseNumbers(value, 0, 59, false, rule.byMinute);
    if (name == "BYHOUR") return ParseNumbers(value, 0, 23, false, rule.byHour);
    if (name == "BYMONTHDAY") return ParseNumbers(value, 1, 31, true, rule.byMonthDay);
    if (name == "BYYEARDAY") return ParseNumbers(value, 1, 366, true, rule.byYearDay);
    if (name == "BYWEEKNO") return ParseNumbers(value, 1, 53, true, rule.byWeekNo);
    if (name == "BYMONTH") return ParseNumbers(value, 1, 12, false, rule.byMonth);
    if (name == "BYSETPOS") return ParseNumbers(value, 1, 366, true, rule.bySetPos);
    if (name == "BYDAY") return ParseDays(value, rule.byDay);
    if (name == "WKST") return ParseWeekday(value, rule.weekStart);
    // A shorter name cannot match, so the empty name of a part like =5 is refused here as well.
    return name.compare(0, 2, "X-") == 0;
}

}  // namespace

const char* FrequencyName(Frequency freq) { return NameOf(static_cast<int>(freq)); }

// On false the record may be partly filled, so use it only after true.
bool ParseRecurrenceRule(const std::string& text, RecurrenceRule& rule) {
    Remake(rule);
    std::string upper = text;
    UpperAscii(upper);
    bool sawFreq = false;
    size_t start = 0;
    // After a closing semicolon start equals the size: FREQ=DAILY; gets one more pass with an
    // empty part, which is passed over, and then the break ends the loop.
    while (start <= upper.size()) {
        const size_t semicolon = upper.find(';', start);
        const size_t end = semicolon == std::string::npos ? upper.size() : semicolon;
        const std::string part = upper.substr(start, end - start);
        if (!part.empty()) {
            const size_t equals = part.find('=');
            if (equals == std::string::npos) return false;
            if (!ParsePart(part.substr(0, equals), part.substr(equals + 1), rule, sawFreq)) return false;
        }
        if (semicolon == std::string::npos) break;
        start = semicolon + 1;
    }
    return sawFreq;
}

}  // namespace ics
