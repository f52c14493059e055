// The component walk over the content lines: BEGIN and END must pair, the
// first line must begin a VCALENDAR, and each property goes to the draft of
// the component it stands in.
#include "ical/ics_calendar.h"

#include "ical/ics_lines.h"
#include "ical/ics_text.h"
#include "platform/remake.h"

namespace ics {

namespace {

// The role of an open component, chosen by Begin from its name and its parent. Other marks what is
// passed over; no branch of Begin looks for a child of Other, so whatever nests inside it is Other
// too.
enum class Kind { Calendar, Event, Alarm, Zone, Observance, Other };

// The name is stored beside the kind because passed-over components share Other, and End needs the
// name to pair END:VTODO with BEGIN:VTODO.
struct Open {
    Kind kind;
    std::string name;
};

// Keeps a property's value and parameters; false when it was cut.
bool Keep(const ContentLine& line, Property& into) {
    // A repeated property overwrites the whole earlier one. present is set even when the value
    // proves too long, so the caller has to act on a false result.
    into.present = true;
    into.value = line.value;
    into.tzid = line.tzid;
    into.valueType = line.valueType;
    into.relatedEnd = line.relatedEnd;
    into.thisAndFuture = line.thisAndFuture;
    return !line.oversized && line.value.size() <= kMaxKeptValue;
}

bool KeepDates(const ContentLine& line, std::vector<Property>& into) {
    // Tested before adding: 256 lines are kept, and the 257th returns false, which makes the event
    // or zone unusable.
    if (into.size() >= kMaxDateLines) return false;
    into.emplace_back();
    return Keep(line, into.back());
}

// Upper case is asked for where the value is a keyword (STATUS, ACTION); a summary or UID must
// keep its case.
bool KeepText(const ContentLine& line, std::string& into, bool upper) {
    into = line.value;
    if (upper) UpperAscii(into);
    return !line.oversized && line.value.size() <= kMaxKeptValue;
}

void EventProperty(const ContentLine& line, EventDraft& event) {
    const std::string& n = line.name;
    // Stays true for a property the import does not use, so an overlong DESCRIPTION leaves the
    // event usable.
    bool kept = true;
    if (n == "DTSTART") kept = Keep(line, event.start);
    else if (n == "DTEND") kept = Keep(line, event.end);
    else if (n == "DURATION") kept = Keep(line, event.duration);
    else if (n == "RECURRENCE-ID") kept = Keep(line, event.recurrenceId);
    else if (n == "SUMMARY") kept = KeepText(line, event.summary, false);
    else if (n == "UID") kept = KeepText(line, event.uid, false);
    else if (n == "STATUS") kept = KeepText(line, event.status, true);
    else if (n == "RRULE") {
        event.rules.push_back(line.value);
        kept = !line.oversized && event.rules.size() <= kMaxDateLines;
    } else if (n == "RDATE") kept = KeepDates(line, event.dates);
    else if (n == "EXDATE") kept = KeepDates(line, event.exceptions);
    else if (n.compare(0, 11, "X-VOKALARM-") == 0) {
        event.vokalarm.emplace_back(n, line.value);
        kept = !line.oversized && event.vokalarm.size() <= kMaxDateLines;
    }
    // The mark is never cleared: a good later copy of a property does not redeem an event that
    // lost an earlier one.
    if (!kept) event.unusable = true;
}

void AlarmProperty(const ContentLine& line, EventDraft& event) {
    // Begin gives the kind Alarm only after adding a draft, so back() has an element. A cut
    // TRIGGER or ACTION spoils the whole event, not just this reminder.
    AlarmDraft& alarm = event.alarms.back();
    bool kept = true;
    if (line.name == "TRIGGER") kept = Keep(line, alarm.trigger);
    else if (line.name == "ACTION") kept = KeepText(line, alarm.action, true);
    if (!kept) event.unusable = true;
}

// A TZID is a TEXT value: Outlook escapes the comma of "Kuala Lumpur\,
// Singapore" here and quotes it in the events' parameters.
bool KeepZoneName(const ContentLine& line, std::string& into) {
    UnescapeText(line.value, into);
    return !line.oversized && line.value.size() <= kMaxKeptValue;
}

// The names of every property the import reads, in whatever component: an
// unreadable line of one of these spoils the stream, any other is passed over.
bool ImportUses(const std::string& name) {
    // Keep this in step with the property handlers: a name they read but that is absent here
    // would, on an unreadable line, merely be counted in linesNotRead. BEGIN and END belong to it
    // because losing one would upset the pairing.
    static const char* const kUsed[] = {
        "BEGIN", "END", "DTSTART", "DTEND", "DURATION", "RECURRENCE-ID", "SUMMARY", "UID", "STATUS",
        "RRULE", "RDATE", "EXDATE", "TRIGGER", "ACTION", "TZID", "TZOFFSETFROM", "TZOFFSETTO",
        "PRODID", "X-WR-TIMEZONE",
    };
    for (const char* used : kUsed)
        if (name == used) return true;
    return name.compare(0, 11, "X-VOKALARM-") == 0;
}

void ObservanceProperty(const ContentLine& line, ZoneDraft& zone) {
    ObservanceDraft& o = zone.observances.back();
    bool kept = true;
    if (line.name == "DTSTART") kept = Keep(line, o.start);
    else if (line.name == "TZOFFSETFROM") kept = KeepText(line, o.offsetFrom, false);
    else if (line.name == "TZOFFSETTO") kept = KeepText(line, o.offsetTo, false);
    else if (line.name == "RRULE") {
        o.rules.push_back(line.value);
        kept = !line.oversized && o.rules.size() <= kMaxDateLines;
    } else if (line.name == "RDATE") kept = KeepDates(line, o.dates);
    // An observance has no mark of its own, so a loss in it counts against its zone.
    if (!kept) zone.unusable = true;
}

// Holds the stack of open components. A kind other than Other is pushed only once its draft
// exists, and no sibling can begin before it ends, so back() of each list is the draft of the open
// component: within VCALENDAR, VEVENT, VALARM a TRIGGER goes to events.back().alarms.back().
class Walk {
public:
    explicit Walk(CalendarDraft& calendar) : calendar_(calendar) {}

