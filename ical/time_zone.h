// A VTIMEZONE as the file defines it: its STANDARD and DAYLIGHT parts, each
// with the offset before and after its onset, the onset's first date and the
// yearly rule (or the single dates) by which it comes again. Built into one
// sorted list of onsets, so that turning a wall-clock time of the zone into
// universal time and back is a binary search.
#pragma once
#include <cstdint>
#include <vector>

#include "ical/ics_calendar.h"
#include "ical/recurrence.h"
#include "platform/zone_data.h"

namespace ics {

// Onsets are worked out up to the end of this year; later times keep the
// offset of the last onset before it.
constexpr uint32_t kZoneLastYear = 2200;
// The system's yearly rules are followed from this year on (the registry
// has no history before its rules).
constexpr uint32_t kZoneFirstRuleYear = 1970;
constexpr size_t kMaxOnsets = 2000;

struct Onset {
    uint64_t utc = 0;    // the universal instant of the change
    uint64_t wall = 0;   // the same instant on the wall clock before it
    int64_t before = 0;  // offset from UTC before, in ticks
    int64_t after = 0;   // and after
};

class ZoneRules {
public:
    // False when the zone has no part the program can read (no offsets, no
    // start); the events that name it are then not imported.
    bool Build(const ZoneDraft& draft, WorkBudget& budget);
    // The zone as the system's own data has it.
    bool Build(const platform::SystemZone& zone);

    // Whether the zone speaks for a time (either clock: the ends of what a
    // file defines are whole years). A VTIMEZONE that defines a few years
    // only (2018 to 2020, as some web calendars write) does not speak for
    // the years after; one that has a rule without end, or that never
    // changes its offset, speaks for all.
    bool Covers(uint64_t ticks) const { return ticks >= coverFrom_ && ticks <= coverUntil_; }

    // A wall time the change skips is read with the offset before the gap, a
    // time it repeats as its first occurrence (RFC 5545 section 3.3.5).
    uint64_t WallToUtc(uint64_t wall) const;
    uint64_t UtcToWall(uint64_t utc) const;
    // The instants of the changes after `from` up to `to`, appended.
    void ChangesBetween(uint64_t from, uint64_t to, std::vector<uint64_t>& instants) const;

private:
    bool AddObservance(const ObservanceDraft& observance, WorkBudget& budget);
    void AddOnset(uint64_t wall, int64_t before, int64_t after);
    void Sort();
    void FindCoverage();

    std::vector<Onset> byUtc_;
    std::vector<Onset> byWall_;
    bool endless_ = false;  // some rule has no UNTIL or COUNT
    uint64_t coverFrom_ = 0;
    uint64_t coverUntil_ = ~0ULL;
};

// Ticks plus a signed offset, held to the range of the tick count.
uint64_t Shift(uint64_t ticks, int64_t offset);

}  // namespace ics
