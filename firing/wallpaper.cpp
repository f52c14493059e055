// The wallpaper worker: at most one change at work at a time.

#include "core/state.h"
#include "firing/action_calls.h"
#include "firing/actions.h"
#include "store/text.h"

std::atomic<bool> WallpaperBusy{false};

void ChangeWallpaper(HWND report, const char* folder) {
    if (WallpaperBusy.exchange(true)) return;  // a change is still at work
    char path[kAlarmTextSize + 1];
    CopyTextCut(path, folder, sizeof path);
    bool changed = false;
    // A folder with no bitmap leaves the wallpaper as it is, and the
    // registry value is written only for a wallpaper the system accepted.
    if (PickRandomFile(path, sizeof path, "/*.bmp") && CurrentActionCalls().SetWallpaper(path)) {
        CurrentActionCalls().StoreWallpaper(path);
        changed = true;
    }
    PostMessageA(report, MsgWallpaperDone, changed ? 1 : 0, 0);
    WallpaperBusy = false;
}

namespace {

struct WallpaperJob {
    HWND report = nullptr;
    char folder[kAlarmTextSize + 1] = {};
};

void RunWallpaperJob(const WallpaperJob& job) { ChangeWallpaper(job.report, job.folder); }

}  // namespace

void StartWallpaperChangeFrom(const char* folder, HWND report) {
    WallpaperJob job;
    job.report = report;
    CopyTextCut(job.folder, folder, sizeof job.folder);
    StartDetachedThread(RunWallpaperJob, job);
}

