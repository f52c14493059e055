#include "core/add_record.h"

#include "core/alarm_uid.h"
#include "core/state.h"

uint32_t AddAlarmRecord(uint32_t* alsoHeld) {
    const uint32_t record = AlarmTable.AddRecord();
    if (record == 0) return 0;
    uint32_t* const held[] = {&NextAlarm, &TipRecord, &LastFiredRecord, &FiredRecord, &CurrentRecord, alsoHeld};
    for (uint32_t* number : held)
        if (number) *number = AlarmTable.RecordAfterAdd(*number);
    for (uint32_t i = 0; i < UnrecordedCount; ++i)
        Unrecorded[i].record = AlarmTable.RecordAfterAdd(Unrecorded[i].record);
    // Held until its CommitRecord (the editor's save, the snooze copy, an
    // import): a crash before leaves nothing of it in the file.
    AlarmTable.BeginRecord(record);
    GiveAlarmUid(AlarmTable, record);
    return record;
}

int CopyAlarmRecord(uint32_t source, uint32_t target) {
    if (!AlarmTable.CopyRecord(source, target)) return 0;
    GiveAlarmUid(AlarmTable, target);
    return 1;
}
