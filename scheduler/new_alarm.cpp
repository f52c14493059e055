// Adding a record for a new alarm.
#include "core/state.h"
#include "scheduler/schedule.h"
#include "store/alarm_table.h"

void FollowRecordsAfterAdd() {
    NextAlarm = AlarmTable.RecordAfterAdd(NextAlarm);
    TipRecord = AlarmTable.RecordAfterAdd(TipRecord);
    LastFiredRecord = AlarmTable.RecordAfterAdd(LastFiredRecord);
}

uint32_t AddNewAlarm() {
    const uint32_t record = AlarmTable.AddRecord();
    if (record == 0) return 0;
    FollowRecordsAfterAdd();
    CurrentRecord = record;
    const uint32_t normalTemplate = AlarmTable.FindByStatus(NormalTemplate);
    if (normalTemplate != 0) {
        AlarmTable.CopyRecord(normalTemplate, record);
        AlarmTable.SetRecordStatus(record, Live);
        WriteAlarmTime(AlarmTable, record, Now());
        EditorMode = NewCopy;
    } else {
        EditorMode = NewDefaults;
    }
    return record;
}
