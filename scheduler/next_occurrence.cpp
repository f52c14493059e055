// Moves passed repeating alarms on to their next time.
#include "scheduler/next_occurrence.h"

#include "core/state.h"
#include "scheduler/alarm_wait.h"
#include "scheduler/catch_up.h"
#include "scheduler/fired_mark.h"
#include "store/alarm_table.h"

namespace {

constexpr uint32_t kLastCalendarYear = 30827;

bool StepByTicks(uint64_t count, uint64_t unitTicks, AlarmTime time, AlarmTime now, AlarmTime& next) {
    // count x unit is exact as long as it stays on the calendar; a longer
    // step leaves it at once.
    if (count > kNeverTime / unitTicks) {
        next = kNeverTime;
        return true;
    }
    const uint64_t step = count * unitTicks;
    // The first time + k * step (k >= 1) that is not earlier than now, in one
    // division: a series of seconds stepped over years would take billions of
    // additions.
    const uint64_t behind = now > time ? now - time : 0;
    uint64_t k = (behind + step - 1) / step;
    if (k == 0) k = 1;
    const uint64_t moved = time + k * step;  // < now + step, both below 2^63
    next = moved > kNeverTime ? kNeverTime : moved;
    return true;
}

bool StepByCalendar(uint64_t stepMonths, AlarmTime time, AlarmTime now, AlarmTime& next) {
    CalendarTime fields;
    if (!TimeToCalendar(time, fields)) return false;
    uint64_t year = fields.Year;
    uint64_t month = fields.Month;
    const AlarmTime start = time;
    // A re-based alarm starts at now itself and must still move at least once.
    while (now > time || time == start) {
        const uint64_t months = month - 1 + stepMonths;
        year += months / 12;
        month = months % 12 + 1;
        if (year > kLastCalendarYear) {
            next = kNeverTime;
            return true;
        }
        CalendarTime stepped = fields;
        stepped.Year = static_cast<uint16_t>(year);
        stepped.Month = static_cast<uint16_t>(month);
        AlarmTime candidate = 0;
        // A day the month lacks names no date: the series skips that month
        // instead of clipping the day.
        if (CalendarToTime(stepped, candidate)) time = candidate;
    }
    next = time;
    return true;
}

bool StepToSelectedDay(const RepeatRule& rule, AlarmTime time, AlarmTime now, AlarmTime& next) {
    CalendarTime today, at;
    if (!TimeToCalendar(now, today) || !TimeToCalendar(time, at)) return false;
    uint32_t k = 1;
    while (k <= 7 && !rule.Days[(today.DayOfWeek + k) % 7]) ++k;
    if (k > 7) return false;
    CalendarTime fields = today;
    fields.Hour = at.Hour;
    fields.Minute = at.Minute;
    fields.Second = at.Second;
    fields.Milliseconds = at.Milliseconds;
    AlarmTime base = 0;
    if (!CalendarToTime(fields, base)) return false;
    next = base + k * kTicksPerDay;
    return true;
}

bool IsLeapYear(uint32_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// 31 days in the odd months up to July and the even ones from August.
uint32_t DaysInMonth(uint32_t year, uint32_t month) {
    if (month == 2) return IsLeapYear(year) ? 29 : 28;
    return 30 + ((month + month / 8) & 1);
}

// Whether the rule names a place in every month: a week day with an
// ordinal of 1 to 4 or the last, or at most 27 days before the last day.
bool NamesAPlace(const RepeatRule& rule, MonthPlace place) {
    if (place == MonthPlace::LastDay) return rule.DaysBefore <= kMostDaysBefore;
    return place == MonthPlace::WeekDay && RuleWeekDay(rule) <= 6 && rule.Ordinal >= 1 && rule.Ordinal <= kLastOrdinal;
}

// Months counted from year 0, so that a step is one addition.
uint32_t MonthNumber(const CalendarTime& c) { return uint32_t(c.Year) * 12 + c.Month - 1; }
constexpr uint32_t kMonthsOfTheCalendar = (kLastCalendarYear + 1) * 12;

// The rule's day in the month numbered `month`, at the time of day of `at`
// (a rule that NamesAPlace); false when the month is beyond the calendar.
bool AtPlace(const RepeatRule& rule, MonthPlace place, const CalendarTime& at, uint64_t month, AlarmTime& time) {
    if (month >= kMonthsOfTheCalendar) return false;
    CalendarTime fields = at;
    fields.Year = static_cast<uint16_t>(month / 12);
    fields.Month = static_cast<uint16_t>(month % 12 + 1);
    fields.Day = 1;
    if (!CalendarToTime(fields, time)) return false;
    const uint32_t length = DaysInMonth(fields.Year, fields.Month);
    uint32_t day = length - rule.DaysBefore;
    if (place == MonthPlace::WeekDay) {
        // 1 January 1601, day 0 of the count, was a Monday.
        const uint32_t firstWeekDay = static_cast<uint32_t>((time / kTicksPerDay + 1) % 7);
        day = 1 + (RuleWeekDay(rule) + 7 - firstWeekDay) % 7;
        if (rule.Ordinal != kLastOrdinal) day += 7 * (rule.Ordinal - 1);
        while (rule.Ordinal == kLastOrdinal && day + 7 <= length) day += 7;
    }
    time += (day - 1) * kTicksPerDay;
    return true;
}

// Every RepeatCount months from the month of `at`, on the rule's day of
// each at the time of day of `at`: the first such time later than `after`
// and not earlier than `notBefore`. The time of day is the wall clock's, as
// for every alarm, whatever the summer time does.
bool StepByMonthPlace(const RepeatRule& rule, const CalendarTime& at, AlarmTime after, AlarmTime notBefore,
                      AlarmTime& next) {
    const MonthPlace place = RepeatModeOf(rule.RepeatMode).month;
    CalendarTime until;
    if (!NamesAPlace(rule, place) || !TimeToCalendar(notBefore, until)) return false;
    const uint32_t count = rule.RepeatCount == 0 ? 1 : rule.RepeatCount;
    const uint32_t from = MonthNumber(at);
    // Straight to the step before that month: an alarm left for years needs
    // no walk through every month since.
    uint32_t k = MonthNumber(until) > from ? (MonthNumber(until) - from) / count : 0;
    if (k > 0) --k;
    for (;; ++k) {
        AlarmTime candidate = 0;
        if (!AtPlace(rule, place, at, from + uint64_t(k) * count, candidate)) {
            next = kNeverTime;
            return true;
        }
        if (candidate > after && !(notBefore > candidate)) {
            next = candidate;
            return true;
        }
    }
}

// RepeatCount x RepeatUnit on from time.
bool StepByUnit(const RepeatRule& rule, AlarmTime time, AlarmTime now, AlarmTime& next) {
    // A damaged count of 0 would never get anywhere.
    const uint64_t count = rule.RepeatCount == 0 ? 1 : rule.RepeatCount;
    const RepeatUnitKind& unit = RepeatUnitOf(rule.RepeatUnit);
    if (unit.ticks != 0) return StepByTicks(count, unit.ticks, time, now, next);
    if (unit.months != 0) return StepByCalendar(count * unit.months, time, now, next);
    return false;  // a unit the program does not know
}

}  // namespace

// Each mode's step: a mode that moves on has its case here.
bool NextOccurrence(const RepeatRule& rule, AlarmTime time, AlarmTime now, bool catchUp,
                    AlarmTime& next) {
    if (!(now > time)) return false;
    switch (rule.RepeatMode) {
    case RepeatEvery:
        return StepByUnit(rule, time, now, next);
    case RepeatSetOnBoot:
        return catchUp && StepByUnit(rule, now, now, next);
    case RepeatSelectedDays:
        return StepToSelectedDay(rule, time, now, next);
    case RepeatWeekDayOfMonth:
    case RepeatLastDayOfMonth: {
        CalendarTime at;
        return TimeToCalendar(time, at) && StepByMonthPlace(rule, at, time, now, next);
    }
    default:  // "Just Once", "Delete After" and numbers no mode has keep their time
        return false;
    }
}

bool FirstOccurrenceFrom(const RepeatRule& rule, AlarmTime time, AlarmTime& first) {
    // The series counts its months from the date's own: the first of its
    // days from the start of that date on (as a calendar's rule counts from
    // its start).
    CalendarTime at;
    return TimeToCalendar(time, at) && StepByMonthPlace(rule, at, 0, time - (time % kTicksPerDay), first);
}

namespace {

// Where a passed alarm counts on from, or false when it keeps its time to
// fire first.
bool CountsOnFrom(uint32_t r, AlarmTime time, AlarmTime now, bool keepMissed, AlarmTime& at) {
    at = now;
    // Done with its time: it moves on even while the clock still shows it.
    if (FiredAtItsTime(r)) {
        if (!(now > time)) at = time + 1;
        return true;
    }
    if (StartupCatchUp) {
        if (keepMissed && MissedBeforeCatchUp(time)) return false;  // the catch-up fires it
        if (keepMissed && DueBeforeTheSleep(time)) at = CatchUpSleptFrom;
        return true;
    }
    // Alarms that fell due while the program stood ready (with the one that
    // began firing, or while its timer ran late: the hour the clocks skip
    // and the first time shown after it alike) fire one after the other in
    // the search's order, each in the recompute after the one before: those
    // the search will still find keep their time. Those due since were due
    // while the program was busy and are dropped.
    if (TurnsUntil == 0 || AlarmTable.ReadNumber(r, Field::Enabled) != 1) return true;
    const AlarmTime last = Settings.LastAlarmTime;
    const bool stillFound = time > last || (time == last && LastFiredRecord != 0 && r > LastFiredRecord);
    return !(stillFound && ClockHadShown(time, TurnsUntil));
}

void Advance(bool keepMissed) {
    const AlarmTime now = Now();
    // Every alarm moved on in one change to the file, however many there are.
    AlarmTable.BeginBatch();
    for (uint32_t r : LiveRecords(AlarmTable)) {
        const AlarmTime time = ReadAlarmTime(AlarmTable, r);
        AlarmTime at = now;
        if (!(time > now) && CountsOnFrom(r, time, now, keepMissed, at) && at > time) {
            // Re-based on now only: one that counts on from a suspend is
            // re-based when the catch-up ends.
            const bool rebase = CatchUpRebasesBootAlarms() && at == now;
            AlarmTime next = 0;
            if (NextOccurrence(RepeatRuleOf(AlarmTable, r), time, at, rebase, next)) WriteAlarmTime(AlarmTable, r, next);
        }
    }
    MovedOnRefused = AlarmTable.EndBatch() == 0;
    TakeStockOfWrites();
}

}  // namespace

void AdvancePastAlarms() { Advance(false); }

void AdvanceAlarmsNotMissed() { Advance(true); }
