#include "core/alarm_uid.h"

#include <unordered_set>

#include "platform/clock.h"
#include "store/alarm_table.h"

uint32_t NewAlarmUid() {
    // A count from where the clock's ticks put it at the first draw, stirred
    // one to one (the finaliser of MurmurHash3): the draws of one run never
    // meet, and neither the run's start nor its neighbours show in them.
    static uint32_t next = 0;
    static bool seeded = false;
    if (!seeded) {
        const uint64_t ticks = platform::UniversalNow();
        next = static_cast<uint32_t>(ticks ^ (ticks >> 32));
        seeded = true;
    }
    uint32_t x = next++;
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
