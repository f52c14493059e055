// The main window's timers, behind a seam: the scheduler starts and stops
// them by id, the shell tells the seam which window carries them, and tests
// put a recorder in front of the system.
#pragma once
#include <cstdint>

namespace platform {

// The largest interval a Win32 timer holds (USER_TIMER_MAXIMUM); a longer
// request is cut to it, so no caller may ask for more.
constexpr uint32_t kMaxTimerMilliseconds = 0x7FFFFFFF;

// The hidden main window (an HWND) that owns the timers; null stops nothing
// and starts nothing.
void SetTimerWindow(void* window);

// Starts timer `id` of the main window, one interval of `milliseconds`
// (restarting it when it runs; intervals above kMaxTimerMilliseconds are
// cut to it). Win32: SetTimer; posix: nothing.
void StartMainTimer(uint32_t id, uint32_t milliseconds);
// Win32: KillTimer; posix: nothing.
void StopMainTimer(uint32_t id);

// Test hooks: while set, the calls go to them instead of the system.
using StartTimerHook = void (*)(uint32_t id, uint32_t milliseconds);
using StopTimerHook = void (*)(uint32_t id);
void SetTimerHooks(StartTimerHook start, StopTimerHook stop);
void ClearTimerHooks();

namespace os {
void StartTimer(void* window, uint32_t id, uint32_t milliseconds);
void StopTimer(void* window, uint32_t id);
}  // namespace os

}  // namespace platform
