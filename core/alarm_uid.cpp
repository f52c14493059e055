#include "core/alarm_uid.h"

#include <unordered_set>

#include "platform/clock.h"
#include "store/alarm_table.h"

uint32_t NewAlarmUid() {
    // The clock's ticks and a count of the numbers drawn, stirred (the
    // finaliser of MurmurHash3) so that neighbouring draws share no digits.
    static uint32_t drawn = 0;
    const uint64_t seed = platform::UniversalNow() + (static_cast<uint64_t>(++drawn) << 40);
    uint32_t x = static_cast<uint32_t>(seed ^ (seed >> 32));
    x ^= x >> 16;
    x *= 0x85EBCA6Bu;
    x ^= x >> 13;
    x *= 0xC2B2AE35u;
    x ^= x >> 16;
    return x == 0 ? 1 : x;
}

uint32_t AlarmUidOf(RecordFile& table, uint32_t record) { return table.ReadNumber(record, Field::Reserved21); }

void GiveAlarmUid(RecordFile& table, uint32_t record) {
    table.WriteNumber(record, Field::Reserved21, NewAlarmUid());
}

// A snooze copy ("Delete After") is copied whole, its number and all, and
// is gone once it has rung: of two alarms with one number, the copy gives
// way, so that the number stays with the alarm it was given to.
void GiveMissingAlarmUids(RecordFile& table) {
    std::unordered_set<uint32_t> taken;
    // The numbers given reach the file as one change, however many.
    table.BeginBatch();
    for (const bool snoozeCopies : {false, true}) {
        for (uint32_t r : LiveRecords(table)) {
            if ((table.ReadNumber(r, Field::RepeatMode) == RepeatDeleteAfter) != snoozeCopies) continue;
            uint32_t uid = AlarmUidOf(table, r);
            while (uid == 0 || taken.count(uid)) {
                uid = NewAlarmUid();
                if (taken.count(uid)) continue;
                table.WriteNumber(r, Field::Reserved21, uid);
                if (AlarmUidOf(table, r) != uid) break;  // read-only: the export says it for now
            }
            taken.insert(uid);
        }
    }
    table.EndBatch();
}
