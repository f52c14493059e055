// The twelve alarm actions and the workers that carry them out.
#pragma once
#include <windows.h>
#include <cstdint>

constexpr uint32_t kActionCount = 12;
const char* ActionLabel(uint32_t action);  // "Play Wave File" .. "Power Off"; "" outside
const char* ActionCode(uint32_t action);   // "Wave" .. "POff"; "" outside

void RunAlarmAction(HWND report);     // on the UI thread, from WorkingAlarm
void StartActionThread(HWND report);  // worker with its own copy of WorkingAlarm's action
void PickAlarmFile();                 // Random Wave / Random File: WorkingAlarm.FilePath
// Appends "\" and a name drawn from the matches of folder + pattern. False,
// with folder unchanged, when the folder has no match (or the search or the
// drawn path would not fit).
bool PickRandomFile(char* folder, uint32_t size, const char* pattern);
void StartWallpaperChange(HWND report);
void ExitWindowsAction(uint32_t kind);  // 0 shut down, 1 reboot, 2 log off, 3 power off
