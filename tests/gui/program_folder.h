// What the GUI fixtures share: the fixed "now" of their alarms, and a folder
// of its own under %TEMP% as ProgramFolder, holding a fresh alarm database
// whose blank first alarm is deleted, so that the alarms a test adds take
// slots 1, 2, 3, ... in order.
#pragma once
#include <windows.h>

#include <cstdio>
#include <string>

#include "core/alarm_time.h"
#include "core/state.h"
#include "platform/handles.h"
#include "store/alarm_table.h"
#include "store/text.h"
#include "tests/support/ticks.h"

namespace guitest {

// 15 June 2030 (a Saturday), 12:00:00.000 local: far from midnight, so that
// "later today" stays today.
inline AlarmTime FixedNow() { return TicksAt(2030, 6, 15, 12); }

// Makes the folder (its name ends with the separator) and opens the database
// there as AlarmTable; false when the database cannot be made.
inline bool MakeProgramFolder(const char* tag, char* folder, size_t size) {
    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    static int serial = 0;
    std::snprintf(folder, size, "%svok-%s-%lu-%d\\", temp, tag, GetCurrentProcessId(), ++serial);
    CreateDirectoryA(folder, nullptr);
    CopyTextCut(ProgramFolder, folder, kProgramFolderSize);
    AlarmTable.CloseRecordFile();
    if (!OpenAlarmTable(AlarmTable, (std::string(folder) + kDatabaseFileName).c_str())) return false;
    AlarmTable.DeleteRecord(1);
    return true;
}

// Closes the database and removes the folder with everything in it.
inline void RemoveTree(const std::string& folder) {
    WIN32_FIND_DATAA found;
    if (UniqueFind find{FindFirstFileA((folder + "*").c_str(), &found)}) {
        do {
            std::string name = found.cFileName;
            if (name == "." || name == "..") continue;
            std::string path = folder + name;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveTree(path + "\\");
            else
                DeleteFileA(path.c_str());
        } while (FindNextFileA(find.Get(), &found));
    }
    RemoveDirectoryA(folder.c_str());
}
// A fixture whose SetUp skipped before making its folder has none: nothing
// is removed then (an empty name would mean the current directory).
inline void RemoveProgramFolder(const std::string& folder) {
    AlarmTable.CloseRecordFile();
    if (folder.size() < 4 || folder.compare(1, 2, ":\\") != 0 || folder.back() != '\\') return;
    RemoveTree(folder);
}

}  // namespace guitest
