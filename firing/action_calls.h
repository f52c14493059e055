// The system calls behind the alarm actions, in one table. The program runs
// with the real calls; tests put recorders in their place, so that they can
// see what would be played, opened or ended without any of it happening.
// The table is read by the worker threads: change it only while none runs.
#pragma once
#include <windows.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <new>

#include "core/alarm_record.h"
#include "platform/handles.h"
#include "platform/worker_thread.h"

struct ActionCalls {
    void (*PlayWave)(const char* path);  // asynchronous; "" plays the default sound
    void (*OpenFile)(const char* path, const char* parameters);  // default verb
    void (*Beep)();
    bool (*SetWallpaper)(const char* path);   // true when the system took it
    void (*StoreWallpaper)(const char* path); // the user's "Wallpaper" value
    void (*EnableShutdownPrivilege)();
    void (*CloseThisProcessLast)();
    void (*EndSession)(uint32_t flags);
    uint32_t (*TickCount)();  // milliseconds since the system started
};

const ActionCalls& SystemActionCalls();
ActionCalls& CurrentActionCalls();
void UseActionCalls(const ActionCalls& calls);
void UseSystemActionCalls();

// Tests replace the real exit of Windows with a recorder.
using ExitWindowsHook = void (*)(uint32_t flags);
void SetExitWindowsHook(ExitWindowsHook hook);
void CallExitWindows(uint32_t flags);

// Set while a wallpaper change is at work; a second change meanwhile is
// dropped.
extern std::atomic<bool> WallpaperBusy;

// The wallpaper worker's body, run on the calling thread: draws a bitmap
// from folder and makes it the wallpaper; posts 1032 to report (wParam 1 when
// the wallpaper changed). Returns at once when another change is at work.
void ChangeWallpaper(HWND report, const char* folder);
// Starts ChangeWallpaper on a worker.
void StartWallpaperChangeFrom(const char* folder, HWND report);

// The action steps on an explicit copy of an alarm, for callers that must
// not depend on what WorkingAlarm holds by the time they act (the notice).
void RunAlarmActionFor(const WorkingAlarmRecord& alarm, HWND report);
void StartActionThreadFor(const WorkingAlarmRecord& alarm, HWND report);
