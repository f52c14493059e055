// An event's reminders: each VALARM becomes one alarm of its own, at a
// distance from each occurrence (a relative trigger, counted from the start
// or the end) or at one moment (an absolute trigger, which RFC 5545 rings
// once however often the event repeats). An event without a reminder rings
// at its start, an all-day one at 09:00.
#pragma once
#include <cstdint>
#include <vector>

#include "ical/event_clock.h"
#include "ical/ics_calendar.h"
#include "ical/ics_time.h"

namespace ics {

struct Reminder {
    bool absolute = false;
    int64_t offset = 0;  // relative: from the occurrence's start, local ticks
    uint64_t at = 0;     // absolute: on the local clock
    bool sound = false;  // ACTION:AUDIO
};

// Reminders whose trigger does not read, and Apple's placeholder of "no
// reminder" (ACTION:NONE), are left out; when none is left, the event rings
// at its start.
std::vector<Reminder> RemindersOf(const EventDraft& event, const IcsTime& start, const EventClock& clock,
                                  ZoneBook& zones);

}  // namespace ics
