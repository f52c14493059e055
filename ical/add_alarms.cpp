#include "ical/add_alarms.h"

#include <string>
#include <unordered_set>
#include <vector>

#include "core/add_record.h"
#include "core/state.h"
#include "store/alarm_table.h"

namespace ics {

namespace {

// What makes two alarms the same for the import: time, text, action, and
// the repeat as far as its mode uses it.
std::string SameAlarmKey(uint64_t time, const std::string& text, uint32_t action, uint32_t mode, uint32_t count,
                         uint32_t unit, const uint32_t (&days)[7]) {
    std::string key = std::to_string(time) + '|' + std::to_string(action) + '|' + std::to_string(mode) + '|';
    if (RepeatModeOf(mode).countAndUnit) key += std::to_string(count) + '|' + std::to_string(unit);
    if (RepeatModeOf(mode).days)
        for (uint32_t d = 0; d < 7; ++d) key += days[d] ? '1' : '0';
    return key + '|' + text;
}

std::string KeyOfRecord(uint32_t r) {
    uint32_t days[7];
    for (uint32_t d = 0; d < 7; ++d) days[d] = AlarmTable.ReadNumber(r, Field::Sun + d);
    const std::string text = AlarmTable.ReadText(r, Field::Text);
    return SameAlarmKey(ReadAlarmTime(AlarmTable, r), text, AlarmTable.ReadNumber(r, Field::Action),
                        AlarmTable.ReadNumber(r, Field::RepeatMode), AlarmTable.ReadNumber(r, Field::RepeatCount),
                        AlarmTable.ReadNumber(r, Field::RepeatUnit), days);
}

std::unordered_set<std::string> KeysOfTable() {
    std::unordered_set<std::string> keys;
    for (uint32_t r : LiveRecords(AlarmTable)) keys.insert(KeyOfRecord(r));
    return keys;
}

// Every field is written into the record AddAlarmRecord began, and the whole
// alarm reaches the file in one write at the commit.
void WriteAlarm(uint32_t r, const ImportedAlarm& a) {
    AlarmTable.WriteNumber(r, Field::RepeatMode, a.RepeatMode);
    AlarmTable.WriteNumber(r, Field::Enabled, a.Enabled);
    AlarmTable.WriteNumber(r, Field::RepeatCount, a.RepeatCount);
    for (uint32_t d = 0; d < 7; ++d) AlarmTable.WriteNumber(r, Field::Sun + d, a.Days[d]);
    AlarmTable.WriteText(r, Field::Text, a.Text.c_str());
    AlarmTable.WriteText(r, Field::FilePath, a.FilePath.c_str());
    AlarmTable.WriteText(r, Field::Parameters, a.Parameters.c_str());
    AlarmTable.WriteNumber(r, Field::Action, a.Action);
    AlarmTable.WriteNumber(r, Field::Flags, a.Flags);
    AlarmTable.WriteNumber(r, Field::RepeatSound, a.RepeatSound);
    AlarmTable.WriteNumber(r, Field::RepeatUnit, a.RepeatUnit);
    AlarmTable.WriteNumber(r, Field::CutOffWarn, a.CutOffWarn);
    WriteAlarmTime(AlarmTable, r, a.Time);
    AlarmTable.CommitRecord(r);
}

}  // namespace

ImportCounts AddPlannedAlarms(const ImportPlan& plan, AllowProgramAlarms allow) {
    ImportCounts counts;
    counts.skipped = plan.skipped;
    // The alarms new to the table, once each, in the plan's order.
    std::unordered_set<std::string> keys = KeysOfTable();
    std::vector<const ImportedAlarm*> fresh;
    uint32_t programs = 0;
    for (const ImportedAlarm& a : plan.alarms) {
        const std::string key =
            SameAlarmKey(a.Time, a.Text, a.Action, a.RepeatMode, a.RepeatCount, a.RepeatUnit, a.Days);
        if (!keys.insert(key).second) {
            ++counts.skipped;
            continue;
        }
        fresh.push_back(&a);
        if (StartsProgramOrEndsSession(a.Action)) ++programs;
    }
    const bool withPrograms = programs == 0 || (allow && allow(programs));
    bool stopped = false;
    for (const ImportedAlarm* a : fresh) {
        if (stopped || (!withPrograms && StartsProgramOrEndsSession(a->Action))) {
            ++counts.skipped;
            continue;
        }
        const uint32_t r = AddAlarmRecord();
        if (r == 0) {
            // No room, or a write the file refused: nothing more goes in.
            stopped = true;
            counts.full = AlarmTable.IsFull();
            ++counts.skipped;
            continue;
        }
        WriteAlarm(r, *a);
        ++counts.imported;
        if (a->OneOff) ++counts.oneOff;
    }
    return counts;
}

}  // namespace ics
