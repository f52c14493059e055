// The tray icon: its record for the shell and its tip.
#include "ui/tray_icon.h"

#include "core/state.h"
#include "platform/handles.h"
#include "resources/resource.h"
#include "store/text.h"
#include "ui/app.h"

const char kAlarmsBeingModified[] = "Alarms Being Modified";

namespace {

UniqueIcon TrayIconImage;
// Whether the icon belongs in the tray: set when it is added, cleared only
// when it is removed on purpose ("/s", the end of the program). A recreated
// taskbar gets the icon back only while this is set.
bool IconWanted = false;
char TipShown[kTrayTipSize] = {};
NOTIFYICONDATAA LastRecord = {};
DWORD LastOperation = NIM_DELETE;
UINT VersionAsked = 0;

// The record as Windows Vista and later know it: one icon handle more than
// the headers of the system this program is built for.
struct NotifyIconRecord {
    NOTIFYICONDATAA data;
    HICON balloonIcon;
};

// At the system's small-icon size (16 pixels at 96 DPI, 24 at 144), which
// is what the notification area draws.
HICON TrayIcon() {
    if (!TrayIconImage)
        TrayIconImage.Reset(static_cast<HICON>(
            LoadImageA(AppInstance, MAKEINTRESOURCEA(IDI_STOPWATCH_SMALL), IMAGE_ICON,
                       GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0)));
    return TrayIconImage.Get();
}

// Every call carries the callback, the icon and the tip, in the record of
// the fourth version of the protocol: the keyboard reaches the icon as
// itself (NIN_KEYSELECT, WM_CONTEXTMENU at the icon) rather than as a mouse,
// and the tip is shown only when the record asks for it.
void NotifyShell(DWORD operation) {
    NotifyIconRecord full = {};
    NOTIFYICONDATAA& record = full.data;
    record.cbSize = sizeof full;
    record.hWnd = MainWindow;
    record.uID = 0;
    record.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP | kTrayShowTip;
    record.uCallbackMessage = MsgTray;
    record.hIcon = TrayIcon();
    record.uVersion = kTrayVersion4;
    CopyTextCut(record.szTip, TipShown, kTrayTipSize);
    LastRecord = record;
    Shell_NotifyIconA(operation, &record);  // a failure is not reported
    if (operation == NIM_SETVERSION) {
        VersionAsked = record.uVersion;
        return;
    }
    LastOperation = operation;
    if (operation == NIM_ADD) NotifyShell(NIM_SETVERSION);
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
    CutTrayTip(ListOpen ? kAlarmsBeingModified : StatusText, TipShown);
    if (IconWanted) NotifyShell(NIM_MODIFY);
}

void RemoveTrayIcon() {
    if (!IconWanted) return;
    IconWanted = false;
    NotifyShell(NIM_DELETE);
}

void OnTaskbarCreated() {
    // A new taskbar may come with a new DPI (the user changed the scaling).
    TrayIconImage.Reset();
    if (IconWanted) NotifyShell(NIM_ADD);
}

void GiveTrayFocusBack() {
    if (IconWanted) NotifyShell(NIM_SETFOCUS);
}

const char* CurrentTrayTip() { return TipShown; }
UINT TrayVersionAsked() { return VersionAsked; }
bool TrayIconWanted() { return IconWanted; }
const NOTIFYICONDATAA& LastTrayRecord() { return LastRecord; }
DWORD LastTrayOperation() { return LastOperation; }
