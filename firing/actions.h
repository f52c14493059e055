// The twelve alarm actions and the workers that carry them out.
#pragma once
#include <windows.h>
#include <cstdint>

void RunAlarmAction(HWND report);     // on the UI thread, from WorkingAlarm
void StartActionThread(HWND report);  // worker with its own copy of WorkingAlarm's action
void PickAlarmFile();                 // Random Wave / Random File: WorkingAlarm.FilePath
// "Test": loads the alarm CurrentRecord names into WorkingAlarm, draws its
// file when it picks one at random, and acts on a worker as the alarm would
// (a test never ends Windows).
void TestCurrentAlarm(HWND report);
// Appends "\" and a name drawn from the matches of folder + pattern. False,
// with folder unchanged, when the folder has no match (or the search or the
// drawn path would not fit).
bool PickRandomFile(char* folder, uint32_t size, const char* pattern);
void ExitWindowsAction(uint32_t kind);  // 0 shut down, 1 reboot, 2 log off, 3 power off
