// Every alarm's own number for calendars, kept in the table's Reserved21:
// the export writes it as the event's UID, so that a calendar that imports
// the export again knows the alarm for the same one however often it has
// fired or been edited. 0 means none yet (records written before it, which
// get one at their first export). A copy of an alarm from the list and a
// new alarm from a template are alarms of their own, with their own
// numbers; a snooze copy is copied whole, as every Reserved field is, and
// gives the number up at the next export (GiveMissingAlarmUids).
#pragma once
#include <cstdint>

#include "store/record_file.h"

// A number for a new alarm: never 0, and drawn so that two tables, or two
// alarms made in the same moment, are most unlikely to share one.
uint32_t NewAlarmUid();

uint32_t AlarmUidOf(RecordFile& table, uint32_t record);
void GiveAlarmUid(RecordFile& table, uint32_t record);

// Gives every live alarm without a number, or with one an earlier alarm has
// (a copy made by a version that did not know of them), its own. A table
// opened only for reading is left as it is.
void GiveMissingAlarmUids(RecordFile& table);
