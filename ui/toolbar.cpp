// The toolbar of the editor and the list window: its buttons, its image
// list and the texts of its tooltips.
#include "ui/toolbar.h"

#include <commctrl.h>

#include "core/state.h"
#include "platform/handles.h"
#include "resources/resource.h"
#include "ui/app.h"

namespace {

constexpr int kImageSize = 16;
constexpr int kImageCount = IDB_TOOL_LAST - IDB_TOOL_FIRST + 1;
// The bitmaps paint their background in this colour; the image list masks it.
constexpr COLORREF kTransparent = RGB(255, 0, 255);

// A toolbar does not own the image list it is given; this one does, so that
// neither of its two parents has to remember to destroy it. The list is
// taken while the toolbar still answers, and destroyed once it is gone.
LRESULT CALLBACK ToolbarOwnsImages(HWND toolbar, UINT message, WPARAM wParam, LPARAM lParam,
                                   UINT_PTR id, DWORD_PTR) {
    if (message == WM_DESTROY) {
        auto images = reinterpret_cast<HIMAGELIST>(SendMessageA(toolbar, TB_GETIMAGELIST, 0, 0));
        LRESULT result = DefSubclassProc(toolbar, message, wParam, lParam);
        if (images) ImageList_Destroy(images);
        return result;
    }
    if (message == WM_NCDESTROY) RemoveWindowSubclass(toolbar, ToolbarOwnsImages, id);
    return DefSubclassProc(toolbar, message, wParam, lParam);
}

void AddBitmap(HIMAGELIST images, int resource) {
    // The image list copies the picture; ours goes when this returns.
    UniqueGdiObject bitmap(LoadImageA(AppInstance, MAKEINTRESOURCEA(resource), IMAGE_BITMAP, 0, 0,
                                      LR_DEFAULTCOLOR));
    // Keep the numbering: image k is always bitmap 100 + k.
    if (!bitmap) bitmap.Reset(CreateBitmap(kImageSize, kImageSize, 1, 32, nullptr));
    ImageList_AddMasked(images, static_cast<HBITMAP>(bitmap.Get()), kTransparent);
}

TBBUTTON MakeButton(const ToolButton& b) {
    TBBUTTON button = {};
    if (b.image < 0) {
        button.fsStyle = BTNS_SEP;
        return button;
    }
    button.iBitmap = b.image;
    button.idCommand = b.command;
    button.fsState = TBSTATE_ENABLED;
    button.fsStyle = b.check ? BTNS_CHECK : BTNS_BUTTON;
    return button;
}

}  // namespace

HWND CreateAlarmToolbar(HWND parent, const ToolButton* buttons, int count) {
    HWND toolbar = CreateWindowExA(0, TOOLBARCLASSNAMEA, nullptr,
                                   WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT | TBSTYLE_TOOLTIPS | CCS_TOP,
                                   0, 0, 0, 0, parent,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(kAlarmToolbarId)),
                                   AppInstance, nullptr);
    if (!toolbar) return nullptr;
    SendMessageA(toolbar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);

    HIMAGELIST images = ImageList_Create(kImageSize, kImageSize, ILC_COLOR24 | ILC_MASK,
                                         kImageCount, 0);
    // The first button goes in with the first image alone, then the other
    // bitmaps, then the remaining buttons: the order the image numbers follow.
    AddBitmap(images, IDB_TOOL_FIRST);
    SendMessageA(toolbar, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images));
    SetWindowSubclass(toolbar, ToolbarOwnsImages, 0, 0);
    int first = 0;
    if (count > 0 && buttons[0].image == 0) {
        TBBUTTON button = MakeButton(buttons[0]);
        SendMessageA(toolbar, TB_ADDBUTTONSA, 1, reinterpret_cast<LPARAM>(&button));
        first = 1;
    }
    for (int resource = IDB_TOOL_FIRST + 1; resource <= IDB_TOOL_LAST; ++resource)
        AddBitmap(images, resource);
    for (int i = first; i < count; ++i) {
        TBBUTTON button = MakeButton(buttons[i]);
        SendMessageA(toolbar, TB_ADDBUTTONSA, 1, reinterpret_cast<LPARAM>(&button));
    }
    SendMessageA(toolbar, TB_AUTOSIZE, 0, 0);
    return toolbar;
}

const char* ToolbarTipText(uint32_t command) {
    switch (command) {
    case IDT_SAVE_CLOSE: return "Save and Close";
    case IDT_CANCEL_CLOSE: return "Cancel and Close";
    case IDT_ON_OFF:
        // The editor's button switches the alarm on screen, the list
        // window's switches all alarms.
        if (EditorOpen) return WorkingAlarm.Enabled ? "Disable Alarm" : "Set Alarm";
        return Settings.AlarmsOn ? "Disable All Alarms" : "Enable Alarms";
    case IDT_ADD: return "Add New Alarm";
    case IDT_COPY: return "Copy This Alarm";
    case IDT_DELETE: return "Delete This Alarm";
    case IDT_TEST: return "Test This Alarm";
    case IDT_PREVIOUS: return "Previous Alarm";
    case IDT_NEXT: return "Next Alarm";
    case IDT_GOTO: return "Goto Alarm";
    case IDT_SEARCH: return "Search for Alarm";
    case IDT_HELP: return "Help!";
    default: return nullptr;
    }
}

bool AnswerToolbarTip(LPARAM notification) {
    auto* header = reinterpret_cast<NMHDR*>(notification);
    if (header->code == TTN_GETDISPINFOA) {
        auto* info = reinterpret_cast<NMTTDISPINFOA*>(notification);
        const char* text = ToolbarTipText(static_cast<uint32_t>(header->idFrom));
        info->hinst = nullptr;
        info->szText[0] = 0;
        info->lpszText = text ? const_cast<char*>(text) : info->szText;
        return true;
    }
    if (header->code == TTN_GETDISPINFOW) {
        // A toolbar that talks Unicode to its parent still gets our texts.
        auto* info = reinterpret_cast<NMTTDISPINFOW*>(notification);
        const char* text = ToolbarTipText(static_cast<uint32_t>(header->idFrom));
        info->hinst = nullptr;
        info->szText[0] = 0;
        if (text)
            MultiByteToWideChar(CP_ACP, 0, text, -1, info->szText,
                                static_cast<int>(sizeof info->szText / sizeof info->szText[0]));
        info->lpszText = info->szText;
        return true;
    }
    return false;
}
