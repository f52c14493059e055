// The "Next Alarms" window: its class, its creation, its notifications and
// its closing. The rows are list_fill.cpp, the toolbar commands and keys
// list_commands.cpp, the sizes and places list_layout.cpp.
#include "list/list_window.h"

#include <commctrl.h>

#include "core/state.h"
#include "list/list_internal.h"
#include "platform/timers.h"
#include "resources/resource.h"
#include "ui/app.h"
#include "ui/idle.h"
#include "ui/toolbar.h"
#include "ui/tray_icon.h"

ListWindowControls ListControls;

namespace {

// Left to right; image k is bitmap 100 + k, -1 a separator.
constexpr ToolButton kListButtons[] = {
    {0, IDT_SAVE_CLOSE, false},
    {2, IDT_ON_OFF, true},
    {-1, 0, false},
    {3, IDT_ADD, false},
    {4, IDT_COPY, false},
    {5, IDT_DELETE, false},
    {6, IDT_TEST, false},
    {-1, 0, false},
    {9, IDT_GOTO, false},
    {10, IDT_SEARCH, false},
    {-1, 0, false},
    {11, IDT_HELP, false},
};

// The main window's alarm timer stays stopped while the list is open, so
// that nothing fires under an alarm that is being changed.
void StopAlarmTimer() { platform::StopMainTimer(TimerAlarm); }

// The shell takes a while to answer: the tip says "Alarms Being Modified"
// once the window is on screen.
void RefreshTip(HWND) { RefreshTrayTip(); }

HWND CreateStatusBar(HWND window) {
    return CreateWindowExA(0, kStatusBarClass, "", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, window,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDC_LW_STATUS)),
                           AppInstance, nullptr);
}

LRESULT OnCreate(HWND window) {
    ListOpen = true;
    StopAlarmTimer();
    WhenIdle(RefreshTip, window);
    WindowRequest = RequestNone;
    EditorMode = Existing;

    ListControls = ListWindowControls();
    ListControls.window = window;
    ListControls.dpi = DpiOf(window);
    ListControls.toolbar = CreateAlarmToolbar(window, kListButtons);
    ListControls.status = CreateStatusBar(window);
    RECT client = {};
    GetClientRect(window, &client);
    LayOutList(client.right, client.bottom);  // the status parts, before their texts
    RefreshListStatus();
    ListControls.list = CreateAlarmList(window);
    LayOutList(client.right, client.bottom);
    if (Settings.AlarmsOn)
        SendMessageA(ListControls.toolbar, TB_CHECKBUTTON, IDT_ON_OFF, MAKELPARAM(TRUE, 0));
    FillList(ListControls.list);
    SetTimer(window, IDT_LW_CLOCK, 1000, nullptr);
    SetFocus(ListControls.list);
    return 0;
}

LRESULT OnNotify(HWND window, NMHDR* header) {
    switch (header->code) {
    // The text of button 3 follows AlarmsOn, so it is asked for each time.
    case TTN_GETDISPINFOA:
    case TTN_GETDISPINFOW:
        AnswerToolbarTip(reinterpret_cast<LPARAM>(header));
        return 0;
    case NM_DBLCLK:
        if (header->hwndFrom == ListControls.list) OpenFocusedAlarm(window);
        return 0;
    case LVN_KEYDOWN:
        if (header->hwndFrom == ListControls.list)
            OnListKey(window, reinterpret_cast<NMLVKEYDOWN*>(header)->wVKey);
        return 0;
    }
    return 0;
}

void OnSize(WPARAM type, LPARAM size) {
    SendMessageA(ListControls.toolbar, WM_SIZE, type, size);
    SendMessageA(ListControls.status, WM_SIZE, type, size);
    LayOutList(LOWORD(size), HIWORD(size));
}

}  // namespace

void CloseListWindow(HWND window) {
    if (AlarmTimerArmed && !Settings.AlarmsOn) {
        StopAlarmTimer();
        AlarmTimerArmed = false;
    }
    ListOpen = false;
    if (MainWindow) PostMessageA(MainWindow, MsgListClosed, 0, 0);
    DestroyWindow(window);
}

LRESULT CALLBACK ListWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        return OnCreate(window);
    case WM_SIZE:
        OnSize(wParam, lParam);
        return 0;
    // Opened or activated again, the window hands the keys to its rows.
    case WM_SETFOCUS:
        if (ListControls.list) SetFocus(ListControls.list);
        return 0;
    case WM_DPICHANGED:
        OnListDpiChanged(window, HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
        return 0;
    case WM_TIMER:
        if (wParam == IDT_LW_CLOCK) RefreshListStatus();
        return 0;
    case MsgToolKey:
        PressToolButton(ListControls.toolbar, static_cast<uint32_t>(wParam));
        return 0;
    case WM_NOTIFY:
        return OnNotify(window, reinterpret_cast<NMHDR*>(lParam));
    case WM_COMMAND:
        OnListCommand(window, LOWORD(wParam));
        return 0;
    case WM_CLOSE:
        CloseListWindow(window);
        return 0;
    case WM_DROPFILES:
        OnDropFiles(window, reinterpret_cast<HDROP>(wParam));
        return 0;
    case WM_DESTROY:
        // Also reached when the main window goes first and takes its owned
        // windows with it; the list is then no longer open either.
        ListOpen = false;
        if (ListControls.window == window) ListControls = ListWindowControls();
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

bool RegisterListWindowClass(HINSTANCE instance) {
    WNDCLASSEXA windowClass = {};
    windowClass.cbSize = sizeof windowClass;
    if (GetClassInfoExA(instance, kListWindowClass, &windowClass)) return true;
    windowClass.style = CS_HREDRAW | CS_VREDRAW | CS_BYTEALIGNWINDOW;
    windowClass.lpfnWndProc = ListWindowProc;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(IDI_STOPWATCH));
    // Shared images, like LoadIconA's: the system owns them, so the class
    // leaves no icon handle behind for us to free.
    windowClass.hIconSm = static_cast<HICON>(
        LoadImageA(instance, MAKEINTRESOURCEA(IDI_STOPWATCH_SMALL), IMAGE_ICON,
                   GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), LR_SHARED));
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_MENU + 1));
    windowClass.lpszClassName = kListWindowClass;
    return RegisterClassExA(&windowClass) != 0;
}

HWND CreateListWindow(HWND owner) {
    const RECT place = CentredListRect(SystemDpi());
    // Calendar files may be dropped on it.
    HWND window = CreateWindowExA(WS_EX_ACCEPTFILES, kListWindowClass, kListWindowCaption,
                                  WS_OVERLAPPEDWINDOW, place.left, place.top,
                                  place.right - place.left, place.bottom - place.top, owner,
                                  nullptr, AppInstance, nullptr);
    if (!window) return nullptr;
    // The screen's centre may have another DPI than the system's (the
    // scaling changed since logon): the window takes the size for its own.
    const UINT dpi = DpiOf(window);
    if (dpi != SystemDpi()) {
        const RECT own = CentredListRect(dpi);
        OnListDpiChanged(window, dpi, own);
    }
    ShowWindow(window, SW_SHOWNORMAL);
    SetForegroundWindow(window);
    return window;
}
