// RFC 5545 recurrence rules: RRULE read into a plain record, and the walk
// over the occurrences it makes, on the rule's own wall clock (ticks of 100
// ns since 1601, no zone: the caller converts). The walk follows the rules
// of RFC 5545 section 3.3.10: BYxxx parts expand or limit as its table says,
// missing day parts are taken from DTSTART, dates a month lacks are left out
// (never clipped), BYSETPOS picks from each period, and DTSTART itself is
// always the first occurrence.
//
// Every step of the walk costs from a WorkBudget, and so does every
// candidate time it makes: a rule that asks for an occurrence that never
// comes, for seconds over centuries, or for millions of times in one year,
// ends when the budget does instead of hanging the import.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/calendar.h"

namespace ics {

enum class Frequency : uint8_t { Secondly, Minutely, Hourly, Daily, Weekly, Monthly, Yearly };
const char* FrequencyName(Frequency freq);  // "SECONDLY" .. "YEARLY", as FREQ writes it

struct WeekdayNum {
    int ordinal = 0;       // 0 every such day of the period; 2 the second; -1 the last
    uint32_t weekday = 0;  // 0 Sunday .. 6 Saturday, as the program counts them
};

struct RecurrenceRule {
    Frequency freq = Frequency::Daily;
    uint32_t interval = 1;
    uint32_t count = 0;      // 0: no COUNT
    bool hasUntil = false;
    std::string until;       // as written; the caller reads it on the rule's clock
    // Sorted, without repeats; BYSECOND 60 reads as 59.
    std::vector<int> bySecond, byMinute, byHour, byMonthDay, byYearDay, byWeekNo, byMonth, bySetPos;
    std::vector<WeekdayNum> byDay;
    uint32_t weekStart = 1;  // WKST, Monday unless given
};

// False for a rule without FREQ, with a part it cannot read, or with a value
// out of its range. Parts of other extensions (X-...) are passed over.
bool ParseRecurrenceRule(const std::string& text, RecurrenceRule& rule);

struct WorkBudget {
    uint64_t left = 0;
    bool Spend(uint64_t steps = 1) {
        if (left < steps) {
            left = 0;
            return false;
        }
        left -= steps;
        return true;
    }
};

constexpr uint64_t kNoUntil = ~0ULL;

class RecurrenceWalk {
public:
    // start: DTSTART on the rule's clock; until: the latest an occurrence may
    // be, on the same clock (kNoUntil for none).
    RecurrenceWalk(const RecurrenceRule& rule, uint64_t start, uint64_t until, WorkBudget& budget);
    RecurrenceWalk(const RecurrenceWalk&) = delete;
    RecurrenceWalk& operator=(const RecurrenceWalk&) = delete;

    // Occurrences before wall are of no interest: the walk jumps to the
    // period that holds wall. Ignored for a rule with COUNT, which must be
    // counted from its start.
    void SkipTo(uint64_t wall);
    // The next occurrence in time order; false at the end of the series or
    // when the budget ran out (RanOut then tells).
    bool Next(uint64_t& wall);
    bool RanOut() const { return ranOut_; }

private:
    bool FillPeriod();
    bool PeriodStart(uint64_t period, uint64_t& ticks, CalendarTime& fields) const;
    bool SkipSubDaily(uint64_t periodTicks);
    void CollectDays(const CalendarTime& period, uint64_t periodTicks);
    bool DayMatches(uint32_t day) const;
    bool AddTimes(uint32_t day, const CalendarTime& period);
    void ApplySetPositions();

    RecurrenceRule rule_;
    uint64_t start_;
    uint64_t until_;
    WorkBudget& budget_;
    CalendarTime first_;
    uint64_t fraction_ = 0;  // DTSTART's part of a second, carried by every occurrence
    uint64_t base_ = 0;      // tick rules: ticks of period 0; month rules: month index; year rules: year
    uint64_t step_ = 1;
    uint64_t period_ = 0;
    uint64_t skipFrom_ = 0;
    uint32_t emitted_ = 0;
    bool startDone_ = false;
    bool done_ = false;
    bool ranOut_ = false;
    std::vector<uint32_t> days_;
    std::vector<uint64_t> pending_;
    size_t pos_ = 0;
};

}  // namespace ics
