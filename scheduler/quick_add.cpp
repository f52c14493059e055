#include "scheduler/quick_add.h"

#include "core/state.h"
#include "scheduler/schedule.h"
#include "store/alarm_table.h"

namespace {

// What the editor shows a new alarm with when there is no normal template:
// a wave with its sound repeated, the notice cut off after 10 minutes.
void WriteNewAlarmDefaults(uint32_t record) {
    AlarmTable.WriteNumber(record, Field::Action, ActionPlayWave);
    AlarmTable.WriteNumber(record, Field::RepeatSound, 1);
    AlarmTable.WriteNumber(record, Field::CutOffWarn, 10);
    AlarmTable.WriteNumber(record, Field::RepeatCount, 10);
    AlarmTable.WriteNumber(record, Field::RepeatUnit, UnitSeconds);
    AlarmTable.WriteNumber(record, Field::Flags, 0);
    AlarmTable.WriteText(record, Field::FilePath, "");
    AlarmTable.WriteText(record, Field::Parameters, "");
}

}  // namespace

bool WriteQuickAlarm(uint32_t record, const QuickAlarm& alarm) {
    if (!StartFromNormalTemplate(record)) WriteNewAlarmDefaults(record);
    AlarmTable.WriteNumber(record, Field::RepeatMode, alarm.RepeatMode);
    AlarmTable.WriteNumber(record, Field::Enabled, 1);
    WriteAlarmTime(AlarmTable, record, alarm.Time);
    if (alarm.RepeatMode == RepeatEvery) {
        AlarmTable.WriteNumber(record, Field::RepeatCount, alarm.RepeatCount);
        AlarmTable.WriteNumber(record, Field::RepeatUnit, alarm.RepeatUnit);
    }
    if (alarm.RepeatMode == RepeatSelectedDays)
        for (uint32_t day = 0; day < 7; ++day)
            AlarmTable.WriteNumber(record, Field::Sun + day, alarm.Days[day] ? 1 : 0);
    AlarmTable.WriteText(record, Field::Text, alarm.Text);
    if (AlarmTable.CommitRecord(record)) return true;
    // Refused by the file: not left half made in the table either.
    AlarmTable.DeleteRecord(record);
    return false;
}
