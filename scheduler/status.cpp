#include "scheduler/status.h"

#include "core/alarm_time.h"
#include "core/state.h"
#include "store/alarm_table.h"
#include "store/text.h"

uint64_t PauseEnd;

namespace {

void SetStatus(const char* text) { CopyTextCut(StatusText, text, kStatusTextSize); }

// The countdown to a time still to come: "<duration> until <what>".
void SetCountdown(uint32_t secondsLeft) {
    char duration[64];
    DurationText(secondsLeft, duration, sizeof duration);
    SetStatus(duration);
    AppendText(StatusText, kStatusTextSize, " until ");
    if (Paused) {
        AppendText(StatusText, kStatusTextSize, "Alarms Resume");
        return;
    }
    // A refused read (no alarm in the tip yet, a slot gone) names nothing
    // rather than whatever text the engine read last.
    if (AlarmTable.ReadField(TipRecord, Field::Text) != 0)
        AppendText(StatusText, kStatusTextSize, AlarmTable.CurrentText);
}

}  // namespace

void ComputeStatus() {
    if (Settings.TrayTip == 0) return;  // "Alarm Time": the scheduler's text stands
    if (Settings.AlarmsOn == 0) {
        SetStatus(kAlarmsDisabledText);
        return;
    }
    if (AlarmCount == 0) {
        SetStatus(kNoAlarmsText);
        return;
    }
    // Once the schedule has been worked out and nothing is to come, the
    // countdown has nothing to count to: the last tip time belongs to an
    // alarm that has fired (or to whatever the editor loaded since).
    if (!Paused && TipRecord == 0 && !StartupCatchUp) {
        SetStatus(kNoAlarmsText);
        return;
    }
    // While paused the countdown runs to our own copy of the pause end: the
    // working copy's time is reused by the editor and the tests meanwhile.
    AlarmTime target = Paused ? PauseEnd : WorkingAlarm.Time;
    AlarmTime now = Now();
    if (CompareTimes(target, now) > 0) {
        uint64_t seconds = (target - now) / kTicksPerSecond;
        // More than 136 years ahead does not fit the 32-bit count: show the
        // longest countdown we can rather than a wrapped, far too short one.
        SetCountdown(seconds > 0xFFFFFFFFULL ? 0xFFFFFFFFu : static_cast<uint32_t>(seconds));
        return;
    }
    SetStatus("Time has happened");
}

void DurationText(uint32_t seconds, char* out, uint32_t size) {
    if (size == 0) return;
    out[0] = 0;
    struct Unit {
        uint32_t count;
        const char* label;
    };
    uint32_t days = seconds / 86400;
    uint32_t rest = seconds - days * 86400;
    const Unit units[] = {
        {days, " Dys"},
        {rest / 3600, " Hrs"},
        {rest % 3600 / 60, " Mns"},
        {rest % 60, " Scs"},
    };
    for (const Unit& unit : units) {
        if (unit.count == 0) continue;
        if (out[0] != 0) AppendText(out, size, ", ");
        char number[12];
        FormatDecimal(unit.count, number);
        AppendText(out, size, number);
        AppendText(out, size, unit.label);
    }
}
