/*
 * Changes the shared WorkingAlarm in place: a preset replaces only its time, a load refills it
 * from the table.
 */
#include "core/working_alarm.h"

#include "core/state.h"
#include "store/alarm_table.h"
#include "store/text.h"

uint32_t PresetFromNow(uint32_t index, char* text, size_t size) {
    // Null text or zero size skips only the label; the time is still set.
    if (text && size > 0) AppendText(text, size, PresetLabel(index));
    const uint32_t milliseconds = PresetMilliseconds(index);
    WorkingAlarm.Time = Now() + milliseconds * kTicksPerMillisecond;
    return milliseconds;
}

void LoadWorkingAlarm() { ReadAlarm(AlarmTable, CurrentRecord, WorkingAlarm); }
