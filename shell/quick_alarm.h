// The Quick Alarm key: Settings.QuickKey with Settings.QuickModifiers, held
// by the main window for the whole run as a system-wide hot key; pressed
// anywhere, it opens the "Quick Alarm" box. Another program may hold the
// same key: then the key does nothing here, and only Options says so.
#pragma once
#include <windows.h>
#include <cstdint>

constexpr int kQuickHotKeyId = 1;

// dwData of the WM_COPYDATA that carries a "/add" line to the running
// instance: the line, zero-terminated, at most kQuickLineChars characters.
// The answer is the QuickAddResult (ui/quick_alarm_box.h).
constexpr ULONG_PTR kQuickHandOver = 0x564B5141;  // "VKQA"

// Holds the key of the settings (none when QuickKey is 0), letting go of the
// one held before. False when another program holds it.
bool HoldQuickKey();
void ReleaseQuickKey();
// Whether another program holds the combination; window tries it on for a
// moment (the program's own key must not be held meanwhile).
bool QuickKeyTaken(HWND window, uint32_t key, uint32_t modifiers);

// The tray's "Quick Alarm..." and the key (WM_HOTKEY): the box over the
// main window; what it added shows in the open list or in the tip at once.
void QuickAlarmCommand();
// WM_COPYDATA of kQuickHandOver: adds the line at once. Taken only from a
// window of another process running this same program file (0 otherwise),
// and not while a window works on the alarms (Busy, which the sender says).
LRESULT OnQuickHandOver(HWND sender, const COPYDATASTRUCT* data);
