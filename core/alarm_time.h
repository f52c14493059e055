// Alarm times: 64-bit counts of 100-nanosecond ticks since 1 January 1601,
// counted on the local wall clock with no time-zone shift; the repeat units
// and the preset durations.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/calendar.h"

using AlarmTime = uint64_t;

AlarmTime Now();
int CompareTimes(AlarmTime a, AlarmTime b);  // -1 earlier, 0 equal, 1 later
// False when the fields name no real date (31 April, 29 February 2003, ...).
bool CalendarToTime(const CalendarTime& calendar, AlarmTime& time);
bool TimeToCalendar(AlarmTime time, CalendarTime& calendar);

// Length in ticks of a RepeatUnit of fixed length; 0 for the calendar units
// (Months, Years) and numbers no unit has.
uint64_t RepeatUnitTicks(uint32_t unit);

// The eight preset durations "5 Mn" .. "1 Dy".
constexpr uint32_t kPresetCount = 8;
const char* PresetLabel(uint32_t index);
uint32_t PresetMilliseconds(uint32_t index);
