// The Options dialog (1021).
#pragma once
#include <windows.h>

void RunOptionsDialog(HWND owner);
