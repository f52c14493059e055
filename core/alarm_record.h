// One alarm as the program works on it: the fields of one record of the
// alarm table, with the time also in calendar fields and the flags unpacked.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/alarm_time.h"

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
