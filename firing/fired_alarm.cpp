/*
 * Remembers a fired alarm by its content, since its record number can change before the firing is
 * finished. Holding copies four fields and the number; lookups compare the table with that copy
 * and update FiredRecord when the alarm turns up elsewhere. Finishing records the firing once per
 * hold.
 */
#include "firing/fired_alarm.h"

#include <cstring>

#include "core/state.h"
#include "scheduler/fired_mark.h"
#include "store/alarm_table.h"
#include "store/text.h"

namespace {

struct HeldAlarm {
    bool held = false;
    bool recorded = false;
    AlarmTime time = 0;
    uint32_t repeatMode = 0;
    uint32_t action = 0;
    char text[kAlarmTextSize + 1] = {};
};
HeldAlarm fired;

// Live alarms alike in all four fields cannot be told apart: the first one tried wins.
bool HoldsFiredAlarm(uint32_t record) {
    if (record == 0 || AlarmTable.RecordStatusOf(record) != Live) return false;
    return ReadAlarmTime(AlarmTable, record) == fired.time &&
           AlarmTable.ReadNumber(record, Field::RepeatMode) == fired.repeatMode &&
           AlarmTable.ReadNumber(record, Field::Action) == fired.action &&
           std::strcmp(AlarmTable.ReadText(record, Field::Text), fired.text) == 0;
}

}  // namespace

void HoldFiredAlarm(uint32_t record) {
    // Comes before the check, so a record that is 0 or not live leaves nothing held.
    ReleaseFiredAlarm();
    if (record == 0 || AlarmTable.RecordStatusOf(record) != Live) return;
    fired.held = true;
    FiredRecord = record;
    fired.time = ReadAlarmTime(AlarmTable, record);
    fired.repeatMode = AlarmTable.ReadNumber(record, Field::RepeatMode);
    fired.action = AlarmTable.ReadNumber(record, Field::Action);
    CopyTextCut(fired.text, AlarmTable.ReadText(record, Field::Text), sizeof fired.text);
}

uint32_t FiredAlarmRecord() {
    if (!fired.held) return 0;
    if (HoldsFiredAlarm(FiredRecord)) return FiredRecord;
    // Moved by an add that was not ours: look for it.
    for (uint32_t r : LiveRecords(AlarmTable)) {
        if (HoldsFiredAlarm(r)) {
            FiredRecord = r;
            return r;
        }
    }
    return 0;
}

void FinishFiredAlarm() {
    if (!fired.held || fired.recorded) return;
    const uint32_t record = FiredAlarmRecord();
    if (record) NextAlarm = record;
    // Set first, so a nested call returns early. An alarm since edited or deleted gives record 0,
    // passed on with the held time.
    fired.recorded = true;
    RecordAlarmFired(record, fired.time);
}

void ReleaseFiredAlarm() {
    fired = HeldAlarm();
    FiredRecord = 0;
}
