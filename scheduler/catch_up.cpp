#include "scheduler/catch_up.h"

#include "core/state.h"

void BeginCatchUp(AlarmTime moment) {
    StartupCatchUp = true;
    CatchUpMoment = moment;
}

bool MissedBeforeCatchUp(AlarmTime time) { return StartupCatchUp && time <= CatchUpMoment; }
