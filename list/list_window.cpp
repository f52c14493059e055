// The "Next Alarms" window: its class, its creation, its layout, its
// notifications and its closing. The rows are list_fill.cpp, the toolbar
// commands list_commands.cpp.
#include "list/list_window.h"

#include <commctrl.h>

#include "core/state.h"
#include "list/list_internal.h"
#include "platform/timers.h"
#include "resources/resource.h"
#include "ui/app.h"
#include "ui/toolbar.h"
#include "ui/tray_icon.h"

ListWindowControls ListControls;

namespace {

constexpr int kListTop = 27;        // below the toolbar
constexpr int kBarsHeight = 45;     // toolbar and status bar together
constexpr int kWindowWidth = 450;
constexpr int kWindowHeight = 300;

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

struct Column {
    const char* title;
    int width;
};
constexpr Column kColumns[] = {{"No.", 30}, {"Action", 45}, {"Time", 160}, {"Text", 190}};

// The main window's alarm timer stays stopped while the list is open, so
// that nothing fires under an alarm that is being changed.
void StopAlarmTimer() { platform::StopMainTimer(TimerAlarm); }

HWND CreateStatusBar(HWND window) {
    return CreateWindowExA(0, STATUSCLASSNAMEA, "", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, window,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDC_LW_STATUS)),
                           AppInstance, nullptr);
}

HWND CreateAlarmList(HWND window) {
    HWND list = CreateWindowExA(WS_EX_CLIENTEDGE, WC_LISTVIEWA, "",
                                WS_CHILD | WS_VISIBLE | LVS_REPORT, 0, kListTop, 0, 0, window,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDC_LW_LIST)),
                                AppInstance, nullptr);
    SendMessageA(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT,
                 LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    int index = 0;
    for (const Column& column : kColumns) {
        LVCOLUMNA item = {};
        item.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
        item.pszText = const_cast<char*>(column.title);
        item.cx = column.width;
        item.iSubItem = index;
        SendMessageA(list, LVM_INSERTCOLUMNA, index, reinterpret_cast<LPARAM>(&item));
        ++index;
    }
    return list;
}

LRESULT OnCreate(HWND window) {
    ListOpen = true;
    StopAlarmTimer();
    RefreshTrayTip();
    WindowRequest = RequestNone;
    EditorMode = Existing;

    ListControls = ListWindowControls();
    ListControls.window = window;
    ListControls.toolbar =
        CreateAlarmToolbar(window, kListButtons, sizeof kListButtons / sizeof kListButtons[0]);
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
    return 0;
}

// The toolbar asks its parent for every tip; the text depends on AlarmsOn
// for button 3, so it is looked up each time.
LRESULT OnToolTipText(NMHDR* header) {
    const char* text = ToolbarTipText(static_cast<uint32_t>(header->idFrom));
    if (!text) return 0;
    if (header->code == TTN_GETDISPINFOA) {
        auto* info = reinterpret_cast<NMTTDISPINFOA*>(header);
        info->hinst = nullptr;
        info->lpszText = const_cast<char*>(text);
    } else {
        auto* info = reinterpret_cast<NMTTDISPINFOW*>(header);
        info->hinst = nullptr;
        MultiByteToWideChar(CP_ACP, 0, text, -1, info->szText,
                            sizeof info->szText / sizeof info->szText[0]);
        info->szText[sizeof info->szText / sizeof info->szText[0] - 1] = 0;
        info->lpszText = info->szText;
    }
    return 0;
}

void OnDoubleClick(HWND window) {
    uint32_t record = AlarmTable.NthLive(FocusedAlarmNumber(ListControls.list));
    if (!record) return;
    CurrentRecord = record;
    OpenEditor(window);
}

LRESULT OnNotify(HWND window, NMHDR* header) {
    switch (header->code) {
    case TTN_GETDISPINFOA:
    case TTN_GETDISPINFOW:
        return OnToolTipText(header);
    case NM_DBLCLK:
        if (header->hwndFrom == ListControls.list) OnDoubleClick(window);
        return 0;
    }
    return 0;
}

void OnSize(WPARAM type, LPARAM size) {
    SendMessageA(ListControls.toolbar, WM_SIZE, type, size);
    SendMessageA(ListControls.status, WM_SIZE, type, size);
    LayOutList(LOWORD(size), HIWORD(size));
}

int HeightOf(HWND window) {
    RECT rect = {};
    if (window) GetWindowRect(window, &rect);
    return rect.bottom - rect.top;
}

}  // namespace

// The list's place was fixed for bars of 27 and 18 pixels; where the system
// draws them taller (another theme or font, Wine), the list still starts
// below the toolbar and ends above the status bar, so that no row hides
// under either.
void LayOutList(int width, int height) {
    const int toolbarBottom = HeightOf(ListControls.toolbar);
    const int statusTop = height - HeightOf(ListControls.status);
    int top = kListTop;
    int bottom = height - (kBarsHeight - kListTop);
    if (toolbarBottom > top) top = toolbarBottom;
    if (statusTop < bottom) bottom = statusTop;
    if (bottom < top) bottom = top;
    if (ListControls.list) MoveWindow(ListControls.list, 0, top, width, bottom - top, TRUE);
    if (ListControls.status) {
        int parts[3] = {width / 3, width * 2 / 3, -1};
        SendMessageA(ListControls.status, SB_SETPARTS, 3, reinterpret_cast<LPARAM>(parts));
    }
}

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
    case WM_TIMER:
        if (wParam == IDT_LW_CLOCK) RefreshListStatus();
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
    windowClass.hIconSm = static_cast<HICON>(LoadImageA(
        instance, MAKEINTRESOURCEA(IDI_STOPWATCH_SMALL), IMAGE_ICON, 16, 16, LR_SHARED));
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_MENU + 1));
    windowClass.lpszClassName = kListWindowClass;
    return RegisterClassExA(&windowClass) != 0;
}

HWND CreateListWindow(HWND owner) {
    int x = (GetSystemMetrics(SM_CXSCREEN) - kWindowWidth) / 2;
    int y = (GetSystemMetrics(SM_CYSCREEN) - kWindowHeight) / 2;
    // Calendar files may be dropped on it.
    HWND window = CreateWindowExA(WS_EX_ACCEPTFILES, kListWindowClass, kListWindowCaption, WS_OVERLAPPEDWINDOW, x,
                                  y, kWindowWidth, kWindowHeight, owner, nullptr, AppInstance,
                                  nullptr);
    if (!window) return nullptr;
    ShowWindow(window, SW_SHOWNORMAL);
    SetForegroundWindow(window);
    return window;
}
