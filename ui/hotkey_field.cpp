/*
 * Implements a window class that records one key combination instead of text. A key press goes
 * through OnKeyDown, which leaves some keys to the dialog, clears the field, or asks
 * HotKeyAllowed; Changed then stores the result, repaints and notifies the parent. HotKeyText
 * turns the stored pair into words for painting and for WM_GETTEXT alike, so both agree. Each
 * window has its own FieldState behind GWLP_USERDATA. RegisterHotKeyField has to succeed before a
 * window of the class can be made.
 */
#include "ui/hotkey_field.h"

#include "core/settings.h"

namespace {

constexpr int kTextSize = 96;
constexpr int kMargin = 3;

// Lives from WM_NCCREATE to WM_NCDESTROY of its window. A key of 0 means no combination. The font
// belongs to whoever sent WM_SETFONT and is not deleted here.
struct FieldState {
    uint32_t key = 0;
    uint32_t modifiers = 0;
    HFONT font = nullptr;
};

// Null before WM_NCCREATE and after WM_NCDESTROY, hence the checks of state in the window
// procedure.
FieldState* StateOf(HWND field) { return reinterpret_cast<FieldState*>(GetWindowLongPtrA(field, GWLP_USERDATA)); }

bool IsModifierKey(WPARAM key) {
    switch (key) {
    case VK_SHIFT: case VK_CONTROL: case VK_MENU: case VK_LWIN: case VK_RWIN:
    case VK_LSHIFT: case VK_RSHIFT: case VK_LCONTROL: case VK_RCONTROL: case VK_LMENU: case VK_RMENU:
        return true;
    }
    return false;
}

bool Down(int key) { return GetKeyState(key) < 0; }

uint32_t ModifiersDown() {
    uint32_t modifiers = 0;
    if (Down(VK_MENU)) modifiers |= QuickModifier::Alt;
    if (Down(VK_CONTROL)) modifiers |= QuickModifier::Control;
    if (Down(VK_SHIFT)) modifiers |= QuickModifier::Shift;
    if (Down(VK_LWIN) || Down(VK_RWIN)) modifiers |= QuickModifier::Win;
    return modifiers;
}

// The keys whose scan code is shared with the number pad's and that the
// name lookup tells apart only by the extended bit.
bool IsExtendedKey(uint32_t key) {
    switch (key) {
    case VK_INSERT: case VK_DELETE: case VK_HOME: case VK_END: case VK_PRIOR: case VK_NEXT:
    case VK_LEFT: case VK_RIGHT: case VK_UP: case VK_DOWN: case VK_DIVIDE: case VK_NUMLOCK:
        return true;
    }
    return false;
}

// Adds text at the end of out and cuts it to fit: with size 96 and 6 characters used, lstrcpynA
// gets 90, its closing null included.
void Append(char* out, int size, const char* text) {
    const int used = lstrlenA(out);
    if (used + 1 < size) lstrcpynA(out + used, text, size - used);
}

// Stores the pair before telling the parent, since SendMessageA runs the parent's handler at once
// and an HKF_GETKEY from there must see the new key.
void Changed(HWND field, uint32_t key, uint32_t modifiers) {
    FieldState* state = StateOf(field);
    state->key = key;
    state->modifiers = modifiers;
    InvalidateRect(field, nullptr, TRUE);
    HWND parent = GetParent(field);
    if (parent)
        SendMessageA(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(field), HKN_CHANGE),
                     reinterpret_cast<LPARAM>(field));
}

// The WM_CHAR or WM_SYSCHAR the key made is taken away: typed into the
// field it would be a dialog's mnemonic (Alt+N would press "Normal").
void DropCharacters(HWND field) {
    MSG message;
    while (PeekMessageA(&message, field, WM_CHAR, WM_DEADCHAR, PM_REMOVE)) {}
    while (PeekMessageA(&message, field, WM_SYSCHAR, WM_SYSDEADCHAR, PM_REMOVE)) {}
}

