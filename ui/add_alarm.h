// Adding a record the user asked for, and the messages when it could not be
// added: a full table (65,530 records) refuses every add, and a disk that
// refuses the write refuses it too; without a word "Add" or a snooze would
// seem to do nothing.
//
// Every add the user asks for goes through these two: "Add New Alarm" and
// "Copy This Alarm" in the editor and the list window, the tray's "Add Alarm"
// and instant alarms, the Options dialog's templates, and a snooze.
#pragma once
#include <windows.h>
#include <cstdint>

// AddAlarmRecord (core/add_record.h); when the table is full, the message
// box over owner says so. 0 when no record was added.
uint32_t AddAlarmRecordFor(HWND owner, uint32_t* alsoHeld = nullptr);
// AddNewAlarm (scheduler/schedule.h), with the same message.
uint32_t AddNewAlarmFor(HWND owner);
// The message alone, for adds of many alarms at once (an import).
void SayDatabaseFull(HWND owner);
inline constexpr char kCannotWriteDatabase[] = "The alarm database cannot be written";
// kCannotWriteDatabase, with the file and why (the disk is full, say): what
// the user just did is not on the disk.
void SayCannotWrite(HWND owner);
// Adds and writes that fail say so: a full table with SayDatabaseFull, any
// other refusal with SayCannotWrite. Returns ok.
bool SayUnlessWritten(HWND owner, bool ok);
