// The "Alarm Details" dialog: its procedure and its opening sequence.
#include "editor/editor.h"

#include <commctrl.h>
#include <shellapi.h>

#include <utility>

#include "core/state.h"
#include "editor/editor_internal.h"
#include "resources/resource.h"
#include "store/alarm_table.h"
#include "store/repeat_rule.h"
#include "ui/app.h"
#include "ui/toolbar.h"

EditorWindows Editor;
std::atomic<HWND> SearchReceiver{nullptr};
int EditorBoxes = 0;

namespace {

const ToolButton kEditorButtons[] = {
    {0, IDT_SAVE_CLOSE, false}, {1, IDT_CANCEL_CLOSE, false}, {2, IDT_ON_OFF, true},
    {-1, 0, false},
    {3, IDT_ADD, false}, {4, IDT_COPY, false}, {5, IDT_DELETE, false}, {6, IDT_TEST, false},
    {-1, 0, false},
    {7, IDT_PREVIOUS, false}, {8, IDT_NEXT, false}, {9, IDT_GOTO, false},
    {10, IDT_SEARCH, false},
    {-1, 0, false},
    {11, IDT_HELP, false},
};

void FillList(HWND dialog, int id, uint32_t count, const char* (*label)(uint32_t)) {
    for (uint32_t i = 0; i < count; ++i)
        SendDlgItemMessageA(dialog, id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(label(i)));
}

// Each edit takes no more than its field keeps, so that what the user sees
// is what is saved: a Text that took 270 characters kept 39 without a word.
void LimitEdits(HWND dialog) {
    const struct {
        int id;
        uint32_t limit;
    } limits[] = {
        {IDC_AD_TEXT, kStoredTextSize - 1},
        {IDC_AD_FILE, kStoredFileSize - 1},
        {IDC_AD_PARAMETERS, kStoredParametersSize - 1},
        {IDC_AD_COUNT, kNumberDigits},
        {IDC_AD_CUTOFF, kNumberDigits},
        {IDC_AD_DAYS_BEFORE, 2},
    };
    for (const auto& edit : limits) SendDlgItemMessageA(dialog, edit.id, EM_LIMITTEXT, edit.limit, 0);
}

// The first part ends 250 pixels from the left at 96 DPI.
void SetStatusParts() {
    int parts[2] = {ScaleToDpi(250, Editor.dpi), -1};
    SendMessageA(Editor.status, SB_SETPARTS, 2, reinterpret_cast<LPARAM>(parts));
}

void CreateStatusBar(HWND dialog) {
    Editor.status = CreateWindowExA(0, kStatusBarClass, "", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0,
                                    dialog,
                                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDC_STATUS_BAR)),
                                    AppInstance, nullptr);
    SetStatusParts();
}

// The dialog's own controls are rescaled by the system with the dialog's
// font; the bars the editor made itself follow here. FALSE: the system's
// handling goes on.
BOOL OnDpiChanged(UINT dpi) {
    const UINT from = Editor.dpi;
    if (dpi == 0 || dpi == from) return FALSE;
    Editor.dpi = dpi;
    SetToolbarDpi(Editor.toolbar, dpi);
    HFONT current = reinterpret_cast<HFONT>(SendMessageA(Editor.status, WM_GETFONT, 0, 0));
    UniqueGdiObject font(FontForDpi(current, from, dpi));
    if (font) {
        SendMessageA(Editor.status, WM_SETFONT, reinterpret_cast<WPARAM>(font.Get()), TRUE);
        Editor.statusFont = std::move(font);
    }
    SetStatusParts();
    return FALSE;
}

// The bars fit themselves to the dialog's width: after the system has
// resized it for another DPI.
void OnSize() {
    SendMessageA(Editor.toolbar, TB_AUTOSIZE, 0, 0);
    SendMessageA(Editor.status, WM_SIZE, 0, 0);
}

