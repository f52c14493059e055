#include "ical/rule_as_repeat.h"

#include "store/text.h"

namespace ics {

namespace {

const char* const kDayNames[7] = {"SU", "MO", "TU", "WE", "TH", "FR", "SA"};

// Empty, or exactly DTSTART's own value.
bool Restates(const std::vector<int>& list, int own) { return list.empty() || (list.size() == 1 && list[0] == own); }

// The monthly modes: one BYDAY of the first to the fourth or the last week
// day, or one BYMONTHDAY from the last day back to 27 days before it, every
// n months, or every n years in the one month BYMONTH names.
bool AsMonthPlace(const RecurrenceRule& rule, RepeatRule& repeat) {
    const Frequency f = rule.freq;
    if (f != Frequency::Monthly && f != Frequency::Yearly) return false;
    if (f == Frequency::Yearly ? rule.byMonth.size() != 1 : !rule.byMonth.empty()) return false;
    const uint64_t months = uint64_t(rule.interval) * (f == Frequency::Yearly ? 12 : 1);
    if (months > 0xFFFFFFFFu) return false;
    if (rule.byDay.size() == 1 && rule.byMonthDay.empty()) {
        const WeekdayNum& day = rule.byDay[0];
        if (day.ordinal != -1 && (day.ordinal < 1 || day.ordinal > 4)) return false;
        repeat.RepeatMode = RepeatWeekDayOfMonth;
        repeat.Ordinal = day.ordinal == -1 ? kLastOrdinal : static_cast<uint32_t>(day.ordinal);
        repeat.Days[day.weekday] = true;
    } else if (rule.byDay.empty() && rule.byMonthDay.size() == 1 && rule.byMonthDay[0] < 0 &&
               rule.byMonthDay[0] >= -int(kMostDaysBefore) - 1) {
        repeat.RepeatMode = RepeatLastDayOfMonth;
        repeat.DaysBefore = static_cast<uint32_t>(-rule.byMonthDay[0] - 1);
    } else {
        return false;
    }
    repeat.RepeatCount = static_cast<uint32_t>(months);
    repeat.RepeatUnit = UnitMonths;
    return true;
}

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
    if (AsMonthPlace(rule, repeat)) return true;
    repeat = RepeatRule();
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

RuleText RepeatAsRule(const RepeatRule& repeat) {
    RuleText said;
    char* rule = said.text;
    const size_t size = sizeof said.text;
    const MonthPlace place = RepeatModeOf(repeat.RepeatMode).month;
    const char* freq = RepeatUnitOf(place != MonthPlace::None ? uint32_t(UnitMonths) : repeat.RepeatUnit).freq;
    const uint32_t day = RuleWeekDay(repeat);
    if (place != MonthPlace::None || (repeat.RepeatMode == RepeatEvery && freq)) {
        // A count of 0 (a damaged record) steps as 1, here as in the program.
        AppendText(rule, size, "FREQ=");
        AppendText(rule, size, freq);
        AppendText(rule, size, ";INTERVAL=");
        AppendDecimal(rule, size, repeat.RepeatCount == 0 ? 1 : repeat.RepeatCount);
    }
    if (place == MonthPlace::WeekDay) {
        const bool named = day <= 6 && repeat.Ordinal >= 1 && repeat.Ordinal <= kLastOrdinal;
        AppendText(rule, size, ";BYDAY=");
        if (repeat.Ordinal == kLastOrdinal) AppendText(rule, size, "-1");
        else AppendDecimal(rule, size, repeat.Ordinal);
        AppendText(rule, size, kDayNames[named ? day : 0]);
        if (!named) rule[0] = 0;
    }
    if (place == MonthPlace::LastDay) {
        AppendText(rule, size, ";BYMONTHDAY=-");
        AppendDecimal(rule, size, repeat.DaysBefore + 1);
        if (repeat.DaysBefore > kMostDaysBefore) rule[0] = 0;
    }
    if (repeat.RepeatMode == RepeatSelectedDays && day <= 6) {
        CopyTextCut(rule, "FREQ=WEEKLY;BYDAY=", size);
        for (uint32_t d = day; d < 7; ++d) {
            if (!repeat.Days[d]) continue;
            if (d != day) AppendText(rule, size, ",");
            AppendText(rule, size, kDayNames[d]);
        }
    }
    return said;
}

}  // namespace ics
