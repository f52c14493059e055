// The clock an event's times are written on, and its way to the program's
// local wall clock: a floating time or a date is the local clock itself, a
// UTC time goes through the system's zone, a zoned time through its
// VTIMEZONE to UTC and on.
//
// A TZID that the file does not define, or whose VTIMEZONE does not speak
// for the time at hand, is looked up in the system's own zone data by its
// IANA or Windows name (ical/zone_names.h). A name the system does not know
// either is read as floating and reported (UTC when it is a name of UTC):
// the user is most likely in it. Google means its calendar's own zone
// (X-WR-TIMEZONE) for a time written without one; other producers, Apple's
// among them, write a floating time for a time that floats.
#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "ical/ics_calendar.h"
#include "ical/ics_time.h"
#include "ical/time_zone.h"

namespace ics {

// At most this many zone names of one file are looked up in the system.
constexpr size_t kMaxSystemLookups = 200;

// The zones of one file, built when an event first names them.
class ZoneBook {
public:
    ZoneBook(const CalendarDraft& calendar, WorkBudget& budget);
    ZoneBook(const ZoneBook&) = delete;
    ZoneBook& operator=(const ZoneBook&) = delete;

    struct Choice {
        const ZoneRules* file = nullptr;    // the file's VTIMEZONE
        const ZoneRules* system = nullptr;  // the system's zone of the same name
    };
    enum class Lookup { Found, Utc, Unknown, Unusable };
    Lookup Find(const std::string& tzid, Choice& zone);
    // The zone a floating time is on, empty when it floats.
    const std::string& FloatingZone() const { return floatingZone_; }

private:
    struct Entry {
        const ZoneDraft* draft;
        bool built = false;
        bool usable = false;
        ZoneRules rules;
    };
    struct SystemEntry {
        bool found = false;
        ZoneRules rules;
    };
    const ZoneRules* SystemZone(const std::string& tzid);

    std::vector<Entry> entries_;
    std::unordered_map<std::string, size_t> byName_;
    std::vector<SystemEntry> system_;
    std::unordered_map<std::string, size_t> systemByName_;
    std::string floatingZone_;
    WorkBudget& budget_;
};

class EventClock {
public:
    // False when the time names a zone the file defines but neither it nor
    // the system can read.
    bool Set(const IcsTime& time, ZoneBook& zones);
    TimeForm Form() const { return form_; }
    // The time named a zone nobody knows: it is read as floating.
    bool UnknownZone() const { return unknown_; }

    uint64_t ToLocal(uint64_t wall) const;
    // The universal instant of a time on a UTC or zoned clock, and back.
    uint64_t ToUtc(uint64_t wall) const;
    uint64_t FromUtc(uint64_t utc) const;
    // The instants after `from` up to `to` where the clock changes its offset.
    void ChangesBetween(uint64_t from, uint64_t to, std::vector<uint64_t>& instants) const;
    uint64_t FromLocal(uint64_t local) const;
    // A value written on its own clock (an EXDATE with another TZID, a UTC
    // UNTIL), read on this one.
    uint64_t OnThisClock(const IcsTime& time, ZoneBook& zones) const;

private:
    const ZoneRules& RulesFor(uint64_t ticks) const;

    TimeForm form_ = TimeForm::Floating;
    ZoneBook::Choice zone_;
    bool unknown_ = false;
};

bool IsUtcZoneName(const std::string& tzid);

}  // namespace ics
