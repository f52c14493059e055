// The clock an event's times are written on, and its way to the program's
// local wall clock: a floating time or a date is the local clock itself, a
// UTC time goes through the system's zone, a zoned time through its
// VTIMEZONE to UTC and on. A TZID that the file does not define is read as
// floating (UTC when it is a name of UTC): the user is most likely in it.
#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "ical/ics_calendar.h"
#include "ical/ics_time.h"
#include "ical/time_zone.h"

namespace ics {

// The zones of one file, built when an event first names them.
class ZoneBook {
public:
    ZoneBook(const CalendarDraft& calendar, WorkBudget& budget);
    ZoneBook(const ZoneBook&) = delete;
    ZoneBook& operator=(const ZoneBook&) = delete;

    enum class Lookup { Found, Undefined, Unusable };
    Lookup Find(const std::string& tzid, const ZoneRules*& zone);

private:
    struct Entry {
        const ZoneDraft* draft;
        bool built = false;
        bool usable = false;
        ZoneRules rules;
    };
    std::vector<Entry> entries_;
    std::unordered_map<std::string, size_t> byName_;
    WorkBudget& budget_;
};

class EventClock {
public:
    // False when the time names a zone the file defines but the program
    // cannot read.
    bool Set(const IcsTime& time, ZoneBook& zones);
    TimeForm Form() const { return form_; }

    uint64_t ToLocal(uint64_t wall) const;
    uint64_t FromLocal(uint64_t local) const;
    // A value written on its own clock (an EXDATE with another TZID, a UTC
    // UNTIL), read on this one.
    uint64_t OnThisClock(const IcsTime& time, ZoneBook& zones) const;

private:
    TimeForm form_ = TimeForm::Floating;
    const ZoneRules* zone_ = nullptr;
};

bool IsUtcZoneName(const std::string& tzid);

}  // namespace ics
