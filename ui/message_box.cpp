#include "ui/message_box.h"

#include "resources/resource.h"
#include "ui/app.h"

char MessageLine[4][kMessageLineSize];
uint32_t MessageMode = MessagePlain;
uint32_t MessageResult = MessageNone;
bool MessageBoxOpen = false;

namespace {

const int kLineIds[4] = {IDC_MB_TEXT1, IDC_MB_TEXT2, IDC_MB_TEXT3, IDC_MB_TEXT4};

BOOL OpenMessageBox(HWND box) {
    // A system-modal template should make the box topmost, but not every
    // system does so; the box must not hide behind the window that asked.
    SetWindowPos(box, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    MessageBoxOpen = true;
    MessageResult = MessageNone;
    if (MessageMode == MessageQuestion || MessageMode == MessageQuestionNo) {
        ShowWindow(GetDlgItem(box, IDCANCEL), SW_SHOW);
        SetDlgItemTextA(box, IDOK, "OK");
    }
    for (int i = 0; i < 4; ++i) SetDlgItemTextA(box, kLineIds[i], MessageLine[i]);
    if (MessageMode != MessageQuestionNo) return TRUE;  // the focus goes to the default button
    // Enter, or a key pressed without reading, must not say yes.
    SendMessageA(box, DM_SETDEFID, IDCANCEL, 0);
    SendDlgItemMessageA(box, IDOK, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    SendDlgItemMessageA(box, IDCANCEL, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    SetFocus(GetDlgItem(box, IDCANCEL));
    return FALSE;
}

void CloseMessageBox(HWND box, uint32_t result) {
    MessageResult = result;
    ClearMessageBox();
    EndDialog(box, result);
}

INT_PTR CALLBACK MessageBoxProc(HWND box, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        return OpenMessageBox(box);
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDOK: CloseMessageBox(box, MessageOk); return TRUE;
        // Escape arrives as IDCANCEL in both forms, even while the Cancel
        // button is hidden.
        case IDCANCEL: CloseMessageBox(box, MessageCancel); return TRUE;
        }
        break;
    }
    return FALSE;
}

}  // namespace

void SetMessageLine(int line, const char* text) {
    if (line < 1 || line > 4) return;
    lstrcpynA(MessageLine[line - 1], text ? text : "", kMessageLineSize);
}

void ClearMessageBox() {
    MessageBoxOpen = false;
    MessageMode = MessagePlain;
    for (auto& line : MessageLine) line[0] = 0;
}

uint32_t MessageBox4(HWND owner) {
    INT_PTR shown = DialogBoxParamA(AppInstance, MAKEINTRESOURCEA(IDD_MESSAGE_BOX), owner,
                                    MessageBoxProc, 0);
    if (shown <= 0) {
        // The box could not be made: nobody saw the question, so it counts
        // as refused, and the next caller still starts from a clean state.
        ClearMessageBox();
        MessageResult = MessageCancel;
    }
    return MessageResult;
}

uint32_t ShowMessage(HWND owner, uint32_t mode, const char* line1, const char* line2,
                     const char* line3, const char* line4) {
    MessageMode = mode;
    SetMessageLine(1, line1);
    SetMessageLine(2, line2);
    SetMessageLine(3, line3);
    SetMessageLine(4, line4);
    return MessageBox4(owner);
}
