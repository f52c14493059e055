// The alarm editor "Alarm Details" (dialog 1002).
#pragma once
#include <windows.h>
#include <cstdint>

// Runs the editor modally on CurrentRecord with EditorMode (and TemplateFlag)
// as the opener set them; the opener reads EditorMode afterwards.
void AlarmDetails(HWND owner);
// What every opener does around it: runs AlarmDetails, then takes out
// CurrentRecord when it was added for the editor and the user cancelled it
// (EditorMode CancelledNew), and leaves EditorMode Existing.
void EditCurrentRecord(HWND owner);
// Recounts CurrentPosition and AlarmCount and, while the editor is open,
// rewrites its status bar. Safe to call when the editor is closed.
void RefreshStatus();
