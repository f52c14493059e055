// A field that takes a key combination for a system-wide key: the user
// presses the keys, the field shows them ("Win + Shift + A", "None"). The
// common hot-key control knows no Win key, which the default key needs.
//
// Refused (the field keeps what it had, with a beep): a key without Ctrl,
// Alt or Win (it would take the key from every program's typing), except
// F1..F24; and Ctrl+Alt together, which many keyboards use to type
// characters such as @ and €. Backspace or Delete alone clears it to None.
#pragma once
#include <windows.h>
#include <cstdint>

inline constexpr char kHotKeyFieldClass[] = "VokHotKeyField";

// wParam: virtual key (0 for none), lParam: QuickModifier bits (settings.h).
constexpr UINT HKF_SETKEY = WM_USER + 1;
// Returns the virtual key in the low byte and the modifiers in the next.
constexpr UINT HKF_GETKEY = WM_USER + 2;
// The notification code of the WM_COMMAND the field sends its parent when
// the user has changed its key.
constexpr WORD HKN_CHANGE = 1;

bool RegisterHotKeyField(HINSTANCE instance);

// "Win + Shift + A"; "None" for key 0. Cut to size.
void HotKeyText(uint32_t key, uint32_t modifiers, char* out, int size);
// Whether the field takes this combination.
bool HotKeyAllowed(uint32_t key, uint32_t modifiers);
