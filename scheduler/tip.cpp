// The time text and the next-alarm tip.
#include "core/state.h"
#include "platform/clock.h"
#include "scheduler/schedule.h"
#include "store/alarm_table.h"
#include "store/repeat_rule.h"
#include "store/text.h"

namespace {

constexpr size_t kFormatSize = 250;

void Append(char* text, size_t size, const char* part) {
    const uint32_t used = TextLength(text);
    if (used + 1 < size) CopyTextCut(text + used, part, static_cast<uint32_t>(size - used));
}

}  // namespace

void FormatAlarmTime(AlarmTime time, char* text, size_t size) {
    if (size == 0) return;
    text[0] = 0;
    CalendarTime calendar;
    if (!TimeToCalendar(time, calendar)) return;
    char timePart[kFormatSize] = {};
    char datePart[kFormatSize] = {};
    platform::FormatTimeText(calendar, timePart, sizeof timePart);
    platform::FormatDateText(calendar, datePart, sizeof datePart);
    Append(text, size, timePart);
    Append(text, size, " on ");
    Append(text, size, datePart);
}

void BuildNextAlarmTip() {
    const uint32_t r = TipRecord;
    WorkingAlarm.Action = AlarmTable.ReadNumber(r, Field::Action);
    CopyTextCut(WorkingAlarm.Text, AlarmTable.ReadText(r, Field::Text), sizeof WorkingAlarm.Text);
    CopyTextCut(WorkingAlarm.FilePath, AlarmTable.ReadText(r, Field::FilePath), sizeof WorkingAlarm.FilePath);
    CopyTextCut(WorkingAlarm.Parameters, AlarmTable.ReadText(r, Field::Parameters),
                sizeof WorkingAlarm.Parameters);
    char timeText[2 * kFormatSize + 8];
    FormatAlarmTime(WorkingAlarm.Time, timeText, sizeof timeText);
    StatusText[0] = 0;
    Append(StatusText, kStatusTextSize, "Next alarm at ");
    Append(StatusText, kStatusTextSize, timeText);
    AppendRepeatWords(RepeatRuleOf(AlarmTable, r), StatusText, kStatusTextSize);
    Append(StatusText, kStatusTextSize, " -\"");
    Append(StatusText, kStatusTextSize, WorkingAlarm.Text);
    Append(StatusText, kStatusTextSize, "\"");
}
