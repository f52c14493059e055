/*
 * Works out an event's occurrences and finds the first whose alarm is not yet past. ReadSeries
 * puts rule, dates and exceptions on the event's clock and sorts the lists, which the binary
 * searches in the other functions rely on. FirstComing merges the rule with the added dates, while
 * RuleAloneFrom and StepsAlikeLocally tell whether the rule alone would do on the local clock. The
 * walks draw on a shared WorkBudget, so a search may end without an answer.
 */
#include "ical/event_series.h"

#include <algorithm>

#include "ical/ics_text.h"
#include "platform/remake.h"

namespace ics {

namespace {

constexpr size_t kMaxDates = 10000;

// The values of an RDATE or EXDATE line, each on the event's clock. A PERIOD
// counts by its start.
bool ReadDates(const Property& line, const EventClock& clock, ZoneBook& zones, std::vector<uint64_t>& walls,
               std::vector<uint64_t>* days) {
    const std::vector<std::string> items = SplitCommas(line.value, kMaxDates);
    if (items.size() > kMaxDates) return false;
    for (const std::string& item : items) {
        IcsTime time;
        if (!ParseDateTime(item.substr(0, item.find('/')), line.tzid, time)) return false;
        // (Named values: every list of instants grows by one push_back.)
        if (days && time.form == TimeForm::Date && clock.Form() != TimeForm::Date) {
            // Kept as a day number, which Excluded compares with wall / kTicksPerDay, so the whole
            // day is left out whatever the event's hour.
            const uint64_t day = time.ticks / kTicksPerDay;
            days->push_back(day);
        } else {
            const uint64_t wall = clock.OnThisClock(time, zones);
            walls.push_back(wall);
        }
    }
    return true;
}

void Sort(std::vector<uint64_t>& values) {
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
}

bool Excluded(const EventSeries& series, uint64_t wall) {
    return std::binary_search(series.exceptions.begin(), series.exceptions.end(), wall) ||
           std::binary_search(series.exceptionDays.begin(), series.exceptionDays.end(), wall / kTicksPerDay);
}

}  // namespace

bool ReadSeries(const EventDraft& event, const EventDraft& rulesOf, const EventClock& clock, ZoneBook& zones,
                const std::vector<IcsTime>& moved, EventSeries& series) {
    Remake(series);
    if (rulesOf.rules.size() > 1) return false;
    if (!rulesOf.rules.empty()) {
        if (!ParseRecurrenceRule(rulesOf.rules.front(), series.rule)) return false;
        series.hasRule = true;
        if (series.rule.hasUntil) {
            IcsTime until;
            if (!ParseDateTime(series.rule.until, "", until)) return false;
            series.until = clock.OnThisClock(until, zones);
            // A bare date stands for midnight, so a floating event at 18:00 would lose its
            // occurrence on the last day. Adding a day less one tick lets that day in and keeps
            // the next midnight out.
            if (until.form == TimeForm::Date) series.until += kTicksPerDay - 1;
        }
    }
    for (const Property& line : event.dates)
        if (!ReadDates(line, clock, zones, series.dates, nullptr)) return false;
    for (const Property& line : rulesOf.exceptions)
        if (!ReadDates(line, clock, zones, series.exceptions, &series.exceptionDays)) return false;
    for (const IcsTime& time : moved) {
        const uint64_t wall = clock.OnThisClock(time, zones);
        series.exceptions.push_back(wall);
    }
    Sort(series.dates);
    Sort(series.exceptions);
    Sort(series.exceptionDays);
    return true;
}

Coming FirstComing(const EventSeries& series, uint64_t start, const EventClock& clock, int64_t offset,
                   uint64_t now, WorkBudget& budget) {
    Coming coming;
    // Where to start looking, on the event's clock; two days early, so that
    // no difference between the zones can hide the occurrence sought.
    const uint64_t seek = Shift(clock.FromLocal(Shift(now, -offset)), -2 * static_cast<int64_t>(kTicksPerDay));
    RecurrenceRule once;
    once.count = 1;  // a series of DTSTART alone
    RecurrenceWalk walk(series.hasRule ? series.rule : once, start, series.hasRule ? series.until : kNoUntil,
                        budget);
    walk.SkipTo(seek);
    auto date = std::lower_bound(series.dates.begin(), series.dates.end(), seek);
    uint64_t fromRule = 0;
    bool ruleHas = walk.Next(fromRule);
    uint64_t last = 0;
    bool any = false;
    while (ruleHas || date != series.dates.end()) {
        if (!budget.Spend()) break;
        uint64_t wall;
        // On a tie the rule's occurrence goes first; the equal added date comes up in a later
        // round and is dropped there by the comparison with last.
        if (ruleHas && (date == series.dates.end() || fromRule <= *date)) {
            wall = fromRule;
            ruleHas = walk.Next(fromRule);
        } else {
            wall = *date++;
        }
        if ((any && wall == last) || Excluded(series, wall)) continue;
        any = true;
        last = wall;
        // With an offset of -15 minutes and now at 09:00, today's floating occurrence at 09:10 has
        // its alarm at 08:55 and is passed over; in a daily series tomorrow's is returned.
        const uint64_t alarm = Shift(clock.ToLocal(wall), offset);
        if (alarm >= now) {
            coming.found = true;
            coming.wall = wall;
            coming.alarm = alarm;
            return coming;
        }
    }
    // Tells a search that was given up from a series that is over; both come back with found
    // false.
    coming.ranOut = walk.RanOut() || budget.left == 0;
    return coming;
}

// Excluded days are compared by number, so the day that contains `from` counts even if `from` is
// late in it.
bool RuleAloneFrom(const EventSeries& series, uint64_t from) {
    const bool addsDates = std::lower_bound(series.dates.begin(), series.dates.end(), from) != series.dates.end();
    const bool leavesOut =
        std::lower_bound(series.exceptions.begin(), series.exceptions.end(), from) != series.exceptions.end() ||
        std::lower_bound(series.exceptionDays.begin(), series.exceptionDays.end(), from / kTicksPerDay) !=
            series.exceptionDays.end();
    return !addsDates && !leavesOut;
}

void CutFrom(EventSeries& series, uint64_t from) {
    // The limit is inclusive, hence one tick before `from`. At 0 the subtraction would wrap to the
    // highest value and lift the limit instead.
    const uint64_t last = from == 0 ? 0 : from - 1;
    if (series.until > last) series.until = last;
    series.dates.erase(std::lower_bound(series.dates.begin(), series.dates.end(), from), series.dates.end());
    series.cut = true;
}

// The two clocks' distance changes only where one of them changes: it is
// worked out between those instants, and the rule is walked only through
// the stretches where the distance is not the first occurrence's, for an
// occurrence there.
bool StepsAlikeLocally(const EventSeries& series, uint64_t start, uint64_t from, const EventClock& clock,
                       LocalOffsets& local, WorkBudget& budget) {
    if (clock.Form() == TimeForm::Floating || clock.Form() == TimeForm::Date) return true;
    auto apart = [&clock, &local](uint64_t utc) {
        // With the user at UTC+1 and the event at UTC-5 this gives 1 - (-5) = 6 hours. West of UTC
        // the unsigned difference wraps, and the cast makes it negative again.
        return local.At(utc) - static_cast<int64_t>(clock.FromUtc(utc) - utc);
    };
    const uint64_t first = clock.ToUtc(from);
    const uint64_t last = Shift(first, static_cast<int64_t>(kStepsAlikeTicks));
    std::vector<uint64_t> changes;
    clock.ChangesBetween(first, last, changes);
    local.ChangesBetween(first, last, changes);
    std::sort(changes.begin(), changes.end());
    // Closes the last stretch. When neither clock changes, this is the sole entry, the loop does
    // not run and the answer is true.
    changes.push_back(last);
    const int64_t own = apart(first);
    for (size_t i = 0; i + 1 < changes.size(); ++i) {
        // If the event's zone goes to UTC-4 some weeks before the user's clock changes, the
        // distance there is 5 hours instead of 6, and one occurrence in those weeks is enough for
        // false. The time before the first change needs no walk, as own was measured there.
        if (apart(changes[i]) == own) continue;
        RecurrenceWalk walk(series.rule, start, series.until, budget);
        const uint64_t end = clock.FromUtc(changes[i + 1]);
        walk.SkipTo(clock.FromUtc(changes[i]));
        uint64_t wall = 0;
        while (walk.Next(wall) && wall < end) {
            if (!budget.Spend()) return false;
            if (apart(clock.ToUtc(wall)) != own) return false;
        }
        // A rule that ended or went past the stretch has passed the test; a walk stopped by the
        // budget has shown nothing, so the answer is false.
        if (walk.RanOut()) return false;
    }
    return true;
}

}  // namespace ics
