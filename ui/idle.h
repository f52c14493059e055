// Work that can wait until the thread has nothing else to do: every message
// handled and every window painted. Making a window ahead of its time is such
// work; done earlier it would hold back what the user is waiting to see.
//
//     WhenIdle(PrepareNotice, MainWindow);   // one piece of work waits (the last one asked for)
//     ... each message loop of the program calls RunIdleWork() before it waits
#pragma once
#include <windows.h>

void WhenIdle(void (*work)(HWND window), HWND window);
// Runs the waiting work once the thread's queue holds nothing, not even a
// window to paint or a timer that is due; otherwise leaves it waiting.
void RunIdleWork();
