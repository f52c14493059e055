// An iCalendar stream read whole into plain records: the events with the
// properties the program turns into alarms, and the time zones they name.
// Nothing is interpreted here beyond the structure; the values are kept as
// written, so that a zone defined after the events that use it still works.
//
// Hostile input is held to fixed limits: a line is kept up to 64 KiB (longer
// ones are read past; a property the program needs that was cut makes its
// event unusable), components nest at most kMaxDepth deep (deeper: the
// stream is refused), and at most kMaxEvents events are kept (the rest are
// counted, not kept). A line that cannot be read is counted and passed over
// where it stands for a property the import does not use; one that the
// import would use makes the stream broken.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace ics {

constexpr size_t kMaxDepth = 32;
constexpr size_t kMaxEvents = 200000;
constexpr size_t kMaxZones = 200;
constexpr size_t kMaxObservances = 400;   // per zone
constexpr size_t kMaxDateLines = 256;     // RDATE or EXDATE lines per component
constexpr size_t kMaxKeptValue = 8192;    // octets of a value the program keeps
constexpr size_t kMaxAlarms = 16;         // VALARMs per event; more are passed over

// One property as written, with the parameters the program reads.
struct Property {
    bool present = false;
    std::string value;
    std::string tzid;
    std::string valueType;  // VALUE=..., upper case
    bool relatedEnd = false;
    bool thisAndFuture = false;  // RANGE=THISANDFUTURE
};

struct AlarmDraft {
    Property trigger;
    std::string action;  // upper case
};

struct EventDraft {
    Property start, end, duration, recurrenceId;
    std::string summary;  // escaped, as written
    std::string uid;
    std::string status;   // upper case
    std::vector<std::string> rules;  // RRULE values
    std::vector<Property> dates, exceptions;  // RDATE, EXDATE lines
    std::vector<AlarmDraft> alarms;  // every VALARM, in the file's order
    std::vector<std::pair<std::string, std::string>> vokalarm;  // X-VOKALARM-... name (upper) and value
    bool unusable = false;  // a needed property was cut, or there were too many
};

struct ObservanceDraft {
    bool daylight = false;
    Property start;
    std::string offsetFrom, offsetTo;
    std::vector<std::string> rules;
    std::vector<Property> dates;
};

struct ZoneDraft {
    std::string tzid;
    std::vector<ObservanceDraft> observances;
    bool unusable = false;
};

struct CalendarDraft {
    std::vector<EventDraft> events;
    std::vector<ZoneDraft> zones;
    uint32_t eventsNotKept = 0;  // beyond kMaxEvents
    uint32_t linesNotRead = 0;   // unreadable lines of properties the import does not use
    std::string productId;       // PRODID, as written
    std::string floatingZone;    // X-WR-TIMEZONE, unescaped
};

enum class ParseResult {
    Calendar,     // read; the drafts hold it
    NotCalendar,  // no VCALENDAR where one must begin
    Broken,       // a line, a fold or a BEGIN/END that does not hold together
    TooDeep,      // components nested beyond kMaxDepth
};

ParseResult ParseCalendar(const char* data, size_t size, CalendarDraft& calendar);

}  // namespace ics
