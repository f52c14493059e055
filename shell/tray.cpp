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

// Whether the last key the open menu saw was Escape: the menu then closed
// without a choice, and the keyboard goes back to the notification area.
bool MenuEscaped = false;

LRESULT CALLBACK WatchMenuKeys(int code, WPARAM wParam, LPARAM lParam) {
    const MSG* message = reinterpret_cast<const MSG*>(lParam);
    if (code == MSGF_MENU && message && message->message == WM_KEYDOWN)
        MenuEscaped = message->wParam == VK_ESCAPE;
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// At the place the shell gives: the icon for the keyboard, the pointer for
// the mouse.
void ShowTrayMenu(int x, int y) {
    UniqueMenu menu = BuildTrayMenu();
    if (!menu) return;
    // Without being the foreground window the menu would not close when the
    // user clicks elsewhere.
    SetForegroundWindow(MainWindow);
    MenuEscaped = false;
    UniqueHook keys(SetWindowsHookExA(WH_MSGFILTER, WatchMenuKeys, nullptr, GetCurrentThreadId()));
    // The choice is returned rather than sent, so that "no choice" can be
    // told apart; it then arrives as the menu would have sent it.
    const UINT chosen = static_cast<UINT>(
        TrackPopupMenuEx(menu.Get(), TPM_RIGHTALIGN | TPM_TOPALIGN | TPM_LEFTBUTTON | TPM_RETURNCMD,
                         x, y, MainWindow, nullptr));
    keys.Reset();
    if (chosen != 0) PostMessageA(MainWindow, WM_COMMAND, MAKEWPARAM(chosen, 0), 0);
    // Lets the shell see the switch of the foreground window; otherwise the
    // next right click on the icon may open a menu that closes at once.
    PostMessageA(MainWindow, WM_NULL, 0, 0);
    if (chosen == 0 && MenuEscaped) GiveTrayFocusBack();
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

void OnTrayMessage(WPARAM place, LPARAM event) {
    if (HIWORD(event) != 0) return;  // another icon's
    // The hidden main window becomes the foreground window only for the menu:
    // taking the foreground on every message would leave the list window,
    // just opened by the press, inactive by the release.
    if (!ListOpen) {
        ComputeStatus();
        RefreshTrayTip();
    }
    switch (LOWORD(event)) {
    // The right button, Shift+F10 or the menu key.
    case WM_CONTEXTMENU:
        ShowTrayMenu(static_cast<short>(LOWORD(place)), static_cast<short>(HIWORD(place)));
        break;
    // The press opens the list at once; the release's NIN_SELECT then finds
    // it open. Enter and Space at the icon are NIN_KEYSELECT.
    case WM_LBUTTONDOWN:
    case NIN_SELECT:
    case NIN_KEYSELECT:
        if (WindowsInTheWay()) break;
        WindowRequest = RequestList;
        PostMessageA(MainWindow, MsgWindowRequest, 0, 0);
        break;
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
    // Adds an alarm without taking over what the open windows work on.
    AppendItem(m, IDM_QUICK, "&Quick Alarm...");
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
