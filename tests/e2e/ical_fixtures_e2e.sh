#!/usr/bin/env bash
# Calendars as Google, Outlook and Exchange, Apple's Calendar, Thunderbird,
# old Mozilla programs and WordPress export them (tests/e2e/ical/),
# imported by the real program in London (and some in New York): each event
# comes to the expected local time, repeat, days, action and text, and the
# result box counts them. The files' zones keep their own summer times, read
# from the file or, where the file only names them, from Windows' own zones.
export TZ=Europe/London
source "$(dirname "$0")/e2e_lib.sh"
setup
FIXTURES="$(cd "$(dirname "$0")/ical" && pwd)"

# Imports one fixture into a fresh folder; checks the box and the records.
#   check_fixture <file> "<box lines>" <expected records...>
# A record: "YYYY-MM-DD HH:MM:SS|mode|SMTWTFS|action|text" (bytes above 126
# as \xHH: the texts are in the ANSI code page, Windows-1252 here).
check_fixture() {
  local file="$1" box="$2"
  shift 2
  rm -f "$APP/sVokAlm.dat" "$APP/dVokAlm.dat"
  cp "$FIXTURES/$file" "$APP/$file"
  start_program /import "$file"
  probe wait "VokAlarm 1.22" "#32770" 30000 >/dev/null || fail "$file: no result box"
  local lines=""
  for id in 850 851 852 853; do lines+="$(probe text "VokAlarm 1.22" "#32770" $id)|"; done
  probe click "VokAlarm 1.22" "#32770" 1
  wait_exit "$VOK_PID" 30 || fail "$file: the import did not end"
  [ "$lines" = "$box" ] || fail "$file: the box said $lines"
  local expected
  expected="$(printf '%s\n' "$@")"
  local got
  got="$(probe local "$APP/sVokAlm.dat")"
  [ "$got" = "$expected" ] || { echo "expected:"; echo "$expected"; echo "got:"; echo "$got"; fail "$file: the alarms"; }
  pass "$file"
}

# 09:00 in New York, already on summer time on 18 March, is 13:00 in London,
# still on winter time; the reminder is 10 minutes before. The summer times
# part for weeks each year, so the standup comes as its next one. The monthly rent
# is reminded at 9 the day before the 1st, which months cannot step: the
# next one only. The cancelled event is skipped.
check_fixture google_work.ics "4 imported|2 as a one-off|1 skipped||" \
  "2041-03-18 12:50:00|0|-------|6|Team standup, all hands" \
  "2041-07-04 09:00:00|0|-------|6|Independence Day" \
  "2041-06-01 15:00:00|0|-------|6|Call with Tokyo" \
  "2041-04-30 09:00:00|0|-------|6|Rent due"

# Outlook's zone starts in 1601; its yearly rule restates the date; its
# second Tuesday is "Week Day of Month".
check_fixture outlook_berlin.ics "3 imported|0 as a one-off|0 skipped||" \
  '2041-10-15 08:45:00|2|-------|6|Jahresgespr\xE4ch' \
  "2041-05-14 12:45:00|5|--T----|6|Projekt-Review" \
  '2041-02-12 07:15:00|0|-------|6|Zahnarzt, Dr. M\xFCller'

# Sydney's summer is London's winter: 08:00 there on 10 January is 21:00
# the evening before here. Its Saturday yoga at 07:00 is Friday 22:00 here,
# the next one only: the two summers part.
check_fixture apple_sydney.ics "3 imported|2 as a one-off|0 skipped||" \
  "2041-01-09 20:00:00|0|-------|5|Flight to Perth" \
  '2041-06-19 09:00:00|0|-------|6|Mum\x92s birthday' \
  "2041-07-05 22:00:00|0|-------|6|Weekly yoga"

