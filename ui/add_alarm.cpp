#include "ui/add_alarm.h"

#include "core/add_record.h"
#include "core/state.h"
#include "scheduler/schedule.h"
#include "ui/message_box.h"

namespace {

// Other refusals (a write the file refused) are not the table's size; the
// message names only what it knows.
uint32_t SayWhenFull(HWND owner, uint32_t added) {
    if (added == 0 && AlarmTable.IsFull()) SayDatabaseFull(owner);
    return added;
}

}  // namespace

void SayDatabaseFull(HWND owner) {
    ShowMessage(owner, MessagePlain, "The alarm database is full", "", "Delete an alarm to make room", "");
}

uint32_t AddAlarmRecordFor(HWND owner, uint32_t* alsoHeld) {
    return SayWhenFull(owner, AddAlarmRecord(alsoHeld));
}

uint32_t AddNewAlarmFor(HWND owner) { return SayWhenFull(owner, AddNewAlarm()); }
