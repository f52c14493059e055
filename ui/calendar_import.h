// One import of an .ics file with its answer in the message box, as the
// tray item, the "/import" switch, a second start's hand-over and a file
// dropped on the list window all give it.
//
// The box says "N imported", "N as a one-off" (of those, rules the program
// could not say, taken as their next occurrence) and "N skipped" (past,
// cancelled, unreadable or already there), with ", N lines could not be
// read" when lines of the file were passed over; its fourth line says why
// a file added nothing, or "N in an unknown time zone, taken as local". A full database first shows the database-full message.
// Alarms that would start a program or end the Windows session are imported
// only when the user says so in a question first (a calendar file may come
// from anyone).
#pragma once
#include <windows.h>

#include "ical/calendar_files.h"

ics::ImportResult ImportAndTell(HWND owner, const char* path);

// The lines of the answer, for the box and for tests.
void ImportAnswer(const ics::ImportResult& result, char (&lines)[4][64]);