check_fixture thunderbird_berlin.ics "2 imported|1 as a one-off|0 skipped||" \
  "2041-01-08 16:30:00|0|-------|6|Physio" \
  '2041-01-01 07:00:00|2|-------|6|Tabletten, Vitamine; dann Fr\xFChst\xFCck \x96 nicht vergessen, auch am Wochenende'

# Zones named without a definition, escaped zone names, reminders, unread
# lines and zones of a few years, each in London and in New York: the same
# instants on each clock.
check_fixture google_budapest.ics "4 imported|0 as a one-off|0 skipped||" \
  '2041-01-07 06:20:00|4|-M-----|6|Heti megbesz\xE9l\xE9s' \
  "2041-02-15 16:30:00|0|-------|6|Vacsora" \
  "2041-03-01 09:00:00|0|-------|6|Fogorvos" \
  '2041-03-20 09:00:00|0|-------|6|Anya sz\xFClet\xE9snapja'
TZ=America/New_York check_fixture google_budapest.ics "4 imported|1 as a one-off|0 skipped||" \
  '2041-01-07 01:20:00|0|-------|6|Heti megbesz\xE9l\xE9s' \
  "2041-02-15 11:30:00|0|-------|6|Vacsora" \
  "2041-03-01 04:00:00|0|-------|6|Fogorvos" \
  '2041-03-20 09:00:00|0|-------|6|Anya sz\xFClet\xE9snapja'

check_fixture outlook_kuala_lumpur.ics "2 imported|0 as a one-off|0 skipped||" \
  "2041-01-11 01:30:00|0|-------|6|Server reboot" \
  "2041-06-07 12:45:00|4|-----F-|6|Weekly figures"
TZ=America/New_York check_fixture outlook_kuala_lumpur.ics "2 imported|1 as a one-off|0 skipped||" \
  "2041-01-10 20:30:00|0|-------|6|Server reboot" \
  "2041-06-07 07:45:00|0|-------|6|Weekly figures"

check_fixture apple_structured_location.ics "4 imported|0 as a one-off|0 skipped, 1 line could not be read||" \
  "2041-04-12 02:00:00|0|-------|5|Dinner with Sam" \
  "2041-04-13 01:45:00|0|-------|6|Dinner with Sam" \
  "2041-04-13 00:00:00|0|-------|6|Dinner with Sam" \
  "2041-05-01 07:00:00|0|-------|6|Morning run"
TZ=America/New_York check_fixture apple_structured_location.ics \
  "4 imported|0 as a one-off|0 skipped, 1 line could not be read||" \
  "2041-04-11 21:00:00|0|-------|5|Dinner with Sam" \
  "2041-04-12 20:45:00|0|-------|6|Dinner with Sam" \
  "2041-04-12 19:00:00|0|-------|6|Dinner with Sam" \
  "2041-05-01 07:00:00|0|-------|6|Morning run"

check_fixture mozilla_blank_lines.ics "2 imported|0 as a one-off|0 skipped||" \
  "2041-03-05 07:15:00|0|-------|6|Zahnarzt" \
  "2041-02-12 15:00:00|0|-------|6|Telefonkonferenz New York"
TZ=America/New_York check_fixture mozilla_blank_lines.ics "2 imported|0 as a one-off|0 skipped||" \
  "2041-03-05 02:15:00|0|-------|6|Zahnarzt" \
  "2041-02-12 10:00:00|0|-------|6|Telefonkonferenz New York"

check_fixture wordpress_short_vtimezone.ics "2 imported|0 as a one-off|0 skipped||" \
  '2041-02-10 09:00:00|0|-------|6|Vorlesestunde f\xFCr Kinder' \
  "2041-06-20 18:00:00|0|-------|6|Lesung am Sommerabend"
TZ=America/New_York check_fixture wordpress_short_vtimezone.ics "2 imported|0 as a one-off|0 skipped||" \
  '2041-02-10 04:00:00|0|-------|6|Vorlesestunde f\xFCr Kinder' \
  "2041-06-20 13:00:00|0|-------|6|Lesung am Sommerabend"
