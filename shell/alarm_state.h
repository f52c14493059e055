// The global alarm state: all alarms on/off, pause and resume.
#pragma once

void TurnAlarmsOnOff();  // tray command 2005
void PauseOrResume();    // tray command 2007
void EndPause();         // timer 4
