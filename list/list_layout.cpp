// The list window's geometry: its place on the screen, the list view between
// the toolbar and the status bar, the columns, and all of it again when the
// window moves to a screen of another DPI. Sizes are given for 96 DPI.
#include <windows.h>
#include <commctrl.h>

#include <utility>

#include "list/list_internal.h"
#include "resources/resource.h"
#include "ui/app.h"
#include "ui/toolbar.h"

namespace {

constexpr int kListTop = 27;        // below the toolbar
constexpr int kBarsHeight = 45;     // toolbar and status bar together
constexpr int kWindowWidth = 450;
constexpr int kWindowHeight = 300;

struct Column {
    const char* title;
    int width;
};
constexpr Column kColumns[] = {{"No.", 30}, {"Action", 45}, {"Time", 160}, {"Text", 190}};
constexpr int kColumnCount = sizeof kColumns / sizeof kColumns[0];

int HeightOf(HWND window) {
    RECT rect = {};
    if (window) GetWindowRect(window, &rect);
    return rect.bottom - rect.top;
}

int Scaled(int pixels) { return ScaleToDpi(pixels, ListControls.dpi); }

// The fonts the controls were made with belong to the system's DPI; at
// another DPI they get the same face at its size.
void RescaleFonts(UINT from, UINT to) {
    HFONT current = reinterpret_cast<HFONT>(SendMessageA(ListControls.list, WM_GETFONT, 0, 0));
    UniqueGdiObject font(FontForDpi(current, from, to));
    if (!font) return;
    for (HWND control : {ListControls.list, ListControls.status})
        SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font.Get()), TRUE);
    ListControls.font = std::move(font);  // the old one is no longer in use
}

// The user may have widened a column: each keeps its share.
void RescaleColumns(UINT from, UINT to) {
    for (int i = 0; i < kColumnCount; ++i) {
        int width = static_cast<int>(SendMessageA(ListControls.list, LVM_GETCOLUMNWIDTH, i, 0));
        SendMessageA(ListControls.list, LVM_SETCOLUMNWIDTH, i, MulDiv(width, int(to), int(from)));
    }
}

}  // namespace

RECT CentredListRect(UINT dpi) {
    const int width = ScaleToDpi(kWindowWidth, dpi);
    const int height = ScaleToDpi(kWindowHeight, dpi);
    const int x = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
    const int y = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
    return {x, y, x + width, y + height};
}

HWND CreateAlarmList(HWND window) {
    // The selection stays shown while "Confirm?" asks about it.
    // Its text is the name a screen reader gives it.
    HWND list = CreateWindowExA(WS_EX_CLIENTEDGE, WC_LISTVIEWA, "Next alarms",
                                WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_SHOWSELALWAYS,
                                0, Scaled(kListTop), 0, 0, window,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDC_LW_LIST)),
                                AppInstance, nullptr);
    SendMessageA(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT,
                 LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    for (int index = 0; index < kColumnCount; ++index) {
        LVCOLUMNA item = {};
        item.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
        item.pszText = const_cast<char*>(kColumns[index].title);
        item.cx = Scaled(kColumns[index].width);
        item.iSubItem = index;
        SendMessageA(list, LVM_INSERTCOLUMNA, index, reinterpret_cast<LPARAM>(&item));
    }
    return list;
}

// The list's place was fixed for bars of 27 and 18 pixels; where the system
// draws them taller (another theme, font or DPI, Wine), the list still
// starts below the toolbar and ends above the status bar, so that no row
// hides under either.
void LayOutList(int width, int height) {
    const int toolbarBottom = HeightOf(ListControls.toolbar);
    const int statusTop = height - HeightOf(ListControls.status);
    int top = Scaled(kListTop);
    int bottom = height - Scaled(kBarsHeight - kListTop);
    if (toolbarBottom > top) top = toolbarBottom;
    if (statusTop < bottom) bottom = statusTop;
    if (bottom < top) bottom = top;
    if (ListControls.list) MoveWindow(ListControls.list, 0, top, width, bottom - top, TRUE);
    if (ListControls.status) {
        int parts[3] = {width / 3, width * 2 / 3, -1};
        SendMessageA(ListControls.status, SB_SETPARTS, 3, reinterpret_cast<LPARAM>(parts));
    }
}

void OnListDpiChanged(HWND window, UINT dpi, const RECT& suggested) {
    const UINT from = ListControls.dpi;
    if (dpi == 0 || dpi == from) return;
    ListControls.dpi = dpi;
    RescaleFonts(from, dpi);
    RescaleColumns(from, dpi);
    SetToolbarDpi(ListControls.toolbar, dpi);
    // The system's rectangle keeps the window under the pointer that moved
    // it; the size message that follows lays the children out again.
    SetWindowPos(window, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
}
