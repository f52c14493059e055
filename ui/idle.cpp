#include "ui/idle.h"

namespace {

struct IdleWork {
    void (*work)(HWND);
    HWND window;
};

// More than the program ever asks for at once; one asked for when all are
// taken takes the last place.
constexpr int kMostWaiting = 8;
IdleWork Waiting[kMostWaiting] = {};
int WaitingCount = 0;

}  // namespace

void WhenIdle(void (*work)(HWND window), HWND window) {
    if (!work) return;
    for (int i = 0; i < WaitingCount; ++i) {
        if (Waiting[i].work == work) {
            Waiting[i].window = window;
            return;
        }
    }
    if (WaitingCount == kMostWaiting) --WaitingCount;
    Waiting[WaitingCount++] = {work, window};
}

bool IdleWorkWaiting() { return WaitingCount > 0; }

void RunIdleWork() {
    if (WaitingCount == 0) return;
    // A peek that leaves the message where it is: WM_PAINT and WM_TIMER count
    // too, as they are made for the peek when nothing else is queued.
    MSG queued;
    if (PeekMessageA(&queued, nullptr, 0, 0, PM_NOREMOVE)) return;
    while (WaitingCount > 0) {
        const IdleWork first = Waiting[0];
        for (int i = 1; i < WaitingCount; ++i) Waiting[i - 1] = Waiting[i];
        --WaitingCount;
        // The window it was for may have gone meanwhile: nothing to do for
        // it, and the moment goes to the next.
        if (IsWindow(first.window)) {
            first.work(first.window);
            break;
        }
    }
    // The loop would wait for a message before it came back here: one that
    // does nothing wakes it for the next piece, through a window's queue
    // (a modal loop that does not know the work drops a thread's messages).
    for (int i = 0; i < WaitingCount; ++i) {
        if (IsWindow(Waiting[i].window)) {
            PostMessageA(Waiting[i].window, WM_NULL, 0, 0);
            return;
        }
    }
}
