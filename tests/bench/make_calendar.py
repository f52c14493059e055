#!/usr/bin/env python3
"""Writes a large calendar as a busy user's exports look: N events (1,000 by
default) over 2041, most on the clocks of the zones the file defines (New
York, Berlin, Los Angeles, Sydney) or only names (Budapest, Tokyo), some in
UTC or floating, a quarter repeating weekly, some daily or monthly, half with
a reminder and some with two.

    make_calendar.py <path> [events]
"""
import random
import sys

ZONES = {
    "America/New_York": ("-0500", "-0400", "2SU", "3", "1SU", "11"),
    "Europe/Berlin": ("+0100", "+0200", "-1SU", "3", "-1SU", "10"),
    "America/Los_Angeles": ("-0800", "-0700", "2SU", "3", "1SU", "11"),
    "Australia/Sydney": ("+1000", "+1100", "1SU", "10", "1SU", "4"),
}
NAMED_ONLY = ["Europe/Budapest", "Asia/Tokyo"]


def vtimezone(tzid, standard, daylight, day_on, month_on, day_off, month_off):
    return [
        "BEGIN:VTIMEZONE", "TZID:" + tzid,
        "BEGIN:DAYLIGHT", "TZOFFSETFROM:" + standard, "TZOFFSETTO:" + daylight, "DTSTART:19700101T020000",
        "RRULE:FREQ=YEARLY;BYMONTH=%s;BYDAY=%s" % (month_on, day_on), "END:DAYLIGHT",
        "BEGIN:STANDARD", "TZOFFSETFROM:" + daylight, "TZOFFSETTO:" + standard, "DTSTART:19700101T030000",
        "RRULE:FREQ=YEARLY;BYMONTH=%s;BYDAY=%s" % (month_off, day_off), "END:STANDARD",
        "END:VTIMEZONE",
    ]


def main():
    path = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 1000
    rng = random.Random(2041)
    lines = ["BEGIN:VCALENDAR", "VERSION:2.0", "PRODID:-//VokAlarm bench//EN", "CALSCALE:GREGORIAN"]
    for tzid, rules in ZONES.items():
        lines += vtimezone(tzid, *rules)
    zones = list(ZONES) + NAMED_ONLY
    for n in range(count):
        month, day = rng.randint(1, 12), rng.randint(1, 28)
        hour, minute = rng.randint(7, 20), rng.choice([0, 15, 30, 45])
        stamp = "2041%02d%02dT%02d%02d00" % (month, day, hour, minute)
        kind = rng.random()
        if kind < 0.1:
            start = "DTSTART:%sZ" % stamp
        elif kind < 0.15:
            start = "DTSTART:%s" % stamp
        else:
            start = "DTSTART;TZID=%s:%s" % (rng.choice(zones), stamp)
        lines += ["BEGIN:VEVENT", "UID:bench-%d@example.org" % n, "DTSTAMP:20401201T000000Z", start,
                  "SUMMARY:Event %d\\, room %d" % (n, rng.randint(1, 40)), "DESCRIPTION:Agenda for event %d" % n]
        repeat = rng.random()
        if repeat < 0.25:
            lines.append("RRULE:FREQ=WEEKLY;BYDAY=" + rng.choice(["MO", "TU,TH", "MO,WE,FR"]))
        elif repeat < 0.32:
            lines.append("RRULE:FREQ=DAILY;COUNT=%d" % rng.randint(3, 30))
        elif repeat < 0.35:
            lines.append("RRULE:FREQ=MONTHLY;BYDAY=2TU")
        reminders = rng.random()
        for trigger in (["-PT15M"] if reminders < 0.4 else ["-P1D", "-PT10M"] if reminders < 0.5 else []):
            lines += ["BEGIN:VALARM", "ACTION:DISPLAY", "DESCRIPTION:Reminder", "TRIGGER:" + trigger, "END:VALARM"]
        lines.append("END:VEVENT")
    lines.append("END:VCALENDAR")
    with open(path, "w", newline="") as f:
        f.write("\r\n".join(lines) + "\r\n")


if __name__ == "__main__":
    main()
