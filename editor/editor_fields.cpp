// How an alarm travels between its record and the editor's controls.
#include <windows.h>
#include <commctrl.h>


#include "core/state.h"
#include "ui/add_alarm.h"
#include "core/working_alarm.h"
#include "editor/editor.h"
#include "editor/editor_internal.h"
#include "platform/system_time_win.h"
#include "resources/resource.h"
#include "scheduler/next_occurrence.h"
#include "store/alarm_table.h"
#include "store/repeat_rule.h"
#include "store/text.h"

namespace {

HWND Control(int id) { return GetDlgItem(Editor.dialog, id); }

// A value outside the list (a damaged or foreign record) selects nothing,
// rather than leaving the previous alarm's entry on show.
void Select(int id, uint32_t index) {
    const LRESULT count = SendMessageA(Control(id), CB_GETCOUNT, 0, 0);
    const WPARAM entry = count > 0 && index < static_cast<uint32_t>(count) ? index : static_cast<WPARAM>(-1);
    SendMessageA(Control(id), CB_SETCURSEL, entry, 0);
}

// The list's selection as the field value; a list without one keeps the
// value it was loaded with, which the user has not changed.
uint32_t Selected(int id, uint32_t loaded) {
    LRESULT selection = SendMessageA(Control(id), CB_GETCURSEL, 0, 0);
    return selection == CB_ERR ? loaded : static_cast<uint32_t>(selection);
}

void Check(int id, bool checked) {
    CheckDlgButton(Editor.dialog, id, checked ? BST_CHECKED : BST_UNCHECKED);
}

uint32_t Checked(int id) { return IsDlgButtonChecked(Editor.dialog, id) == BST_CHECKED ? 1 : 0; }

void ShowUnsigned(int id, uint32_t value) {
    char text[12];
    wsprintfA(text, "%u", static_cast<unsigned>(value));
    SetDlgItemTextA(Editor.dialog, id, text);
}

// An unsigned decimal number, blanks around it allowed; false for anything
// else, an empty text or a value beyond 32 bits.
bool ReadUnsigned(int id, uint32_t& value) {
    char text[64] = {};
    GetDlgItemTextA(Editor.dialog, id, text, sizeof text);
    const char* p = text;
    while (*p == ' ') ++p;
    uint64_t number = 0;
    int digits = 0;
    for (; *p >= '0' && *p <= '9'; ++p, ++digits) {
        number = number * 10 + static_cast<uint64_t>(*p - '0');
        if (number > 0xFFFFFFFFull) return false;
    }
    while (*p == ' ') ++p;
    if (digits == 0 || *p != 0) return false;
    value = static_cast<uint32_t>(number);
    return true;
}

// The count edit's number; 0, or a text that is no number, counts as 1.
uint32_t ShownCount() {
    uint32_t count = 0;
    if (!ReadUnsigned(IDC_AD_COUNT, count) || count == 0) count = 1;
    return count;
}

SYSTEMTIME ShownTime(AlarmTime time) {
    CalendarTime calendar;
    if (!TimeToCalendar(time, calendar)) return SYSTEMTIME{};
    return ToSystemTime(calendar);
}

bool SetPicker(int id, const SYSTEMTIME& shown) {
    return SendMessageA(Control(id), DTM_SETSYSTEMTIME, GDT_VALID,
                        reinterpret_cast<LPARAM>(&shown)) != 0;
}

void SetPickers(AlarmTime time) {
    SYSTEMTIME shown = ShownTime(time);
    // The pickers refuse dates before 1752 (a blank record's time is 0):
    // show the present then, rather than whatever the previous alarm left.
    if (!SetPicker(IDC_AD_DATE, shown)) {
        shown = ShownTime(Now());
        SetPicker(IDC_AD_DATE, shown);
    }
    SetPicker(IDC_AD_TIME, shown);
}

}  // namespace

// The date from the date picker with the time of day from the time picker.
bool PickedTime(AlarmTime& time) {
    SYSTEMTIME date = {}, clock = {};
    SendMessageA(Control(IDC_AD_DATE), DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&date));
    SendMessageA(Control(IDC_AD_TIME), DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&clock));
    date.wHour = clock.wHour;
    date.wMinute = clock.wMinute;
    date.wSecond = clock.wSecond;
    date.wMilliseconds = clock.wMilliseconds;
    return CalendarToTime(FromSystemTime(date), time);
}

