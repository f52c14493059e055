#include "ical/event_clock.h"

#include "platform/clock.h"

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

}  // namespace

bool IsUtcZoneName(const std::string& tzid) {
    return tzid == "UTC" || tzid == "GMT" || tzid == "Z" || tzid == "Etc/UTC" || tzid == "Etc/GMT" ||
           tzid == "Coordinated Universal Time";
}

ZoneBook::ZoneBook(const CalendarDraft& calendar, WorkBudget& budget) : budget_(budget) {
    entries_.reserve(calendar.zones.size());
    for (const ZoneDraft& zone : calendar.zones) {
        // The first definition of a name holds.
        if (byName_.count(zone.tzid)) continue;
        byName_[zone.tzid] = entries_.size();
        entries_.push_back(Entry{&zone, false, false, ZoneRules()});
    }
}

ZoneBook::Lookup ZoneBook::Find(const std::string& tzid, const ZoneRules*& zone) {
    zone = nullptr;
    const auto found = byName_.find(tzid);
    if (found == byName_.end()) return Lookup::Undefined;
    Entry& entry = entries_[found->second];
    if (!entry.built) {
        entry.built = true;
        entry.usable = entry.rules.Build(*entry.draft, budget_);
    }
    if (!entry.usable) return Lookup::Unusable;
    zone = &entry.rules;
    return Lookup::Found;
}

bool EventClock::Set(const IcsTime& time, ZoneBook& zones) {
    form_ = time.form;
    zone_ = nullptr;
    if (form_ != TimeForm::Zoned) return true;
    switch (zones.Find(time.zone, zone_)) {
    case ZoneBook::Lookup::Found: return true;
    case ZoneBook::Lookup::Unusable: return false;
    case ZoneBook::Lookup::Undefined: break;
    }
    form_ = IsUtcZoneName(time.zone) ? TimeForm::Utc : TimeForm::Floating;
    return true;
}

uint64_t EventClock::ToLocal(uint64_t wall) const {
    switch (form_) {
    case TimeForm::Utc: return UtcToLocal(wall);
    case TimeForm::Zoned: return UtcToLocal(zone_->WallToUtc(wall));
    default: return wall;
    }
}

uint64_t EventClock::FromLocal(uint64_t local) const {
    switch (form_) {
    case TimeForm::Utc: return LocalToUtc(local);
    case TimeForm::Zoned: return zone_->UtcToWall(LocalToUtc(local));
    default: return local;
    }
}

uint64_t EventClock::OnThisClock(const IcsTime& time, ZoneBook& zones) const {
    EventClock other;
    if (!other.Set(time, zones)) return time.ticks;
    const bool bothLocal = (other.form_ == TimeForm::Floating || other.form_ == TimeForm::Date) &&
                           (form_ == TimeForm::Floating || form_ == TimeForm::Date);
    if (bothLocal || (other.form_ == form_ && other.zone_ == zone_)) return time.ticks;
    return FromLocal(other.ToLocal(time.ticks));
}

}  // namespace ics
