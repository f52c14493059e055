// The toolbar from the keyboard: a key for every command, the same in the
// editor and the list window, and the toolbar as a tab stop whose buttons
// the arrows walk.
#include <windows.h>
#include <commctrl.h>

#include "core/state.h"
#include "resources/resource.h"
#include "store/text.h"
#include "ui/toolbar.h"

namespace {

const ToolKey kToolKeys[] = {
    {IDT_SAVE_CLOSE, 'S', true, "Ctrl+S"},
    {IDT_CANCEL_CLOSE, 0, false, "Esc"},
    {IDT_ON_OFF, 'E', true, "Ctrl+E"},
    {IDT_ADD, 'N', true, "Ctrl+N"},
    {IDT_COPY, 'D', true, "Ctrl+D"},
    {IDT_DELETE, VK_DELETE, true, "Ctrl+Delete"},
    {IDT_TEST, 'T', true, "Ctrl+T"},
    {IDT_PREVIOUS, VK_PRIOR, true, "Ctrl+Page Up"},
    {IDT_NEXT, VK_NEXT, true, "Ctrl+Page Down"},
    {IDT_GOTO, 'G', true, "Ctrl+G"},
    {IDT_SEARCH, 'F', true, "Ctrl+F"},
    {IDT_HELP, VK_F1, false, "F1"},
};

bool Down(int key) { return GetKeyState(key) < 0; }

bool IsEdit(HWND window) {
    char name[16] = {};
    return window && GetClassNameA(window, name, sizeof name) && lstrcmpiA(name, "Edit") == 0;
}

// What an edit does with a key of its own: moving, deleting, inserting and
// the clipboard (Ctrl+Delete deletes to the end of the line).
bool EditUsesKey(UINT key, bool ctrl) {
    switch (key) {
    case VK_DELETE: case VK_INSERT: case VK_BACK: case VK_HOME: case VK_END:
    case VK_LEFT: case VK_RIGHT: case VK_UP: case VK_DOWN:
        return true;
    case 'A': case 'C': case 'V': case 'X': case 'Z': case 'Y':
        return ctrl;
    default:
        return false;
    }
}

bool IsDialogWindow(HWND window) {
    char name[16] = {};
    return window && GetClassNameA(window, name, sizeof name) && lstrcmpA(name, "#32770") == 0;
}

// ---- The toolbar as a tab stop ----------------------------------------------

int ButtonCount(HWND toolbar) { return static_cast<int>(SendMessageA(toolbar, TB_BUTTONCOUNT, 0, 0)); }

bool Pressable(HWND toolbar, int index) {
    TBBUTTON button = {};
    if (!SendMessageA(toolbar, TB_GETBUTTON, index, reinterpret_cast<LPARAM>(&button))) return false;
    return !(button.fsStyle & BTNS_SEP) && (button.fsState & TBSTATE_ENABLED) &&
           !(button.fsState & TBSTATE_HIDDEN);
}

// The button `step` pressable buttons away from `from` (-1: from either
// end), round the ends; -1 when none can be pressed.
int StepFocus(HWND toolbar, int from, int step) {
    const int count = ButtonCount(toolbar);
    if (count <= 0) return -1;
    int index = from < 0 ? (step > 0 ? -1 : count) : from;
    for (int tries = 0; tries < count; ++tries) {
        index = (index + step + count) % count;
        if (Pressable(toolbar, index)) return index;
    }
    return -1;
}

int FocusedButton(HWND toolbar) { return static_cast<int>(SendMessageA(toolbar, TB_GETHOTITEM, 0, 0)); }

void FocusButton(HWND toolbar, int index) {
    SendMessageA(toolbar, TB_SETHOTITEM, index, 0);
    InvalidateRect(toolbar, nullptr, FALSE);
}

// The hot look of a flat toolbar is also the mouse's; the dotted frame says
// that the keyboard is here.
void DrawFocus(HWND toolbar) {
    const int index = FocusedButton(toolbar);
    if (GetFocus() != toolbar || index < 0) return;
    RECT rect = {};
    if (!SendMessageA(toolbar, TB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&rect))) return;
    InflateRect(&rect, -2, -2);
    if (HDC dc = GetDC(toolbar)) {
        DrawFocusRect(dc, &rect);
        ReleaseDC(toolbar, dc);
    }
}

// In a dialog a command comes while the dialog stays (it ends its modal
// loop later); a plain window such as the list window may destroy itself
// and its toolbar at the command, so there it is posted, to come once the
// toolbar is done with the key.
void Press(HWND toolbar, uint32_t command) {
    HWND parent = GetParent(toolbar);
    if (IsDialogWindow(parent))
        PressToolButton(toolbar, command);
    else
        PostMessageA(parent, MsgToolKey, command, 0);
}

