// The X-VOKALARM- properties: every field of an alarm record that iCalendar
// has no word for, written by the export and read back by the import, so
// that an exported alarm comes back as the same record, field for field.
//
// | Property                  | Field(s)                    | Value                      |
// |---------------------------|-----------------------------|----------------------------|
// | X-VOKALARM-TIME           | TimeHigh, TimeLow           | the 64-bit time, decimal   |
// | X-VOKALARM-REPEAT-MODE    | RepeatMode                  | decimal                    |
// | X-VOKALARM-REPEAT-COUNT   | RepeatCount                 | decimal                    |
// | X-VOKALARM-REPEAT-UNIT    | RepeatUnit                  | decimal                    |
// | X-VOKALARM-DAYS           | Sun .. Sat                  | seven decimals, space-apart|
// | X-VOKALARM-ENABLED        | Enabled                     | decimal                    |
// | X-VOKALARM-ACTION         | Action                      | decimal                    |
// | X-VOKALARM-FILE           | FilePath                    | TEXT                       |
// | X-VOKALARM-PARAMETERS     | Parameters                  | TEXT                       |
// | X-VOKALARM-FLAGS          | Flags                       | decimal                    |
// | X-VOKALARM-CUTOFF-WARN    | CutOffWarn                  | decimal                    |
// | X-VOKALARM-REPEAT-SOUND   | RepeatSound                 | decimal                    |
// | X-VOKALARM-ORDINAL        | Reserved3                   | decimal                    |
// | X-VOKALARM-DAYS-BEFORE    | Reserved4                   | decimal                    |
//
// The time is there because DTSTART has whole seconds and an alarm time has
// ticks; the import takes it only while it agrees with DTSTART to the
// second, so that an event moved in a calendar program moves the alarm.
#pragma once
#include <cstdint>
#include <string>

#include "ical/ics_calendar.h"

namespace ics {

enum VokField : uint32_t {
    VokTime,
    VokRepeatMode,
    VokRepeatCount,
    VokRepeatUnit,
    VokDays,
    VokEnabled,
    VokAction,
    VokFile,
    VokParameters,
    VokFlags,
    VokCutOffWarn,
    VokRepeatSound,
    VokOrdinal,
    VokDaysBefore,
    VokFieldCount,
};

const char* VokPropertyName(VokField field);

struct VokValues {
    bool present[VokFieldCount] = {};
    uint64_t time = 0;
    uint32_t repeatMode = 0, repeatCount = 0, repeatUnit = 0;
    uint32_t days[7] = {};
    uint32_t enabled = 0, action = 0, flags = 0, cutOffWarn = 0, repeatSound = 0;
    uint32_t ordinal = 0, daysBefore = 0;
    std::string file, parameters;  // ANSI
};

// The X-VOKALARM- properties of an event; a value that does not read as its
// field's counts as absent.
void ReadVokValues(const EventDraft& event, VokValues& values);

}  // namespace ics
