// The tray icon's mouse messages and its menu. The menu commands themselves
// live in tray_commands.cpp.
#include "shell/tray.h"

#include "core/alarm_time.h"
#include "core/state.h"
#include "resources/resource.h"
#include "scheduler/status.h"
#include "ui/app.h"
#include "ui/tray_icon.h"

namespace {

void ShowTrayMenu() {
    UniqueMenu menu = BuildTrayMenu();
    if (!menu) return;
    POINT pointer = {};
    GetCursorPos(&pointer);
    // Without being the foreground window the menu would not close when the
    // user clicks elsewhere.
    SetForegroundWindow(MainWindow);
    TrackPopupMenuEx(menu.Get(), TPM_RIGHTALIGN | TPM_TOPALIGN | TPM_LEFTBUTTON, pointer.x,
                     pointer.y, MainWindow, nullptr);
    // Lets the shell see the switch of the foreground window; otherwise the
    // next right click on the icon may open a menu that closes at once.
    PostMessageA(MainWindow, WM_NULL, 0, 0);
}

bool AppendItem(HMENU menu, UINT id, const char* text) {
    return AppendMenuA(menu, MF_STRING, id, text) != 0;
}

UniqueMenu BuildInstantMenu() {
    UniqueMenu instant(CreatePopupMenu());
    if (!instant) return instant;
    for (uint32_t i = 0; i < kPresetCount; ++i)
        AppendItem(instant.Get(), IDM_INSTANT_FIRST + i, PresetLabel(i));
    return instant;
}

}  // namespace

void OnTrayMessage(WPARAM iconId, LPARAM mouseMessage) {
    if (iconId != 0) return;
    // The hidden main window becomes the foreground window only for the menu:
    // taking the foreground on every message would leave the list window,
    // just opened by the press, inactive by the release.
    if (!ListOpen) {
        ComputeStatus();
        RefreshTrayTip();
    }
    if (mouseMessage == WM_RBUTTONDOWN) ShowTrayMenu();
    if (mouseMessage == WM_LBUTTONDOWN && !WindowsInTheWay()) {
        WindowRequest = RequestList;
        PostMessageA(MainWindow, MsgWindowRequest, 0, 0);
    }
}

bool WindowsInTheWay() {
    // The editor opened from this menu (Add Alarm, Instant) works on
    // CurrentRecord and WorkingAlarm: the list window and the Options dialog
    // would open editors of their own over it and take both over.
    return ListOpen || OptionsOpen || EditorOpen;
}

UniqueMenu BuildTrayMenu() {
    // With the list window, the Options dialog or the editor open only the
    // items that cannot reach the alarms are offered.
    const bool full = !WindowsInTheWay();
    UniqueMenu instant;
    if (full) {
        instant = BuildInstantMenu();
        if (!instant) return UniqueMenu();
    }
    UniqueMenu menu(CreatePopupMenu());
    if (!menu) return menu;
    HMENU m = menu.Get();
    // Each item has a letter of its own to choose it by; the texts shown
    // stay as they are.
    AppendItem(m, IDM_INFO, "&Vok Info...");
    AppendItem(m, IDM_HELP, "&Help");
    AppendItem(m, IDM_STATUS, "&Status...");
    if (full) AppendItem(m, IDM_OPTIONS, "&Options...");
    AppendMenuA(m, MF_SEPARATOR, 0, nullptr);
    if (full) AppendItem(m, IDM_NEXT_ALARMS, "&Next Alarms");
    AppendItem(m, IDM_ON_OFF, Settings.AlarmsOn == 1 ? "T&urn Alarms Off" : "T&urn Alarms On");
    AppendItem(m, IDM_PAUSE, Paused ? "&Resume Alarms" : "&Pause Alarms");
    if (full) {
        AppendItem(m, IDM_TEST, "&Test Alarm");
        AppendItem(m, IDM_ADD, "&Add Alarm");
        // Once appended, the submenu is destroyed with the menu.
        if (AppendMenuA(m, MF_POPUP, reinterpret_cast<UINT_PTR>(instant.Get()), "&Instant"))
            instant.Release();
        // Bold: what a left click on the icon opens too.
        SetMenuDefaultItem(m, IDM_NEXT_ALARMS, FALSE);
    }
    AppendMenuA(m, MF_SEPARATOR, 0, nullptr);
    // An export only reads; an import adds alarms, so it waits like the rest.
    AppendItem(m, IDM_EXPORT, "&Export Alarms...");
    if (full) AppendItem(m, IDM_IMPORT, "I&mport Alarms...");
    AppendItem(m, IDM_EXIT, "E&xit");
    return menu;
}
