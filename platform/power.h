// The machine's power, behind a seam: a timer that wakes the machine from
// sleep for the next alarm, and the requests that keep it from sleeping by
// itself while an alarm is going off. Tests put a recorder in front of the
// system.
#pragma once
#include <cstdint>

namespace platform {

// Arms the wake timer for a universal instant (ticks since 1601 on UTC), so
// that a change of daylight-saving time before it does not move it. Arming
// again moves it; only one runs. Win32: a waitable timer, SetWaitableTimer
// with an absolute due time and resume set; posix: nothing.
void ArmWakeTimer(uint64_t universal);
// Win32: CancelWaitableTimer. Nothing when none is armed.
void CancelWakeTimer();
// The instant the wake timer is armed for; 0 when none is.
uint64_t WakeTimerInstant();

// What the machine is kept awake for, until the next call.
enum KeepAwakeFor : uint32_t {
    AwakeAsUsual = 0,        // the system may sleep and the display turn off when idle
    AwakeSystem = 1,         // no sleep by idle
    AwakeSystemDisplay = 2,  // no sleep by idle, and the display stays on
};
// Win32: SetThreadExecutionState with ES_CONTINUOUS (call it on the thread
// that holds the request: the user-interface thread).
void KeepAwake(uint32_t what);
uint32_t KeptAwakeFor();

// Test hooks: while set, the calls go to them instead of the system.
struct PowerHooks {
    void (*arm)(uint64_t universal);
    void (*cancel)();
    void (*keep)(uint32_t what);
};
void SetPowerHooks(const PowerHooks& hooks);
void ClearPowerHooks();

namespace os {
void ArmWakeTimer(uint64_t universal);
void CancelWakeTimer();
void KeepAwake(uint32_t what);
}  // namespace os

}  // namespace platform
