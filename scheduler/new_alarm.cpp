// Adding a record for a new alarm.
#include "core/add_record.h"
#include "core/state.h"
#include "scheduler/schedule.h"
#include "store/alarm_table.h"

// False when the table holds no normal template, with the record untouched. Status and time are
// set after the copy, so they override copied ones.
bool StartFromNormalTemplate(uint32_t record) {
    const uint32_t normalTemplate = AlarmTable.FindByStatus(NormalTemplate);
    if (normalTemplate == 0) return false;
    CopyAlarmRecord(normalTemplate, record);
    AlarmTable.SetRecordStatus(record, Live);
    WriteAlarmTime(AlarmTable, record, Now());
    return true;
}

// On 0, CurrentRecord and EditorMode keep their values.
uint32_t AddNewAlarm() {
    const uint32_t record = AddAlarmRecord();
    if (record == 0) return 0;
    CurrentRecord = record;
    EditorMode = StartFromNormalTemplate(record) ? NewCopy : NewDefaults;
    return record;
}
