#include "ical/import_plan.h"

#include <algorithm>
#include <unordered_map>

#include "core/alarm_record.h"
#include "ical/alarm_text.h"
#include "ical/event_series.h"
#include "ical/rule_as_repeat.h"
#include "ical/vokalarm_fields.h"
#include "platform/clock.h"
#include "scheduler/next_occurrence.h"

namespace ics {

namespace {

constexpr int64_t kAllDayAlarm = 9 * static_cast<int64_t>(kTicksPerHour);
constexpr uint64_t kSingleWork = 64;  // a single event or a few dates, whatever the budget left

using MovedInstances = std::unordered_map<std::string, std::vector<IcsTime>>;

// Instances of a series that have an event of their own (RECURRENCE-ID):
// the series leaves them out, the event of their own stands for them.
MovedInstances CollectMoved(const CalendarDraft& calendar) {
    MovedInstances moved;
    for (const EventDraft& event : calendar.events) {
        if (!event.recurrenceId.present || event.uid.empty()) continue;
        IcsTime time;
        if (ParseDateTime(event.recurrenceId.value, event.recurrenceId.tzid, time)) moved[event.uid].push_back(time);
    }
    return moved;
}

// How long the event lasts, for a trigger related to its end.
int64_t EventLength(const EventDraft& event, const IcsTime& start, const EventClock& clock, ZoneBook& zones) {
    IcsTime end;
    if (event.end.present && ParseDateTime(event.end.value, event.end.tzid, end)) {
        const uint64_t wall = clock.OnThisClock(end, zones);
        return wall > start.ticks ? static_cast<int64_t>(wall - start.ticks) : 0;
    }
    int64_t length = 0;
    if (event.duration.present && ParseDuration(event.duration.value, length) && length > 0) return length;
    return start.form == TimeForm::Date ? static_cast<int64_t>(kTicksPerDay) : 0;
}

// The alarm's distance from the occurrence: the first VALARM's relative
// trigger, else 09:00 of an all-day event and the start of any other.
int64_t AlarmOffset(const EventDraft& event, const IcsTime& start, const EventClock& clock, ZoneBook& zones) {
    int64_t trigger = 0;
    if (event.hasAlarm && event.trigger.present && event.trigger.valueType != "DATE-TIME" &&
        ParseDuration(event.trigger.value, trigger))
        return (event.trigger.relatedEnd ? EventLength(event, start, clock, zones) : 0) + trigger;
    return start.form == TimeForm::Date ? kAllDayAlarm : 0;
}

uint32_t WeekdayOf(uint64_t ticks) {
    CalendarTime c;
    platform::PortableTicksToCalendar(ticks, c);
    return c.DayOfWeek;
}

// The week days of the rule are those of the occurrences; the alarm may
// fall on another day (a trigger the evening before, another zone's date).
void MoveDays(RepeatRule& repeat, const Coming& coming) {
    const uint32_t shift = (WeekdayOf(coming.alarm) + 7 - WeekdayOf(coming.wall)) % 7;
    bool days[7] = {};
    for (uint32_t d = 0; d < 7; ++d) days[(d + shift) % 7] = repeat.Days[d];
    std::copy(days, days + 7, repeat.Days);
}

// Months and years step the calendar day of the alarm itself: an alarm the
// evening before the 1st, or on another date than the event in its own zone,
// would step from the wrong day (30 April, 30 May, 30 June ... instead of the
// eves of each 1st).
bool KeepsTheDay(const RepeatRule& repeat, const Coming& coming) {
    const bool calendarStep = repeat.RepeatMode == RepeatEvery && RepeatUnitOf(repeat.RepeatUnit).months != 0;
    return !calendarStep || coming.alarm / kTicksPerDay == coming.wall / kTicksPerDay;
}

// The X-VOKALARM- repeat fields hold while the event still says what they
// say: an event whose rule was changed in a calendar program goes by its rule.
bool VokRepeatAgrees(const VokValues& v, bool hasSeries, bool sayable, const RepeatRule& derived) {
    if (!v.present[VokRepeatMode] || !v.present[VokRepeatCount] || !v.present[VokRepeatUnit] || !v.present[VokDays])
        return false;
    if (RepeatAsRule(v.repeatMode, v.repeatCount, v.repeatUnit, v.days).empty()) return !hasSeries;
    if (!hasSeries || !sayable || derived.RepeatMode != v.repeatMode) return false;
    if (v.repeatMode == RepeatEvery)
        return derived.RepeatUnit == v.repeatUnit && derived.RepeatCount == std::max<uint32_t>(v.repeatCount, 1);
    for (uint32_t d = 0; d < 7; ++d)
        if (derived.Days[d] != (v.days[d] != 0)) return false;
    return true;
}

// The fields iCalendar has no word for.
void TakeVokFields(const VokValues& v, ImportedAlarm& alarm) {
    if (v.present[VokEnabled]) alarm.Enabled = v.enabled;
    if (v.present[VokAction]) alarm.Action = v.action;
    if (v.present[VokFile]) alarm.FilePath = v.file;
    if (v.present[VokParameters]) alarm.Parameters = v.parameters;
    if (v.present[VokFlags]) alarm.Flags = v.flags;
    if (v.present[VokCutOffWarn]) alarm.CutOffWarn = v.cutOffWarn;
    if (v.present[VokRepeatSound]) alarm.RepeatSound = v.repeatSound;
}

class Planner {
public:
    Planner(const CalendarDraft& calendar, AlarmTime now, ImportPlan& plan, uint64_t work)
        : budget_{work}, zones_(calendar, budget_), now_(now), plan_(plan) {}

