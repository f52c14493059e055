// Calendar files dropped on the list window are imported; the list then
// shows what they added. Other files are passed over.
#include <windows.h>
#include <shellapi.h>

#include "core/state.h"
#include "list/list_internal.h"
#include "list/list_window.h"
#include "platform/handles.h"
#include "ui/calendar_import.h"

namespace {

constexpr UINT kMaxDropped = 16;

bool IsCalendarFile(const char* path) {
    const int length = lstrlenA(path);
    return length > 4 && lstrcmpiA(path + length - 4, ".ics") == 0;
}

}  // namespace

void OnDropFiles(HWND window, HDROP files) {
    UniqueDrop drop(files);
    const UINT count = DragQueryFileA(drop.Get(), 0xFFFFFFFF, nullptr, 0);
    bool imported = false;
    for (UINT i = 0; i < count && i < kMaxDropped; ++i) {
        char path[MAX_PATH] = {};
        const UINT length = DragQueryFileA(drop.Get(), i, path, MAX_PATH);
        if (length == 0 || length >= MAX_PATH || !IsCalendarFile(path)) continue;
        ImportAndTell(window, path);
        imported = true;
    }
    if (imported) RefillList();
}

void RefillOpenList() {
    if (ListOpen && ListControls.window) RefillList();
}
