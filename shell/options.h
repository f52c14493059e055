// The Options dialog (1021).
#pragma once
#include <windows.h>
#include <cstdint>

#include "core/state.h"

void RunOptionsDialog(HWND owner);

// The auto-start entry: HKCU\<kRunKey>, value "VokAlarm.exe" = "<full path>" /q.
constexpr const char* kRunKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
inline constexpr const char* kRunValueName = kProgramFileName;  // the same name
constexpr uint32_t kRunPathSize = 1024;  // the program's path; more than MAX_PATH

// The program's full path: the running module's own file name, whatever the
// file is called (a search for "VokAlarm.exe" would find any file of that
// name planted in the current folder or on the path first). False, with out
// empty, when it does not fit in size characters: a cut path would start
// some other file, or none.
bool ProgramPath(char* out, uint32_t size);
// '"' path '" /q'; false, with out empty, when it does not fit whole.
bool FormatRunValue(const char* path, char* out, uint32_t size);
// Writes or deletes the Run value; writing returns false when nothing was
// stored (no path that fits, or the registry refused).
bool WriteRunValue();
void DeleteRunValue();
