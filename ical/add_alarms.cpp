#include "ical/add_alarms.h"

#include <algorithm>
#include <string>
#include <unordered_map>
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

// The keys as a map (to their order, of no use) rather than a set: the program
// keeps one kind of hash table of texts, the zones' and the calendar's UIDs'.
using KeySet = std::unordered_map<std::string, size_t>;

KeySet KeysOfTable() {
    KeySet keys;
    for (uint32_t r : LiveRecords(AlarmTable)) {
        WorkingAlarmRecord w;
        ReadAlarm(AlarmTable, r, w);
        const std::string key = SameAlarmKey(w);
        keys.emplace(key, keys.size());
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

bool NeedsTheWord(const ImportedAlarm& a) { return StartsProgramOrEndsSession(a.Action) || !a.FilePath.empty(); }

// The slots the import may still take: the table's limit less what is
// occupied (live records and the two templates at most) and the room kept.
uint32_t RoomForImport() {
    const uint32_t occupied = AlarmTable.LiveCount() + 2;
    const uint32_t limit = kMaxTableSlots > kImportKeepsFree ? kMaxTableSlots - kImportKeepsFree : 0;
    return occupied < limit ? limit - occupied : 0;
}

}  // namespace

ImportCounts AddPlannedAlarms(const ImportPlan& plan, const ImportQuestions& ask) {
    ImportCounts counts;
    counts.skipped = plan.skipped;
    counts.linesNotRead = plan.linesNotRead;
    counts.remotePaths = plan.remotePaths;
    // The alarms new to the table, once each, in the plan's order.
    KeySet keys = KeysOfTable();
    std::vector<const ImportedAlarm*> fresh;
    PathQuestion question;
    for (const ImportedAlarm& a : plan.alarms) {
        const std::string key = SameAlarmKey(AsRecord(a));
        if (!keys.emplace(key, keys.size()).second) {
            ++counts.skipped;
            continue;
        }
        fresh.push_back(&a);
        if (StartsProgramOrEndsSession(a.Action)) ++question.programs;
        if (!a.FilePath.empty()) {
            ++question.withPaths;
            if (question.shown < PathQuestion::kShown) question.paths[question.shown++] = a.FilePath.c_str();
        }
    }
    if (fresh.size() > kAskAboveAlarms &&
        !(ask.manyAlarms && ask.manyAlarms(static_cast<uint32_t>(fresh.size())))) {
        counts.skipped += static_cast<uint32_t>(fresh.size());
        return counts;
    }
    const bool asked = question.programs > 0 || question.withPaths > 0;
    const bool withPaths = !asked || (ask.pathsAndPrograms && ask.pathsAndPrograms(question));
    uint32_t room = RoomForImport();
    uint32_t wanted = 0;
    for (const ImportedAlarm* a : fresh)
        if (withPaths || !NeedsTheWord(*a)) ++wanted;
    // The whole import is one change: every alarm of it is in the file after
    // a crash, or none, and it costs one flush rather than one per alarm.
    // The table grows for them all at once; where it cannot, the adds find
    // out one by one.
    AlarmTable.ReserveRecords(std::min(wanted, room));
    AlarmTable.BeginBatch();
    bool stopped = false;
    for (const ImportedAlarm* a : fresh) {
        if (stopped || (!withPaths && NeedsTheWord(*a))) {
            ++counts.skipped;
            continue;
        }
        if (room == 0) {
            counts.keptRoom = true;
            stopped = true;
            ++counts.skipped;
            continue;
        }
        const uint32_t r = AddAlarmRecord();
        // Into the record AddAlarmRecord began: the whole alarm joins the
        // batch at its commit.
        if (r != 0) {
            WriteAlarm(AlarmTable, r, AsRecord(*a));
            // An alarm of this program's own export comes back with its number;
            // any other keeps the one AddAlarmRecord gave it.
            if (a->Uid != 0) AlarmTable.WriteNumber(r, Field::Reserved21, a->Uid);
        }
        // No room, or a write the file refused: nothing more goes in.
        if (r == 0 || AlarmTable.CommitRecord(r) != 1) {
            stopped = true;
            counts.full = r == 0 && AlarmTable.IsFull();
            counts.writeFailed = !counts.full;
            if (r != 0 && AlarmTable.IsPending(r)) AlarmTable.DeleteRecord(r);
            ++counts.skipped;
            continue;
        }
        --room;
        ++counts.imported;
        if (a->OneOff) ++counts.oneOff;
        if (a->UnknownZone) ++counts.unknownZone;
    }
    if (AlarmTable.EndBatch() != 1) {
        // None of them reached the file, and the table shows none of them.
        counts.skipped += counts.imported;
        counts.imported = counts.oneOff = counts.unknownZone = 0;
        counts.writeFailed = true;
    }
    return counts;
}

}  // namespace ics
