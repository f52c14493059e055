// The alarm notice (dialog 1006): shows the alarm, plays, warns or just
// waits, then snoozes, aborts or lets the alarm go.
#include "firing/notice.h"

#include "core/add_record.h"
#include "core/state.h"
#include "core/working_alarm.h"
#include "firing/action_calls.h"
#include "firing/actions.h"
#include "firing/fired_alarm.h"
#include "platform/power.h"
#include "resources/resource.h"
#include "scheduler/schedule.h"
#include "store/alarm_table.h"
#include "ui/add_alarm.h"
#include "ui/app.h"
#include "ui/idle.h"
#include "ui/modal_dialog.h"

namespace {

enum NoticeTimers : UINT_PTR { TimerRepeatSound = 1, TimerEnd = 2 };
enum AfterChoice : int { LeaveScheduled = 0, UnSchedule = 1, TurnAllOff = 2 };
constexpr int kPostponeNo = 8;  // after the eight presets
constexpr UINT kRepeatSoundMs = 3000;

// The notice's own copy of the alarm: while it is open, other commands (the
// pause, the tray's editor) may load other values into WorkingAlarm.
WorkingAlarmRecord NoticeAlarm;

INT_PTR CALLBACK NoticeProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// Made hidden before it is due: creating the dialog is most of the time
// between an alarm's moment and its notice on screen. It is filled and
// shown only once the firing step has found the alarm due.
// Two wait: alarms due at the same moment come one right after the other,
// and the second must not wait for its window to be made when the first
// was answered before the thread had an idle moment to make it.
constexpr int kNoticesAhead = 2;
PreparedDialog Notices[kNoticesAhead] = {{IDD_ALARM_NOTICE, NoticeProc}, {IDD_ALARM_NOTICE, NoticeProc}};
int NextNotice = 0;       // the one taken next; made first
bool NoticeMade = false;  // a dialog was made since it was cleared
// The notice being shown, until its first focus has gone to "Snooze....".
HWND FocusOnShow = nullptr;

HWND TakeNotice(HWND owner) {
    HWND dialog = Notices[NextNotice].Take(owner);
    NextNotice = (NextNotice + 1) % kNoticesAhead;
    return dialog;
}

bool IsWarning(uint32_t action) { return ActionOf(action).notice == NoticeKind::Warning; }

// The timer takes milliseconds in 32 bits; longer cut-offs wait the longest
// the system allows.
UINT TimerMs(uint64_t ms) { return ms > USER_TIMER_MAXIMUM ? USER_TIMER_MAXIMUM : UINT(ms); }

void FillChoices(HWND dialog) {
    HWND postpone = GetDlgItem(dialog, IDC_AN_POSTPONE);
    for (uint32_t i = 0; i < kPresetCount; ++i)
        SendMessageA(postpone, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(PresetLabel(i)));
    SendMessageA(postpone, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("No"));
    SendMessageA(postpone, CB_SETCURSEL, kPostponeNo, 0);

    HWND after = GetDlgItem(dialog, IDC_AN_AFTER);
    for (const char* text : {"Leave Scheduled", "Un-Schedule", "Turn off all alarms"})
        SendMessageA(after, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    SendMessageA(after, CB_SETCURSEL, LeaveScheduled, 0);
}

// A line without text is hidden: there is nothing to draw, and a screen
// reader does not stop at it.
void SetLine(HWND dialog, int id, const char* text) {
    SetDlgItemTextA(dialog, id, text);
    ShowWindow(GetDlgItem(dialog, id), text[0] ? SW_SHOWNA : SW_HIDE);
}

void OnOpen(HWND dialog) {
    NoticeAlarm = WorkingAlarm;
    SetLine(dialog, IDC_AN_TEXT, NoticeAlarm.Text);
    char words[64];
    DescribeRepeat(RepeatRuleOfAlarm(NoticeAlarm), words, sizeof words);
    SetLine(dialog, IDC_AN_REPEAT, words);
    const ActionKind& kind = ActionOf(NoticeAlarm.Action);
    if (kind.notice == NoticeKind::Sound) {
        StartActionThreadFor(NoticeAlarm, dialog);
        if (NoticeAlarm.RepeatSound == 1) SetTimer(dialog, TimerRepeatSound, kRepeatSoundMs, nullptr);
    }
    char warning[64] = "";
    if (kind.notice == NoticeKind::Warning) {
        wsprintfA(warning, "%s in progress...", kind.warningLine);
        SetDlgItemTextA(dialog, IDC_AN_SNOOZE, "&Abort Abort Abort");
        SetTimer(dialog, TimerEnd, TimerMs(uint64_t(NoticeAlarm.CutOffWarn) * 1000), nullptr);
    } else if (NoticeAlarm.CutOffWarn != 0) {
        SetTimer(dialog, TimerEnd, TimerMs(uint64_t(NoticeAlarm.CutOffWarn) * 60000), nullptr);
    }
    SetLine(dialog, IDC_AN_WARNING, warning);
    CentreOnScreen(dialog);
    FocusOnShow = dialog;
    // Shown above every other window, also where the system-modal style
    // alone does not make it so.
    SetWindowPos(dialog, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    SetForegroundWindow(dialog);
    FocusOnShow = nullptr;
    SetFocus(GetDlgItem(dialog, IDC_AN_SNOOZE));
    // Alarms of the same moment come one after the other: the next notice
    // is made while this one is open, once it is on screen.
    WhenIdle(PrepareNotice, GetWindow(dialog, GW_OWNER));
}

void StopTimers(HWND dialog) {
    KillTimer(dialog, TimerRepeatSound);
    KillTimer(dialog, TimerEnd);
}

// The fired alarm's record change (its deletion, its mark) reaches the file
// before the window goes: hiding it takes a while, and a program stopped
// meanwhile must not fire the alarm again at its next start.
void Close(HWND dialog) {
    FinishFiredAlarm();
    AlarmTimerArmed = false;
    EndModal(dialog);
}

// The postpone choice: a chosen entry, or a typed text that names one;
// any other text counts as "No".
int PostponeChoice(HWND dialog) {
    char typed[32] = {};
    GetDlgItemTextA(dialog, IDC_AN_POSTPONE, typed, sizeof typed);
    if (typed[0] == 0) return kPostponeNo;
    LRESULT index = SendDlgItemMessageA(dialog, IDC_AN_POSTPONE, CB_FINDSTRINGEXACT,
                                        static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(typed));
    return index == CB_ERR ? kPostponeNo : int(index);
}

// Once a postpone time is chosen, Enter does what the user chose: OK
// becomes the default button, and "Snooze...." again when "No" is chosen.
// While the choice's list is open its selection changes before its text.
void OnPostponeChanged(HWND dialog, WORD notification) {
    int choice = PostponeChoice(dialog);
    if (notification == CBN_SELCHANGE) {
        LRESULT index = SendDlgItemMessageA(dialog, IDC_AN_POSTPONE, CB_GETCURSEL, 0, 0);
        choice = index == CB_ERR ? kPostponeNo : int(index);
    } else if (notification != CBN_EDITCHANGE) {
        return;
    }
    SendMessageA(dialog, DM_SETDEFID, choice == kPostponeNo ? IDC_AN_SNOOZE : IDOK, 0);
}

// "Un-Schedule" switches the fired alarm off; a snooze copy made just
// before stays on.
void ApplyAfterChoice(HWND dialog) {
    LRESULT after = SendDlgItemMessageA(dialog, IDC_AN_AFTER, CB_GETCURSEL, 0, 0);
    if (after == TurnAllOff) {
        Settings.AlarmsOn = 0;
    } else if (after == UnSchedule) {
        if (uint32_t record = FiredAlarmRecord()) AlarmTable.WriteNumber(record, Field::Enabled, 0);
    }
}

void OnEndTimer(HWND dialog) {
    StopTimers(dialog);
    // The end of a warning runs the action; a cut-off of a sound or window
    // kind runs nothing (what they do, they did when the notice opened).
    // Recorded as fired first: a shutdown must not come round again.
    FinishFiredAlarm();
    if (IsWarning(NoticeAlarm.Action)) RunAlarmActionFor(NoticeAlarm, dialog);
    Close(dialog);
}

// The snooze copies the fired alarm and the after-choice changes it before
// the firing is recorded (which deletes a "Delete After" alarm); the action
// runs last, once the record is on the disk.
void OnOk(HWND dialog) {
    StopTimers(dialog);
    int postpone = PostponeChoice(dialog);
    if (postpone != kPostponeNo) SnoozeAlarm(uint32_t(postpone), dialog);
    ApplyAfterChoice(dialog);
    FinishFiredAlarm();
    if (postpone == kPostponeNo && IsWarning(NoticeAlarm.Action))
        RunAlarmActionFor(NoticeAlarm, dialog);  // without the rest of the countdown
    Close(dialog);
}

// Every notice but a warning shows "Snooze...." on its big default button,
// the one Enter presses, and there it snoozes: a "Default Sound" or "Window
// Only" reminder that it merely closed would be gone.
void OnSnoozeOrAbort(HWND dialog) {
    StopTimers(dialog);
    if (!IsWarning(NoticeAlarm.Action)) {
        uint32_t preset = Settings.SnoozeTime < kPresetCount ? Settings.SnoozeTime : kPresetCount - 1;
        SnoozeAlarm(preset, dialog);
    } else {
        ApplyAfterChoice(dialog);  // abort: the action is not run
    }
    Close(dialog);
}

INT_PTR CALLBACK NoticeProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    // Made ahead of the alarm (below): only what is the same for every
    // alarm is set up here, the rest when it is shown.
    case WM_INITDIALOG:
        NoticeMade = true;
        FillChoices(dialog);
        return FALSE;  // the focus goes to "Snooze...." when it is shown
    case WM_DESTROY:
        for (PreparedDialog& notice : Notices) notice.Forget(dialog);
        return FALSE;
    // Activated as it is shown, the dialog would hand the focus to its first
    // tab stop, the postpone list, and the list would be drawn twice as it
    // took the focus and gave it on to "Snooze....": the button takes it at once.
    case WM_SETFOCUS:
        if (dialog != FocusOnShow) return FALSE;
        FocusOnShow = nullptr;
        SetFocus(GetDlgItem(dialog, IDC_AN_SNOOZE));
        return TRUE;
    case WM_TIMER:
        if (wParam == TimerRepeatSound) StartActionThreadFor(NoticeAlarm, dialog);
        if (wParam == TimerEnd) OnEndTimer(dialog);
        return TRUE;
    case WM_COMMAND:
        // Answered already: a click queued behind the answer must not answer
        // the notice of the next alarm (the fired alarm is that one's by then).
        if (ModalEnded(dialog)) return TRUE;
        switch (LOWORD(wParam)) {
        case IDOK: OnOk(dialog); return TRUE;
        case IDC_AN_SNOOZE: OnSnoozeOrAbort(dialog); return TRUE;
        case IDC_AN_POSTPONE: OnPostponeChanged(dialog, HIWORD(wParam)); return TRUE;
        case IDCANCEL: return TRUE;  // Escape and the close command: the notice stays
        }
        return FALSE;
    case WM_CLOSE:
        return TRUE;
    }
    return FALSE;
}

}  // namespace

