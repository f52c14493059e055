#include "ical/add_alarms.h"

#include <string>
#include <unordered_set>
#include <vector>

#include "core/add_record.h"
#include "core/alarm_record.h"
#include "core/state.h"
#include "store/alarm_table.h"
#include "store/text.h"

namespace ics {

namespace {

// What makes two alarms the same for the import: time, text, action, and
// the repeat as far as its mode uses it.
std::string SameAlarmKey(const WorkingAlarmRecord& w) {
    const RepeatModeKind& mode = RepeatModeOf(w.RepeatMode);
    // The numbers' bytes as they are: the key is only ever compared with
    // keys made here.
    std::string key;
    auto add = [&key](uint64_t number) { key.append(reinterpret_cast<const char*>(&number), sizeof number); };
    add(w.Time);
    add(w.Action);
    add(w.RepeatMode);
    if (mode.countAndUnit || mode.month != MonthPlace::None) add(w.RepeatCount);
    if (mode.countAndUnit) add(w.RepeatUnit);
    if (mode.days || mode.month == MonthPlace::WeekDay)
        for (uint32_t d = 0; d < 7; ++d) key += w.Days[d] ? '1' : '0';
    if (mode.month != MonthPlace::None) {
        add(w.Ordinal);
        add(w.DaysBefore);
    }
    return key + w.Text;
}

std::unordered_set<std::string> KeysOfTable() {
    std::unordered_set<std::string> keys;
    for (uint32_t r : LiveRecords(AlarmTable)) {
        WorkingAlarmRecord w;
        ReadAlarm(AlarmTable, r, w);
        keys.insert(SameAlarmKey(w));
    }
    return keys;
}

// The planned alarm as a record; the fields a calendar has no word for
// stay as a new record has them.
WorkingAlarmRecord AsRecord(const ImportedAlarm& a) {
    WorkingAlarmRecord w;
    w.Time = a.Time;
    w.RepeatMode = a.RepeatMode;
    w.Enabled = a.Enabled;
    w.RepeatCount = a.RepeatCount;
    w.RepeatUnit = a.RepeatUnit;
    for (uint32_t d = 0; d < 7; ++d) w.Days[d] = a.Days[d];
    w.Ordinal = a.Ordinal;
    w.DaysBefore = a.DaysBefore;
    CopyTextCut(w.Text, a.Text.c_str(), sizeof w.Text);
    CopyTextCut(w.FilePath, a.FilePath.c_str(), sizeof w.FilePath);
    CopyTextCut(w.Parameters, a.Parameters.c_str(), sizeof w.Parameters);
    w.Action = a.Action;
    w.Flags = a.Flags;
    w.RepeatSound = a.RepeatSound;
    w.CutOffWarn = a.CutOffWarn;
    return w;
}

}  // namespace

ImportCounts AddPlannedAlarms(const ImportPlan& plan, AllowProgramAlarms allow) {
    ImportCounts counts;
    counts.skipped = plan.skipped;
    counts.linesNotRead = plan.linesNotRead;
    // The alarms new to the table, once each, in the plan's order.
    std::unordered_set<std::string> keys = KeysOfTable();
    std::vector<const ImportedAlarm*> fresh;
    uint32_t programs = 0;
    for (const ImportedAlarm& a : plan.alarms) {
        if (!keys.insert(SameAlarmKey(AsRecord(a))).second) {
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
        // Into the record AddAlarmRecord began: the whole alarm reaches the
        // file in one write at the commit.
        WriteAlarm(AlarmTable, r, AsRecord(*a));
        // An alarm of this program's own export comes back with its number;
        // any other keeps the one AddAlarmRecord gave it.
        if (a->Uid != 0) AlarmTable.WriteNumber(r, Field::Reserved21, a->Uid);
        AlarmTable.CommitRecord(r);
        ++counts.imported;
        if (a->OneOff) ++counts.oneOff;
        if (a->UnknownZone) ++counts.unknownZone;
    }
    return counts;
}

}  // namespace ics
