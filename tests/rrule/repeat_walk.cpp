// The monthly repeat modes' walk, for the comparison with dateutil's rrule
// (tests/e2e/monthly_rrule_e2e.sh). Reads one case a line from standard input:
//   mode count weekday ordinal daysBefore Y M D h m s  nY nM nD nh nm ns
// and writes a line: the first occurrence from the date, the next 11 as the
// alarm fires each, and the next after the second moment ("now") reached in
// one go (just after the first when that moment is not later), as
// YYYY-MM-DDTHH:MM:SS; "none" where the program has none.
#include <cstdio>
#include <string>

#include "platform/clock.h"
#include "scheduler/next_occurrence.h"

namespace {

bool At(unsigned y, unsigned mo, unsigned d, unsigned h, unsigned mi, unsigned s, AlarmTime& t) {
    CalendarTime c;
    c.Year = static_cast<uint16_t>(y);
    c.Month = static_cast<uint16_t>(mo);
    c.Day = static_cast<uint16_t>(d);
    c.Hour = static_cast<uint16_t>(h);
    c.Minute = static_cast<uint16_t>(mi);
    c.Second = static_cast<uint16_t>(s);
    return platform::PortableCalendarToTicks(c, t);
}

std::string Text(AlarmTime t) {
    CalendarTime c;
    if (t == kNeverTime || !platform::PortableTicksToCalendar(t, c)) return "none";
    char text[64];
    std::snprintf(text, sizeof text, "%04u-%02u-%02uT%02u:%02u:%02u", unsigned(c.Year), unsigned(c.Month),
                  unsigned(c.Day), unsigned(c.Hour), unsigned(c.Minute), unsigned(c.Second));
    return text;
}

}  // namespace

int main() {
    unsigned mode, count, weekday, ordinal, before, y, mo, d, h, mi, s, ny, nmo, nd, nh, nmi, ns;
    while (std::scanf("%u %u %u %u %u %u %u %u %u %u %u %u %u %u %u %u %u", &mode, &count, &weekday, &ordinal,
                      &before, &y, &mo, &d, &h, &mi, &s, &ny, &nmo, &nd, &nh, &nmi, &ns) == 17) {
        RepeatRule rule;
        rule.RepeatMode = mode;
        rule.RepeatCount = count;
        if (weekday < 7) rule.Days[weekday] = true;
        rule.Ordinal = ordinal;
        rule.DaysBefore = before;
        AlarmTime from = 0, now = 0, t = 0;
        std::string line;
        if (!At(y, mo, d, h, mi, s, from) || !At(ny, nmo, nd, nh, nmi, ns, now) ||
            !FirstOccurrenceFrom(rule, from, t)) {
            std::printf("none\n");
            continue;
        }
        line = Text(t);
        const AlarmTime first = t;
        for (int i = 0; i < 11; ++i) {
            AlarmTime next = 0;
            if (!NextOccurrence(rule, t, t + kTicksPerMillisecond, false, next)) break;
            t = next;
            line += " " + Text(t);
        }
        // A moment before the first stands for the moment just after it.
        if (!(now > first)) now = first + kTicksPerMillisecond;
        AlarmTime jumped = 0;
        line += " " + (NextOccurrence(rule, first, now, false, jumped) ? Text(jumped) : std::string("none"));
        std::printf("%s\n", line.c_str());
    }
    return 0;
}