void AlarmNotice(HWND owner) {
    // A warning that is to shut down, or a sound meant to wake someone, must
    // not be cut off by the idle sleep; after a wake for this alarm the
    // display stays on too.
    platform::KeepAwake(WokenForAlarm ? platform::AwakeSystemDisplay : platform::AwakeSystem);
    RunModal(owner, TakeNotice(owner), OnOpen);
    platform::KeepAwake(platform::AwakeAsUsual);
    WokenForAlarm = false;
    // Made while this one was open, unless it closed before an idle moment.
    WhenIdle(PrepareNotice, owner);
}

void PrepareNotice(HWND owner) {
    // One a moment: making one holds the thread for a while, and the rest
    // of the queue comes first.
    for (int i = 0; i < kNoticesAhead; ++i) {
        NoticeMade = false;
        Notices[(NextNotice + i) % kNoticesAhead].Prepare(owner);
        if (NoticeMade) {
            WhenIdle(PrepareNotice, owner);
            return;
        }
    }
}

void SnoozeAlarm(uint32_t preset, HWND owner) {
    AlarmTime kept = WorkingAlarm.Time;
    char label[16] = {};
    PresetFromNow(preset, label, sizeof label);
    uint32_t source = FiredAlarmRecord();
    // The add follows the fired alarm, the scheduler's places and the current
    // record (an editor opened from the tray while the notice is up works on
    // it) to where they live after a compaction.
    uint32_t copy = AddAlarmRecordFor(owner, &source);
    if (copy) {
        // The copy reaches the file whole, in one write, at the commit.
        if (source && AlarmTable.CopyRecord(source, copy)) {
            AlarmTable.SetRecordStatus(copy, Live);
            WriteAlarmTime(AlarmTable, copy, WorkingAlarm.Time);
            AlarmTable.WriteNumber(copy, Field::RepeatMode, RepeatDeleteAfter);
            SayUnlessWritten(owner, AlarmTable.CommitRecord(copy) == 1);
        } else {
            AlarmTable.DeleteRecord(copy);  // the fired alarm is gone: nothing to copy
        }
    }
    WorkingAlarm.Time = kept;
}
