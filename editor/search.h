// The one-line input box (dialog 1030), search and go-to.
#pragma once
#include <windows.h>
#include <cstdint>

enum class InputForm { Search, GoTo, Browse };
constexpr uint32_t kInputTextSize = 300;
extern char InputText[kInputTextSize];

// Modal on the UI thread; 1 OK, 2 Cancel.
uint32_t InputBox(HWND owner, InputForm form);
// Search for Alarm: true when an alarm was found (it is CurrentRecord then).
bool SearchForAlarm(HWND owner);
