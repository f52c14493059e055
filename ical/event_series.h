// The occurrences of one event: its rule, the dates it adds (RDATE) and the
// dates it leaves out (EXDATE, and instances moved to an event of their own
// by RECURRENCE-ID), all on the event's own clock; and the search for the
// first occurrence whose alarm is still to come.
#pragma once
#include <cstdint>
#include <vector>

#include "ical/event_clock.h"
#include "ical/ics_calendar.h"
#include "ical/local_offsets.h"
#include "ical/recurrence.h"

namespace ics {

struct EventSeries {
    bool hasRule = false;
    RecurrenceRule rule;
    uint64_t until = kNoUntil;
    std::vector<uint64_t> dates;          // sorted
    std::vector<uint64_t> exceptions;     // sorted
    std::vector<uint64_t> exceptionDays;  // whole days left out of a timed event (EXDATE as DATE)
    bool cut = false;                     // ended where a later part of it took over
};

// False when a rule or a date cannot be read, or the event has more than
// one rule (an old form that RFC 5545 advises against). The rule and its
// exceptions are read from rulesOf: the event itself, or the series an
// event takes over from one of its instances on.
bool ReadSeries(const EventDraft& event, const EventDraft& rulesOf, const EventClock& clock, ZoneBook& zones,
                const std::vector<IcsTime>& moved, EventSeries& series);

struct Coming {
    bool found = false;
    bool ranOut = false;   // the budget ended the search
    uint64_t wall = 0;     // the occurrence, on the event's clock
    uint64_t alarm = 0;    // its alarm on the local clock: occurrence + offset
};

// The first occurrence at or after start whose local time plus offset is
// not earlier than now.
Coming FirstComing(const EventSeries& series, uint64_t start, const EventClock& clock, int64_t offset,
                   uint64_t now, WorkBudget& budget);

// True when the series changes nothing at or after `from` beyond its rule:
// no added date and no exception there.
bool RuleAloneFrom(const EventSeries& series, uint64_t from);

// The series ends before `from` (an instance moved with RANGE=THISANDFUTURE
// takes over there).
void CutFrom(EventSeries& series, uint64_t from);

// How far ahead a repeat on another clock must keep in step with the
// user's clock to be said as a repeat of the user's clock.
constexpr uint64_t kStepsAlikeTicks = 731 * kTicksPerDay;

// True when every occurrence of the rule from `from` on, for two years, is
// as far from its local time as the first: the event's zone and the user's
// change their offsets together (or neither does), so that a repeat on the
// local clock rings at each occurrence. False when the budget ends first.
bool StepsAlikeLocally(const EventSeries& series, uint64_t start, uint64_t from, const EventClock& clock,
                       LocalOffsets& local, WorkBudget& budget);

}  // namespace ics