    ParseResult Line(const ContentLine& line) {
        if (line.name == "BEGIN") return Begin(line);
        if (line.name == "END") return End(line);
        if (stack_.empty()) return sawCalendar_ ? ParseResult::Broken : ParseResult::NotCalendar;
        Property(line);
        return ParseResult::Calendar;
    }

    bool SawCalendar() const { return sawCalendar_; }

    ParseResult Finish() const {
        // A component still open when the data ends, as in a truncated file, makes the stream
        // broken.
        if (!stack_.empty()) return ParseResult::Broken;
        return sawCalendar_ ? ParseResult::Calendar : ParseResult::NotCalendar;
    }

private:
    ParseResult Begin(const ContentLine& line) {
        if (line.oversized) return ParseResult::Broken;
        std::string name = line.value;
        UpperAscii(name);
        // 32 components may be open at once; the BEGIN of a 33rd is refused.
        if (stack_.size() >= kMaxDepth) return ParseResult::TooDeep;
        const Kind parent = stack_.empty() ? Kind::Other : stack_.back().kind;
        Kind kind = Kind::Other;
        if (stack_.empty()) {
            // A further VCALENDAR after the first has closed is accepted and adds to the same
            // drafts; anything else at the top level is refused.
            if (name != "VCALENDAR") return sawCalendar_ ? ParseResult::Broken : ParseResult::NotCalendar;
            kind = Kind::Calendar;
            sawCalendar_ = true;
        } else if (parent == Kind::Calendar && name == "VEVENT") {
            // An event over the limit is walked as Other. Were it an Event, its properties and
            // reminders would land in the last event kept.
            kind = StartEvent() ? Kind::Event : Kind::Other;
        } else if (parent == Kind::Calendar && name == "VTIMEZONE" && calendar_.zones.size() < kMaxZones) {
            calendar_.zones.emplace_back();
            kind = Kind::Zone;
        } else if (parent == Kind::Event && name == "VALARM") {
            // Reminders beyond kMaxAlarms are passed over.
            EventDraft& event = calendar_.events.back();
            if (event.alarms.size() < kMaxAlarms) {
                event.alarms.emplace_back();
                kind = Kind::Alarm;
            }
        } else if (parent == Kind::Zone && (name == "STANDARD" || name == "DAYLIGHT")) {
            ZoneDraft& zone = calendar_.zones.back();
            if (zone.observances.size() < kMaxObservances) {
                zone.observances.emplace_back();
                zone.observances.back().daylight = name == "DAYLIGHT";
                kind = Kind::Observance;
            } else {
                // Surplus observances spoil the zone, where surplus reminders leave their event
                // usable.
                zone.unusable = true;
            }
        }
        // Passed-over components are pushed as well, so that their END lines find a partner.
        stack_.push_back(Open{kind, name});
        return ParseResult::Calendar;
    }

