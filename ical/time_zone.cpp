/*
 * Turns a zone, drafted from a file or supplied by the system, into sorted offset changes, and
 * converts times between its wall clock and universal time with them. Either Build gathers onsets
 * in byUtc_, and Sort then makes byWall_ a second copy in wall order; UtcToWall and ChangesBetween
 * search the first, WallToUtc the second. For a file's zone FindCoverage follows, and needs the
 * lists sorted. Until a Build has filled the lists, the conversions hand a time back unchanged.
 */
#include "ical/time_zone.h"

#include <algorithm>

#include "ical/ics_text.h"
#include "ical/ics_time.h"
#include "platform/clock.h"

namespace ics {

namespace {

// The last tick of 31 December of kZoneLastYear, which gives a rule without an end of its own a
// place to stop.
uint64_t ZoneEnd() {
    CalendarTime c;
    c.Year = kZoneLastYear;
    c.Month = 12;
    c.Day = 31;
    uint64_t ticks = 0;
    platform::PortableCalendarToTicks(c, ticks);
    return ticks + kTicksPerDay - 1;
}

// Observance starts are often written as 1601-01-01 or earlier (16010101T020000,
// 00010101T000000): before the first onset nothing matters, so an early
// year is read as 1601.
bool ReadStart(const Property& start, uint64_t& wall) {
    std::string value = start.value;
    // Compared as text, which for four-digit years is also their order in time. Only the date is
    // replaced: 00010101T020000 becomes 16010101T020000.
    if (value.size() >= 4 && value.compare(0, 4, "1601") < 0) value.replace(0, 8, "16010101");
    IcsTime time;
    if (!ParseDateTime(value, "", time) || time.form == TimeForm::Utc) return false;
    wall = time.ticks;
    return true;
}

}  // namespace

// Stops at 0 and at the highest tick count instead of wrapping, since a wrapped time would land at
// the wrong end of the sorted lists.
uint64_t Shift(uint64_t ticks, int64_t offset) {
    if (offset < 0) {
        const uint64_t back = static_cast<uint64_t>(-offset);
        return ticks < back ? 0 : ticks - back;
    }
    const uint64_t ahead = static_cast<uint64_t>(offset);
    return ticks > ~0ULL - ahead ? ~0ULL : ticks + ahead;
}

void ZoneRules::AddOnset(uint64_t wall, int64_t before, int64_t after) {
    if (byUtc_.size() >= kMaxOnsets) return;
    Onset onset;
    onset.wall = wall;
    // The wall time is on the clock before the change, so that offset leads to universal time:
    // 02:00 with before at +1 hour is 01:00.
    onset.utc = Shift(wall, -before);
    onset.before = before;
    onset.after = after;
    byUtc_.push_back(onset);
}

// Adds the onsets of one part: its start alone or the walk of its first rule, then its single
// dates. False when an offset, the start or the rule cannot be read.
bool ZoneRules::AddObservance(const ObservanceDraft& o, WorkBudget& budget) {
    int64_t before = 0, after = 0;
    uint64_t start = 0;
    if (!ParseUtcOffset(o.offsetFrom, before) || !ParseUtcOffset(o.offsetTo, after) || !ReadStart(o.start, start))
        return false;
    const uint64_t end = ZoneEnd();
    if (o.rules.empty()) {
        AddOnset(start, before, after);
    } else {
        RecurrenceRule rule;
        if (!ParseRecurrenceRule(o.rules.front(), rule)) return false;
        // Makes FindCoverage leave the end of the coverage open.
        if (!rule.hasUntil && rule.count == 0) endless_ = true;
        uint64_t until = end;
        IcsTime limit;
        if (rule.hasUntil && ParseDateTime(rule.until, "", limit)) {
            // UNTIL is universal time here; the onsets are on the clock before them.
            const uint64_t wall = limit.form == TimeForm::Utc ? Shift(limit.ticks, before) : limit.ticks;
            // A date without a time counts to its last tick, so an onset at 02:00 that day is
            // still in.
            until = std::min(until, limit.form == TimeForm::Date ? wall + kTicksPerDay - 1 : wall);
        }
        RecurrenceWalk walk(rule, start, until, budget);
        // The loop tests the size before it calls Next, so a full list takes no further step from
        // the budget.
        uint64_t onset = 0;
        while (byUtc_.size() < kMaxOnsets && walk.Next(onset)) AddOnset(onset, before, after);
    }
    for (const Property& dates : o.dates) {
        for (const std::string& one : SplitCommas(dates.value, kMaxOnsets)) {
            Property single;
            single.value = one;
            uint64_t wall = 0;
            // A date that cannot be read or lies past the end is skipped without failing the part.
            if (ReadStart(single, wall) && wall <= end) AddOnset(wall, before, after);
        }
    }
    return true;
}

namespace {

// Onsets in the order of one of their two instants: one comparator for both
// lists, so that the sort is in the program once, not twice.
struct ByInstant {
    uint64_t Onset::*instant;
    bool operator()(const Onset& a, const Onset& b) const { return a.*instant < b.*instant; }
};

}  // namespace

void ZoneRules::Sort() {
    std::sort(byUtc_.begin(), byUtc_.end(), ByInstant{&Onset::utc});
    // Copied one by one, with the push_back the lists are built with
    // anyway, rather than by a copy assignment of its own.
    byWall_.clear();
    for (const Onset& onset : byUtc_) byWall_.push_back(onset);
    std::sort(byWall_.begin(), byWall_.end(), ByInstant{&Onset::wall});
}

// Without a change of offset the zone covers every time. Otherwise onsets from March 2018 to
// October 2020 cover 1 January 2018 to the last tick of 2020.
void ZoneRules::FindCoverage() {
    coverFrom_ = 0;
    coverUntil_ = ~0ULL;
    bool changes = false;
    for (const Onset& onset : byUtc_) changes = changes || onset.before != onset.after;
    if (!changes) return;
    CalendarTime c;
    platform::PortableTicksToCalendar(byWall_.front().wall, c);
    c.Month = 1;
    c.Day = 1;
    c.Hour = c.Minute = c.Second = c.Milliseconds = 0;
    platform::PortableCalendarToTicks(c, coverFrom_);
    if (endless_) return;
    platform::PortableTicksToCalendar(byWall_.back().wall, c);
    c.Month = 12;
    c.Day = 31;
    c.Hour = c.Minute = c.Second = c.Milliseconds = 0;
    if (platform::PortableCalendarToTicks(c, coverUntil_)) coverUntil_ += kTicksPerDay - 1;
}

// One part that fails makes the whole zone fail. The parts draw on the same budget.
bool ZoneRules::Build(const ZoneDraft& draft, WorkBudget& budget) {
    byUtc_.clear();
    byWall_.clear();
    endless_ = false;
    if (draft.unusable) return false;
    for (const ObservanceDraft& o : draft.observances)
        if (!AddObservance(o, budget)) return false;
    if (byUtc_.empty()) return false;
    Sort();
    FindCoverage();
    return true;
}

bool ZoneRules::Build(const platform::SystemZone& zone) {
    std::vector<platform::ZoneChange> changes;
    platform::ExpandZone(zone, kZoneFirstRuleYear, kZoneLastYear, kMaxOnsets, changes);
    byUtc_.clear();
    for (const platform::ZoneChange& change : changes) {
        Onset onset;
        onset.utc = change.utc;
        // The reverse of AddOnset: here the universal instant is known and the wall time is worked
        // out.
        onset.wall = Shift(change.utc, change.before);
        onset.before = change.before;
        onset.after = change.after;
        byUtc_.push_back(onset);
    }
    if (byUtc_.empty()) {
        // A zone that never changed: one onset that changes nothing.
        Onset onset;
        // Its instants stay at 0, so any time looked up falls after it and gets this offset.
        onset.before = onset.after = zone.firstOffset;
        byUtc_.push_back(onset);
    }
    Sort();
    coverFrom_ = 0;
    coverUntil_ = ~0ULL;
    return true;
}

// Uses the last onset at or before the wall time. With a change back at 03:00 from +2 to +1 hours,
// 02:30 still lies before the onset and gets +2, its first occurrence.
uint64_t ZoneRules::WallToUtc(uint64_t wall) const {
    if (byWall_.empty()) return wall;
    auto it = std::upper_bound(byWall_.begin(), byWall_.end(), wall,
                               [](uint64_t w, const Onset& o) { return w < o.wall; });
    if (it == byWall_.begin()) return Shift(wall, -byUtc_.front().before);
    const Onset& onset = *(it - 1);
    // In the gap a change forward leaves, the time is read on the clock before it.
    const bool inGap = onset.after > onset.before &&
                       wall < Shift(onset.wall, onset.after - onset.before);
    return Shift(wall, -(inGap ? onset.before : onset.after));
}

uint64_t ZoneRules::UtcToWall(uint64_t utc) const {
    if (byUtc_.empty()) return utc;
    // Finds the first onset after utc, so the one before it applies; the instant of a change
    // itself already has the new offset.
    auto it = std::upper_bound(byUtc_.begin(), byUtc_.end(), utc,
                               [](uint64_t u, const Onset& o) { return u < o.utc; });
    if (it == byUtc_.begin()) return Shift(utc, byUtc_.front().before);
    return Shift(utc, (it - 1)->after);
}

void ZoneRules::ChangesBetween(uint64_t from, uint64_t to, std::vector<uint64_t>& instants) const {
    auto it = std::upper_bound(byUtc_.begin(), byUtc_.end(), from,
                               [](uint64_t u, const Onset& o) { return u < o.utc; });
    // An onset exactly at from is left out and one exactly at to is included, so adjoining spans
    // report no change twice.
    for (; it != byUtc_.end() && it->utc <= to; ++it)
        if (it->before != it->after) instants.push_back(it->utc);
}

}  // namespace ics