// True when the key was the field's to take.
bool OnKeyDown(HWND field, WPARAM key) {
    const uint32_t modifiers = ModifiersDown();
    // Tab, Enter and Escape stay the dialog's; Alt+F4 closes it.
    if (modifiers == 0 && (key == VK_TAB || key == VK_RETURN || key == VK_ESCAPE)) return false;
    if (key == VK_F4 && modifiers == QuickModifier::Alt) return false;
    // A modifier alone is the start of a combination: taken here without the beep that
    // HotKeyAllowed's refusal below would cause.
    if (IsModifierKey(key)) return true;
    DropCharacters(field);
    // Comes before HotKeyAllowed, which refuses both keys when no modifier is held. Ctrl+Delete
    // passes by here and is recorded like another key.
    if (modifiers == 0 && (key == VK_BACK || key == VK_DELETE)) {
        Changed(field, 0, 0);
        return true;
    }
    const uint32_t vk = static_cast<uint32_t>(key) & 0xFF;
    if (!HotKeyAllowed(vk, modifiers)) {
        MessageBeep(MB_OK);
        return true;
    }
    Changed(field, vk, modifiers);
    return true;
}

void OnPaint(HWND field) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(field, &paint);
    const FieldState* state = StateOf(field);
    RECT client;
    GetClientRect(field, &client);
    FillRect(dc, &client, GetSysColorBrush(IsWindowEnabled(field) ? COLOR_WINDOW : COLOR_BTNFACE));
    char text[kTextSize];
    HotKeyText(state->key, state->modifiers, text, sizeof text);
    HGDIOBJ oldFont = state->font ? SelectObject(dc, state->font) : nullptr;
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    RECT inside = client;
    inside.left += kMargin;
    DrawTextA(dc, text, -1, &inside, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    // A thread's queue has one caret, so only the focused field may move it. Text 40 pixels wide
    // puts it at 3 + 40 + 1 = 44.
    if (GetFocus() == field) {
        SIZE extent = {};
        GetTextExtentPoint32A(dc, text, lstrlenA(text), &extent);
        SetCaretPos(inside.left + extent.cx + 1, (client.bottom - extent.cy) / 2);
    }
    if (oldFont) SelectObject(dc, oldFont);
    EndPaint(field, &paint);
}

// The caret is as tall as the field's font; its place is left to OnPaint, which the invalidation
// calls for.
void OnSetFocus(HWND field) {
    const FieldState* state = StateOf(field);
    HDC dc = GetDC(field);
    HGDIOBJ oldFont = state->font ? SelectObject(dc, state->font) : nullptr;
    TEXTMETRICA metrics = {};
    GetTextMetricsA(dc, &metrics);
    if (oldFont) SelectObject(dc, oldFont);
    ReleaseDC(field, dc);
    CreateCaret(field, nullptr, 1, metrics.tmHeight);
    ShowCaret(field);
    InvalidateRect(field, nullptr, FALSE);
}

