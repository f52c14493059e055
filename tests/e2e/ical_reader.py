#!/usr/bin/env python3
"""Reads an iCalendar file with Debian's python3-icalendar and
python3-recurring-ical-events, independently of the program, and prints for
each repeating event its SUMMARY and its first N occurrences:

    SUMMARY|YYYYMMDDTHHMMSS,YYYYMMDDTHHMMSS,...

in DTSTART order, the same lines as `probe walk` prints from the database.
  ical_reader.py FILE N
"""
import datetime
import sys

import icalendar
import recurring_ical_events


def occurrences(event, count):
    # One event per calendar: a window wide enough for a rule of years would
    # otherwise unfold the rules of seconds beside it too.
    calendar = icalendar.Calendar()
    calendar.add("prodid", "-//reader//EN")
    calendar.add("version", "2.0")
    calendar.add_component(event)
    start = event.decoded("DTSTART")
    span = datetime.timedelta(hours=1)
    found = []
    while len(found) < count and span < datetime.timedelta(days=366 * 400):
        span *= 4
        found = recurring_ical_events.of(calendar).between(start, start + span)
    return sorted(e.decoded("DTSTART") for e in found)[:count]


def main():
    with open(sys.argv[1], "rb") as f:
        calendar = icalendar.Calendar.from_ical(f.read())
    count = int(sys.argv[2])
    for event in calendar.walk("VEVENT"):
        if event.get("RRULE") is None:
            continue
        times = occurrences(event, count)
        print(str(event.get("SUMMARY")) + "|" + ",".join(t.strftime("%Y%m%dT%H%M%S") for t in times))


if __name__ == "__main__":
    main()
