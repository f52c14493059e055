// The probe's work on alarm databases for the calendar tests: a database of
// every kind of alarm, a field-by-field dump, and the program's own walk of
// the next occurrences.
#pragma once

// probe makealarms <db>        adds one alarm of each repeat mode, unit and
//                              action, all to come
// probe dump <db>              every live record but the first, one line each,
//                              every field; bytes above 126 as \xHH
// probe walk <db> <n>          for each repeating alarm: its text and its first
//                              n times (YYYYMMDDTHHMMSS), by the program's walk
// probe local <db>             each live record but the first: local time
//                              (YYYY-MM-DD HH:MM:SS), mode, Sun..Sat, action, text
int AlarmCommand(int argc, char** argv);
