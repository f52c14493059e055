// What has fired is kept on each alarm, not read off the clock.
//
// "Fired" cannot be told from the wall clock alone: the clock set back, or
// the hour that comes twice when summer time ends, shows again times that
// have fired. So each alarm carries the mark of the time at which it last
// fired (field FiredMark, store/alarm_table.h), written before its notice
// goes. An alarm whose mark matches its own time has fired at that time and
// never fires at it again, whatever the clock does; its time changed (the
// editor, a repeat moving on) no longer matches. LastAlarmTime stays the
// bound below which alarms of older runs (with no mark) count as gone.
#pragma once
#include <cstdint>
#include "core/alarm_time.h"

// The mark of a time; its low 16 bits are never 0, so that a record never
// marked never matches.
uint32_t FiredMarkOf(AlarmTime time);
// The alarm in `record` has fired (or was let go) at the time it holds now.
bool FiredAtItsTime(uint32_t record);
// Marks the alarm in `record` done with the time it holds now; false when
// the file refused it.
bool MarkFired(uint32_t record);

// The firing of the alarm that `record` holds (0: it is gone), at
// `firedTime`, recorded: a "Delete After" alarm deleted, any other marked;
// then LastAlarmTime set to firedTime and saved. Each change reaches the file
// before the call returns, so that a program stopped right after it never
// fires the alarm again. A deletion or mark the file refuses is kept among
// the unrecorded firings (core/state.h) to be told and tried again; false
// then.
bool RecordAlarmFired(uint32_t record, AlarmTime firedTime);
// Each recompute, before its search: records the kept firings again. Those
// the file takes, and those whose record no longer holds the alarm (changed
// or deleted meanwhile), are let go; LastAlarmTime is not touched.
void RecordUnrecordedFirings();
// After each of the program's own writes that may be refused (a firing, a
// retry, the moved-on times): while one is refused the message is due, once
// in each spell of refusals; once everything is stored, the spell is over.
void TakeStockOfWrites();
