// The toolbar of the editor and the list window: its buttons, its image
// list and the texts of its tooltips.
#include "ui/toolbar.h"

#include <commctrl.h>

#include "core/state.h"
#include "platform/handles.h"
#include "resources/resource.h"
#include "ui/app.h"
#include "ui/dpi.h"

namespace {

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

// Adds a bitmap's images: one from a 16-pixel bitmap, all thirteen from a
// strip. A bitmap that cannot be loaded adds blanks, so that image k stays
// bitmap 100 + k.
void AddBitmap(HIMAGELIST images, int resource, int size, int count) {
    // The image list copies the picture; ours goes when this returns. A
    // section, not a bitmap of the screen's format: the image list converts
    // it anyway, and the screen's format takes many times as long to make.
    UniqueGdiObject bitmap(LoadImageA(AppInstance, MAKEINTRESOURCEA(resource), IMAGE_BITMAP, 0, 0,
                                      LR_CREATEDIBSECTION));
    if (!bitmap) bitmap.Reset(CreateBitmap(size * count, size, 1, 32, nullptr));
    ImageList_AddMasked(images, static_cast<HBITMAP>(bitmap.Get()), kTransparent);
}

// The images at the size nearest below the DPI's own: 16 pixels up to
// 143 DPI, 24 from 150 %, 32 from 200 %. A smaller picture stays sharp
// where a stretched one would blur.
int ImageSizeFor(UINT dpi) { return dpi >= 192 ? 32 : dpi >= 144 ? 24 : 16; }

HIMAGELIST MakeImages(int size) {
    HIMAGELIST images = ImageList_Create(size, size, ILC_COLOR24 | ILC_MASK, kImageCount, 0);
    if (!images) return nullptr;
    if (size == 16) {
        for (int resource = IDB_TOOL_FIRST; resource <= IDB_TOOL_LAST; ++resource)
            AddBitmap(images, resource, size, 1);
    } else {
        AddBitmap(images, size == 24 ? IDB_TOOL_STRIP_24 : IDB_TOOL_STRIP_32, size, kImageCount);
    }
    return images;
}

// Into a button of zeros.
void MakeButton(const ToolButton& b, TBBUTTON& button) {
    if (b.image < 0) {
        button.fsStyle = BTNS_SEP;
        return;
    }
    button.iBitmap = b.image;
    button.idCommand = b.command;
    button.fsState = TBSTATE_ENABLED;
    button.fsStyle = b.check ? BTNS_CHECK : BTNS_BUTTON;
}

}  // namespace

HWND CreateAlarmToolbar(HWND parent, const ToolButton* buttons, int count) {
    // Its text is the name a screen reader gives it.
    HWND toolbar = CreateWindowExA(0, TOOLBARCLASSNAMEA, "Commands",
                                   WS_CHILD | WS_VISIBLE | WS_TABSTOP | TBSTYLE_FLAT |
                                       TBSTYLE_TOOLTIPS | CCS_TOP,
                                   0, 0, 0, 0, parent,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(kAlarmToolbarId)),
                                   AppInstance, nullptr);
    if (!toolbar) return nullptr;
    SendMessageA(toolbar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    SetWindowSubclass(toolbar, ToolbarOwnsImages, 0, 0);
    TakeToolbarKeys(toolbar);
    SetToolbarDpi(toolbar, DpiOf(parent));
    // All in one message: the toolbar lays itself out once, not once a button.
    TBBUTTON all[kMostToolButtons] = {};
    if (count > kMostToolButtons) count = kMostToolButtons;
    for (int i = 0; i < count; ++i) MakeButton(buttons[i], all[i]);
    SendMessageA(toolbar, TB_ADDBUTTONSA, count, reinterpret_cast<LPARAM>(all));
    SendMessageA(toolbar, TB_AUTOSIZE, 0, 0);
    return toolbar;
}

void SetToolbarDpi(HWND toolbar, UINT dpi) {
    const int size = ImageSizeFor(dpi);
    HIMAGELIST images = MakeImages(size);
    if (!images) return;  // the images it has stay
    auto old = reinterpret_cast<HIMAGELIST>(
        SendMessageA(toolbar, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images)));
    if (old) ImageList_Destroy(old);
    SendMessageA(toolbar, TB_SETBITMAPSIZE, 0, MAKELPARAM(size, size));
    // The buttons keep the padding they have at 96 DPI, in proportion.
    SendMessageA(toolbar, TB_SETBUTTONSIZE, 0,
                 MAKELPARAM(size + ScaleToDpi(7, dpi), size + ScaleToDpi(6, dpi)));
    SendMessageA(toolbar, TB_AUTOSIZE, 0, 0);
}

int ToolbarImageSize(HWND toolbar) {
    int width = 0, height = 0;
    auto images = reinterpret_cast<HIMAGELIST>(SendMessageA(toolbar, TB_GETIMAGELIST, 0, 0));
    if (!images || !ImageList_GetIconSize(images, &width, &height)) return 0;
    return width;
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
    // The toolbar copies the text before it asks again.
    static char tip[80];
    const uint32_t command = static_cast<uint32_t>(header->idFrom);
    if (header->code == TTN_GETDISPINFOA) {
        auto* info = reinterpret_cast<NMTTDISPINFOA*>(notification);
        ToolbarTipWithKey(command, tip, sizeof tip);
        info->hinst = nullptr;
        info->szText[0] = 0;
        info->lpszText = tip[0] ? tip : info->szText;
        return true;
    }
    if (header->code == TTN_GETDISPINFOW) {
        // A toolbar that talks Unicode to its parent still gets our texts.
        auto* info = reinterpret_cast<NMTTDISPINFOW*>(notification);
        ToolbarTipWithKey(command, tip, sizeof tip);
        info->hinst = nullptr;
        info->szText[0] = 0;
        MultiByteToWideChar(CP_ACP, 0, tip, -1, info->szText,
                            static_cast<int>(sizeof info->szText / sizeof info->szText[0]));
        info->szText[sizeof info->szText / sizeof info->szText[0] - 1] = 0;
        info->lpszText = info->szText;
        return true;
    }
    return false;
}
