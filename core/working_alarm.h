// The single working copy of one alarm (WorkingAlarm in state.h): what the
// editor, the notice and the actions work on.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/alarm_record.h"

// Fills WorkingAlarm from record CurrentRecord of AlarmTable.
void LoadWorkingAlarm();
// Appends the preset's label to text (of the given size, cut, never overrun),
// sets WorkingAlarm.Time to now plus the preset and returns its length in ms.
uint32_t PresetFromNow(uint32_t index, char* text, size_t size);

