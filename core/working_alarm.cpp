#include "core/working_alarm.h"

#include "core/state.h"
#include "store/alarm_table.h"
#include "store/text.h"

uint32_t PresetFromNow(uint32_t index, char* text, size_t size) {
    if (text && size > 0) {
        const uint32_t used = TextLength(text);
        if (used + 1 < size) CopyTextCut(text + used, PresetLabel(index), static_cast<uint32_t>(size - used));
    }
    const uint32_t milliseconds = PresetMilliseconds(index);
    WorkingAlarm.Time = Now() + milliseconds * kTicksPerMillisecond;
    return milliseconds;
}

void LoadWorkingAlarm() {
    WorkingAlarmRecord& w = WorkingAlarm;
    const uint32_t r = CurrentRecord;
    w.Time = ReadAlarmTime(AlarmTable, r);
    w.Calendar = CalendarTime();
    TimeToCalendar(w.Time, w.Calendar);
    w.RepeatMode = AlarmTable.ReadNumber(r, Field::RepeatMode);
    w.RepeatCount = AlarmTable.ReadNumber(r, Field::RepeatCount);
    w.RepeatUnit = AlarmTable.ReadNumber(r, Field::RepeatUnit);
    w.RepeatSound = AlarmTable.ReadNumber(r, Field::RepeatSound);
    w.Enabled = AlarmTable.ReadNumber(r, Field::Enabled);
    w.Action = AlarmTable.ReadNumber(r, Field::Action);
    w.CutOffWarn = AlarmTable.ReadNumber(r, Field::CutOffWarn);
    w.CutOffInUse = w.CutOffWarn != 0;
    CopyTextCut(w.Text, AlarmTable.ReadText(r, Field::Text), sizeof w.Text);
    CopyTextCut(w.FilePath, AlarmTable.ReadText(r, Field::FilePath), sizeof w.FilePath);
    CopyTextCut(w.Parameters, AlarmTable.ReadText(r, Field::Parameters), sizeof w.Parameters);
    w.Flags = AlarmTable.ReadNumber(r, Field::Flags);
    w.Casual = (w.Flags & FlagBit::Casual) != 0;
    w.Subtle = (w.Flags & FlagBit::Subtle) != 0;
    w.MathsTest = w.Flags > 3;
}
