// Drawing a file from a folder for the random kinds and the wallpaper.
#include <vector>

#include "core/state.h"
#include "firing/action_calls.h"
#include "firing/actions.h"
#include "platform/handles.h"
#include "store/alarm_table.h"
#include "store/text.h"

bool PickRandomFile(char* folder, uint32_t size, const char* pattern) {
    // The matched names are kept in memory, in the order the search lists
    // them, rather than written as 260-byte records to a scratch file in the
    // current directory: that file cannot be made wherever the current
    // directory is not writable (as at logon). The draw is the same either
    // way: r = GetTickCount() mod 10,000, index = r * count / 10,000 (the
    // remainder dropped), counting every match, and the drawn name is
    // appended to the folder after a backslash.
    char search[2 * MAX_PATH];
    uint32_t used = TextLength(folder);
    // A cut pattern would search for other names.
    if (used + TextLength(pattern) >= sizeof search) return false;
    CopyTextCut(search, folder, sizeof search);
    CopyTextCut(search + used, pattern, sizeof search - used);

    // The matched names one after the other, each ended by its zero.
    std::vector<char> names;
    std::vector<size_t> starts;
    WIN32_FIND_DATAA match;
    UniqueFind find(FindFirstFileA(search, &match));
    if (!find) return false;
    // Every match counts: the search does not tell files from folders, so
    // subfolders and the "." and ".." entries are drawn like files.
    do {
        match.cFileName[MAX_PATH - 1] = 0;
        starts.push_back(names.size());
        names.insert(names.end(), match.cFileName, match.cFileName + TextLength(match.cFileName) + 1);
    } while (FindNextFileA(find.Get(), &match));
    if (starts.empty()) return false;

    uint64_t r = CurrentActionCalls().TickCount() % 10000;
    const char* drawn = names.data() + starts[static_cast<size_t>(r * starts.size() / 10000)];

    // A drawn path that does not fit would name another file: no file then.
    uint32_t folderLength = TextLength(folder);
    if (folderLength + 1 + TextLength(drawn) + 1 > size) return false;
    folder[folderLength] = '\\';
    CopyTextCut(folder + folderLength + 1, drawn, size - folderLength - 1);
    return true;
}

void PickAlarmFile() {
    const char* pattern = ActionOf(WorkingAlarm.Action).randomPattern;
    if (!pattern) return;
    // No match gives no file: the wave kinds play the default sound and the
    // run kinds run nothing, instead of acting on the folder itself.
    if (!PickRandomFile(WorkingAlarm.FilePath, sizeof WorkingAlarm.FilePath, pattern))
        WorkingAlarm.FilePath[0] = 0;
}