    bool StartEvent() {
        if (calendar_.events.size() >= kMaxEvents) {
            ++calendar_.eventsNotKept;
            return false;
        }
        calendar_.events.emplace_back();
        return true;
    }

    ParseResult End(const ContentLine& line) {
        std::string name = line.value;
        UpperAscii(name);
        // Line calls End before it tests for an empty stack, so the test has to come first here,
        // ahead of back().
        if (stack_.empty() || line.oversized || stack_.back().name != name) return ParseResult::Broken;
        stack_.pop_back();
        return ParseResult::Calendar;
    }

    // Within Walk this name hides the struct Property; the free functions above still see the
    // struct.
    void Property(const ContentLine& line) {
        switch (stack_.back().kind) {
        case Kind::Event: EventProperty(line, calendar_.events.back()); break;
        case Kind::Alarm: AlarmProperty(line, calendar_.events.back()); break;
        case Kind::Zone:
            if (line.name == "TZID" && !KeepZoneName(line, calendar_.zones.back().tzid))
                calendar_.zones.back().unusable = true;
            break;
        case Kind::Calendar:
            if (line.name == "PRODID") KeepText(line, calendar_.productId, false);
            else if (line.name == "X-WR-TIMEZONE") KeepZoneName(line, calendar_.floatingZone);
            break;
        case Kind::Observance: ObservanceProperty(line, calendar_.zones.back()); break;
        default: break;
        }
    }

    CalendarDraft& calendar_;
    std::vector<Open> stack_;
    bool sawCalendar_ = false;
};

}  // namespace

// The drafts are filled as the lines are read, so after any result but Calendar they may hold part
// of a stream and should not be used.
ParseResult ParseCalendar(const char* data, size_t size, CalendarDraft& calendar) {
    Remake(calendar);
    LineReader reader(data, size);
    Walk walk(calendar);
    ContentLine line;
    for (;;) {
        const LineResult next = reader.Next(line);
        if (next == LineResult::End) return walk.Finish();
        // Bytes that are no content line at all, before any calendar began,
        // are some other kind of file.
        if (next == LineResult::Broken) return walk.SawCalendar() ? ParseResult::Broken : ParseResult::NotCalendar;
        if (next == LineResult::Unreadable) {
            if (!walk.SawCalendar()) return ParseResult::NotCalendar;
            if (ImportUses(line.name)) return ParseResult::Broken;
            ++calendar.linesNotRead;
            continue;
        }
        const ParseResult result = walk.Line(line);
        if (result != ParseResult::Calendar) return result;
    }
}

}  // namespace ics
