// The wake timer and the keep-awake requests on Win32.
#include "platform/power.h"

#include <windows.h>

#include "platform/handles.h"

namespace platform {
namespace os {

namespace {
// One unnamed waitable timer for the run, made when first armed.
UniqueKernelHandle wakeTimer;
}  // namespace

void ArmWakeTimer(uint64_t universal) {
    if (!wakeTimer) wakeTimer.Reset(CreateWaitableTimerA(nullptr, TRUE, nullptr));
    if (!wakeTimer) return;
    // A positive due time is an absolute instant in universal time.
    LARGE_INTEGER due;
    due.QuadPart = static_cast<LONGLONG>(universal);
    // Without the right to wake the machine the timer still runs; it then
    // only signals, which costs nothing.
    SetWaitableTimer(wakeTimer.Get(), &due, 0, nullptr, nullptr, TRUE);
}

void CancelWakeTimer() {
    if (wakeTimer) CancelWaitableTimer(wakeTimer.Get());
}

void KeepAwake(uint32_t what) {
    EXECUTION_STATE state = ES_CONTINUOUS;
    if (what >= AwakeSystem) state |= ES_SYSTEM_REQUIRED;
    if (what >= AwakeSystemDisplay) state |= ES_DISPLAY_REQUIRED;
    SetThreadExecutionState(state);
}

}  // namespace os
}  // namespace platform
