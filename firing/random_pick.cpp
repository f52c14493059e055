// Drawing a file from a folder for the random kinds and the wallpaper.
#include <string>
#include <vector>

#include "firing/action_calls.h"
#include "firing/actions.h"
#include "platform/handles.h"
#include "shell/state.h"
#include "store/text.h"

bool PickRandomFile(char* folder, uint32_t size, const char* pattern) {
    // The names are kept in memory: a scratch file in the current directory
    // fails wherever that directory is not writable (as at logon).
    char search[2 * MAX_PATH];
    CopyTextCut(search, folder, sizeof search);
    uint32_t used = TextLength(search);
    CopyTextCut(search + used, pattern, sizeof search - used);

    std::vector<std::string> names;
    WIN32_FIND_DATAA match;
    UniqueFind find(FindFirstFileA(search, &match));
    if (!find) return false;
    // Every match counts, folders and the "." and ".." entries too.
    do {
        match.cFileName[MAX_PATH - 1] = 0;
        names.emplace_back(match.cFileName);
    } while (FindNextFileA(find.Get(), &match));
    if (names.empty()) return false;

    uint64_t r = CurrentActionCalls().TickCount() % 10000;
    size_t index = static_cast<size_t>(r * names.size() / 10000);

    // A drawn path that does not fit would name another file: no file then.
    uint32_t folderLength = TextLength(folder);
    if (folderLength + 1 + names[index].size() + 1 > size) return false;
    folder[folderLength] = '\\';
    CopyTextCut(folder + folderLength + 1, names[index].c_str(), size - folderLength - 1);
    return true;
}

void PickAlarmFile() {
    const char* pattern = nullptr;
    if (WorkingAlarm.Action == 1)
        pattern = "/*.wav";
    else if (WorkingAlarm.Action == 4)
        pattern = "/*.*";
    else
        return;
    // No match gives no file: the wave kinds play the default sound and the
    // run kinds run nothing, instead of acting on the folder itself.
    if (!PickRandomFile(WorkingAlarm.FilePath, sizeof WorkingAlarm.FilePath, pattern))
        WorkingAlarm.FilePath[0] = 0;
}
