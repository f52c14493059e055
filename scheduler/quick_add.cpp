#include "scheduler/quick_add.h"

#include "core/alarm_record.h"
#include "core/state.h"
#include "scheduler/schedule.h"
#include "store/alarm_table.h"
#include "store/text.h"

bool WriteQuickAlarm(uint32_t record, const QuickAlarm& quick) {
    // What "Add Alarm" starts from: the normal template, or the editor's
    // defaults when there is none.
    WorkingAlarmRecord alarm;
    if (StartFromNormalTemplate(record))
        ReadAlarm(AlarmTable, AlarmTable.FindByStatus(NormalTemplate), alarm);
    else
        NewAlarmDefaults(alarm);
    alarm.Time = quick.Time;
    alarm.Enabled = 1;
    alarm.RepeatMode = quick.RepeatMode;
    if (quick.RepeatMode == RepeatEvery) {
        alarm.RepeatCount = quick.RepeatCount;
        alarm.RepeatUnit = quick.RepeatUnit;
    }
    if (quick.RepeatMode == RepeatSelectedDays)
        for (uint32_t day = 0; day < 7; ++day) alarm.Days[day] = quick.Days[day] ? 1 : 0;
    CopyTextCut(alarm.Text, quick.Text, sizeof alarm.Text);
    WriteAlarm(AlarmTable, record, alarm);
    if (AlarmTable.CommitRecord(record)) return true;
    // Refused by the file: not left half made in the table either.
    AlarmTable.DeleteRecord(record);
    return false;
}
