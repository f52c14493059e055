// Alarm times: 64-bit counts of 100-nanosecond ticks since 1 January 1601,
// counted on the local wall clock with no time-zone shift, and the single
// working copy of one alarm.
#pragma once
#include <cstddef>
#include <cstdint>

using AlarmTime = uint64_t;

constexpr uint64_t kTicksPerMillisecond = 10000;
constexpr uint64_t kTicksPerSecond = 10000000;
constexpr uint64_t kTicksPerDay = 864000000000ULL;

// Local calendar fields, laid out like the system's SYSTEMTIME.
struct CalendarTime {
    uint16_t Year = 0;
    uint16_t Month = 0;      // 1..12
    uint16_t DayOfWeek = 0;  // 0 Sunday .. 6 Saturday
    uint16_t Day = 0;        // 1..31
    uint16_t Hour = 0;
    uint16_t Minute = 0;
    uint16_t Second = 0;
    uint16_t Milliseconds = 0;
};

AlarmTime Now();
int CompareTimes(AlarmTime a, AlarmTime b);  // -1 earlier, 0 equal, 1 later
// False when the fields name no real date (31 April, 29 February 2003, ...).
bool CalendarToTime(const CalendarTime& calendar, AlarmTime& time);
bool TimeToCalendar(AlarmTime time, CalendarTime& calendar);

// Length in ticks of RepeatUnit 0..4 (Seconds..Weeks); 0 for the calendar
// units 5 (Months) and 6 (Years) and anything else.
uint64_t RepeatUnitTicks(uint32_t unit);
const char* RepeatUnitLabel(uint32_t unit);

// The eight preset durations "5 Mn" .. "1 Dy".
constexpr uint32_t kPresetCount = 8;
const char* PresetLabel(uint32_t index);
uint32_t PresetMilliseconds(uint32_t index);
// Appends the preset's label to text (of the given size, cut, never overrun),
// sets WorkingAlarm.Time to now plus the preset and returns its length in ms.
uint32_t PresetFromNow(uint32_t index, char* text, size_t size);

constexpr size_t kAlarmTextSize = 300;
constexpr size_t kAlarmParametersSize = 64;

struct WorkingAlarmRecord {
    AlarmTime Time = 0;
    CalendarTime Calendar;
    uint32_t RepeatMode = 0;
    uint32_t RepeatCount = 0;
    uint32_t RepeatUnit = 0;
    uint32_t RepeatSound = 0;
    uint32_t Enabled = 0;
    uint32_t Action = 0;
    uint32_t CutOffWarn = 0;
    bool CutOffInUse = false;
    char Text[kAlarmTextSize + 1] = {};
    char FilePath[kAlarmTextSize + 1] = {};
    char Parameters[kAlarmParametersSize + 1] = {};
    uint32_t Flags = 0;
    bool Casual = false;
    bool Subtle = false;
    bool MathsTest = false;
};

// Fills WorkingAlarm from record CurrentRecord of AlarmTable.
void LoadWorkingAlarm();
