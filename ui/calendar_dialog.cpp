#include "ui/calendar_dialog.h"

#include "core/state.h"
#include "platform/handles.h"
#include "platform/late_dlls_win.h"
#include "ui/app.h"

namespace {

constexpr char kFilter[] = "iCalendar (*.ics)\0*.ics\0";

RECT WorkAreaOf(HWND window) {
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof monitor;
    RECT area = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if (GetMonitorInfoA(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor))
        area = monitor.rcWork;
    return area;
}

// With no window of ours on screen, the dialog is owned by a window of no
// size at the centre of the screen: seen by the system, not by the user.
UniqueWindow MakeStandIn() {
    RECT area = WorkAreaOf(nullptr);
    return UniqueWindow(CreateWindowExA(WS_EX_TOOLWINDOW, "Static", "", WS_POPUP | WS_VISIBLE,
                                        (area.left + area.right) / 2, (area.top + area.bottom) / 2,
                                        0, 0, nullptr, nullptr, AppInstance, nullptr));
}

// Centred on its owner, and kept inside the owner's work area.
void CentreOnOwner(HWND dialog) {
    HWND owner = GetWindow(dialog, GW_OWNER);
    RECT own = {}, box = {};
    GetWindowRect(owner, &own);
    GetWindowRect(dialog, &box);
    const RECT area = WorkAreaOf(owner);
    const int width = box.right - box.left, height = box.bottom - box.top;
    int x = (own.left + own.right - width) / 2;
    int y = (own.top + own.bottom - height) / 2;
    if (x + width > area.right) x = area.right - width;
    if (y + height > area.bottom) y = area.bottom - height;
    if (x < area.left) x = area.left;
    if (y < area.top) y = area.top;
    SetWindowPos(dialog, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The explorer-style dialog's hook is a child of the real dialog.
UINT_PTR CALLBACK PlaceDialog(HWND hook, UINT message, WPARAM, LPARAM lParam) {
    if (message == WM_NOTIFY && reinterpret_cast<NMHDR*>(lParam)->code == CDN_INITDONE)
        CentreOnOwner(GetParent(hook));
    return 0;
}

}  // namespace

HWND VisibleOwner() {
    if (!MainWindow) return nullptr;
    HWND last = GetLastActivePopup(MainWindow);
    return last && last != MainWindow && IsWindowVisible(last) ? last : nullptr;
}

bool ChooseCalendarFile(CalendarDialog kind, char* path) {
    UniqueWindow standIn;
    HWND owner = VisibleOwner();
    if (!owner) {
        standIn = MakeStandIn();
        owner = standIn.Get();
    }
    OPENFILENAMEA dialog = {};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = kFilter;
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = path;
    dialog.nMaxFile = MAX_PATH;
    dialog.lpstrDefExt = "ics";
    dialog.lpfnHook = PlaceDialog;
    // The program keeps every file in its own folder; the dialog must not
    // move the current directory elsewhere.
    dialog.Flags = OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_EXPLORER |
                   OFN_ENABLEHOOK | OFN_ENABLESIZING;
    if (kind == CalendarDialog::Export) {
        dialog.lpstrTitle = "Export Alarms";
        dialog.Flags |= OFN_OVERWRITEPROMPT;
        return late::GetSaveFileNameA(&dialog) != 0;
    }
    dialog.lpstrTitle = "Import Alarms";
    dialog.Flags |= OFN_FILEMUSTEXIST;
    return late::GetOpenFileNameA(&dialog) != 0;
}
