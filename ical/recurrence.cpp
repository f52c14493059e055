// The walk over a rule's occurrences, one period (year, month, week, day,
// hour, minute or second, times INTERVAL) at a time.
#include "ical/recurrence.h"

#include <algorithm>

#include "platform/clock.h"

namespace ics {

namespace {

constexpr uint32_t kLastYear = 9999;  // the last year iCalendar can write
constexpr uint64_t kMinuteTicks = kTicksPerMinute;
constexpr uint64_t kHourTicks = kTicksPerHour;

uint32_t DayNumber(uint32_t year, uint32_t month, uint32_t day) {
    CalendarTime c;
    c.Year = static_cast<uint16_t>(year);
    c.Month = static_cast<uint16_t>(month);
    c.Day = static_cast<uint16_t>(day);
    uint64_t ticks = 0;
    platform::PortableCalendarToTicks(c, ticks);
    return static_cast<uint32_t>(ticks / kTicksPerDay);
}

CalendarTime DayFields(uint32_t day) {
    CalendarTime c;
    platform::PortableTicksToCalendar(static_cast<uint64_t>(day) * kTicksPerDay, c);
    return c;
}

uint32_t Weekday(uint32_t day) { return (day + 1) % 7; }  // 1 January 1601 was a Monday

uint32_t YearLength(uint32_t year) { return platform::IsLeapYear(year) ? 366 : 365; }

bool InList(const std::vector<int>& list, int value) {
    return std::binary_search(list.begin(), list.end(), value);
}

// A day by its place counted from the start (1, 2, ...) or from the end
// (-1, -2, ...) of a stretch of `length` days.
bool PlaceMatches(const std::vector<int>& list, uint32_t place, uint32_t length) {
    return InList(list, static_cast<int>(place)) || InList(list, static_cast<int>(place) - static_cast<int>(length) - 1);
}

// The first day of week 1 of a year: the week, starting on weekStart, that
// holds at least four days of the year.
uint32_t FirstWeekStart(uint32_t year, uint32_t weekStart) {
    const uint32_t jan1 = DayNumber(year, 1, 1);
    const uint32_t back = (Weekday(jan1) + 7 - weekStart) % 7;
    return 7 - back >= 4 ? jan1 - back : jan1 - back + 7;
}

uint64_t UnitTicks(Frequency freq) {
    switch (freq) {
    case Frequency::Secondly: return kTicksPerSecond;
    case Frequency::Minutely: return kMinuteTicks;
    case Frequency::Hourly: return kHourTicks;
    case Frequency::Daily: return kTicksPerDay;
    case Frequency::Weekly: return 7 * kTicksPerDay;
    default: return 0;
    }
}

uint64_t LastWall() {
    static const uint64_t last = static_cast<uint64_t>(DayNumber(kLastYear, 12, 31) + 1) * kTicksPerDay - 1;
    return last;
}

bool IsSubDaily(Frequency freq) { return freq < Frequency::Daily; }

}  // namespace

RecurrenceWalk::RecurrenceWalk(const RecurrenceRule& rule, uint64_t start, uint64_t until, WorkBudget& budget)
    : rule_(rule), start_(start), until_(until), budget_(budget) {
    if (!platform::PortableTicksToCalendar(start, first_) || first_.Year > kLastYear) {
        done_ = startDone_ = true;
        return;
    }
    fraction_ = start % kTicksPerSecond;
    // The day parts a rule leaves out come from DTSTART. (Added as named
    // values: the lists then grow by the same code as when they are read.)
    auto add = [](std::vector<int>& list, int value) { list.push_back(value); };
    if (rule_.byWeekNo.empty() && rule_.byYearDay.empty() && rule_.byMonthDay.empty() && rule_.byDay.empty()) {
        if (rule_.freq == Frequency::Yearly) {
            if (rule_.byMonth.empty()) add(rule_.byMonth, first_.Month);
            add(rule_.byMonthDay, first_.Day);
        } else if (rule_.freq == Frequency::Monthly) {
            add(rule_.byMonthDay, first_.Day);
        } else if (rule_.freq == Frequency::Weekly) {
            const WeekdayNum day{0, first_.DayOfWeek};
            rule_.byDay.push_back(day);
        }
    }
    if (rule_.freq >= Frequency::Daily && rule_.byHour.empty()) add(rule_.byHour, first_.Hour);
    if (rule_.freq >= Frequency::Hourly && rule_.byMinute.empty()) add(rule_.byMinute, first_.Minute);
    if (rule_.freq >= Frequency::Minutely && rule_.bySecond.empty()) add(rule_.bySecond, first_.Second);

    const uint64_t interval = rule_.interval == 0 ? 1 : rule_.interval;
    if (rule_.freq == Frequency::Yearly) {
        base_ = first_.Year;
        step_ = interval;
    } else if (rule_.freq == Frequency::Monthly) {
        base_ = first_.Year * 12ULL + (first_.Month - 1);
        step_ = interval;
    } else {
        const uint64_t unit = UnitTicks(rule_.freq);
        uint64_t day = start / kTicksPerDay;
        if (rule_.freq == Frequency::Weekly) day -= (Weekday(static_cast<uint32_t>(day)) + 7 - rule_.weekStart) % 7;
        base_ = rule_.freq == Frequency::Weekly ? day * kTicksPerDay : start - start % unit;
        // A step beyond the calendar leaves period 0 alone in it.
        step_ = interval > LastWall() / unit ? LastWall() : interval * unit;
    }
}

void RecurrenceWalk::SkipTo(uint64_t wall) {
    if (rule_.count != 0 || done_) return;
    skipFrom_ = std::max(skipFrom_, wall);
    uint64_t period = 0;
    if (rule_.freq == Frequency::Yearly || rule_.freq == Frequency::Monthly) {
        CalendarTime c;
        if (!platform::PortableTicksToCalendar(wall, c)) return;
        const uint64_t at = rule_.freq == Frequency::Yearly ? c.Year : c.Year * 12ULL + (c.Month - 1);
        if (at > base_) period = (at - base_) / step_;
    } else if (wall > base_) {
        period = (wall - base_) / step_;
    }
    if (period > period_) {
        period_ = period;
        pending_.clear();
        pos_ = 0;
    }
}

bool RecurrenceWalk::Next(uint64_t& wall) {
    for (;;) {
        if (rule_.count != 0 && emitted_ >= rule_.count) return false;
        if (!startDone_) {
            startDone_ = true;
            if (start_ > until_) {
                done_ = true;
                return false;
            }
            ++emitted_;
            if (start_ >= skipFrom_) {
                wall = start_;
                return true;
            }
            continue;
        }
        while (pos_ < pending_.size()) {
            const uint64_t candidate = pending_[pos_++];
            if (candidate <= start_ || candidate < skipFrom_) continue;
            if (candidate > until_) {
                done_ = true;
                return false;
            }
            ++emitted_;
            wall = candidate;
            return true;
        }
        if (done_ || !FillPeriod()) return false;
    }
}

bool RecurrenceWalk::PeriodStart(uint64_t period, uint64_t& ticks, CalendarTime& fields) const {
    fields = CalendarTime();
    if (period > (~0ULL - base_) / step_) return false;
    const uint64_t at = base_ + period * step_;
    if (rule_.freq == Frequency::Yearly || rule_.freq == Frequency::Monthly) {
        const uint64_t year = rule_.freq == Frequency::Yearly ? at : at / 12;
        if (year > kLastYear) return false;
        fields.Year = static_cast<uint16_t>(year);
        fields.Month = static_cast<uint16_t>(rule_.freq == Frequency::Yearly ? 1 : at % 12 + 1);
        fields.Day = 1;
        return platform::PortableCalendarToTicks(fields, ticks);
    }
    if (at > LastWall()) return false;
    ticks = at;
    return platform::PortableTicksToCalendar(at, fields);
}

// For a rule of hours, minutes or seconds: a period whose day, hour or
// minute the limits leave out holds nothing, and neither does any period up
// to the next such boundary, so the walk jumps there at once.
bool RecurrenceWalk::SkipSubDaily(uint64_t periodTicks) {
    CalendarTime at;
    platform::PortableTicksToCalendar(periodTicks, at);
    uint64_t boundary = 0;
    if (!DayMatches(static_cast<uint32_t>(periodTicks / kTicksPerDay)))
        boundary = (periodTicks / kTicksPerDay + 1) * kTicksPerDay;
    else if (!rule_.byHour.empty() && !InList(rule_.byHour, at.Hour))
        boundary = (periodTicks / kHourTicks + 1) * kHourTicks;
    else if (rule_.freq < Frequency::Hourly && !rule_.byMinute.empty() && !InList(rule_.byMinute, at.Minute))
        boundary = (periodTicks / kMinuteTicks + 1) * kMinuteTicks;
    if (boundary == 0) return false;
    const uint64_t next = (boundary - base_ + step_ - 1) / step_;
    period_ = next > period_ ? next : period_ + 1;
    return true;
}

bool RecurrenceWalk::FillPeriod() {
    pending_.clear();
    pos_ = 0;
    for (;;) {
        if (!budget_.Spend()) {
            ranOut_ = done_ = true;
            return false;
        }
        uint64_t ticks = 0;
        CalendarTime period;
        if (!PeriodStart(period_, ticks, period)) {
            done_ = true;
            return false;
        }
        if (IsSubDaily(rule_.freq) && SkipSubDaily(ticks)) continue;
        ++period_;
        CollectDays(period, ticks);
        for (uint32_t day : days_) {
            if (!budget_.Spend()) {
                ranOut_ = done_ = true;
                return false;
            }
            if (DayMatches(day) && !AddTimes(day, period)) {
                ranOut_ = done_ = true;
                return false;
            }
        }
        ApplySetPositions();
        if (!pending_.empty()) return true;
    }
}

void RecurrenceWalk::CollectDays(const CalendarTime& period, uint64_t periodTicks) {
    days_.clear();
    const uint32_t first = static_cast<uint32_t>(periodTicks / kTicksPerDay);
    switch (rule_.freq) {
    case Frequency::Yearly:
        if (!rule_.byWeekNo.empty()) {
            const uint32_t week1 = FirstWeekStart(period.Year, rule_.weekStart);
            const uint32_t weeks = (FirstWeekStart(period.Year + 1, rule_.weekStart) - week1) / 7;
            // The weeks named, each once and in order (a rule may name one
            // from the start and from the end of the year); a year has at
            // most 53.
            bool named[54] = {};
            for (int w : rule_.byWeekNo) {
                const int n = w > 0 ? w : static_cast<int>(weeks) + 1 + w;
                if (n >= 1 && n <= static_cast<int>(weeks) && n <= 53) named[n] = true;
            }
            for (uint32_t n = 1; n <= weeks && n <= 53; ++n)
                if (named[n])
                    for (uint32_t d = 0; d < 7; ++d) days_.push_back(week1 + 7 * (n - 1) + d);
        } else if (!rule_.byMonth.empty()) {
            for (int m : rule_.byMonth) {
                const uint32_t start = DayNumber(period.Year, static_cast<uint32_t>(m), 1);
                for (uint32_t d = 0; d < platform::DaysInMonth(period.Year, static_cast<uint32_t>(m)); ++d)
                    days_.push_back(start + d);
            }
        } else {
            for (uint32_t d = 0; d < YearLength(period.Year); ++d) days_.push_back(first + d);
        }
        break;
    case Frequency::Monthly:
        for (uint32_t d = 0; d < platform::DaysInMonth(period.Year, period.Month); ++d) days_.push_back(first + d);
        break;
    case Frequency::Weekly:
        for (uint32_t d = 0; d < 7; ++d) days_.push_back(first + d);
        break;
    default:
        days_.push_back(first);
        break;
    }
}

bool RecurrenceWalk::DayMatches(uint32_t day) const {
    const CalendarTime c = DayFields(day);
    if (!rule_.byMonth.empty() && !InList(rule_.byMonth, c.Month)) return false;
    const uint32_t dayOfYear = day - DayNumber(c.Year, 1, 1) + 1;
    const uint32_t yearLength = YearLength(c.Year);
    const uint32_t monthLength = platform::DaysInMonth(c.Year, c.Month);
    if (!rule_.byYearDay.empty() && !PlaceMatches(rule_.byYearDay, dayOfYear, yearLength)) return false;
    if (!rule_.byMonthDay.empty() && !PlaceMatches(rule_.byMonthDay, c.Day, monthLength)) return false;
    if (rule_.byDay.empty()) return true;
    // An ordinal counts within the month for monthly rules and yearly ones
    // limited to months, within the year for other yearly rules; the other
    // frequencies have no ordinals and take the day as it is.
    const bool inMonth = rule_.freq == Frequency::Monthly ||
                         (rule_.freq == Frequency::Yearly && !rule_.byMonth.empty());
    const bool inYear = rule_.freq == Frequency::Yearly && !inMonth;
    for (const WeekdayNum& wanted : rule_.byDay) {
        if (wanted.weekday != c.DayOfWeek) continue;
        if (wanted.ordinal == 0 || (!inMonth && !inYear)) return true;
        const uint32_t place = inMonth ? c.Day : dayOfYear;
        const uint32_t length = inMonth ? monthLength : yearLength;
        const int fromStart = static_cast<int>((place - 1) / 7 + 1);
        const int fromEnd = -static_cast<int>((length - place) / 7 + 1);
        if (wanted.ordinal == fromStart || wanted.ordinal == fromEnd) return true;
    }
    return false;
}

// Every time made costs a step: hours, minutes and seconds multiply, and a
// short rule can ask for millions of them in one period.
bool RecurrenceWalk::AddTimes(uint32_t day, const CalendarTime& period) {
    const uint64_t dayTicks = static_cast<uint64_t>(day) * kTicksPerDay;
    // Periods of hours and shorter fix the hour (and minute, second) that
    // the period itself is; longer ones take them from the lists.
    const std::vector<int> hourOfPeriod{period.Hour}, minuteOfPeriod{period.Minute}, secondOfPeriod{period.Second};
    const std::vector<int>& hours = IsSubDaily(rule_.freq) ? hourOfPeriod : rule_.byHour;
    const std::vector<int>& minutes = rule_.freq < Frequency::Hourly ? minuteOfPeriod : rule_.byMinute;
    const std::vector<int>& seconds = rule_.freq < Frequency::Minutely ? secondOfPeriod : rule_.bySecond;
    if (rule_.freq == Frequency::Secondly && !rule_.bySecond.empty() && !InList(rule_.bySecond, period.Second))
        return true;
    for (int h : hours)
        for (int m : minutes)
            for (int s : seconds) {
                if (!budget_.Spend()) return false;
                const uint64_t time = ((static_cast<uint64_t>(h) * 60 + static_cast<uint64_t>(m)) * 60 +
                                       static_cast<uint64_t>(s)) * kTicksPerSecond;
                const uint64_t occurrence = dayTicks + time + fraction_;
                pending_.push_back(occurrence);
            }
    return true;
}

void RecurrenceWalk::ApplySetPositions() {
    if (rule_.bySetPos.empty() || pending_.empty()) return;
    std::vector<uint64_t> picked;
    const int n = static_cast<int>(pending_.size());
    for (int pos : rule_.bySetPos) {
        const int index = pos > 0 ? pos - 1 : n + pos;
        if (index >= 0 && index < n) picked.push_back(pending_[static_cast<size_t>(index)]);
    }
    std::sort(picked.begin(), picked.end());
    picked.erase(std::unique(picked.begin(), picked.end()), picked.end());
    pending_.swap(picked);
}

}  // namespace ics
