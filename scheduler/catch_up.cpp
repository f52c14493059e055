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
        BeginCatchUp(moment);
        CatchUpAfterSleep = true;
        CatchUpOwedUntil = 0;
    }
    // A start's catch-up has had no sleep yet (CatchUpSleptFrom at what it
    // owes); an earlier sleep's and this one are caught up together, with
    // the short wake between them.
    if (suspended < CatchUpSleptFrom || CatchUpSleptFrom == CatchUpOwedUntil) CatchUpSleptFrom = suspended;
    if (moment > CatchUpMoment) CatchUpMoment = moment;
}

bool CatchUpRebasesBootAlarms() { return StartupCatchUp && !CatchUpAfterSleep; }

bool MissedBeforeCatchUp(AlarmTime time) {
    return StartupCatchUp && time <= CatchUpMoment && (time <= CatchUpOwedUntil || time >= CatchUpSleptFrom);
}

bool DueBeforeTheSleep(AlarmTime time) {
    return StartupCatchUp && time > CatchUpOwedUntil && time < CatchUpSleptFrom && time <= CatchUpMoment;
}
