// The editor's rules for the action and the repeat mode, its tooltips, and
// the controls that act at once: day buttons, "Use", "Change", dropped files.
#include <windows.h>
#include <commctrl.h>
#include <objbase.h>
#include <shellapi.h>
#include <shlobj.h>

#include "core/state.h"
#include "editor/editor_internal.h"
#include "platform/handles.h"
#include "platform/late_dlls_win.h"
#include "resources/resource.h"
#include "store/alarm_table.h"
#include "store/repeat_rule.h"
#include "store/text.h"
#include "ui/app.h"
#include "ui/control_tips.h"

namespace {

struct FixedTip {
    int id;
    const char* text;
};

const FixedTip kFixedTips[] = {
    {IDC_AD_REPEAT_SOUND, "Makes the sound repeat every three seconds - very annoying"},
    {IDC_AD_SUBTLE, "A subtle alarm will not show up in the tray ToolTip"},
    {IDC_AD_CASUAL, "A casual alarm will not be executed later if missed"},
    {IDC_AD_ACTION, "Alarm Action"},
    {IDC_AD_TEXT, "Description of the Alarm Event"},
    {IDC_AD_ALL, "Selects all days"},
    {IDC_AD_WORK, "Mon-Fri"},
    {IDC_AD_NONE, "De-Selects all days"},
    {IDC_AD_PARAMETERS, "*.exe file parameters. E.g. '/s'"},
    {IDC_AD_REPEAT_MODE, "What happens after the alarm executes"},
    {IDC_AD_TIME, "Time of alarm"},
    {IDC_AD_DATE, "Date of alarm"},
    {IDC_AD_UNIT, "Repeat Multiple"},
    {IDC_AD_COUNT, "Repeat Time"},
    {IDC_AD_ORDINAL, "First to fourth, or last"},
    {IDC_AD_DAYS_BEFORE, "Days before the last day"},
};

// The tools whose tips follow the action; registered with a first text and
// rewritten by every run of the rules.
const int kActionTips[] = {IDC_AD_CHANGE, IDC_AD_FILE, IDC_AD_USE, IDC_AD_CUTOFF};

void AddTip(int id, const char* text) { SendControlTip(Editor.tips, TTM_ADDTOOLA, Editor.dialog, id, text); }
void SetTip(int id, const char* text) { SendControlTip(Editor.tips, TTM_UPDATETIPTEXTA, Editor.dialog, id, text); }

void Show(int id, bool shown) {
    ShowWindow(GetDlgItem(Editor.dialog, id), shown ? SW_SHOW : SW_HIDE);
}

void Enable(int id, bool enabled) { EnableWindow(GetDlgItem(Editor.dialog, id), enabled); }

bool Checked(int id) { return IsDlgButtonChecked(Editor.dialog, id) == BST_CHECKED; }

void Check(int id, bool checked) {
    CheckDlgButton(Editor.dialog, id, checked ? BST_CHECKED : BST_UNCHECKED);
}

// "Use" says whether the value, and its unit with it, can be changed.
void TakeUseState() {
    WorkingAlarm.CutOffInUse = Checked(IDC_AD_USE);
    Enable(IDC_AD_CUTOFF, WorkingAlarm.CutOffInUse);
    Enable(IDC_AD_CUTOFF_UNIT, WorkingAlarm.CutOffInUse);
}

void ApplyActionRules(uint32_t a) {
    const ActionKind& kind = ActionOf(a);
    bool fileRow = kind.file != FileUse::None;
    bool folder = kind.file == FileUse::Folder;
    bool cutOff = kind.cutOff == CutOffUnit::Minutes;
    Show(IDC_AD_CHANGE, fileRow);
    Show(IDC_AD_FILE, fileRow);
    Show(IDC_AD_FILE_LABEL, fileRow);
    Show(IDC_AD_PARAMETERS, kind.parameters);
    Show(IDC_AD_REPEAT_SOUND, kind.repeatsSound);

    SetDlgItemTextA(Editor.dialog, IDC_AD_FILE_LABEL, folder ? "&Folder" : "&File");
    SetTip(IDC_AD_CHANGE, folder ? "Change the folder" : "Change the file");
    SetTip(IDC_AD_FILE, folder ? "A file will be randomly selcted from this folder"
                               : "The selected file");
    SetDlgItemTextA(Editor.dialog, IDC_AD_CUTOFF_GROUP, cutOff ? "CutOff" : "Warn");
    SetTip(IDC_AD_USE, cutOff ? "Makes the alarm cancel if ignored"
                              : "Gives you a chance to cancel the alarm");
    SetTip(IDC_AD_CUTOFF, cutOff ? "Time in minutes until CutOff"
                                 : "Time in seconds of warning prior to the alarm action");
    SetDlgItemTextA(Editor.dialog, IDC_AD_CUTOFF_UNIT, cutOff ? "min" : "sec");
    SetDlgItemTextA(Editor.dialog, IDC_AD_CUTOFF_LABEL, cutOff ? "CutOff minutes" : "Warn seconds");

    TakeUseState();
}

void ApplyRepeatRules(uint32_t m) {
    const RepeatModeKind& mode = RepeatModeOf(m);
    bool pickers = !mode.fromEachStart && !TemplateFlag;  // a template keeps the time it was made at
    bool monthly = mode.month != MonthPlace::None;
    bool count = mode.countAndUnit || monthly;
    bool weekDay = mode.month == MonthPlace::WeekDay;
    bool lastDay = mode.month == MonthPlace::LastDay;
    Enable(IDC_AD_TIME, pickers);
    Enable(IDC_AD_DATE, pickers);
    Show(IDC_AD_COUNT, count);
    Show(IDC_AD_UNIT, count);
    // The monthly modes count months: the unit shows it and cannot change.
    if (monthly) SendDlgItemMessageA(Editor.dialog, IDC_AD_UNIT, CB_SETCURSEL, UnitMonths, 0);
    Enable(IDC_AD_UNIT, !monthly);
    for (int id : {IDC_AD_ALL, IDC_AD_WORK, IDC_AD_NONE}) Show(id, mode.days);
    for (int id = IDC_AD_SUN; id <= IDC_AD_SAT; ++id) Show(id, mode.days || weekDay);
    Show(IDC_AD_ORDINAL, weekDay);
    Show(IDC_AD_DAYS_BEFORE, lastDay);
    Show(IDC_AD_DAYS_BEFORE_LABEL, lastDay);
    Show(IDC_AD_ICON, !monthly);
}

// The day boxes of a mode that takes one day: just this one.
void CheckOnlyDay(int id) {
    for (int day = IDC_AD_SUN; day <= IDC_AD_SAT; ++day) Check(day, day == id);
}

void SetFileText(const char* path) { SetDlgItemTextA(Editor.dialog, IDC_AD_FILE, path); }

// The folder browser needs COM on this thread; a successful start is
// balanced when the chooser is done.
class ComForThisThread {
public:
    ComForThisThread() : started_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
    ~ComForThisThread() {
        if (started_) CoUninitialize();
    }
    ComForThisThread(const ComForThisThread&) = delete;
    ComForThisThread& operator=(const ComForThisThread&) = delete;

private:
    bool started_;
};

void ChooseFolder() {
    ComForThisThread com;
    char name[MAX_PATH] = {};
    BROWSEINFOA browse = {};
    browse.hwndOwner = Editor.dialog;
    browse.pidlRoot = nullptr;  // the desktop
    browse.pszDisplayName = name;
    browse.lpszTitle = "Choose Folder";
    browse.ulFlags = BIF_RETURNONLYFSDIRS | BIF_DONTGOBELOWDOMAIN | BIF_EDITBOX;
    UniqueItemList chosen(SHBrowseForFolderA(&browse));
    char path[MAX_PATH] = {};
    if (chosen && SHGetPathFromIDListA(chosen.Get(), path)) SetFileText(path);
}

void ChooseFile(bool program) {
    static const char kWaveFilter[] = "Wave Files\0*.wav\0All Files\0*.*\0";
    static const char kProgramFilter[] = "Exe Files\0*.exe\0All Files\0*.*\0";
    // Starts at the path last loaded, dropped or tested, not at what was
    // typed since.
    char path[260] = {};
    CopyTextCut(path, WorkingAlarm.FilePath, sizeof path);
    OPENFILENAMEA open = {};
    open.lStructSize = sizeof open;
    open.hwndOwner = Editor.dialog;
    open.lpstrFilter = program ? kProgramFilter : kWaveFilter;
    open.lpstrFile = path;
    open.nMaxFile = sizeof path;
    open.lpstrTitle = kVersionCaption;
    open.Flags = OFN_EXPLORER | OFN_LONGNAMES | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST |
                 OFN_HIDEREADONLY;
    if (late::GetOpenFileNameA(&open)) SetFileText(path);
}

LRESULT CALLBACK DropToDialog(HWND edit, UINT message, WPARAM wParam, LPARAM lParam,
                              UINT_PTR id, DWORD_PTR) {
    if (message == WM_DROPFILES)
        return SendMessageA(GetParent(edit), WM_DROPFILES, wParam, lParam);
    if (message == WM_NCDESTROY) RemoveWindowSubclass(edit, DropToDialog, id);
    return DefSubclassProc(edit, message, wParam, lParam);
}

}  // namespace

