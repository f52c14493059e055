#include "shell/alarm_state.h"

#include "core/alarm_time.h"
#include "core/state.h"
#include "core/working_alarm.h"
#include "platform/timers.h"
#include "scheduler/schedule.h"
#include "scheduler/status.h"
#include "ui/app.h"
#include "ui/message_box.h"
#include "ui/tray_icon.h"

void TurnAlarmsOnOff() {
    Settings.AlarmsOn = Settings.AlarmsOn == 1 ? 0 : 1;
    if (Settings.AlarmsOn == 0 && AlarmTimerArmed) {
        platform::StopMainTimer(TimerAlarm);
        AlarmTimerArmed = false;
    }
    RecomputeSchedule();
}

namespace {

// Asks before a pause; on "OK" the pause runs for the preset PauseTime.
void StartPause() {
    // The question's preset sets the working copy's time to the pause end;
    // a refused pause must leave the time the tip counts down to.
    const AlarmTime tipTime = WorkingAlarm.Time;
    char question[64] = "This will disable alarms for ";
    PresetFromNow(Settings.PauseTime, question, sizeof question);
    if (ShowMessage(MainWindow, MessageQuestion, question, "",
                    "Are you sure that you want to do this?", "") != MessageOk) {
        WorkingAlarm.Time = tipTime;
        return;
    }
    // The pause runs from the "OK", however long the question stood open, so
    // that its end and timer 4 agree. This also puts the end back into the
    // working copy if an alarm fired meanwhile; the scheduler's text reads it.
    char label[16] = "";
    uint32_t length = PresetFromNow(Settings.PauseTime, label, sizeof label);
    platform::StopMainTimer(TimerAlarm);
    AlarmTimerArmed = false;
    platform::StartMainTimer(TimerPause, length);
    Paused = true;
    PauseEnd = WorkingAlarm.Time;
}

}  // namespace

void PauseOrResume() {
    if (Paused) {
        Paused = false;
        platform::StopMainTimer(TimerPause);
    } else {
        StartPause();
    }
    RecomputeSchedule();
    RefreshTrayTip();  // says the pause (or the next alarm again) at once
}

void EndPause() {
    Paused = false;
    platform::StopMainTimer(TimerPause);
    RecomputeSchedule();
}
