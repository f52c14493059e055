// One import of an .ics file with its answer in the message box, as the
// tray item, the "/import" switch, a second start's hand-over and a file
// dropped on the list window all give it.
//
// The box says "N imported", "N as a one-off" (of those, rules the program
// could not say, taken as their next occurrence) and "N skipped" (past,
// cancelled, unreadable, already there or refused), with ", N lines could
// not be read" when lines of the file were passed over; its fourth line says
// why a file added nothing, or how many paths to other computers were left
// out, or that the last free places were kept, or "N in an unknown time
// zone, taken as local". A full database, or one that refused a write,
// first shows its message.
// Alarms that would use a file or folder, start a program or end the
// Windows session are imported only when the user says so in a question
// first (a calendar file may come from anyone), and so is an import of more
// than 500 alarms; Cancel is those questions' default.
#pragma once
#include <windows.h>

#include "ical/calendar_files.h"

// added, when given, runs once the alarms are in and before the answer is
// shown, so that the schedule need not wait for the user to read it.
ics::ImportResult ImportAndTell(HWND owner, const char* path, void (*added)() = nullptr);
// The same for a file read and planned already (on a worker).
ics::ImportResult AddAndTell(HWND owner, const ics::PlannedFile& planned, void (*added)() = nullptr);

// The lines of the answer, for the box and for tests.
void ImportAnswer(const ics::ImportResult& result, char (&lines)[4][64]);
