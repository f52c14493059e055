// The tray icon: its record for the shell, its tip, its mouse messages and
// the menu. The menu commands themselves live in tray_commands.cpp.
#include "shell/tray.h"

#include <shellapi.h>

#include "platform/handles.h"
#include "resources/resource.h"
#include "scheduler/alarm_time.h"
#include "shell/app.h"
#include "shell/state.h"
#include "shell/status.h"
#include "store/text.h"

namespace {

struct IconTraits {
    using Type = HICON;
    static Type Invalid() { return nullptr; }
    static void Close(Type h) { DestroyIcon(h); }
};
using UniqueIcon = UniqueHandle<IconTraits>;

constexpr const char* kListOpenTip = "Alarms Being Modified";

UniqueIcon TrayIconImage;
// Whether the icon belongs in the tray: set when it is added, cleared only
// when it is removed on purpose ("/s", the end of the program). A recreated
// taskbar gets the icon back only while this is set.
bool IconWanted = false;
char TipShown[kTrayTipSize] = {};
NOTIFYICONDATAA LastRecord = {};
DWORD LastOperation = NIM_DELETE;

HICON TrayIcon() {
    if (!TrayIconImage)
        TrayIconImage.Reset(static_cast<HICON>(LoadImageA(
            AppInstance, MAKEINTRESOURCEA(IDI_STOPWATCH_SMALL), IMAGE_ICON, 16, 16, 0)));
    return TrayIconImage.Get();
}

// Every call carries the callback, the icon and the tip, in the record's
// first (88-byte) version, which every shell understands.
void NotifyShell(DWORD operation) {
    NOTIFYICONDATAA record = {};
    record.cbSize = NOTIFYICONDATAA_V1_SIZE;
    record.hWnd = MainWindow;
    record.uID = 0;
    record.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    record.uCallbackMessage = MsgTray;
    record.hIcon = TrayIcon();
    CopyTextCut(record.szTip, TipShown, kTrayTipSize);
    LastRecord = record;
    LastOperation = operation;
    Shell_NotifyIconA(operation, &record);  // a failure is not reported
}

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

void CutTrayTip(const char* text, char* out) {
    uint32_t length = TextLength(text);
    if (length < kTrayTipSize) {
        CopyTextCut(out, text, kTrayTipSize);
        return;
    }
    // Room for the text and "...": step by characters so that a double-byte
    // character is never split, and end at a word where one is near.
    const uint32_t room = kTrayTipSize - 1 - 3;
    uint32_t cut = 0;
    uint32_t lastSpace = 0;
    while (cut < room) {
        uint32_t step = IsDBCSLeadByte(static_cast<BYTE>(text[cut])) && text[cut + 1] ? 2 : 1;
        if (cut + step > room) break;
        if (text[cut] == ' ') lastSpace = cut;
        cut += step;
    }
    if (text[cut] != ' ' && lastSpace > room - 16) cut = lastSpace;
    while (cut > 0 && text[cut - 1] == ' ') --cut;
    for (uint32_t i = 0; i < cut; ++i) out[i] = text[i];
    out[cut] = 0;
    CopyTextCut(out + cut, "...", kTrayTipSize - cut);
}

void AddTrayIcon(const char* tip) {
    CutTrayTip(tip, TipShown);
    IconWanted = true;
    NotifyShell(NIM_ADD);
}

void RefreshTrayTip() {
    CutTrayTip(ListOpen ? kListOpenTip : StatusText, TipShown);
    if (IconWanted) NotifyShell(NIM_MODIFY);
}

void RemoveTrayIcon() {
    if (!IconWanted) return;
    IconWanted = false;
    NotifyShell(NIM_DELETE);
}

void OnTaskbarCreated() {
    if (IconWanted) NotifyShell(NIM_ADD);
}

void OnTrayMessage(WPARAM iconId, LPARAM mouseMessage) {
    if (iconId != 0) return;
    if (!ListOpen) {
        ComputeStatus();
        RefreshTrayTip();
    } else {
        SetForegroundWindow(MainWindow);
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
    AppendItem(m, IDM_INFO, "Vok Info...");
    AppendItem(m, IDM_HELP, "Help");
    AppendItem(m, IDM_STATUS, "Status...");
    if (full) AppendItem(m, IDM_OPTIONS, "Options...");
    AppendMenuA(m, MF_SEPARATOR, 0, nullptr);
    if (full) AppendItem(m, IDM_NEXT_ALARMS, "Next Alarms");
    AppendItem(m, IDM_ON_OFF, Settings.AlarmsOn == 1 ? "Turn Alarms Off" : "Turn Alarms On");
    AppendItem(m, IDM_PAUSE, Paused ? "Resume Alarms" : "Pause Alarms");
    if (full) {
        AppendItem(m, IDM_TEST, "Test Alarm");
        AppendItem(m, IDM_ADD, "Add Alarm");
        // Once appended, the submenu is destroyed with the menu.
        if (AppendMenuA(m, MF_POPUP, reinterpret_cast<UINT_PTR>(instant.Get()), "Instant"))
            instant.Release();
    }
    AppendMenuA(m, MF_SEPARATOR, 0, nullptr);
    AppendItem(m, IDM_EXIT, "Exit");
    return menu;
}

const char* CurrentTrayTip() { return TipShown; }
bool TrayIconWanted() { return IconWanted; }
const NOTIFYICONDATAA& LastTrayRecord() { return LastRecord; }
DWORD LastTrayOperation() { return LastOperation; }
