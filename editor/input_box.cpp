// The one-line input box (dialog 1030) in its three forms. Each run keeps
// its form, text and answer in a state of its own, so the SearchBox can run
// the box on its own thread without touching what the user-interface
// thread's boxes use.
#include "editor/search.h"

#include "core/state.h"
#include "editor/editor_internal.h"
#include "resources/resource.h"
#include "store/text.h"
#include "ui/app.h"
#include "ui/message_box.h"

char InputText[kInputTextSize];

namespace {

// Made with {}, which empties the text: written "= {}" here, it would have
// GCC copy a block of zeros kept in the program's data instead of clearing it.
struct InputBoxState {
    InputForm form = InputForm::Search;
    char text[kInputTextSize];
    uint32_t result = MessageCancel;
};

void Show(HWND box, int id, bool shown) { ShowWindow(GetDlgItem(box, id), shown ? SW_SHOW : SW_HIDE); }

// The search box would sit in the middle of the editor, which is centred
// too; it goes just below the editor instead (above it when there is no
// room), so that both can be used.
void PlaceBesideEditor(HWND box) {
    HWND editor = SearchReceiver.load();
    RECT e, b;
    if (!editor || !GetWindowRect(editor, &e) || !GetWindowRect(box, &b)) return;
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoA(MonitorFromWindow(editor, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT& work = monitor.rcWork;
    int width = b.right - b.left, height = b.bottom - b.top;
    int x = e.left + ((e.right - e.left) - width) / 2;
    int y = e.bottom + 4;
    if (y + height > work.bottom) y = e.top - height - 4;
    if (y < work.top) y = work.top;
    if (x + width > work.right) x = work.right - width;
    if (x < work.left) x = work.left;
    SetWindowPos(box, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL OnInitDialog(HWND box, InputBoxState* state) {
    SetWindowLongPtrA(box, DWLP_USER, reinterpret_cast<LONG_PTR>(state));
    bool browse = state->form == InputForm::Browse;
    const char* label = state->form == InputForm::Search ? "Search:"
                        : state->form == InputForm::GoTo ? "Alarm"
                                                         : "";
    SetDlgItemTextA(box, IDC_IB_LABEL, label);
    Show(box, IDC_IB_EDIT, !browse);
    Show(box, IDC_IB_PREVIOUS, browse);
    Show(box, IDC_IB_NEXT, browse);
    SetForegroundWindow(box);
    if (browse) {
        PlaceBesideEditor(box);
        return TRUE;
    }
    HWND edit = GetDlgItem(box, IDC_IB_EDIT);
    // No more than InputText keeps.
    SendMessageA(edit, EM_LIMITTEXT, kInputTextSize - 1, 0);
    SetDlgItemTextA(box, IDC_IB_EDIT, state->text);
    SendMessageA(edit, EM_SETSEL, 0, -1);
    SetFocus(edit);
    return FALSE;
}

void Close(HWND box, InputBoxState* state, uint32_t result) {
    if (result == MessageOk && state->form != InputForm::Browse)
        GetDlgItemTextA(box, IDC_IB_EDIT, state->text, sizeof state->text);
    state->result = result;
    EndDialog(box, result);
}

// The SearchBox never waits for the editor: it posts, to whichever editor
// is open when the button is pressed.
void PostToEditor(UINT message) {
    HWND editor = SearchReceiver.load();
    if (editor) PostMessageA(editor, message, 0, 0);
}

void OnCommand(HWND box, int id) {
    auto* state = reinterpret_cast<InputBoxState*>(GetWindowLongPtrA(box, DWLP_USER));
    if (!state) return;
    switch (id) {
    case IDOK: Close(box, state, MessageOk); break;
    case IDCANCEL: Close(box, state, MessageCancel); break;
    case IDC_IB_PREVIOUS: PostToEditor(MsgSearchPrevious); break;
    case IDC_IB_NEXT: PostToEditor(MsgSearchNext); break;
    default: break;
    }
}

INT_PTR CALLBACK InputBoxProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: return OnInitDialog(box, reinterpret_cast<InputBoxState*>(lParam));
    case WM_COMMAND: OnCommand(box, LOWORD(wParam)); return TRUE;
    default: return FALSE;
    }
}

uint32_t RunBox(HWND owner, InputBoxState& state) {
    DialogBoxParamA(AppInstance, MAKEINTRESOURCEA(IDD_INPUT_BOX), owner, InputBoxProc,
                    reinterpret_cast<LPARAM>(&state));
    return state.result;
}

}  // namespace

uint32_t InputBox(HWND owner, InputForm form) {
    InputBoxState state{};
    state.form = form;
    CopyTextCut(state.text, InputText, sizeof state.text);
    uint32_t result = RunBox(owner, state);
    if (result == MessageOk && form != InputForm::Browse)
        CopyTextCut(InputText, state.text, sizeof InputText);
    // On this thread the box answers like the message box does.
    MessageResult = result;
    MessageBoxOpen = false;
    MessageMode = MessagePlain;
    return result;
}

void RunBrowseBox() {
    InputBoxState state{};
    state.form = InputForm::Browse;
    RunBox(nullptr, state);
}
