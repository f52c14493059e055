// The alarm that is being fired, found again after the table has moved.
//
// Record numbers held across an AddRecord may name another record once the
// engine has compacted the table, and the notice's modal loop lets the user
// add, change and delete alarms while it is open. So the firing keeps what
// the fired record held, and before it snoozes, switches off or deletes "the
// fired alarm" it makes sure the record still holds it.
#pragma once
#include <cstdint>

// Remembers record (a live alarm) as the fired alarm.
void HoldFiredAlarm(uint32_t record);
// Where the fired alarm lives now; 0 when it is gone (deleted or changed
// meanwhile) or none is held.
uint32_t FiredAlarmRecord();
void ReleaseFiredAlarm();
// Records the held alarm as fired (scheduler/fired_mark.h), once: deleted
// ("Delete After") or marked, LastAlarmTime saved, NextAlarm following it.
// The notice calls it before it goes, so that a program stopped while the
// window hides has the change on the disk; the firing step calls it after
// an action without a notice.
void FinishFiredAlarm();
