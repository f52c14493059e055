// The alarm editor "Alarm Details" (dialog 1002).
#pragma once
#include <windows.h>
#include <cstdint>

// Runs the editor modally on CurrentRecord with EditorMode (and TemplateFlag)
// as the opener set them; the opener reads EditorMode afterwards.
void AlarmDetails(HWND owner);
// Recounts CurrentPosition and AlarmCount and, while the editor is open,
// rewrites its status bar. Safe to call when the editor is closed.
void RefreshStatus();
