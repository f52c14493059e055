// The tray's "Export Alarms..." and "Import Alarms..." with the common save
// and open dialogs, and the import that a second start hands over to the
// running instance with WM_COPYDATA.
#pragma once
#include <windows.h>

// dwData of the WM_COPYDATA that carries a file to import: its full path,
// zero-terminated, at most MAX_PATH bytes.
constexpr ULONG_PTR kImportHandOver = 0x564B4943;  // "VKIC"

void ExportAlarmsCommand();
void ImportAlarmsCommand();

// WM_COPYDATA: takes the path and posts MsgImportFile, so that the sender
// is not held while the answer is on screen. TRUE when the path was taken.
// Taken only from a window of another process running this same program
// file, and not while a window works on the alarms.
LRESULT OnImportHandOver(HWND sender, const COPYDATASTRUCT* data);
// MsgImportFile: imports the files handed over, one after the other.
void ImportHandedFiles();
// MsgImportPlanned: a file read and planned on a worker (lParam, a
// heap-allocated ics::PlannedFile, or null), whose alarms now go in.
void OnImportPlanned(LPARAM planned);
// TimerImportWait: a planned file waits for the windows that work on the
// alarms to close.
void OnImportWait();
// A file is being imported (planned, added, or waiting to be).
bool ImportUnderWay();

// True for the program's own files (its database with its journal and
// temporary file, settings, program and help page), by identity: an export
// never writes over them.
bool IsProgramFile(const char* path);
// The path's full form fits MAX_PATH: a longer one is refused, never cut.
bool FitsAsPath(const char* path);
