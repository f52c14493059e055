// The file dialogs of "Export Alarms..." and "Import Alarms...": under
// captions of their own, owned by a window the user can see and centred on
// it. The tray's commands belong to the hidden main window, which would put
// a dialog it owns at the screen's top-left corner.
#pragma once
#include <windows.h>

enum class CalendarDialog { Export, Import };

// path holds MAX_PATH characters and is the name offered; false when the
// user cancelled.
bool ChooseCalendarFile(CalendarDialog kind, char* path);

// The window a dialog of the tray's is shown over: the program's window
// the user last worked in (the list window, Options), or none.
HWND VisibleOwner();
