// The settings file beside the program, read into and written from the
// program-wide Settings (the codec is in settings.h).
#pragma once
#include "core/settings.h"

// ProgramFolder + "dVokAlm.dat".
SettingsResult ReadSettings();
void WriteSettings();
