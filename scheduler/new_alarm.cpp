// Adding a record for a new alarm.
#include "core/add_record.h"
#include "core/state.h"
#include "scheduler/schedule.h"
#include "store/alarm_table.h"

uint32_t AddNewAlarm() {
    const uint32_t record = AddAlarmRecord();
    if (record == 0) return 0;
    CurrentRecord = record;
    const uint32_t normalTemplate = AlarmTable.FindByStatus(NormalTemplate);
    if (normalTemplate != 0) {
        CopyAlarmRecord(normalTemplate, record);
        AlarmTable.SetRecordStatus(record, Live);
        WriteAlarmTime(AlarmTable, record, Now());
        EditorMode = NewCopy;
    } else {
        EditorMode = NewDefaults;
    }
    return record;
}