LRESULT CALLBACK HotKeyFieldProc(HWND field, UINT message, WPARAM wParam, LPARAM lParam) {
    FieldState* state = StateOf(field);
    switch (message) {
    case WM_NCCREATE:
        SetWindowLongPtrA(field, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(new FieldState()));
        break;
    case WM_NCDESTROY:
        delete state;
        SetWindowLongPtrA(field, GWLP_USERDATA, 0);
        break;
    // Without these the dialog would use the arrows to move the focus and characters as mnemonics.
    case WM_GETDLGCODE: return DLGC_WANTCHARS | DLGC_WANTARROWS;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        if (state && OnKeyDown(field, wParam)) return 0;
        break;
    case WM_CHAR:
    case WM_SYSCHAR: return 0;
    case WM_LBUTTONDOWN: SetFocus(field); return 0;
    case WM_SETFOCUS: OnSetFocus(field); return 0;
    case WM_KILLFOCUS: DestroyCaret(); return 0;
    case WM_PAINT: OnPaint(field); return 0;
    case WM_ENABLE: InvalidateRect(field, nullptr, TRUE); return 0;
    case WM_SETFONT:
        if (state) state->font = reinterpret_cast<HFONT>(wParam);
        if (lParam) InvalidateRect(field, nullptr, TRUE);
        return 0;
    case WM_GETFONT: return state ? reinterpret_cast<LRESULT>(state->font) : 0;
    case WM_GETTEXT: {
        // What a screen reader or a test reads is what is shown.
        if (!state || wParam == 0) return 0;
        char text[kTextSize];
        HotKeyText(state->key, state->modifiers, text, sizeof text);
        lstrcpynA(reinterpret_cast<char*>(lParam), text, static_cast<int>(wParam));
        return lstrlenA(reinterpret_cast<char*>(lParam));
    }
    case WM_GETTEXTLENGTH: {
        if (!state) return 0;
        char text[kTextSize];
        HotKeyText(state->key, state->modifiers, text, sizeof text);
        return lstrlenA(text);
    }
    case HKF_SETKEY:
        if (!state) return 0;
        // Taken as given: HotKeyAllowed is not asked and no HKN_CHANGE is sent, so that code
        // reports only the user's own changes.
        state->key = static_cast<uint32_t>(wParam) & 0xFF;
        state->modifiers = static_cast<uint32_t>(lParam) & QuickModifier::All;
        InvalidateRect(field, nullptr, TRUE);
        return 0;
    // The shift binds before the or: key 0x41 with modifier bits 0x2 gives 0x241.
    case HKF_GETKEY: return state ? state->key | state->modifiers << 8 : 0;
    }
    return DefWindowProcA(field, message, wParam, lParam);
}

}  // namespace

bool RegisterHotKeyField(HINSTANCE instance) {
    WNDCLASSA existing;
    if (GetClassInfoA(instance, kHotKeyFieldClass, &existing)) return true;
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = HotKeyFieldProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32513));  // IDC_IBEAM
    windowClass.lpszClassName = kHotKeyFieldClass;
    return RegisterClassA(&windowClass) != 0;
}

// The Ctrl+Alt test comes before the function keys, so it refuses even Ctrl+Alt+F5. Shift+F5
// passes as a function key, while Shift+A fails for want of Ctrl, Alt or Win.
bool HotKeyAllowed(uint32_t key, uint32_t modifiers) {
    if (key == 0 || IsModifierKey(key)) return false;
    const uint32_t ctrlAlt = QuickModifier::Control | QuickModifier::Alt;
    if ((modifiers & ctrlAlt) == ctrlAlt) return false;
    const bool functionKey = key >= VK_F1 && key <= VK_F24;
    return functionKey || (modifiers & (QuickModifier::Control | QuickModifier::Alt | QuickModifier::Win)) != 0;
}

void HotKeyText(uint32_t key, uint32_t modifiers, char* out, int size) {
    if (size <= 0) return;
    out[0] = 0;
    if (key == 0) {
        lstrcpynA(out, "None", size);
        return;
    }
    const struct {
        uint32_t bit;
        const char* name;
    } names[] = {{QuickModifier::Win, "Win + "},
                 {QuickModifier::Control, "Ctrl + "},
                 {QuickModifier::Shift, "Shift + "},
                 {QuickModifier::Alt, "Alt + "}};
    for (const auto& name : names)
        if (modifiers & name.bit) Append(out, size, name.name);
    char keyName[64] = {};
    // GetKeyNameTextA wants a key message's lParam: scan code from bit 16, extended flag at bit
    // 24. Delete, scan code 0x53, becomes 0x01530000; without the flag it would be named as the
    // number pad's key.
    const LONG scan = static_cast<LONG>(MapVirtualKeyA(key, 0)) << 16 | (IsExtendedKey(key) ? 1L << 24 : 0);
    // When the system has no name for the key, digits and capital letters serve as their own,
    // their virtual key being the character; the rest show their number.
    if (GetKeyNameTextA(scan, keyName, sizeof keyName) == 0) {
        if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z'))
            keyName[0] = static_cast<char>(key), keyName[1] = 0;
        else
            wsprintfA(keyName, "Key %u", key);
    }
    Append(out, size, keyName);
}
