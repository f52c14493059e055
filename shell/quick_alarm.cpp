#include "shell/quick_alarm.h"

#include "core/state.h"
#include "list/list_window.h"
#include "scheduler/quick_parse.h"
#include "scheduler/schedule.h"
#include "shell/hand_over.h"
#include "shell/tray.h"
#include "store/text.h"
#include "ui/app.h"
#include "ui/quick_alarm_box.h"
#include "ui/tray_icon.h"

namespace {

// Only tried on and let go again at once.
constexpr int kTrialHotKeyId = 2;

bool Held = false;

// What was added shows at once: in the open list, or in the tip. The list
// and the Options dialog hold the alarm timer while they are open and
// recompute when they close.
void ShowAdded() {
    if (ListOpen)
        RefillOpenList();
    else if (!OptionsOpen)
        RecomputeSchedule();
    RefreshTrayTip();
}

}  // namespace

bool HoldQuickKey() {
    ReleaseQuickKey();
    if (Settings.QuickKey == 0 || !MainWindow) return true;
    Held = RegisterHotKey(MainWindow, kQuickHotKeyId, Settings.QuickModifiers, Settings.QuickKey) != 0;
    return Held;
}

void ReleaseQuickKey() {
    if (Held && MainWindow) UnregisterHotKey(MainWindow, kQuickHotKeyId);
    Held = false;
}

bool QuickKeyTaken(HWND window, uint32_t key, uint32_t modifiers) {
    if (key == 0) return false;
    if (!RegisterHotKey(window, kTrialHotKeyId, modifiers, key)) return true;
    UnregisterHotKey(window, kTrialHotKeyId);
    return false;
}

void QuickAlarmCommand() {
    if (RunQuickAlarmBox(MainWindow)) ShowAdded();
}

LRESULT OnQuickHandOver(HWND sender, const COPYDATASTRUCT* data) {
    if (!SentByThisProgram(sender)) return 0;
    if (!data || !data->lpData || data->cbData == 0 || data->cbData > kQuickLineChars + 1)
        return LRESULT(QuickAddResult::NotUnderstood);
    // Refused as the tray's menu refuses an import then.
    if (WindowsInTheWay()) return LRESULT(QuickAddResult::Busy);
    char line[kQuickLineChars + 1] = {};
    CopyBytes(static_cast<const char*>(data->lpData), line, data->cbData - 1);
    line[data->cbData - 1] = 0;
    const QuickAddResult result = AddQuickAlarmLine(line);
    if (result == QuickAddResult::Added) ShowAdded();
    return LRESULT(result);
}
