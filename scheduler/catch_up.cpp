#include "scheduler/catch_up.h"

#include "core/state.h"

void BeginCatchUp(AlarmTime moment) {
    StartupCatchUp = true;
    CatchUpMoment = moment;
    CatchUpOwedUntil = moment;
    CatchUpSleptFrom = moment;
    CatchUpAfterSleep = false;
}

void BeginSleepCatchUp(AlarmTime suspended, AlarmTime moment) {
    if (!StartupCatchUp) {
        StartupCatchUp = true;
        CatchUpAfterSleep = true;
        CatchUpOwedUntil = 0;
        CatchUpSleptFrom = suspended;
    } else if (suspended < CatchUpSleptFrom) {
        // What the earlier sleep and this one kept from firing, and the
        // short wake between them, are caught up alike.
        CatchUpSleptFrom = suspended;
    } else if (CatchUpSleptFrom <= CatchUpOwedUntil) {
        CatchUpSleptFrom = suspended;  // the start's catch-up: now with a sleep
    }
    if (moment > CatchUpMoment) CatchUpMoment = moment;
}

bool CatchUpRebasesBootAlarms() { return StartupCatchUp && !CatchUpAfterSleep; }

bool MissedBeforeCatchUp(AlarmTime time) {
    return StartupCatchUp && time <= CatchUpMoment && (time <= CatchUpOwedUntil || time >= CatchUpSleptFrom);
}

bool DueBeforeTheSleep(AlarmTime time) {
    return StartupCatchUp && time > CatchUpOwedUntil && time < CatchUpSleptFrom && time <= CatchUpMoment;
}
