/*
 * Runs the one-line box that turns typed words into an alarm, and holds the parse-and-add step,
 * which also works without the box. While it is open, each edit and each timer tick parse the line
 * again through ShowPreview, which updates the description and the OK button. OK goes through OnOk
 * to AddQuickAlarmLine, then TellQuickAddResult reports a failure. Box is set at WM_INITDIALOG and
 * cleared at WM_DESTROY, which lets RunQuickAlarmBox bring an open box forward instead of making a
 * second.
 */
#include "ui/quick_alarm_box.h"

#include "core/add_record.h"
#include "core/alarm_time.h"
#include "core/state.h"
#include "resources/resource.h"
#include "scheduler/quick_add.h"
#include "scheduler/quick_parse.h"
#include "store/alarm_table.h"
#include "ui/add_alarm.h"
#include "ui/app.h"
#include "ui/tray_icon.h"
#include "ui/message_box.h"

namespace {

// The preview says how long until the alarm; it is kept true while the box
// waits, and a clock time that has passed meanwhile moves to tomorrow.
constexpr UINT_PTR kPreviewTimer = 1;
constexpr UINT kPreviewMs = 1000;

HWND Box = nullptr;
// Read once per opening and used by the preview; AddQuickAlarmLine reads its own copy, as it can
// run with no box open.
QuickWords Words;

bool ParseLine(const char* line, QuickAlarm& alarm) { return ParseQuickAlarm(line, Now(), Words, alarm); }

// The reference to an array keeps its size, so sizeof is the whole buffer and not a pointer's.
void ReadLine(HWND dialog, char (&line)[kQuickLineChars + 1]) {
    GetDlgItemTextA(dialog, IDC_QA_LINE, line, sizeof line);
}

void ShowPreview(HWND dialog) {
    char line[kQuickLineChars + 1];
    ReadLine(dialog, line);
    QuickAlarm alarm;
    const bool understood = ParseLine(line, alarm);
    char preview[640];
    if (understood)
        DescribeQuickAlarm(alarm, Now(), preview, sizeof preview);
    else
        lstrcpynA(preview, kQuickAlarmHint, sizeof preview);
    char shown[640] = {};
    GetDlgItemTextA(dialog, IDC_QA_PREVIEW, shown, sizeof shown);
    // Set only when it changes: a static repainted every second flickers.
    if (lstrcmpA(shown, preview) != 0) SetDlgItemTextA(dialog, IDC_QA_PREVIEW, preview);
    EnableWindow(GetDlgItem(dialog, IDOK), understood);
}

BOOL OnInitDialog(HWND dialog) {
    Box = dialog;
    QuickAlarmOpen = true;
    // Before the first ShowPreview, which parses with these words.
    ReadQuickWords(Words);
    SendDlgItemMessageA(dialog, IDC_QA_LINE, EM_LIMITTEXT, kQuickLineChars, 0);
    ShowPreview(dialog);
    SetTimer(dialog, kPreviewTimer, kPreviewMs, nullptr);
    SetForegroundWindow(dialog);
    SetFocus(GetDlgItem(dialog, IDC_QA_LINE));
    // FALSE because the focus has been set here; TRUE would let the dialog manager set it to its
    // own choice.
    return FALSE;
}

// Enter reaches here even while OK is disabled: the line is read again, as
// the moment is, and nothing is added unless it is understood now.
void OnOk(HWND dialog) {
    char line[kQuickLineChars + 1];
    ReadLine(dialog, line);
    const QuickAddResult result = AddQuickAlarmLine(line);
    if (result == QuickAddResult::NotUnderstood) {
        ShowPreview(dialog);
        return;
    }
    // Told while the dialog still exists to own the message; the box then closes even when nothing
    // was added.
    TellQuickAddResult(dialog, result, line);
    EndDialog(dialog, result == QuickAddResult::Added ? IDOK : IDCANCEL);
}

INT_PTR CALLBACK QuickAlarmProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG: return OnInitDialog(dialog);
    case WM_TIMER: ShowPreview(dialog); return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDC_QA_LINE:
            if (HIWORD(wParam) == EN_CHANGE) ShowPreview(dialog);
            return TRUE;
        case IDOK: OnOk(dialog); return TRUE;
        case IDCANCEL: EndDialog(dialog, IDCANCEL); return TRUE;
        }
        break;
    case WM_DESTROY:
        KillTimer(dialog, kPreviewTimer);
        Box = nullptr;
        QuickAlarmOpen = false;
        break;
    }
    return FALSE;
}

}  // namespace

HWND QuickAlarmBox() { return Box; }

bool RunQuickAlarmBox(HWND owner) {
    if (Box) {
        SetForegroundWindow(Box);
        return false;
    }
    // A box that could not be made returns 0 or -1, neither of them IDOK, so it counts as nothing
    // added.
    return DialogBoxParamA(AppInstance, MAKEINTRESOURCEA(IDD_QUICK_ALARM), owner, QuickAlarmProc, 0) == IDOK;
}

QuickAddResult AddQuickAlarmLine(const char* line) {
    QuickWords words;
    ReadQuickWords(words);
    QuickAlarm alarm;
    // Parsed before AddAlarmRecord is called, so a line not understood adds no record.
    if (!ParseQuickAlarm(line, Now(), words, alarm)) return QuickAddResult::NotUnderstood;
    const uint32_t record = AddAlarmRecord();
    // Record 0 means none was made; IsFull tells a full table from another failure.
    if (record == 0) return AlarmTable.IsFull() ? QuickAddResult::DatabaseFull : QuickAddResult::NotAdded;
    return WriteQuickAlarm(record, alarm) ? QuickAddResult::Added : QuickAddResult::NotAdded;
}

void TellQuickAddResult(HWND owner, QuickAddResult result, const char* line) {
    switch (result) {
    case QuickAddResult::Added: break;
    case QuickAddResult::DatabaseFull: SayDatabaseFull(owner); break;
    case QuickAddResult::NotUnderstood:
        ShowMessage(owner, MessagePlain, "This line is not understood:", line, "", kQuickAlarmHint);
        break;
    case QuickAddResult::NotAdded:
        ShowMessage(owner, MessagePlain, "This alarm was not added:", line, "", kCannotWriteDatabase);
        break;
    // AddQuickAlarmLine itself returns neither this nor NoAnswer.
    case QuickAddResult::Busy:
        ShowMessage(owner, MessagePlain, "This alarm was not added:", line, "", kAlarmsBeingModified);
        break;
    case QuickAddResult::NoAnswer:
        ShowMessage(owner, MessagePlain, "This alarm was not added:", line, "", kRunningDidNotAnswer);
        break;
    }
}
