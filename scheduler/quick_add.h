// The alarm of a Quick Alarm line, written into a record as "Add Alarm"
// starts one: a copy of the normal template, or the editor's defaults for a
// new alarm when there is none; then the line's time, repeat and text.
#pragma once
#include <cstdint>

#include "scheduler/quick_parse.h"

// Record was just added (AddAlarmRecord, begun); this fills and commits it.
// False when the file refused the record (it is then not in the file).
// CurrentRecord, EditorMode and WorkingAlarm stay as they were: the box may
// be used while the editor is open on another alarm.
bool WriteQuickAlarm(uint32_t record, const QuickAlarm& alarm);
