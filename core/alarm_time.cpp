// Alarm times on the local wall clock, the repeat units and the presets.
#include "core/alarm_time.h"

#include "platform/clock.h"
#include "store/alarm_kinds.h"

// Built from the local calendar fields, so it follows the wall clock: when summer time ends it can
// step back an hour, and a later call may return an earlier time.
AlarmTime Now() {
    CalendarTime now;
    platform::LocalNow(now);
    AlarmTime time = 0;
    CalendarToTime(now, time);
    return time;
}

int CompareTimes(AlarmTime a, AlarmTime b) {
    if (a < b) return -1;
    return a > b ? 1 : 0;
}

bool CalendarToTime(const CalendarTime& calendar, AlarmTime& time) {
    return platform::CalendarToTicks(calendar, time);
}

bool TimeToCalendar(AlarmTime time, CalendarTime& calendar) {
    return platform::TicksToCalendar(time, calendar);
}

uint64_t RepeatUnitTicks(uint32_t unit) { return RepeatUnitOf(unit).ticks; }

namespace {
struct Preset {
    const char* label;
    uint32_t milliseconds;
};
// The settings file stores PauseTime and SnoozeTime as positions in this list (3 is "30 Mn", 2 is
// "15 Mn"), so reordering it changes what saved files mean.
const Preset kPresets[kPresetCount] = {
    {"5 Mn", 300000},      {"10 Mn", 600000},     {"15 Mn", 900000},     {"30 Mn", 1800000},
    {"1 Hr", 3600000},     {"6 Hr", 21600000},    {"12 Hr", 43200000},   {"1 Dy", 86400000},
};
}  // namespace

const char* PresetLabel(uint32_t index) {
    return index < kPresetCount ? kPresets[index].label : "";
}

// An index of 8 or more gives 0, as PresetLabel gives an empty text.
uint32_t PresetMilliseconds(uint32_t index) {
    return index < kPresetCount ? kPresets[index].milliseconds : 0;
}
