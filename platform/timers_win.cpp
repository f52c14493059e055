// The main window's timers on Win32: plain window timers that arrive as
// WM_TIMER messages (no callback).
#include "platform/timers.h"

#include <windows.h>

namespace platform {
namespace os {

void StartTimer(void* window, uint32_t id, uint32_t milliseconds) {
    SetTimer(static_cast<HWND>(window), id, milliseconds, nullptr);
}

void StopTimer(void* window, uint32_t id) {
    KillTimer(static_cast<HWND>(window), id);
}

}  // namespace os
}  // namespace platform
