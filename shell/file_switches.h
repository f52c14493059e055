// "/export FILE" and "/import FILE": the program does the one job and ends,
// without a tray icon or a window of its own.
//
// The export reads the database beside a running instance (with sharing)
// and changes nothing. The import goes to the running instance when there
// is one (WM_COPYDATA), so that one program writes the database; otherwise
// this process adds the alarms, tells the result and ends.
#pragma once
#include "core/command_line.h"

// The process's exit code: 0 done, 1 not done (no file named, the file or
// the database could not be used, no running instance took the import).
unsigned RunFileSwitch(const FileSwitch& fileSwitch);
