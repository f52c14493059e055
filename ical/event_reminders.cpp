/*
 * Turns an event's VALARMs into Reminder values. ReadReminder handles one alarm; RemindersOf
 * collects those that read and adds a default when none did, so its result is never empty. A
 * relative trigger becomes a signed offset from the occurrence's start, an absolute one a moment
 * on the local clock.
 */
#include "ical/event_reminders.h"

#include "platform/calendar.h"

namespace ics {

namespace {

constexpr int64_t kAllDayAlarm = 9 * static_cast<int64_t>(kTicksPerHour);

// How long the event lasts, for a trigger related to its end.
int64_t EventLength(const EventDraft& event, const IcsTime& start, const EventClock& clock, ZoneBook& zones) {
    IcsTime end;
    // A DTEND that reads wins over DURATION, and one at or before the start gives 0 rather than a
    // negative length. With neither usable, an all-day event lasts one day and a timed one no
    // time.
    if (event.end.present && ParseDateTime(event.end.value, event.end.tzid, end)) {
        const uint64_t wall = clock.OnThisClock(end, zones);
        return wall > start.ticks ? static_cast<int64_t>(wall - start.ticks) : 0;
    }
    int64_t length = 0;
    if (event.duration.present && ParseDuration(event.duration.value, length) && length > 0) return length;
    return start.form == TimeForm::Date ? static_cast<int64_t>(kTicksPerDay) : 0;
}

bool ReadReminder(const AlarmDraft& alarm, const EventDraft& event, const IcsTime& start, const EventClock& clock,
                  ZoneBook& zones, Reminder& reminder) {
    if (alarm.action == "NONE" || !alarm.trigger.present) return false;
    reminder.sound = alarm.action == "AUDIO";
    if (alarm.trigger.valueType == "DATE-TIME") {
        IcsTime at;
        if (!ParseDateTime(alarm.trigger.value, "", at)) return false;
        // The trigger gets a clock of its own, as it need not be written on the event's.
        EventClock own;
        if (!own.Set(at, zones)) return false;
        reminder.absolute = true;
        reminder.at = own.ToLocal(at.ticks);
        return true;
    }
    // For an event from 10:00 to 11:30 and -PT15M related to its end, the offset is 90 - 15 = 75
    // minutes: the alarm falls at 11:15.
    int64_t trigger = 0;
    if (!ParseDuration(alarm.trigger.value, trigger)) return false;
    // A trigger counts from the start of an all-day event's day, as
    // calendar programs count it ("-PT15H": 09:00 the day before).
    reminder.offset = (alarm.trigger.relatedEnd ? EventLength(event, start, clock, zones) : 0) + trigger;
    return true;
}

}  // namespace

std::vector<Reminder> RemindersOf(const EventDraft& event, const IcsTime& start, const EventClock& clock,
                                  ZoneBook& zones) {
    std::vector<Reminder> reminders;
    for (const AlarmDraft& alarm : event.alarms) {
        Reminder reminder;
        if (ReadReminder(alarm, event, start, clock, zones, reminder)) reminders.push_back(reminder);
    }
    if (reminders.empty()) {
        Reminder atStart;
        atStart.offset = start.form == TimeForm::Date ? kAllDayAlarm : 0;
        reminders.push_back(atStart);
    }
    return reminders;
}

}  // namespace ics
