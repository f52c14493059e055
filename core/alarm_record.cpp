// The one mapping between an alarm record and WorkingAlarmRecord.
#include "core/alarm_record.h"

#include "platform/remake.h"
#include "store/alarm_table.h"
#include "store/text.h"

namespace {

// The order is that of WorkingAlarmRecord::Reserved, so Reserved[2] is the calendar number from
// field 21. Fields 3 and 4 are read a second time into Ordinal and DaysBefore, and WriteAlarm
// takes them from there; a change made in Reserved is not written.
constexpr uint32_t kReservedFields[kReservedFieldCount] = {
    Field::Reserved3, Field::Reserved4, Field::Reserved21, Field::Reserved25,
};

}  // namespace

void ReadAlarm(RecordFile& table, uint32_t record, WorkingAlarmRecord& alarm) {
    WorkingAlarmRecord& w = alarm;
    w.Time = ReadAlarmTime(table, record);
    w.Calendar = CalendarTime();
    // Calendar is cleared first because the result of this call is not looked at: what the
    // conversion does not fill holds its default, not a field of the alarm read before.
    TimeToCalendar(w.Time, w.Calendar);
    w.RepeatMode = table.ReadNumber(record, Field::RepeatMode);
    w.RepeatCount = table.ReadNumber(record, Field::RepeatCount);
    w.RepeatUnit = table.ReadNumber(record, Field::RepeatUnit);
    w.RepeatSound = table.ReadNumber(record, Field::RepeatSound);
    w.Enabled = table.ReadNumber(record, Field::Enabled);
    w.Action = table.ReadNumber(record, Field::Action);
    w.CutOffWarn = table.ReadNumber(record, Field::CutOffWarn);
    w.CutOffInUse = w.CutOffWarn != 0;
    CopyTextCut(w.Text, table.ReadText(record, Field::Text), sizeof w.Text);
    CopyTextCut(w.FilePath, table.ReadText(record, Field::FilePath), sizeof w.FilePath);
    CopyTextCut(w.Parameters, table.ReadText(record, Field::Parameters), sizeof w.Parameters);
    w.Flags = table.ReadNumber(record, Field::Flags);
    w.Casual = (w.Flags & FlagBit::Casual) != 0;
    w.Subtle = (w.Flags & FlagBit::Subtle) != 0;
    // True for any bit above the lowest two: Flags 3 gives false, 4 and 5 give true.
    w.MathsTest = w.Flags > 3;
    // Counts on the seven day fields being numbered in a row from Sun, so that Saturday is Sun +
    // 6.
    for (uint32_t d = 0; d < 7; ++d) w.Days[d] = table.ReadNumber(record, Field::Sun + d);
    for (size_t i = 0; i < kReservedFieldCount; ++i) w.Reserved[i] = table.ReadNumber(record, kReservedFields[i]);
    w.Ordinal = table.ReadNumber(record, Field::Reserved3);
    w.DaysBefore = table.ReadNumber(record, Field::Reserved4);
}

void WriteAlarm(RecordFile& table, uint32_t record, const WorkingAlarmRecord& alarm) {
    const WorkingAlarmRecord& w = alarm;
    // BeginRecord is reached only when nothing is open yet. A record fresh from AddAlarmRecord is
    // already pending, so own is false and the caller's CommitRecord stores these fields together
    // with the calendar number; a commit here would end the caller's change too early.
    const bool own = !table.IsPending(record) && !table.InBatch() && table.BeginRecord(record);
    table.WriteNumber(record, Field::RepeatMode, w.RepeatMode);
    table.WriteNumber(record, Field::Enabled, w.Enabled);
    WriteAlarmTime(table, record, w.Time);
    table.WriteNumber(record, Field::RepeatCount, w.RepeatCount);
    for (uint32_t d = 0; d < 7; ++d) table.WriteNumber(record, Field::Sun + d, w.Days[d]);
    table.WriteText(record, Field::Text, w.Text);
    table.WriteText(record, Field::FilePath, w.FilePath);
    table.WriteText(record, Field::Parameters, w.Parameters);
    table.WriteNumber(record, Field::Action, w.Action);
    table.WriteNumber(record, Field::Flags, w.Flags);
    table.WriteNumber(record, Field::RepeatSound, w.RepeatSound);
    table.WriteNumber(record, Field::RepeatUnit, w.RepeatUnit);
    table.WriteNumber(record, Field::CutOffWarn, w.CutOffWarn);
    if (RepeatModeOf(w.RepeatMode).month != MonthPlace::None) {
        table.WriteNumber(record, Field::Reserved3, w.Ordinal);
        table.WriteNumber(record, Field::Reserved4, w.DaysBefore);
    }
    if (own) table.CommitRecord(record);
}

RepeatRule RepeatRuleOfAlarm(const WorkingAlarmRecord& alarm) {
    RepeatRule rule;
    rule.RepeatMode = alarm.RepeatMode;
    rule.RepeatCount = alarm.RepeatCount;
    rule.RepeatUnit = alarm.RepeatUnit;
    // The rule comes from the copy in memory, so it includes edits not yet written; any nonzero
    // day counts as set.
    for (uint32_t d = 0; d < 7; ++d) rule.Days[d] = alarm.Days[d] != 0;
    rule.Ordinal = alarm.Ordinal;
    rule.DaysBefore = alarm.DaysBefore;
    return rule;
}

void NewAlarmDefaults(WorkingAlarmRecord& alarm) {
    // Must come first: the lines below set only some fields, and the rest would keep the values of
    // the alarm held before.
    Remake(alarm);
    alarm.Enabled = 1;
    alarm.RepeatMode = RepeatJustOnce;
    alarm.RepeatCount = 10;
    alarm.RepeatUnit = UnitSeconds;
    alarm.Action = ActionPlayWave;
    alarm.RepeatSound = 1;
    alarm.CutOffWarn = 10;
    alarm.CutOffInUse = true;
}
