#include "ui/app.h"

// Until start-up sets it, the resources are looked up in the running module,
// so that a test program with the resources linked in needs no set-up.
HINSTANCE AppInstance = GetModuleHandleA(nullptr);
HWND MainWindow = nullptr;
