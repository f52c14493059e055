#include "ical/import_plan.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "core/alarm_record.h"
#include "ical/alarm_text.h"
#include "ical/event_reminders.h"
#include "ical/event_series.h"
#include "ical/export.h"
#include "ical/import_paths.h"
#include "ical/rule_as_repeat.h"
#include "ical/vokalarm_fields.h"
#include "platform/clock.h"
#include "platform/remake.h"
#include "scheduler/next_occurrence.h"

namespace ics {

namespace {

constexpr uint64_t kSingleWork = 64;  // a single event or a few dates, whatever the budget left

// What other events of the same UID say about a series: instances moved to
// an event of their own (RECURRENCE-ID), which the series leaves out, and
// the earliest instance from which on another event takes over the series
// (RANGE=THISANDFUTURE).
struct Overrides {
    std::vector<IcsTime> moved;
    bool cut = false;
    IcsTime cutFrom;
    const EventDraft* master = nullptr;
};
struct OverridesByUid {
    std::vector<Overrides> list;
    std::unordered_map<std::string, size_t> byUid;

    Overrides& Of(const std::string& uid) {
        const auto found = byUid.emplace(uid, list.size());
        if (found.second) list.emplace_back();
        return list[found.first->second];
    }
    const Overrides* Find(const std::string& uid) const {
        const auto found = uid.empty() ? byUid.end() : byUid.find(uid);
        return found == byUid.end() ? nullptr : &list[found->second];
    }
};

void CollectOverrides(const CalendarDraft& calendar, OverridesByUid& overrides) {
    for (const EventDraft& event : calendar.events) {
        if (event.uid.empty()) continue;
        if (!event.recurrenceId.present) {
            Overrides& o = overrides.Of(event.uid);
            if (!o.master) o.master = &event;
            continue;
        }
        IcsTime time;
        if (!ParseDateTime(event.recurrenceId.value, event.recurrenceId.tzid, time)) continue;
        Overrides& o = overrides.Of(event.uid);
        o.moved.push_back(time);
        if (event.recurrenceId.thisAndFuture && (!o.cut || time.ticks < o.cutFrom.ticks)) {
            o.cut = true;
            o.cutFrom = time;
        }
    }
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
    const bool calendarStep = (repeat.RepeatMode == RepeatEvery && RepeatUnitOf(repeat.RepeatUnit).months != 0) ||
                              RepeatModeOf(repeat.RepeatMode).month != MonthPlace::None;
    return !calendarStep || coming.alarm / kTicksPerDay == coming.wall / kTicksPerDay;
}

// The X-VOKALARM- repeat fields hold while the event still says what they
// say: an event whose rule was changed in a calendar program goes by its rule.
// The repeat the X-VOKALARM- properties hold (a monthly place only where
// they hold one: files of versions before it have none, and mean 0).
RepeatRule VokRepeat(const VokValues& v) {
    RepeatRule rule;
    rule.RepeatMode = v.repeatMode;
    rule.RepeatCount = v.repeatCount;
    rule.RepeatUnit = v.repeatUnit;
    for (uint32_t d = 0; d < 7; ++d) rule.Days[d] = v.days[d] != 0;
    rule.Ordinal = v.present[VokOrdinal] ? v.ordinal : 0;
    rule.DaysBefore = v.present[VokDaysBefore] ? v.daysBefore : 0;
    return rule;
}

bool VokRepeatAgrees(const VokValues& v, bool hasSeries, bool sayable, const RepeatRule& derived) {
    if (!v.present[VokRepeatMode] || !v.present[VokRepeatCount] || !v.present[VokRepeatUnit] || !v.present[VokDays])
        return false;
    const RepeatRule own = VokRepeat(v);
    const RuleText rule = RepeatAsRule(own);
    if (!rule.text[0]) return !hasSeries;
    if (!hasSeries || !sayable || derived.RepeatMode != v.repeatMode) return false;
    if (v.repeatMode == RepeatEvery)
        return derived.RepeatUnit == v.repeatUnit && derived.RepeatCount == std::max<uint32_t>(v.repeatCount, 1);
    // A monthly mode: the event's rule says all of it.
    if (RepeatModeOf(v.repeatMode).month != MonthPlace::None)
        return std::strcmp(RepeatAsRule(derived).text, rule.text) == 0;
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

// The number in a UID of this program's export ("VOK-1A2B3C4D@VokAlarm"), 0
// for any other UID.
uint32_t OwnUid(const std::string& uid) {
    const size_t prefix = std::char_traits<char>::length(kUidPrefix);
    const size_t suffix = std::char_traits<char>::length(kUidSuffix);
    if (uid.size() != prefix + 8 + suffix || uid.compare(0, prefix, kUidPrefix) != 0 ||
        uid.compare(prefix + 8, suffix, kUidSuffix) != 0)
        return 0;
    uint32_t number = 0;
    for (size_t i = prefix; i < prefix + 8; ++i) {
        const char c = uid[i];
        const uint32_t digit = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : 16;
        if (digit == 16) return 0;
        number = number << 4 | digit;
    }
    return number;
}

class Planner {
public:
    Planner(const CalendarDraft& calendar, AlarmTime now, ImportPlan& plan, uint64_t work)
        : budget_{work}, zones_(calendar, budget_), now_(now), plan_(plan) {}

    // rulesOf: the event itself, or the series it takes over (RANGE=
    // THISANDFUTURE), whose rule it follows from its own start unless it has
    // one of its own.
    void Event(const EventDraft& event, const EventDraft& rulesOf, const Overrides* overrides) {
        const size_t before = plan_.alarms.size();
        if (!Plan(event, rulesOf, overrides) || plan_.alarms.size() == before) {
            // Dropped from the end (a resize would bring the code that grows
            // the list too).
            while (plan_.alarms.size() > before) plan_.alarms.pop_back();
            ++plan_.skipped;
        }
    }

private:
    bool Plan(const EventDraft& event, const EventDraft& rulesOf, const Overrides* overrides) {
        IcsTime start;
        EventClock clock;
        EventSeries series;
        if (event.unusable || event.status == "CANCELLED" || !event.start.present) return false;
        if (!ParseDateTime(event.start.value, event.start.tzid, start) || !clock.Set(start, zones_)) return false;
        if (!ReadSeries(event, rulesOf, clock, zones_, overrides ? overrides->moved : noneMoved_, series)) return false;
        if (overrides && overrides->cut) CutFrom(series, clock.OnThisClock(overrides->cutFrom, zones_));

        ImportedAlarm common;
        common.Text = ImportText(event.summary, kAlarmTextSize);
        common.Uid = OwnUid(event.uid);
        common.UnknownZone = clock.UnknownZone();
        VokValues vok;
        ReadVokValues(event, vok);
        const std::vector<Reminder> reminders = RemindersOf(event, start, clock, zones_);
        stepsAlikeKnown_ = false;
        for (const Reminder& reminder : reminders) {
            ImportedAlarm alarm = common;
            if (reminder.sound) alarm.Action = ActionDefaultSound;
            TakeVokFields(vok, alarm);
            const bool planned = reminder.absolute ? AtMoment(reminder, alarm)
                                                   : Repeating(event, start, clock, series, vok, reminder, alarm);
            if (!planned) continue;
            if (NamesAnotherMachine(alarm.FilePath)) LeaveOutPath(alarm);
            plan_.alarms.push_back(std::move(alarm));
            common.Uid = 0;  // the event's other reminders are alarms of their own
        }
        return true;
    }

    // Whether the event's clock keeps in step with the user's, asked once
    // for all the reminders of an event.
    bool StepsAlike(const EventSeries& series, uint64_t start, uint64_t from, const EventClock& clock,
                    WorkBudget& work) {
        if (stepsAlikeKnown_) return stepsAlike_;
        stepsAlikeKnown_ = true;
        stepsAlike_ = StepsAlikeLocally(series, start, from, clock, localOffsets_, work);
        return stepsAlike_;
    }

    // An absolute trigger rings once, at its moment, while it is to come.
    bool AtMoment(const Reminder& reminder, ImportedAlarm& alarm) {
        if (reminder.at < now_) return false;
        alarm.Time = reminder.at;
        alarm.RepeatMode = RepeatJustOnce;
        return true;
    }

    bool Repeating(const EventDraft& event, const IcsTime& start, const EventClock& clock, const EventSeries& series,
                   const VokValues& vok, const Reminder& reminder, ImportedAlarm& alarm) {
        const int64_t offset = reminder.offset;
        WorkBudget work{std::min(kEventWork, budget_.left) + kSingleWork};
        const uint64_t given = work.left;
        const Coming coming = FirstComing(series, start.ticks, clock, offset, now_, work);

        const bool hasSeries = series.hasRule || !series.dates.empty();
        RepeatRule derived;
        bool sayable = false;
        if (series.hasRule && coming.found && !series.cut) {
            CalendarTime fields;
            platform::PortableTicksToCalendar(start.ticks, fields);
            sayable = RuleAsRepeat(series.rule, fields, derived) && RuleAloneFrom(series, coming.wall) &&
                      KeepsTheDay(derived, coming) && StepsAlike(series, start.ticks, coming.wall, clock, work);
            if (sayable && derived.RepeatMode == RepeatSelectedDays) MoveDays(derived, coming);
        }
        budget_.Spend(std::min(given - work.left, budget_.left));
        if (VokRepeatAgrees(vok, hasSeries, sayable, derived))
            return OwnRepeat(vok, Shift(clock.ToLocal(start.ticks), offset), alarm);
        if (!coming.found) return false;
        alarm.Time = coming.alarm;
        if (hasSeries && sayable) {
            alarm.RepeatMode = derived.RepeatMode;
            if (derived.RepeatMode == RepeatEvery || RepeatModeOf(derived.RepeatMode).month != MonthPlace::None) {
                alarm.RepeatCount = derived.RepeatCount;
                alarm.RepeatUnit = derived.RepeatUnit;
            }
            alarm.Ordinal = derived.Ordinal;
            alarm.DaysBefore = derived.DaysBefore;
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
        const RepeatRule rule = VokRepeat(v);
        alarm.Ordinal = rule.Ordinal;
        alarm.DaysBefore = rule.DaysBefore;
        if (time < now_ && v.repeatMode != RepeatSetOnBoot) {
            AlarmTime next = 0;
            if (!NextOccurrence(rule, time, now_, false, next)) return false;
            time = next;
        }
        alarm.Time = time;
        return true;
    }

    // The alarm keeps its time and text and rings with the default sound.
    void LeaveOutPath(ImportedAlarm& alarm) {
        alarm.FilePath.clear();
        alarm.Parameters.clear();
        alarm.Action = ActionDefaultSound;
        ++plan_.remotePaths;
    }

    WorkBudget budget_;
    const std::vector<IcsTime> noneMoved_;  // for an event that nothing overrides
    ZoneBook zones_;
    LocalOffsets localOffsets_;
    bool stepsAlikeKnown_ = false, stepsAlike_ = false;
    AlarmTime now_;
    ImportPlan& plan_;
};

}  // namespace

void PlanImport(const CalendarDraft& calendar, AlarmTime now, ImportPlan& plan, uint64_t work) {
    Remake(plan);
    plan.skipped = calendar.eventsNotKept;
    plan.linesNotRead = calendar.linesNotRead;
    OverridesByUid overrides;
    CollectOverrides(calendar, overrides);
    Planner planner(calendar, now, plan, work);
    for (const EventDraft& event : calendar.events) {
        const Overrides* own = overrides.Find(event.uid);
        if (!event.recurrenceId.present) {
            // A UID names one series: further masters of it (a broken or
            // hostile file) do not each walk every moved instance again.
            planner.Event(event, event, own && own->master == &event ? own : nullptr);
        } else {
            const bool takesOver = event.recurrenceId.thisAndFuture && own && own->master &&
                                   event.rules.empty() && event.dates.empty();
            planner.Event(event, takesOver ? *own->master : event, nullptr);
        }
    }
}

}  // namespace ics
