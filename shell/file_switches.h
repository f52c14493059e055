// "/export FILE", "/import FILE" and "/add TEXT": the program does the one
// job and ends, without a tray icon or a window of its own.
//
// The export reads the database beside a running instance (with sharing)
// and changes nothing. The import goes to the running instance when there
// is one (WM_COPYDATA), so that one program writes the database; otherwise
// this process adds the alarms, tells the result and ends. "/add" goes the
// same way, with the Quick Alarm line; the box says why a line was not
// added.
#pragma once
#include "core/command_line.h"

// The process's exit code: 0 done, 1 not done (no file named or a name too
// long, the file or the database could not be used, no running instance took
// the import, an import that stored none of the alarms it was to add, the
// line was not understood or its alarm not added).
unsigned RunFileSwitch(const FileSwitch& fileSwitch);
