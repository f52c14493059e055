#include "ui/idle.h"

namespace {

void (*Waiting)(HWND) = nullptr;
HWND WaitingFor = nullptr;

}  // namespace

void WhenIdle(void (*work)(HWND window), HWND window) {
    Waiting = work;
    WaitingFor = window;
}

void RunIdleWork() {
    if (!Waiting) return;
    // A peek that leaves the message where it is: WM_PAINT and WM_TIMER count
    // too, as they are made for the peek when nothing else is queued.
    MSG queued;
    if (PeekMessageA(&queued, nullptr, 0, 0, PM_NOREMOVE)) return;
    void (*work)(HWND) = Waiting;
    Waiting = nullptr;
    // The window it was for may have gone meanwhile.
    if (IsWindow(WaitingFor)) work(WaitingFor);
}