void RegisterFixedTips(HWND dialog) {
    Editor.tips = CreateControlTips(dialog);
    SetWindowPos(Editor.tips, HWND_TOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    for (const FixedTip& tip : kFixedTips) AddTip(tip.id, tip.text);
    for (int id : kActionTips) AddTip(id, "");
}

void ApplyRules() {
    if (!Editor.dialog) return;
    ApplyActionRules(WorkingAlarm.Action);
    ApplyRepeatRules(WorkingAlarm.RepeatMode);
}

uint32_t OrdinalOfDay(uint32_t day) { return day > 28 ? kLastOrdinal : (day - 1) / 7 + 1; }

const char* OrdinalLabel(uint32_t index) {
    // Packed one after the other: no table of pointers.
    static const char kLabels[] = "First\0Second\0Third\0Fourth\0Last";
    if (index >= kLastOrdinal) return "";
    const char* label = kLabels;
    for (uint32_t i = 0; i < index; ++i) label += TextLength(label) + 1;
    return label;
}

void OnRepeatModeChosen() {
    if (RepeatModeOf(WorkingAlarm.RepeatMode).month != MonthPlace::WeekDay) return;
    // Chosen for the date on show: its week day, and which of the month's
    // it is, unless the alarm has its own.
    AlarmTime time = 0;
    CalendarTime date;
    if (!PickedTime(time) || !TimeToCalendar(time, date)) return;
    HWND ordinal = GetDlgItem(Editor.dialog, IDC_AD_ORDINAL);
    if (WorkingAlarm.Ordinal == 0)
        SendMessageA(ordinal, CB_SETCURSEL, OrdinalOfDay(date.Day) - 1, 0);
    int ticked = 0;
    for (int day = IDC_AD_SUN; day <= IDC_AD_SAT; ++day) ticked += Checked(day) ? 1 : 0;
    if (ticked != 1) CheckOnlyDay(IDC_AD_SUN + date.DayOfWeek);
}

void OnDayBox(int id) {
    if (RepeatModeOf(WorkingAlarm.RepeatMode).month == MonthPlace::WeekDay) CheckOnlyDay(id);
}

void OnDayButton(int id) {
    for (int day = IDC_AD_SUN; day <= IDC_AD_SAT; ++day) {
        bool work = day != IDC_AD_SUN && day != IDC_AD_SAT;
        Check(day, id == IDC_AD_ALL || (id == IDC_AD_WORK && work));
    }
}

void OnUseClicked() {
    TakeUseState();
    SetDlgItemTextA(Editor.dialog, IDC_AD_CUTOFF, WorkingAlarm.CutOffInUse ? "10" : "0");
}

void OnChangeClicked() {
    // The chooser's answer belongs to the alarm it was opened on: no search
    // step may move the editor on meanwhile.
    ++EditorBoxes;
    switch (ActionOf(WorkingAlarm.Action).file) {
    case FileUse::Folder: ChooseFolder(); break;
    case FileUse::Wave: ChooseFile(false); break;
    case FileUse::Program: ChooseFile(true); break;
    case FileUse::None: break;
    }
    --EditorBoxes;
}

void OnDropFiles(HDROP handed) {
    UniqueDrop drop(handed);
    // The whole path, up to what the file field stores: a path cut shorter
    // would name some other file, or none.
    char path[kStoredFileSize] = {};
    if (DragQueryFileA(drop.Get(), 0, path, sizeof path) > 0) {
        CopyTextCut(WorkingAlarm.FilePath, path, sizeof WorkingAlarm.FilePath);
        SetFileText(path);
    }
}

void ForwardDroppedFiles(HWND edit) {
    if (edit) SetWindowSubclass(edit, DropToDialog, 0, 0);
}
