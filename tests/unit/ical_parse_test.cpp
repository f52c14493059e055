// Reading a stream into events and zones: unfolding, the component
// structure, and input made to hurt (megabyte lines, broken folds, endless
// nesting, 100,000 events).
#include <gtest/gtest.h>

#include <string>

#include "ical/ics_calendar.h"
#include "ical/ics_lines.h"
#include "ical_fixture.h"

namespace {

using namespace icaltest;
using ics::ParseResult;

// Takes the draft from the caller so that a test can look at what was kept as well as at the
// result. The length goes along with the pointer, so the parser is told where the input ends.
ParseResult Parse(const std::string& text, ics::CalendarDraft& calendar) {
    return ics::ParseCalendar(text.data(), text.size(), calendar);
}

// For tests that ask only about the result: the draft is filled and thrown away.
ParseResult Parse(const std::string& text) {
    ics::CalendarDraft calendar;
    return Parse(text, calendar);
}

// The three logical lines cover both fold characters, both line endings and a parameter the reader
// has no field for. A line break followed by a space or tab is a fold; the bare LF before
// "trigger" is followed by a letter, so there it ends the line.
TEST(IcalLines, UnfoldsAndSplitsContentLines) {
    const std::string text =
        "\xEF\xBB\xBF"  // a byte-order mark
        "DTSTART;TZID=\"America/New_York\";X-FOO=a,b:20300115T090000\r\n"
        "SUMMARY:Long des\r\n cription\r\n\tfolded with a tab\n"  // LF alone ends a line too
        "trigger;related=end;VALUE=duration:-PT5M\r\n";
    ics::LineReader reader(text.data(), text.size());
    ics::ContentLine line;
    ASSERT_EQ(ics::LineResult::Line, reader.Next(line));
    // The byte-order mark must be gone before the name is taken, or the name would start with its
    // three bytes and match nothing.
    EXPECT_EQ("DTSTART", line.name);
    // The quotes are not part of the value, and X-FOO with its comma is passed over without
    // disturbing the split at the colon.
    EXPECT_EQ("America/New_York", line.tzid);
    EXPECT_EQ("20300115T090000", line.value);
    ASSERT_EQ(ics::LineResult::Line, reader.Next(line));
    EXPECT_EQ("SUMMARY", line.name);
    // A fold removes the line break and exactly one blank character. "des" and "cription" join
    // into one word, and the tab goes too, so "description" and "folded" touch.
    EXPECT_EQ("Long description" "folded with a tab", line.value);
    ASSERT_EQ(ics::LineResult::Line, reader.Next(line));
    // Names come out in upper case however they were written, and so does the VALUE type below.
    // Code that compares them needs one spelling only.
    EXPECT_EQ("TRIGGER", line.name);
    EXPECT_TRUE(line.relatedEnd);
    EXPECT_EQ("DURATION", line.valueType);
    EXPECT_EQ("-PT5M", line.value);
    // The line break after the last line does not produce one more, empty line.
    EXPECT_EQ(ics::LineResult::End, reader.Next(line));
}

TEST(IcalLines, AQuotedColonBelongsToTheParameter) {
    // Splitting at the first colon would cut the zone to "GMT+01" and leave the rest of it at the
    // front of the value.
    const std::string text = "DTSTART;TZID=\"GMT+01:00 Paris\":20300115T090000\r\n";
    ics::LineReader reader(text.data(), text.size());
    ics::ContentLine line;
    ASSERT_EQ(ics::LineResult::Line, reader.Next(line));
    EXPECT_EQ("GMT+01:00 Paris", line.tzid);
    EXPECT_EQ("20300115T090000", line.value);
}

// The two refusals differ in how far the text got. NotCalendar means it never opened with
// BEGIN:VCALENDAR; Broken means it did, and then a line without a colon, a wrong END, a missing
// END or trailing text spoiled it. Several calendars one after another in a stream are accepted.
TEST(IcalParse, RefusesWhatIsNotACalendarOrBreaksIt) {
    const struct {
        const char* what;
        std::string text;
        ParseResult result;
    } cases[] = {
        {"empty", "", ParseResult::NotCalendar},
        {"a vCard", Lines({"BEGIN:VCARD", "FN:Someone", "END:VCARD"}), ParseResult::NotCalendar},
        {"HTML", "<html><body>404</body></html>\r\n", ParseResult::NotCalendar},
        {"fold before any line", Lines({" BEGIN:VCALENDAR", "END:VCALENDAR"}), ParseResult::NotCalendar},
        // A blank line before a fold is passed over: VCALENDARmore begins no calendar.
        {"fold after a blank line", Lines({"BEGIN:VCALENDAR", "", " more", "END:VCALENDAR"}),
         ParseResult::NotCalendar},
        {"line without colon", Calendar(Lines({"BEGIN:VEVENT", "SUMMARY no colon", "END:VEVENT"})),
         ParseResult::Broken},
        {"END of another", Calendar(Lines({"BEGIN:VEVENT", "END:VTODO"})), ParseResult::Broken},
        {"never ends", Lines({"BEGIN:VCALENDAR", "BEGIN:VEVENT", "DTSTART:20300101T000000"}), ParseResult::Broken},
        {"text after the end", Calendar("") + "garbage:here\r\n", ParseResult::Broken},
        {"two calendars", Calendar("") + Calendar(""), ParseResult::Calendar},
        {"lower-case names", Lines({"begin:vcalendar", "begin:vevent", "end:vevent", "end:vcalendar"}),
         ParseResult::Calendar},
    };
    // EXPECT lets the remaining cases run after a failure, and the printed label tells which one
    // failed.
    for (const auto& c : cases) EXPECT_EQ(c.result, Parse(c.text)) << c.what;
}

TEST(IcalParse, KeepsWhatTheImportNeeds) {
    ics::CalendarDraft calendar;
    ASSERT_EQ(ParseResult::Calendar,
              Parse(Calendar(Lines({
                        "BEGIN:VTIMEZONE", "TZID:Europe/Berlin", "BEGIN:STANDARD", "DTSTART:19701025T030000",
                        "TZOFFSETFROM:+0200", "TZOFFSETTO:+0100", "RRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU",
                        "END:STANDARD", "END:VTIMEZONE",
                        "BEGIN:VEVENT", "UID:1@x", "DTSTART;TZID=Europe/Berlin:20300115T090000",
                        "SUMMARY:Standup", "RRULE:FREQ=WEEKLY;BYDAY=MO", "EXDATE:20300122T090000",
                        "X-VOKALARM-ACTION:3", "BEGIN:VALARM", "ACTION:AUDIO", "TRIGGER:-PT10M", "END:VALARM",
                        "BEGIN:VALARM", "ACTION:DISPLAY", "TRIGGER:-PT1H", "END:VALARM",
                        "BEGIN:X-NESTED", "DTSTART:19990101T000000", "END:X-NESTED", "END:VEVENT",
                        "BEGIN:VTODO", "DTSTART:20300101T000000", "END:VTODO",
                    })),
                    calendar));
    // The VTODO has a DTSTART as well but gives no event. ASSERT, because the next line reads
    // element 0.
    ASSERT_EQ(1u, calendar.events.size());
    const ics::EventDraft& e = calendar.events[0];
    // X-NESTED comes after the event's own DTSTART, so a parser that let inner properties through
    // would overwrite the start with 1999. Values stay text here, and the zone is kept beside them
    // by name.
    EXPECT_EQ("20300115T090000", e.start.value);  // not the nested component's
    EXPECT_EQ("Europe/Berlin", e.start.tzid);
    EXPECT_EQ("Standup", e.summary);
    ASSERT_EQ(1u, e.rules.size());
    ASSERT_EQ(1u, e.exceptions.size());
    ASSERT_EQ(2u, e.alarms.size());  // every VALARM, in order
    EXPECT_EQ("-PT10M", e.alarms[0].trigger.value);
    EXPECT_EQ("AUDIO", e.alarms[0].action);
    EXPECT_EQ("-PT1H", e.alarms[1].trigger.value);
    EXPECT_EQ("DISPLAY", e.alarms[1].action);
    ASSERT_EQ(1u, e.vokalarm.size());
    EXPECT_EQ("X-VOKALARM-ACTION", e.vokalarm[0].first);
    ASSERT_EQ(1u, calendar.zones.size());
    EXPECT_EQ("Europe/Berlin", calendar.zones[0].tzid);
    ASSERT_EQ(1u, calendar.zones[0].observances.size());
    EXPECT_EQ("+0100", calendar.zones[0].observances[0].offsetTo);
}

TEST(IcalParse, MegabyteLinesAreReadPastAndCutPropertiesSpoilOnlyTheirEvent) {
    // Three MiB on one physical line, used below as a value the program drops, as a value it
    // wants, and as a component name.
    const std::string huge(3 * 1024 * 1024, 'A');
    ics::CalendarDraft calendar;
    ASSERT_EQ(ParseResult::Calendar,
              Parse(Calendar(Lines({"BEGIN:VEVENT", "DTSTART:20300101T090000", "ATTACH;ENCODING=BASE64:" + huge,
                                    "SUMMARY:kept", "END:VEVENT", "BEGIN:VEVENT", "DTSTART:20300101T090000",
                                    "SUMMARY:" + huge, "END:VEVENT"})),
                    calendar));
    // The spoiled event stays in the draft with a mark on it, so the count is still two.
    ASSERT_EQ(2u, calendar.events.size());
    EXPECT_FALSE(calendar.events[0].unusable);  // an attachment the program does not keep
    EXPECT_EQ("kept", calendar.events[0].summary);
    EXPECT_TRUE(calendar.events[1].unusable);  // its own summary was cut
    // A megabyte line folded a million times over costs one pass too.
    std::string folded = "BEGIN:VEVENT\r\nDESCRIPTION:";
    // Each turn adds one letter and a fold, four bytes, so the property spans about 4 MB. Moving
    // the remaining text at every fold would make the cost grow with the square of the length.
    for (int i = 0; i < 1000000; ++i) folded += "x\r\n ";
    folded += "y\r\nEND:VEVENT\r\n";
    EXPECT_EQ(ParseResult::Calendar, Parse(Calendar(folded)));
    // BEGIN with a megabyte name cannot be matched: the file is broken.
    EXPECT_EQ(ParseResult::Broken, Parse(Calendar("BEGIN:" + huge + "\r\nEND:" + huge + "\r\n")));
}

TEST(IcalParse, EndlessNestingIsRefusedWithoutRecursion) {
    std::string text = "BEGIN:VCALENDAR\r\n";
    for (int i = 0; i < 100000; ++i) text += "BEGIN:X\r\n";
    // 100,001 components are opened and none closed. The answer is TooDeep and not Broken, so the
    // limit must stop the parse before the missing ENDs count. The loop has to stay well above
    // kMaxDepth.
    EXPECT_EQ(ParseResult::TooDeep, Parse(text));
    // Deep but closed nesting within the limit is fine.
    std::string fine = "BEGIN:VCALENDAR\r\n";
    // Counting starts at 1 because VCALENDAR takes the first level. With kMaxDepth - 1 inner
    // components, exactly kMaxDepth are open at the deepest point, the most that is allowed.
    for (size_t i = 1; i < ics::kMaxDepth; ++i) fine += "BEGIN:X-DEEP\r\n";
    for (size_t i = 1; i < ics::kMaxDepth; ++i) fine += "END:X-DEEP\r\n";
    EXPECT_EQ(ParseResult::Calendar, Parse(fine + "END:VCALENDAR\r\n"));
}

TEST(IcalParse, HundredThousandEventsAreKept) {
    std::string body;
    // An event here takes at most 77 bytes, with a five-digit UID, so 96 each is enough to avoid
    // regrowing the string.
    body.reserve(100000 * 96);
    for (int i = 0; i < 100000; ++i)
        body += "BEGIN:VEVENT\r\nUID:" + std::to_string(i) +
                "\r\nDTSTART:20300101T090000\r\nSUMMARY:Event\r\nEND:VEVENT\r\n";
    ics::CalendarDraft calendar;
    ASSERT_EQ(ParseResult::Calendar, Parse(Calendar(body), calendar));
    EXPECT_EQ(100000u, calendar.events.size());
    EXPECT_EQ(0u, calendar.eventsNotKept);
}

TEST(IcalParse, EventsBeyondTheLimitAreCountedNotKept) {
    std::string body;
    // Three more than fit, so the overflow count has a known value. The events are empty: even one
    // without a DTSTART takes a place in the draft.
    const size_t total = ics::kMaxEvents + 3;
    for (size_t i = 0; i < total; ++i) body += "BEGIN:VEVENT\r\nEND:VEVENT\r\n";
    ics::CalendarDraft calendar;
    // Running over the limit is no parse error. The result stays Calendar, and eventsNotKept is
    // where a caller learns that something was left out.
    ASSERT_EQ(ParseResult::Calendar, Parse(Calendar(body), calendar));
    EXPECT_EQ(ics::kMaxEvents, calendar.events.size());
    EXPECT_EQ(3u, calendar.eventsNotKept);
}

}  // namespace