bool OnToolbarKey(HWND toolbar, WPARAM key) {
    const int focused = FocusedButton(toolbar);
    switch (key) {
    case VK_LEFT: case VK_UP: FocusButton(toolbar, StepFocus(toolbar, focused, -1)); return true;
    case VK_RIGHT: case VK_DOWN: FocusButton(toolbar, StepFocus(toolbar, focused, 1)); return true;
    case VK_HOME: FocusButton(toolbar, StepFocus(toolbar, -1, 1)); return true;
    case VK_END: FocusButton(toolbar, StepFocus(toolbar, -1, -1)); return true;
    case VK_TAB:
        // In a window that is not a dialog, nobody else moves the focus on.
        if (!IsDialogWindow(GetParent(toolbar))) {
            HWND next = GetNextDlgTabItem(GetParent(toolbar), toolbar, Down(VK_SHIFT));
            if (next) SetFocus(next);
            return true;
        }
        return false;
    case VK_ESCAPE:
        // Closes a plain window from its toolbar as from its other controls;
        // in a dialog the dialog manager has it first.
        if (IsDialogWindow(GetParent(toolbar))) return false;
        PostMessageA(GetParent(toolbar), WM_CLOSE, 0, 0);
        return true;
    case VK_SPACE: case VK_RETURN: {
        TBBUTTON button = {};
        if (focused >= 0 && SendMessageA(toolbar, TB_GETBUTTON, focused, reinterpret_cast<LPARAM>(&button)))
            Press(toolbar, static_cast<uint32_t>(button.idCommand));
        return true;
    }
    default: {
        const uint32_t command = ToolCommandForKey(toolbar, static_cast<UINT>(key));
        if (command) Press(toolbar, command);
        return command != 0;
    }
    }
}

// The dialog manager hands a control the arrows, and Enter, only when the
// control asks for them; Tab and Escape stay the dialog's.
LRESULT DialogCode(LPARAM lParam) {
    LRESULT code = DLGC_WANTARROWS;
    const MSG* message = reinterpret_cast<const MSG*>(lParam);
    if (message && message->message == WM_KEYDOWN &&
        (message->wParam == VK_RETURN || message->wParam == VK_SPACE))
        code |= DLGC_WANTMESSAGE;
    return code;
}

LRESULT CALLBACK ToolbarKeys(HWND toolbar, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                             DWORD_PTR) {
    switch (message) {
    case WM_GETDLGCODE: return DialogCode(lParam);
    case WM_KEYDOWN:
        if (OnToolbarKey(toolbar, wParam)) return 0;
        break;
    case WM_SETFOCUS: {
        const int focused = FocusedButton(toolbar);
        FocusButton(toolbar, focused >= 0 && Pressable(toolbar, focused) ? focused
                                                                          : StepFocus(toolbar, -1, 1));
        break;
    }
    case WM_KILLFOCUS: FocusButton(toolbar, -1); break;
    case WM_PAINT: {
        LRESULT result = DefSubclassProc(toolbar, message, wParam, lParam);
        DrawFocus(toolbar);
        return result;
    }
    case WM_NCDESTROY: RemoveWindowSubclass(toolbar, ToolbarKeys, id); break;
    }
    return DefSubclassProc(toolbar, message, wParam, lParam);
}

}  // namespace

void TakeToolbarKeys(HWND toolbar) { SetWindowSubclass(toolbar, ToolbarKeys, 0, 0); }

const ToolKey* ToolKeyOf(uint32_t command) {
    for (const ToolKey& key : kToolKeys)
        if (key.command == command) return &key;
    return nullptr;
}

void ToolbarTipWithKey(uint32_t command, char* out, uint32_t size) {
    if (size == 0) return;
    out[0] = 0;
    const char* text = ToolbarTipText(command);
    if (!text) return;
    CopyTextCut(out, text, size);
    const ToolKey* key = ToolKeyOf(command);
    if (!key) return;
    const char* parts[] = {" (", key->name, ")"};
    for (const char* part : parts) {
        const uint32_t used = TextLength(out);
        CopyTextCut(out + used, part, size - used);
    }
}

bool PressToolButton(HWND toolbar, uint32_t command) {
    if (!toolbar) return false;
    const int index = static_cast<int>(SendMessageA(toolbar, TB_COMMANDTOINDEX, command, 0));
    if (index < 0 || !Pressable(toolbar, index)) return false;
    TBBUTTON button = {};
    SendMessageA(toolbar, TB_GETBUTTON, index, reinterpret_cast<LPARAM>(&button));
    if (button.fsStyle & BTNS_CHECK) {
        const bool checked = (button.fsState & TBSTATE_CHECKED) != 0;
        SendMessageA(toolbar, TB_CHECKBUTTON, command, MAKELPARAM(checked ? FALSE : TRUE, 0));
    }
    SendMessageA(GetParent(toolbar), WM_COMMAND, MAKEWPARAM(command, BN_CLICKED),
                 reinterpret_cast<LPARAM>(toolbar));
    return true;
}

uint32_t ToolCommandForKey(HWND target, UINT key) {
    if (Down(VK_SHIFT) || Down(VK_MENU)) return 0;
    const bool ctrl = Down(VK_CONTROL);
    if (IsEdit(target) && EditUsesKey(key, ctrl)) return 0;
    for (const ToolKey& row : kToolKeys)
        if (row.key != 0 && row.key == key && row.ctrl == ctrl) return row.command;
    return 0;
}

bool PressToolbarKey(HWND toolbar, HWND target, UINT key) {
    if (!toolbar) return false;
    HWND parent = GetParent(toolbar);
    if (target != parent && !IsChild(parent, target)) return false;
    const uint32_t command = ToolCommandForKey(target, key);
    if (command == 0) return false;
    // A key whose button is greyed, or absent from this window's toolbar,
    // does nothing, but is taken all the same.
    PressToolButton(toolbar, command);
    return true;
}
