/*
 * Runs an add, or takes the outcome of a write, and on failure tells the user why in a message box
 * over the owner window. Both add functions pass their result through SayWhenFull to
 * SayUnlessWritten, which chooses between the full-table and the disk message; the result goes
 * back unchanged.
 */
#include "ui/add_alarm.h"

#include "core/add_record.h"
#include "core/state.h"
#include "platform/file.h"
#include "scheduler/schedule.h"
#include "ui/message_box.h"

namespace {

uint32_t SayWhenFull(HWND owner, uint32_t added) {
    SayUnlessWritten(owner, added != 0);
    return added;
}

const char* WhyNotWritten() {
    switch (platform::LastWriteProblem()) {
    case platform::WriteProblem::DiskFull: return "The disk is full";
    case platform::WriteProblem::Denied: return "Writing there is not allowed";
    default: return "The disk refused the change";
    }
}

}  // namespace

void SayDatabaseFull(HWND owner) {
    ShowMessage(owner, MessagePlain, "The alarm database is full", "", "Delete an alarm to make room", "");
}

void SayCannotWrite(HWND owner) {
    char database[kProgramFolderSize + 16];
    ProgramFile(kDatabaseFileName, database, sizeof database);
    ShowMessage(owner, MessagePlain, kCannotWriteDatabase, database, WhyNotWritten(), "");
}

bool SayUnlessWritten(HWND owner, bool ok) {
    if (ok) return true;
    // Asked only after a failure: the disk's reason is shown only while the table still has room.
    if (AlarmTable.IsFull())
        SayDatabaseFull(owner);
    else
        SayCannotWrite(owner);
    return false;
}

uint32_t AddAlarmRecordFor(HWND owner, uint32_t* alsoHeld) {
    return SayWhenFull(owner, AddAlarmRecord(alsoHeld));
}

uint32_t AddNewAlarmFor(HWND owner) { return SayWhenFull(owner, AddNewAlarm()); }
