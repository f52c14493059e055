// Work that can wait until the thread has nothing else to do: every message
// handled and every window painted. Making a window ahead of its time is such
// work, and so is what the start leaves until its first window is on screen;
// done earlier it would hold back what the user is waiting to see.
//
//     WhenIdle(PrepareNotice, MainWindow);   // waits until an idle moment
//     ... each message loop of the program calls RunIdleWork() before it waits
//
// Several pieces of work may wait, each once: asked for again, a piece keeps
// its place and takes the last window asked for. Each idle moment runs one of
// them, the one asked for first, so that the thread looks at its queue again
// between them; a message that does nothing (WM_NULL) then brings the loop
// back for the next.
#pragma once
#include <windows.h>

void WhenIdle(void (*work)(HWND window), HWND window);
// Whether any work waits: work that can wait longest lets it go first by
// asking for itself again.
bool IdleWorkWaiting();
// Runs the first waiting work once the thread's queue holds nothing, not even
// a window to paint or a timer that is due; otherwise leaves it waiting.
void RunIdleWork();