// The dialog's own loop is DialogBox's; its message filter is the one
// place where a key reaches us before the dialog manager turns Enter and
// the arrows into its own moves. While a box of the editor's is open the
// editor is disabled and the box has the keys.
LRESULT CALLBACK EditorKeys(int code, WPARAM wParam, LPARAM lParam) {
    const MSG* message = reinterpret_cast<const MSG*>(lParam);
    if (code == MSGF_DIALOGBOX && message && message->message == WM_KEYDOWN && Editor.dialog &&
        IsWindowEnabled(Editor.dialog) &&
        PressToolbarKey(Editor.toolbar, message->hwnd, static_cast<UINT>(message->wParam)))
        return 1;
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// An instant alarm can be saved, cancelled, switched, tested and helped, a
// template also deleted; neither can be left for another alarm.
void DisableForInstantOrTemplate() {
    if (!TemplateFlag && EditorMode != InstantDefaults && EditorMode != InstantCopy) return;
    for (int command = IDT_ADD; command <= IDT_SEARCH; ++command)
        SendMessageA(Editor.toolbar, TB_ENABLEBUTTON, command, FALSE);
    SendMessageA(Editor.toolbar, TB_ENABLEBUTTON, IDT_TEST, TRUE);
    if (TemplateFlag) SendMessageA(Editor.toolbar, TB_ENABLEBUTTON, IDT_DELETE, TRUE);
}

BOOL OnInitDialog(HWND dialog) {
    Editor = EditorWindows();
    Editor.dialog = dialog;
    Editor.dpi = DpiOf(dialog);
    SearchReceiver = dialog;
    WindowRequest = RequestNone;
    EditorOpen = true;
    EditorBoxes = 0;

    Editor.toolbar = CreateAlarmToolbar(dialog, kEditorButtons);
    Editor.keys.Reset(SetWindowsHookExA(WH_MSGFILTER, EditorKeys, nullptr, GetCurrentThreadId()));
    RegisterFixedTips(dialog);
    CreateStatusBar(dialog);
    DragAcceptFiles(dialog, TRUE);
    ForwardDroppedFiles(GetDlgItem(dialog, IDC_AD_FILE));
    ForwardDroppedFiles(GetDlgItem(dialog, IDC_AD_PARAMETERS));

    FillList(dialog, IDC_AD_UNIT, kRepeatUnitCount, RepeatUnitLabel);
    LimitEdits(dialog);
    FillList(dialog, IDC_AD_ACTION, kActionCount, ActionLabel);
    FillList(dialog, IDC_AD_REPEAT_MODE, kRepeatModeCount, RepeatModeLabel);
    FillList(dialog, IDC_AD_ORDINAL, kLastOrdinal, OrdinalLabel);

    DisableForInstantOrTemplate();
    if (EditorMode == NewDefaults || EditorMode == InstantDefaults)
        LoadDefaults();
    else
        LoadAlarm();
    SetForegroundWindow(dialog);
    return TRUE;
}

void OnListNotification(int id) {
    LRESULT selection = SendDlgItemMessageA(Editor.dialog, id, CB_GETCURSEL, 0, 0);
    if (selection == CB_ERR) return;
    if (id == IDC_AD_ACTION)
        WorkingAlarm.Action = static_cast<uint32_t>(selection);
    else
        WorkingAlarm.RepeatMode = static_cast<uint32_t>(selection);
    if (id == IDC_AD_REPEAT_MODE) OnRepeatModeChosen();
    ApplyRules();
}

void OnCommand(int id) {
    switch (id) {
    case IDT_SAVE_CLOSE: OnSaveAndClose(); break;
    case IDT_CANCEL_CLOSE: OnCancelAndClose(); break;
    case IDT_ON_OFF: OnAlarmOnOff(); break;
    case IDT_ADD: OnAddNewAlarm(); break;
    case IDT_COPY: OnCopyAlarm(); break;
    case IDT_DELETE: OnDeleteAlarm(); break;
    case IDT_TEST: OnTestAlarm(); break;
    case IDT_PREVIOUS: OnPreviousAlarm(); break;
    case IDT_NEXT: OnNextAlarm(); break;
    case IDT_GOTO: OnGotoAlarm(); break;
    case IDT_SEARCH: OnSearchFromEditor(); break;
    case IDT_HELP: OnHelp(); break;
    case IDC_AD_CHANGE: OnChangeClicked(); break;
    case IDC_AD_ALL: case IDC_AD_WORK: case IDC_AD_NONE: OnDayButton(id); break;
    case IDC_AD_USE: OnUseClicked(); break;
    case IDC_AD_SUN: case IDC_AD_MON: case IDC_AD_TUE: case IDC_AD_WED: case IDC_AD_THU: case IDC_AD_FRI:
    case IDC_AD_SAT: OnDayBox(id); break;
    case IDC_AD_ACTION: case IDC_AD_REPEAT_MODE: OnListNotification(id); break;
    default: break;  // the other controls are read when the alarm is saved
    }
}

void OnDestroy(HWND dialog) {
    DragAcceptFiles(dialog, FALSE);
    // The tooltip window is owned by the dialog and has gone already: owned
    // windows are destroyed before their owner hears of its end.
    HWND expected = dialog;
    SearchReceiver.compare_exchange_strong(expected, nullptr);
    Editor = EditorWindows();
}

INT_PTR CALLBACK EditorProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: return OnInitDialog(dialog);
    case WM_COMMAND: OnCommand(LOWORD(wParam)); return TRUE;
    case WM_NOTIFY: return AnswerToolbarTip(lParam);
    case WM_MOUSEWHEEL: OnMouseWheel(static_cast<short>(HIWORD(wParam))); return TRUE;
    case WM_DROPFILES: OnDropFiles(reinterpret_cast<HDROP>(wParam)); return TRUE;
    case WM_DPICHANGED: return OnDpiChanged(HIWORD(wParam));
    case WM_SIZE: OnSize(); return FALSE;
    case MsgSearchNext: OnSearchStep(true); return TRUE;
    case MsgSearchPrevious: OnSearchStep(false); return TRUE;
    case WM_DESTROY: OnDestroy(dialog); return FALSE;
    default: return FALSE;
    }
}

}  // namespace

void AlarmDetails(HWND owner) {
    INITCOMMONCONTROLSEX classes = {sizeof classes, ICC_DATE_CLASSES | ICC_BAR_CLASSES};
    InitCommonControlsEx(&classes);
    DialogBoxParamA(AppInstance, MAKEINTRESOURCEA(IDD_ALARM_DETAILS), owner, EditorProc, 0);
    // Every way out clears it already; this holds even for a dialog that
    // failed to open or was torn down from outside.
    EditorOpen = false;
}

void EditCurrentRecord(HWND owner) {
    AlarmDetails(owner);
    if (EditorMode == CancelledNew) AlarmTable.DeleteRecord(CurrentRecord);
    EditorMode = Existing;
}
