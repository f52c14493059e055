/*
 * Converts event times between the clock they are written on, UTC and the system's local clock.
 * ZoneBook finds the rules behind a zone name, first among the file's VTIMEZONEs and then in the
 * system, and keeps them. EventClock::Set stores a time's form and pointers to those rules, which
 * the conversions use: Set has to come first, and the ZoneBook must outlive the clocks set from
 * it.
 */
#include "ical/event_clock.h"

#include "ical/zone_names.h"
#include "platform/clock.h"
#include "platform/zone_data.h"

namespace ics {

namespace {

uint64_t UtcToLocal(uint64_t utc) {
    uint64_t local = 0;
    return platform::UniversalToLocal(utc, local) ? local : utc;
}

uint64_t LocalToUtc(uint64_t local) {
    uint64_t utc = 0;
    return platform::LocalToUniversal(local, utc) ? utc : local;
}

bool ReadSystemZone(const std::string& tzid, platform::SystemZone& zone) {
    const SystemZoneNames names = SystemNamesOf(tzid);
    if (platform::ReadSystemZone(names.iana.c_str(), names.windows.c_str(), zone)) return true;
    return !names.fallback.empty() && platform::ReadSystemZone(names.fallback.c_str(), "", zone);
}

// Google's own name in PRODID ("-//Google Inc//Google Calendar 70.9054//EN").
bool FromGoogle(const std::string& productId) { return productId.find("//Google Calendar") != std::string::npos; }

}  // namespace

bool IsUtcZoneName(const std::string& tzid) {
    return tzid == "UTC" || tzid == "GMT" || tzid == "Z" || tzid == "Etc/UTC" || tzid == "Etc/GMT" ||
           tzid == "Coordinated Universal Time";
}

// Entries point into calendar.zones and the budget is held by reference, so both must outlive the
// book.
ZoneBook::ZoneBook(const CalendarDraft& calendar, WorkBudget& budget) : budget_(budget) {
    entries_.reserve(calendar.zones.size());
    for (const ZoneDraft& zone : calendar.zones) {
        // The first definition of a name holds.
        if (byName_.count(zone.tzid)) continue;
        byName_[zone.tzid] = entries_.size();
        entries_.push_back(Entry{&zone, false, false, ZoneRules()});
    }
    if (FromGoogle(calendar.productId)) floatingZone_ = calendar.floatingZone;
}

const ZoneRules* ZoneBook::SystemZone(const std::string& tzid) {
    const auto found = systemByName_.find(tzid);
    if (found != systemByName_.end()) return system_[found->second].found ? &system_[found->second].rules : nullptr;
    // Failed lookups take an entry too and count towards the limit. Names looked up before are
    // answered above, so past the limit only new names are refused.
    if (system_.size() >= kMaxSystemLookups) return nullptr;
    // Held for the whole import: reserved at once, so that no entry moves.
    if (system_.empty()) system_.reserve(kMaxSystemLookups);
    systemByName_[tzid] = system_.size();
    system_.emplace_back();
    SystemEntry& entry = system_.back();
    platform::SystemZone zone;
    entry.found = ReadSystemZone(tzid, zone) && entry.rules.Build(zone);
    return entry.found ? &entry.rules : nullptr;
}

ZoneBook::Lookup ZoneBook::Find(const std::string& tzid, Choice& zone) {
    zone = Choice();
    const auto found = byName_.find(tzid);
    if (found != byName_.end()) {
        Entry& entry = entries_[found->second];
        if (!entry.built) {
            // Set whatever the outcome, so that a VTIMEZONE that fails to build is not tried again
            // and spends no more of the budget.
            entry.built = true;
            entry.usable = entry.rules.Build(*entry.draft, budget_);
        }
        if (entry.usable) zone.file = &entry.rules;
        // The system's zone is sought as a partner unless the file's rules cover both the lowest
        // and the highest tick; RulesFor then chooses between the two for each time.
        if (!entry.usable || !entry.rules.Covers(0) || !entry.rules.Covers(~0ULL)) zone.system = SystemZone(tzid);
        return zone.file || zone.system ? Lookup::Found : Lookup::Unusable;
    }
    if (IsUtcZoneName(tzid)) return Lookup::Utc;
    zone.system = SystemZone(tzid);
    return zone.system ? Lookup::Found : Lookup::Unknown;
}

// After false the form stays Zoned with both rule pointers null, so the clock must not be used for
// conversions: RulesFor needs at least one of them.
bool EventClock::Set(const IcsTime& time, ZoneBook& zones) {
    form_ = time.form;
    zone_ = ZoneBook::Choice();
    unknown_ = false;
    std::string name = time.zone;
    // Dates are not touched here: an all-day event stays on the local clock even when the file has
    // a zone for floating times.
    if (form_ == TimeForm::Floating && !zones.FloatingZone().empty()) {
        form_ = TimeForm::Zoned;
        name = zones.FloatingZone();
    }
    if (form_ != TimeForm::Zoned) return true;
    switch (zones.Find(name, zone_)) {
    case ZoneBook::Lookup::Found: return true;
    case ZoneBook::Lookup::Unusable: return false;
    case ZoneBook::Lookup::Utc: form_ = TimeForm::Utc; return true;
    case ZoneBook::Lookup::Unknown: break;
    }
    form_ = TimeForm::Floating;
    unknown_ = true;
    return true;
}

// The file's zone where it speaks for the time, else the system's.
const ZoneRules& EventClock::RulesFor(uint64_t ticks) const {
    if (zone_.file && (!zone_.system || zone_.file->Covers(ticks))) return *zone_.file;
    return *zone_.system;
}

uint64_t EventClock::ToUtc(uint64_t wall) const {
    return form_ == TimeForm::Zoned ? RulesFor(wall).WallToUtc(wall) : wall;
}

uint64_t EventClock::FromUtc(uint64_t utc) const {
    return form_ == TimeForm::Zoned ? RulesFor(utc).UtcToWall(utc) : utc;
}

// Appends from both sources, unsorted and perhaps with doubles. StepsAlikeLocally sorts them, and
// a doubled instant there only makes an empty stretch.
void EventClock::ChangesBetween(uint64_t from, uint64_t to, std::vector<uint64_t>& instants) const {
    if (form_ != TimeForm::Zoned) return;
    if (zone_.file) zone_.file->ChangesBetween(from, to, instants);
    if (zone_.system) zone_.system->ChangesBetween(from, to, instants);
}

// With the event's zone at UTC-5 and the system at UTC+1, wall 09:00 becomes 14:00 UTC and then
// 15:00 local; FromLocal goes the same way back.
uint64_t EventClock::ToLocal(uint64_t wall) const {
    switch (form_) {
    case TimeForm::Utc: return UtcToLocal(wall);
    case TimeForm::Zoned: return UtcToLocal(RulesFor(wall).WallToUtc(wall));
    default: return wall;
    }
}

uint64_t EventClock::FromLocal(uint64_t local) const {
    switch (form_) {
    case TimeForm::Utc: return LocalToUtc(local);
    case TimeForm::Zoned: {
        const uint64_t utc = LocalToUtc(local);
        return RulesFor(utc).UtcToWall(utc);
    }
    default: return local;
    }
}

// A time already on this clock is returned untouched, since a trip through the local clock could
// shift one that falls in an hour skipped or repeated at a clock change. When the time's zone
// cannot be read, its ticks are taken as if written on this clock.
uint64_t EventClock::OnThisClock(const IcsTime& time, ZoneBook& zones) const {
    EventClock other;
    if (!other.Set(time, zones)) return time.ticks;
    const bool bothLocal = (other.form_ == TimeForm::Floating || other.form_ == TimeForm::Date) &&
                           (form_ == TimeForm::Floating || form_ == TimeForm::Date);
    const bool sameZone = other.zone_.file == zone_.file && other.zone_.system == zone_.system;
    if (bothLocal || (other.form_ == form_ && sameZone)) return time.ticks;
    return FromLocal(other.ToLocal(time.ticks));
}

}  // namespace ics
