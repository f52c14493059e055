// The Options dialog (1021): tray tip, pause and snooze presets, Force,
// Auto-Start, waking for alarms, the Quick Alarm key, and the two template
// alarms.
#include "shell/options.h"

#include <commctrl.h>

#include "core/settings_file.h"
#include "core/state.h"
#include "editor/editor.h"
#include "platform/handles.h"
#include "platform/timers.h"
#include "resources/resource.h"
#include "scheduler/schedule.h"
#include "shell/quick_alarm.h"
#include "store/text.h"
#include "ui/add_alarm.h"
#include "ui/app.h"
#include "ui/control_tips.h"
#include "ui/hotkey_field.h"

namespace {

const char* const kTrayTipLabels[] = {"Alarm Time", "Magic 10", "Countdown"};

struct Tip {
    int control;
    const char* text;
};
const Tip kTips[] = {
    {IDC_OP_PAUSE, "Selects the default time for temperally disabling alarms"},
    {IDC_OP_TRAY_TIP, "Selects what is text shown above the tray icon"},
    {IDC_OP_SNOOZE, "Selects the default snooze time"},
    {IDC_OP_AUTO_START, "Sets VokAlarm to start with Windows"},
    {IDC_OP_FORCE, "Forcible closes programs with shutdown alarms"},
    {IDC_OP_NORMAL, "Changes the initial settings for normal Alarms"},
    {IDC_OP_INSTANT, "Changes the initial settings for Instant Alarms"},
    {IDC_OP_WAKE, "Wakes the computer from sleep when an alarm is due"},
};

// The button ids less 980 are the template statuses 21 and 22.
constexpr int kTemplateStatusOffset = 980;

void FillCombo(HWND dialog, int id, const char* const* labels, uint32_t count,
               uint32_t selected) {
    HWND combo = GetDlgItem(dialog, id);
    for (uint32_t i = 0; i < count; ++i)
        SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(labels[i]));
    SendMessageA(combo, CB_SETCURSEL, selected, 0);
}

void FillPresets(HWND dialog, int id, uint32_t selected) {
    const char* labels[kPresetCount];
    for (uint32_t i = 0; i < kPresetCount; ++i) labels[i] = PresetLabel(i);
    FillCombo(dialog, id, labels, kPresetCount, selected);
}

// A stored index outside its list (a damaged settings file) selects nothing;
// the value is then kept rather than replaced by the combo's "no selection".
uint32_t SelectedOr(HWND dialog, int id, uint32_t previous) {
    LRESULT index = SendDlgItemMessageA(dialog, id, CB_GETCURSEL, 0, 0);
    return index == CB_ERR ? previous : static_cast<uint32_t>(index);
}

bool Checked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }

void AddTips(HWND dialog) {
    HWND tips = CreateControlTips(dialog);
    for (const Tip& tip : kTips) SendControlTip(tips, TTM_ADDTOOLA, dialog, tip.control, tip.text);
}

uint32_t FieldKey(HWND dialog) {
    return static_cast<uint32_t>(SendDlgItemMessageA(dialog, IDC_OP_QUICK_KEY, HKF_GETKEY, 0, 0));
}

// Said beside the field, and nowhere else: a key another program holds only
// means that this one does nothing.
void ShowWhetherKeyInUse(HWND dialog) {
    const uint32_t key = FieldKey(dialog);
    const bool taken = QuickKeyTaken(dialog, key & 0xFF, key >> 8);
    ShowWindow(GetDlgItem(dialog, IDC_OP_QUICK_IN_USE), taken ? SW_SHOW : SW_HIDE);
}

BOOL OnInitDialog(HWND dialog) {
    OptionsOpen = true;
    platform::StopMainTimer(TimerAlarm);
    // The stored AutoStart, not whether the Run value is there.
    CheckDlgButton(dialog, IDC_OP_AUTO_START, Settings.AutoStart == 1 ? BST_CHECKED : 0);
    CheckDlgButton(dialog, IDC_OP_FORCE, Settings.Force == 1 ? BST_CHECKED : 0);
    CheckDlgButton(dialog, IDC_OP_WAKE, Settings.WakeForAlarms == 1 ? BST_CHECKED : 0);
    FillPresets(dialog, IDC_OP_SNOOZE, Settings.SnoozeTime);
    FillCombo(dialog, IDC_OP_TRAY_TIP, kTrayTipLabels, 3, Settings.TrayTip);
    FillPresets(dialog, IDC_OP_PAUSE, Settings.PauseTime);
    SendDlgItemMessageA(dialog, IDC_OP_QUICK_KEY, HKF_SETKEY, Settings.QuickKey, Settings.QuickModifiers);
    ShowWhetherKeyInUse(dialog);
    AddTips(dialog);
    SetForegroundWindow(dialog);
    // Start on OK, so that Enter confirms instead of opening a template.
    SetFocus(GetDlgItem(dialog, IDOK));
    return FALSE;
}