namespace {

void SetOnOff(bool on) {
    SendMessageA(Editor.toolbar, TB_CHECKBUTTON, IDT_ON_OFF, on ? TRUE : FALSE);
}

// The edit's text, no longer than its field keeps in this program.
void ReadEdit(int id, char* text, uint32_t size) {
    text[0] = 0;
    GetDlgItemTextA(Editor.dialog, id, text, static_cast<int>(size));
}

// The ordinal list and the days-before edit (Reserved3 and Reserved4).
void ShowMonthPlace(const RepeatRule& rule, AlarmTime time) {
    // An alarm without an ordinal of its own shows the date's, so that the
    // list always holds an entry (and a name for a screen reader).
    CalendarTime date;
    const uint32_t ordinal = rule.Ordinal >= 1 && rule.Ordinal <= kLastOrdinal ? rule.Ordinal
                             : TimeToCalendar(time, date)                       ? OrdinalOfDay(date.Day)
                                                                                : 1;
    Select(IDC_AD_ORDINAL, ordinal - 1);
    ShowUnsigned(IDC_AD_DAYS_BEFORE, rule.DaysBefore);
}

// The repeat as the controls hold it, for `mode`: the day boxes, and for the
// monthly modes a place that can be kept (a 0 ordinal is never saved, nor a
// "Week Day of Month" with other than one day). The other modes leave the
// monthly fields as the record holds them (WriteAlarm).
RepeatRule MonthPlaceShown(uint32_t mode, AlarmTime time) {
    RepeatRule rule;
    rule.RepeatMode = mode;
    rule.RepeatCount = ShownCount();
    uint32_t ticked = 0;
    for (uint32_t day = 0; day < 7; ++day) {
        rule.Days[day] = Checked(IDC_AD_SUN + static_cast<int>(day)) != 0;
        ticked += rule.Days[day] ? 1 : 0;
    }
    const MonthPlace place = RepeatModeOf(mode).month;
    CalendarTime date;
    const bool dated = TimeToCalendar(time, date);
    if (place == MonthPlace::WeekDay) {
        const LRESULT ordinal = SendMessageA(Control(IDC_AD_ORDINAL), CB_GETCURSEL, 0, 0);
        rule.Ordinal = ordinal >= 0 && ordinal < LRESULT(kLastOrdinal) ? uint32_t(ordinal) + 1
                                                                        : OrdinalOfDay(dated ? date.Day : 1);
        const uint32_t keep = ticked ? RuleWeekDay(rule) : (dated ? date.DayOfWeek : 0);
        for (uint32_t day = 0; day < 7; ++day) rule.Days[day] = day == keep;
    }
    if (place == MonthPlace::LastDay) {
        uint32_t before = 0;
        if (!ReadUnsigned(IDC_AD_DAYS_BEFORE, before)) before = 0;
        rule.DaysBefore = before > kMostDaysBefore ? kMostDaysBefore : before;
    }
    return rule;
}

}  // namespace

void LoadAlarm() {
    if (!Editor.dialog) return;
    LoadWorkingAlarm();
    RefreshStatus();
    const WorkingAlarmRecord& w = WorkingAlarm;
    Select(IDC_AD_UNIT, w.RepeatUnit);
    Select(IDC_AD_REPEAT_MODE, w.RepeatMode);
    SetPickers(w.Time);
    SetOnOff(w.Enabled != 0);
    SetDlgItemTextA(Editor.dialog, IDC_AD_FILE, w.FilePath);
    SetDlgItemTextA(Editor.dialog, IDC_AD_PARAMETERS, w.Parameters);
    SetDlgItemTextA(Editor.dialog, IDC_AD_TEXT, w.Text);
    for (uint32_t day = 0; day < 7; ++day) Check(IDC_AD_SUN + static_cast<int>(day), w.Days[day] != 0);
    ShowUnsigned(IDC_AD_COUNT, w.RepeatCount);
    ShowMonthPlace(RepeatRuleOfAlarm(w), w.Time);
    Check(IDC_AD_REPEAT_SOUND, w.RepeatSound != 0);
    Check(IDC_AD_USE, w.CutOffWarn != 0);
    Check(IDC_AD_CASUAL, (w.Flags & FlagBit::Casual) != 0);
    Check(IDC_AD_SUBTLE, (w.Flags & FlagBit::Subtle) != 0);
    ShowUnsigned(IDC_AD_CUTOFF, w.CutOffWarn);
    Select(IDC_AD_ACTION, w.Action);
    ApplyRules();
}

void LoadDefaults() {
    if (!Editor.dialog) return;
    WorkingAlarmRecord defaults;
    NewAlarmDefaults(defaults);
    AlarmTime time = Now();
    if (EditorMode == InstantDefaults) {
        // The opener has written the alarm's time into the record.
        LoadWorkingAlarm();
        time = WorkingAlarm.Time;
    }
    WorkingAlarm.Enabled = defaults.Enabled;
    // The file chooser starts from the working path; a new alarm has none.
    WorkingAlarm.FilePath[0] = 0;
    RefreshStatus();
    SetPickers(time);
    Select(IDC_AD_REPEAT_MODE, defaults.RepeatMode);
    Select(IDC_AD_UNIT, defaults.RepeatUnit);
    SetOnOff(defaults.Enabled != 0);
    SetDlgItemTextA(Editor.dialog, IDC_AD_FILE, defaults.FilePath);
    SetDlgItemTextA(Editor.dialog, IDC_AD_PARAMETERS, defaults.Parameters);
    SetDlgItemTextA(Editor.dialog, IDC_AD_TEXT, defaults.Text);
    for (uint32_t day = 0; day < 7; ++day) Check(IDC_AD_SUN + static_cast<int>(day), defaults.Days[day] != 0);
    ShowUnsigned(IDC_AD_COUNT, defaults.RepeatCount);
    WorkingAlarm.Ordinal = defaults.Ordinal;
    WorkingAlarm.DaysBefore = defaults.DaysBefore;
    ShowMonthPlace(RepeatRule(), time);
    Check(IDC_AD_CASUAL, defaults.Casual);
    Check(IDC_AD_SUBTLE, defaults.Subtle);
    Check(IDC_AD_REPEAT_SOUND, defaults.RepeatSound != 0);
    Check(IDC_AD_USE, defaults.CutOffInUse);
    ShowUnsigned(IDC_AD_CUTOFF, defaults.CutOffWarn);
    Select(IDC_AD_ACTION, defaults.Action);
    WorkingAlarm.Action = defaults.Action;
    WorkingAlarm.RepeatMode = defaults.RepeatMode;
    ApplyRules();
}

