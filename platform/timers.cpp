// Routes the main window's timers to the system or to a test's recorder.
#include "platform/timers.h"

namespace platform {

namespace {
// Three unguarded globals pick the target of each start and stop: a hook if one is set, else the
// window, else nothing happens.
void* timerWindow = nullptr;
StartTimerHook startHook = nullptr;
StopTimerHook stopHook = nullptr;
}  // namespace

void SetTimerWindow(void* window) {
    timerWindow = window;
}

void StartMainTimer(uint32_t id, uint32_t milliseconds) {
    // Cut before the target is chosen, so a hook sees the interval the system would get:
    // 0xFFFFFFFF arrives as 0x7FFFFFFF.
    if (milliseconds > kMaxTimerMilliseconds) milliseconds = kMaxTimerMilliseconds;
    if (startHook) return startHook(id, milliseconds);
    if (timerWindow) os::StartTimer(timerWindow, id, milliseconds);
}

void StopMainTimer(uint32_t id) {
    if (stopHook) return stopHook(id);
    if (timerWindow) os::StopTimer(timerWindow, id);
}

void SetTimerHooks(StartTimerHook start, StopTimerHook stop) {
    startHook = start;
    stopHook = stop;
}

void ClearTimerHooks() {
    startHook = nullptr;
    stopHook = nullptr;
}

}  // namespace platform
