#include "ical/rule_as_repeat.h"

namespace ics {

namespace {

const char* const kDayNames[7] = {"SU", "MO", "TU", "WE", "TH", "FR", "SA"};

// Empty, or exactly DTSTART's own value.
bool Restates(const std::vector<int>& list, int own) { return list.empty() || (list.size() == 1 && list[0] == own); }

}  // namespace

bool RuleAsRepeat(const RecurrenceRule& rule, const CalendarTime& start, RepeatRule& repeat) {
    repeat = RepeatRule();
    if (rule.count != 0 || rule.hasUntil) return false;
    if (!rule.bySetPos.empty() || !rule.byYearDay.empty() || !rule.byWeekNo.empty()) return false;
    // A part only restates DTSTART where it limits a longer period: BYHOUR
    // of a daily rule, not of an hourly one.
    const Frequency f = rule.freq;
    if (!(f > Frequency::Secondly ? Restates(rule.bySecond, start.Second) : rule.bySecond.empty())) return false;
    if (!(f > Frequency::Minutely ? Restates(rule.byMinute, start.Minute) : rule.byMinute.empty())) return false;
    if (!(f > Frequency::Hourly ? Restates(rule.byHour, start.Hour) : rule.byHour.empty())) return false;
    if (!(f == Frequency::Yearly ? Restates(rule.byMonth, start.Month) : rule.byMonth.empty())) return false;
    if (!(f >= Frequency::Monthly ? Restates(rule.byMonthDay, start.Day) : rule.byMonthDay.empty())) return false;
    if (!rule.byDay.empty()) {
        // Outlook writes "every weekday" as a daily rule of week days: the
        // same days as a weekly one, when it steps one day at a time.
        if (f != Frequency::Weekly && !(f == Frequency::Daily && rule.interval == 1)) return false;
        for (const WeekdayNum& day : rule.byDay) {
            if (day.ordinal != 0) return false;
            repeat.Days[day.weekday] = true;
        }
        if (rule.interval == 1) {
            repeat.RepeatMode = RepeatSelectedDays;
            return true;
        }
        const bool ownDayOnly = rule.byDay.size() == 1 && rule.byDay[0].weekday == start.DayOfWeek;
        for (bool& d : repeat.Days) d = false;
        if (!ownDayOnly) return false;
    }
    repeat.RepeatMode = RepeatEvery;
    repeat.RepeatCount = rule.interval;
    repeat.RepeatUnit = RepeatUnitWithFreq(FrequencyName(f));
    return repeat.RepeatUnit < kRepeatUnitCount;
}

std::string RepeatAsRule(uint32_t mode, uint32_t count, uint32_t unit, const uint32_t (&days)[7]) {
    const char* freq = RepeatUnitOf(unit).freq;
    if (mode == RepeatEvery && freq) {
        // A count of 0 (a damaged record) steps as 1, here as in the program.
        return std::string("FREQ=") + freq + ";INTERVAL=" + std::to_string(count == 0 ? 1 : count);
    }
    if (mode != RepeatSelectedDays) return std::string();
    std::string list;
    for (uint32_t d = 0; d < 7; ++d) {
        if (days[d] == 0) continue;
        if (!list.empty()) list += ',';
        list += kDayNames[d];
    }
    return list.empty() ? list : "FREQ=WEEKLY;BYDAY=" + list;
}

}  // namespace ics