void OnOk(HWND dialog) {
    Settings.AutoStart = Checked(dialog, IDC_OP_AUTO_START) ? 1 : 0;
    if (Settings.AutoStart)
        WriteRunValue();
    else
        DeleteRunValue();
    Settings.Force = Checked(dialog, IDC_OP_FORCE) ? 1 : 0;
    Settings.WakeForAlarms = Checked(dialog, IDC_OP_WAKE) ? 1 : 0;
    Settings.SnoozeTime = SelectedOr(dialog, IDC_OP_SNOOZE, Settings.SnoozeTime);
    Settings.TrayTip = SelectedOr(dialog, IDC_OP_TRAY_TIP, Settings.TrayTip);
    Settings.PauseTime = SelectedOr(dialog, IDC_OP_PAUSE, Settings.PauseTime);
    const uint32_t key = FieldKey(dialog);
    Settings.QuickKey = key & 0xFF;
    Settings.QuickModifiers = key >> 8;
    WriteSettings();
    OptionsOpen = false;
    EndDialog(dialog, IDOK);
}

void OnCancel(HWND dialog) {
    OptionsOpen = false;
    EndDialog(dialog, IDCANCEL);
}

void OnTemplate(HWND dialog, int button) {
    uint32_t status = static_cast<uint32_t>(button - kTemplateStatusOffset);
    EditorMode = Existing;
    uint32_t record = AlarmTable.FindByStatus(status);
    if (!record) {
        AlarmTable.GrowSlots();
        record = AddAlarmRecordFor(dialog);
        CurrentRecord = record;
        if (record) {
            // In the file once the editor saves it.
            AlarmTable.SetRecordStatus(record, status);
            EditorMode = NewDefaults;
        }
    }
    if (record) {
        CurrentRecord = record;
        TemplateFlag = true;
        // A template made just now and never saved is taken away again.
        EditCurrentRecord(dialog);
        TemplateFlag = false;
    }
    EditorMode = Existing;
}

INT_PTR CALLBACK OptionsProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        return OnInitDialog(dialog);
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDOK: OnOk(dialog); return TRUE;
        case IDCANCEL: OnCancel(dialog); return TRUE;
        case IDC_OP_NORMAL:
        case IDC_OP_INSTANT: OnTemplate(dialog, LOWORD(wParam)); return TRUE;
        case IDC_OP_QUICK_KEY:
            if (HIWORD(wParam) == HKN_CHANGE) ShowWhetherKeyInUse(dialog);
            return TRUE;
        }
        break;
    }
    return FALSE;
}

}  // namespace

bool ProgramPath(char* out, uint32_t size) {
    if (size == 0) return false;
    out[0] = 0;
    // A name that fills the buffer to the brim was cut.
    SetLastError(ERROR_SUCCESS);
    DWORD length = GetModuleFileNameA(nullptr, out, size);
    if (length > 0 && length < size && GetLastError() != ERROR_INSUFFICIENT_BUFFER) return true;
    out[0] = 0;
    return false;
}

bool FormatRunValue(const char* path, char* out, uint32_t size) {
    if (size == 0) return false;
    out[0] = 0;
    const char* const suffix = "\" /q";
    uint32_t pathLength = TextLength(path);
    uint32_t needed = 1 + pathLength + TextLength(suffix) + 1;
    if (pathLength == 0 || needed > size) return false;
    out[0] = '"';
    CopyTextCut(out + 1, path, size - 1);
    CopyTextCut(out + 1 + pathLength, suffix, size - 1 - pathLength);
    return true;
}

bool WriteRunValue() {
    char path[kRunPathSize];
    char value[kRunPathSize + 8];
    if (!ProgramPath(path, sizeof path) || !FormatRunValue(path, value, sizeof value))
        return false;
    HKEY raw = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, kRunKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_SET_VALUE, nullptr, &raw, nullptr) != ERROR_SUCCESS)
        return false;
    UniqueKey key(raw);
    return RegSetValueExA(key.Get(), kRunValueName, 0, REG_SZ,
                          reinterpret_cast<const BYTE*>(value), TextLength(value) + 1) ==
           ERROR_SUCCESS;
}

void DeleteRunValue() {
    HKEY raw = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kRunKey, 0, KEY_SET_VALUE, &raw) != ERROR_SUCCESS) return;
    UniqueKey key(raw);
    RegDeleteValueA(key.Get(), kRunValueName);
}

void RunOptionsDialog(HWND owner) {
    RegisterHotKeyField(AppInstance);
    // Let go while the dialog is open: pressed in the field, the key itself
    // must reach the field, not open the Quick Alarm box.
    ReleaseQuickKey();
    DialogBoxParamA(AppInstance, MAKEINTRESOURCEA(IDD_OPTIONS), owner, OptionsProc, 0);
    // Should the dialog fail to appear, it must not stay "open" for the tray.
    OptionsOpen = false;
    HoldQuickKey();
}
