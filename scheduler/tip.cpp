// The time text and the next-alarm tip.
#include "core/state.h"
#include "platform/clock.h"
#include "scheduler/schedule.h"
#include "store/alarm_table.h"
#include "store/repeat_rule.h"
#include "store/text.h"

namespace {

constexpr size_t kFormatSize = 250;

}  // namespace

void FormatAlarmTime(AlarmTime time, char* text, size_t size) {
    if (size == 0) return;
    // Emptied before the calendar check, so a time without a calendar date leaves an empty string,
    // and the appends below start from nothing.
    text[0] = 0;
    CalendarTime calendar;
    if (!TimeToCalendar(time, calendar)) return;
    // Zeroed, so that a part the platform call leaves unwritten is appended as empty text.
    char timePart[kFormatSize] = {};
    char datePart[kFormatSize] = {};
    platform::FormatTimeText(calendar, timePart, sizeof timePart);
    platform::FormatDateText(calendar, datePart, sizeof datePart);
    AppendText(text, size, timePart);
    AppendText(text, size, " on ");
    AppendText(text, size, datePart);
}

// Fills the working copy from the record except for its time, which must already be that of
// TipRecord when this is called.
void BuildNextAlarmTip() {
    const uint32_t r = TipRecord;
    WorkingAlarm.Action = AlarmTable.ReadNumber(r, Field::Action);
    CopyTextCut(WorkingAlarm.Text, AlarmTable.ReadText(r, Field::Text), sizeof WorkingAlarm.Text);
    CopyTextCut(WorkingAlarm.FilePath, AlarmTable.ReadText(r, Field::FilePath), sizeof WorkingAlarm.FilePath);
    CopyTextCut(WorkingAlarm.Parameters, AlarmTable.ReadText(r, Field::Parameters),
                sizeof WorkingAlarm.Parameters);
    // Holds the longest result uncut: two parts of at most 249 characters, 4 for " on " and the
    // terminator make 503 of the 508 bytes.
    char timeText[2 * kFormatSize + 8];
    FormatAlarmTime(WorkingAlarm.Time, timeText, sizeof timeText);
    StatusText[0] = 0;
    AppendText(StatusText, kStatusTextSize, "Next alarm at ");
    AppendText(StatusText, kStatusTextSize, timeText);
    // The repeat rule comes from the record itself, and its words go between the time and the
    // dash.
    AppendRepeatWords(RepeatRuleOf(AlarmTable, r), StatusText, kStatusTextSize);
    AppendText(StatusText, kStatusTextSize, " -\"");
    AppendText(StatusText, kStatusTextSize, WorkingAlarm.Text);
    AppendText(StatusText, kStatusTextSize, "\"");
}
