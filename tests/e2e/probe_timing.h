// The probe's timing of what a user sees: a window counts as on screen once
// it is visible and drawn (its update region, and each visible child's, is
// empty), not when it is merely flagged visible.
#pragma once
#include <windows.h>

#include <vector>

// The first of the four lines of the program's message box (a notice has no
// control of that number).
constexpr int kBoxFirstLine = 850;

// The figures of a series: each as "<what>_ms <value>", then
// "<what>_median_ms <median>".
double Median(std::vector<double> values);
void Report(const char* what, const std::vector<double>& values);

// Waits until window is visible and drawn; false on timeout or when it goes.
bool WaitPainted(HWND window, DWORD ms);
// Waits up to ms for a window to be hidden or gone; whether it went.
bool WaitHidden(HWND window, DWORD ms);

// probe starts <count> <exe> [switch]   the time from starting a program to its
//                 first window drawn: the program's "Next Alarms" beside a bare
//                 program that shows one window, started by turns in one run
// probe barewindow                      shows the bare window until it is closed
// probe importtime <exe> <calendar>     the time from starting "exe /import calendar"
//                 (its database removed first) to its result box drawn; a
//                 question before it is answered with its default button
int StartCommand(int argc, char** argv);
