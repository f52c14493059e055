// Routes the power calls to the system or to a test's recorder, and keeps
// what was asked for.
#include "platform/power.h"

namespace platform {

namespace {
PowerHooks hooks = {};
bool hooked = false;
uint64_t wakeInstant = 0;
uint32_t keptFor = AwakeAsUsual;
}  // namespace

void ArmWakeTimer(uint64_t universal) {
    wakeInstant = universal;
    if (hooked) return hooks.arm(universal);
    os::ArmWakeTimer(universal);
}

void CancelWakeTimer() {
    if (wakeInstant == 0) return;
    wakeInstant = 0;
    if (hooked) return hooks.cancel();
    os::CancelWakeTimer();
}

uint64_t WakeTimerInstant() { return wakeInstant; }

void KeepAwake(uint32_t what) {
    if (what == keptFor) return;
    keptFor = what;
    if (hooked) return hooks.keep(what);
    os::KeepAwake(what);
}

uint32_t KeptAwakeFor() { return keptFor; }

void SetPowerHooks(const PowerHooks& h) {
    hooks = h;
    hooked = true;
    wakeInstant = 0;
    keptFor = AwakeAsUsual;
}

void ClearPowerHooks() {
    hooks = PowerHooks();
    hooked = false;
    wakeInstant = 0;
    keptFor = AwakeAsUsual;
}

}  // namespace platform