bool SaveAlarm() {
    if (!Editor.dialog) return true;
    const uint32_t record = CurrentRecord;
    // A time the pickers cannot give is saved as the record holds it.
    WorkingAlarmRecord saved;
    ReadAlarm(AlarmTable, record, saved);
    // The working copy holds what each list was loaded with (or what the
    // user chose since, for the action and the mode).
    const WorkingAlarmRecord& w = WorkingAlarm;
    saved.RepeatMode = Selected(IDC_AD_REPEAT_MODE, w.RepeatMode);
    saved.Enabled = SendMessageA(Editor.toolbar, TB_ISBUTTONCHECKED, IDT_ON_OFF, 0) ? 1 : 0;
    AlarmTime time = 0;
    const bool picked = PickedTime(time);
    const RepeatRule place = MonthPlaceShown(saved.RepeatMode, time);
    AlarmTime first = 0;
    if (picked && FirstOccurrenceFrom(place, time, first) && first != time) {
        // Never on a day outside its series: the first day of it from the
        // date chosen, also on screen.
        time = first;
        SetPickers(time);
    }
    if (picked) saved.Time = time;
    for (uint32_t day = 0; day < 7; ++day) saved.Days[day] = place.Days[day] ? 1 : 0;
    saved.Ordinal = place.Ordinal;
    saved.DaysBefore = place.DaysBefore;
    saved.RepeatUnit = Selected(IDC_AD_UNIT, w.RepeatUnit);
    saved.RepeatCount = ShownCount();
    saved.RepeatSound = Checked(IDC_AD_REPEAT_SOUND);
    saved.Action = Selected(IDC_AD_ACTION, w.Action);
    uint32_t cutOff = 0;
    if (!ReadUnsigned(IDC_AD_CUTOFF, cutOff)) cutOff = 0;
    saved.CutOffWarn = cutOff;
    ReadEdit(IDC_AD_TEXT, saved.Text, kStoredTextSize);
    ReadEdit(IDC_AD_FILE, saved.FilePath, kStoredFileSize);
    ReadEdit(IDC_AD_PARAMETERS, saved.Parameters, kStoredParametersSize);
    // No control shows the MathsTest bit, so it is never stored.
    saved.Flags = Checked(IDC_AD_CASUAL) * FlagBit::Casual + Checked(IDC_AD_SUBTLE) * FlagBit::Subtle;
    // Begun here as well, so that a record an add has claimed but not begun
    // still reaches the file whole, at the commit.
    AlarmTable.BeginRecord(record);
    // A new alarm whose first save the file refused went back to the free
    // slot it was: this save claims it again.
    if (!TemplateFlag && AlarmTable.RecordStatusOf(record) != Live) AlarmTable.SetRecordStatus(record, Live);
    WriteAlarm(AlarmTable, record, saved);
    // Not on the disk: the editor stays open with the user's values, and a
    // new alarm stays the opener's to remove should the user give up.
    ++EditorBoxes;
    const bool written = SayUnlessWritten(Editor.dialog, AlarmTable.CommitRecord(record) == 1);
    --EditorBoxes;
    if (written) EditorMode = Existing;
    return written;
}

void RefreshStatus() {
    if (!TemplateFlag) {
        CurrentPosition = AlarmTable.LiveOrdinal(CurrentRecord);
        AlarmCount = AlarmTable.LiveCount();
    }
    if (!Editor.status) return;
    char first[64] = "Template";
    if (!TemplateFlag) {
        char position[12], count[12];
        FormatDecimal(CurrentPosition, position);
        FormatDecimal(AlarmCount, count);
        wsprintfA(first, "Alarm %s of %s", position, count);
    }
    SendMessageA(Editor.status, SB_SETTEXTA, 0, reinterpret_cast<LPARAM>(first));
    SendMessageA(Editor.status, SB_SETTEXTA, 1,
                 reinterpret_cast<LPARAM>(WorkingAlarm.Enabled ? "Alarm On" : "Alarm Off"));
}
