#include "scheduler/catch_up.h"

#include "core/state.h"

void BeginCatchUp(AlarmTime moment) {
    StartupCatchUp = true;
    CatchUpMoment = moment;
    CatchUpAfterSleep = false;
}

void BeginSleepCatchUp(AlarmTime moment) {
    BeginCatchUp(moment);
    CatchUpAfterSleep = true;
}

bool CatchUpRebasesBootAlarms() { return StartupCatchUp && !CatchUpAfterSleep; }

bool MissedBeforeCatchUp(AlarmTime time) { return StartupCatchUp && time <= CatchUpMoment; }
