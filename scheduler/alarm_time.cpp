// Alarm times on the local wall clock, the repeat units, the presets, and the
// working copy of one alarm.
#include "scheduler/alarm_time.h"

#include "platform/clock.h"
#include "shell/state.h"
#include "store/alarm_table.h"
#include "store/text.h"

// Gives the scheduler its wall-clock times, the names and lengths of repeat units and presets, and
// the working copy of one alarm. Calendar conversions are passed to the platform layer.
// PresetFromNow and LoadWorkingAlarm both write the shared WorkingAlarm, the first only its Time,
// the second the whole record from the row CurrentRecord selects.
AlarmTime Now() {
    CalendarTime now;
    platform::LocalNow(now);
    AlarmTime time = 0;
    CalendarToTime(now, time);
    return time;
}

int CompareTimes(AlarmTime a, AlarmTime b) {
    // Compared, not subtracted: the times are unsigned 64-bit, and their difference would not fit
    // an int.
    if (a < b) return -1;
    return a > b ? 1 : 0;
}

bool CalendarToTime(const CalendarTime& calendar, AlarmTime& time) {
    return platform::CalendarToTicks(calendar, time);
}

bool TimeToCalendar(AlarmTime time, CalendarTime& calendar) {
    return platform::TicksToCalendar(time, calendar);
}

uint64_t RepeatUnitTicks(uint32_t unit) {
    static const uint64_t lengths[5] = {
        kTicksPerSecond, 60 * kTicksPerSecond, 3600 * kTicksPerSecond, kTicksPerDay, 7 * kTicksPerDay,
    };
    // Units 5 and 6 have labels below but no fixed length, so they give 0 here.
    return unit < 5 ? lengths[unit] : 0;
}

const char* RepeatUnitLabel(uint32_t unit) {
    static const char* const labels[7] = {"Seconds", "Minutes", "Hours", "Days",
                                          "Weeks",   "Months",  "Years"};
    return unit < 7 ? labels[unit] : "";
}

namespace {
struct Preset {
    const char* label;
    uint32_t milliseconds;
};
// The order matters: the tray menu's command ids are 2020 plus the index, so "1 Dy" at index 7 is
// 2027.
const Preset kPresets[kPresetCount] = {
    {"5 Mn", 300000},      {"10 Mn", 600000},     {"15 Mn", 900000},     {"30 Mn", 1800000},
    {"1 Hr", 3600000},     {"6 Hr", 21600000},    {"12 Hr", 43200000},   {"1 Dy", 86400000},
};
}  // namespace

const char* PresetLabel(uint32_t index) {
    return index < kPresetCount ? kPresets[index].label : "";
}

uint32_t PresetMilliseconds(uint32_t index) {
    return index < kPresetCount ? kPresets[index].milliseconds : 0;
}

// An index out of range appends nothing, sets the time to now and returns 0.
uint32_t PresetFromNow(uint32_t index, char* text, size_t size) {
    if (text && size > 0) {
        const uint32_t used = TextLength(text);
        // Appends only if at least one character fits before the terminator; text must already be
        // terminated, as its length is measured first.
        if (used + 1 < size) CopyTextCut(text + used, PresetLabel(index), static_cast<uint32_t>(size - used));
    }
    const uint32_t milliseconds = PresetMilliseconds(index);
    // The tick constant is 64-bit, which widens the product: "1 Dy" gives 86400000 * 10000 =
    // 864000000000 ticks, far beyond 32 bits.
    WorkingAlarm.Time = Now() + milliseconds * kTicksPerMillisecond;
    return milliseconds;
}

void LoadWorkingAlarm() {
    WorkingAlarmRecord& w = WorkingAlarm;
    const uint32_t r = CurrentRecord;
    w.Time = ReadAlarmTime(AlarmTable, r);
    // Cleared first, so that a failed conversion does not leave the previous alarm's date.
    w.Calendar = CalendarTime();
    TimeToCalendar(w.Time, w.Calendar);
    w.RepeatMode = AlarmTable.ReadNumber(r, Field::RepeatMode);
    w.RepeatCount = AlarmTable.ReadNumber(r, Field::RepeatCount);
    w.RepeatUnit = AlarmTable.ReadNumber(r, Field::RepeatUnit);
    w.RepeatSound = AlarmTable.ReadNumber(r, Field::RepeatSound);
    w.Enabled = AlarmTable.ReadNumber(r, Field::Enabled);
    w.Action = AlarmTable.ReadNumber(r, Field::Action);
    w.CutOffWarn = AlarmTable.ReadNumber(r, Field::CutOffWarn);
    // Not stored: a warning value of 0 means the cut-off is off.
    w.CutOffInUse = w.CutOffWarn != 0;
    CopyTextCut(w.Text, AlarmTable.ReadText(r, Field::Text), sizeof w.Text);
    CopyTextCut(w.FilePath, AlarmTable.ReadText(r, Field::FilePath), sizeof w.FilePath);
    CopyTextCut(w.Parameters, AlarmTable.ReadText(r, Field::Parameters), sizeof w.Parameters);
    w.Flags = AlarmTable.ReadNumber(r, Field::Flags);
    w.Casual = (w.Flags & FlagBit::Casual) != 0;
    w.Subtle = (w.Flags & FlagBit::Subtle) != 0;
    // True when any bit above the lowest two is set: 4 gives true, 3 false.
    w.MathsTest = w.Flags > 3;
}
