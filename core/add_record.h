// The one way to add a record to the alarm table.
//
// An add may compact the table, which moves records to other slots; every
// record number the program holds across it must follow its record. This
// does that for all of them at once, so that no caller has to remember.
#pragma once
#include <cstdint>

// Adds a record (status Live, fields as the engine leaves them), begun: its
// changes reach the file together at CommitRecord, and a record never
// committed is not in the file. Moves
// NextAlarm, TipRecord, LastFiredRecord, FiredRecord, CurrentRecord, the
// unrecorded firings' records and, when given, the caller's own *alsoHeld to
// where their records live now. Returns the new record, 0 when none could be
// added (table full or closed).
// The new record has its own calendar number (core/alarm_uid.h).
uint32_t AddAlarmRecord(uint32_t* alsoHeld = nullptr);

// Copies an alarm into a record (one AddAlarmRecord gave) as RecordFile's
// CopyRecord does, except its calendar number: the copy is an alarm of its
// own ("Copy This Alarm", a new alarm from a template; a snooze copy keeps
// the whole record). 1 when copied.
int CopyAlarmRecord(uint32_t source, uint32_t target);
