// The paths a calendar hands the program: a sound, a folder of sounds or
// pictures, a program. A path that names another machine is never stored:
// opening it at every ring or logon would connect to that machine and hand
// it the user's credentials. Any other path comes in only when the user says
// so (ical/add_alarms.h).
#pragma once
#include <string>

namespace ics {

// \\server\share, //server/share, \\?\UNC\server, \\.\ and \??\ device
// names, and URLs (scheme://..., file:...). A drive path (C:\...) and a
// long local path (\\?\C:\...) are this machine's.
bool NamesAnotherMachine(const std::string& path);

}  // namespace ics