    void Event(const EventDraft& event, const std::vector<IcsTime>& moved) {
        ImportedAlarm alarm;
        if (Plan(event, moved, alarm))
            plan_.alarms.push_back(std::move(alarm));
        else
            ++plan_.skipped;
    }

private:
    bool Plan(const EventDraft& event, const std::vector<IcsTime>& moved, ImportedAlarm& alarm) {
        IcsTime start;
        EventClock clock;
        EventSeries series;
        if (event.unusable || event.status == "CANCELLED" || !event.start.present) return false;
        if (!ParseDateTime(event.start.value, event.start.tzid, start) || !clock.Set(start, zones_)) return false;
        if (!ReadSeries(event, clock, zones_, moved, series)) return false;
        const int64_t offset = AlarmOffset(event, start, clock, zones_);

        alarm.Text = ImportText(event.summary, kAlarmTextSize);
        if (event.hasAlarm && event.alarmAction == "AUDIO") alarm.Action = ActionDefaultSound;
        VokValues vok;
        ReadVokValues(event, vok);
        TakeVokFields(vok, alarm);

        WorkBudget work{std::min(kEventWork, budget_.left) + kSingleWork};
        const uint64_t given = work.left;
        const Coming coming = FirstComing(series, start.ticks, clock, offset, now_, work);
        budget_.Spend(std::min(given - work.left, budget_.left));

        const bool hasSeries = series.hasRule || !series.dates.empty();
        RepeatRule derived;
        bool sayable = false;
        if (series.hasRule && coming.found) {
            CalendarTime fields;
            platform::PortableTicksToCalendar(start.ticks, fields);
            sayable = RuleAsRepeat(series.rule, fields, derived) && RuleAloneFrom(series, coming.wall) &&
                      KeepsTheDay(derived, coming);
            if (sayable && derived.RepeatMode == RepeatSelectedDays) MoveDays(derived, coming);
        }
        if (VokRepeatAgrees(vok, hasSeries, sayable, derived))
            return OwnRepeat(vok, Shift(clock.ToLocal(start.ticks), offset), alarm);
        if (!coming.found) return false;
        alarm.Time = coming.alarm;
        if (hasSeries && sayable) {
            alarm.RepeatMode = derived.RepeatMode;
            if (derived.RepeatMode == RepeatEvery) {
                alarm.RepeatCount = derived.RepeatCount;
                alarm.RepeatUnit = derived.RepeatUnit;
            }
            for (uint32_t d = 0; d < 7; ++d) alarm.Days[d] = derived.Days[d] ? 1 : 0;
        } else {
            alarm.RepeatMode = RepeatJustOnce;
            alarm.OneOff = hasSeries;
        }
        return true;
    }

    // An alarm of this program's own export: its repeat fields as they were,
    // its time to the tick. One whose time has passed goes on as the program
    // itself would move it; one that does not repeat is past and skipped,
    // except "Set on Boot", which starts again at every start.
    bool OwnRepeat(const VokValues& v, AlarmTime time, ImportedAlarm& alarm) {
        if (v.present[VokTime] && v.time / kTicksPerSecond == time / kTicksPerSecond) time = v.time;
        alarm.RepeatMode = v.repeatMode;
        alarm.RepeatCount = v.repeatCount;
        alarm.RepeatUnit = v.repeatUnit;
        std::copy(v.days, v.days + 7, alarm.Days);
        if (time < now_ && v.repeatMode != RepeatSetOnBoot) {
            RepeatRule rule;
            rule.RepeatMode = v.repeatMode;
            rule.RepeatCount = v.repeatCount;
            rule.RepeatUnit = v.repeatUnit;
            for (uint32_t d = 0; d < 7; ++d) rule.Days[d] = v.days[d] != 0;
            AlarmTime next = 0;
            if (!NextOccurrence(rule, time, now_, false, next)) return false;
            time = next;
        }
        alarm.Time = time;
        return true;
    }

    WorkBudget budget_;
    ZoneBook zones_;
    AlarmTime now_;
    ImportPlan& plan_;
};

}  // namespace

void PlanImport(const CalendarDraft& calendar, AlarmTime now, ImportPlan& plan, uint64_t work) {
    plan = ImportPlan();
    plan.skipped = calendar.eventsNotKept;
    const MovedInstances moved = CollectMoved(calendar);
    const std::vector<IcsTime> none;
    Planner planner(calendar, now, plan, work);
    for (const EventDraft& event : calendar.events) {
        const bool master = !event.recurrenceId.present && !event.uid.empty();
        const auto found = master ? moved.find(event.uid) : moved.end();
        planner.Event(event, found == moved.end() ? none : found->second);
    }
}

}  // namespace ics
