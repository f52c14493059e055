#!/usr/bin/env bash
# Calendars from anyone:
# - sound and wallpaper paths on another computer (\\server\..., //server/...)
#   are never stored: the alarms come in with the default sound, and the
#   answer counts what was left out;
# - a 717-byte rule that asks for 31 million times a year is answered within
#   10 seconds by the running instance, and an alarm due meanwhile fires on
#   time (within 2 seconds).
source "$(dirname "$0")/e2e_lib.sh"
setup
db="$APP/sVokAlm.dat"


printf '%s\r\n' BEGIN:VCALENDAR VERSION:2.0 PRODID:-//e2e//EN \
  BEGIN:VEVENT DTSTART:20411101T090000 SUMMARY:Chime X-VOKALARM-ACTION:0 \
  'X-VOKALARM-FILE:\\\\server\\share\\chime.wav' END:VEVENT \
  BEGIN:VEVENT DTSTART:20411102T090000 SUMMARY:Paper X-VOKALARM-ACTION:7 \
  'X-VOKALARM-FILE://server/pictures/' END:VEVENT END:VCALENDAR > "$APP/remote.ics"
start_program /import remote.ics
got="$(answer)"
[ "$got" = "2 imported|0 as a one-off|0 skipped|2 paths to other computers left out|" ] || fail "the answer: $got"
wait_exit "$VOK_PID" 30 || fail "/import did not end"
wait "$VOK_PID" || fail "/import ended with a failure"
grep -qa server "$db" && fail "a path to the server was stored"
probe local "$db" | grep -q '|5|Chime$' || fail "the chime does not ring the default sound: $(probe local "$db")"
probe local "$db" | grep -q '|5|Paper$' || fail "the wallpaper alarm does not ring the default sound"
pass "paths to another computer are left out, the alarms come in with the default sound"

# The rule of a few hundred bytes, handed to the running instance while an
# alarm is about to fall due.
numbers() { seq -s, "$1" "$2"; }
rule="FREQ=YEARLY;BYMONTH=$(numbers 1 12);BYMONTHDAY=$(numbers 1 31);BYHOUR=$(numbers 0 23)"
rule+=";BYMINUTE=$(numbers 0 59);BYSECOND=$(numbers 0 59);BYSETPOS=1"
printf '%s\r\n' BEGIN:VCALENDAR VERSION:2.0 PRODID:-//e2e//EN BEGIN:VEVENT DTSTART:20200101T000000 \
  "RRULE:$rule" SUMMARY:Expanding END:VEVENT END:VCALENDAR > "$APP/expanding.ics"
echo "the calendar: $(size_of "$APP/expanding.ics") bytes"
hand_over_before_due 30 6 expanding.ics
# The answer and the notice come in either order: the notice is watched for
# meanwhile.
probe waittext "VokAlarm 1.22" "#32770" 851 "Due meanwhile" 40000 > "$WORK/seen" &
watcher=$!
said="$(probe answer 30000 timed)" || fail "no answer, or it did not close"
answered="${said%%$'\n'*}"
got="${said#*$'\n'}"
echo "answered $(( (answered - HANDED) / 10000 )) ms after the hand-over: $got"
[ $(( answered - HANDED )) -lt 100000000 ] || fail "the answer took more than 10 seconds"
[ "$got" = "0 imported|0 as a one-off|1 skipped||" ] || fail "the answer: $got"
wait_exit "$HANDING" 30 || fail "the handing start did not end"
wait "$watcher" || fail "no notice"
seen="$(cat "$WORK/seen")"
late_ms=$(( (seen - DUE) / 10000 ))
echo "the notice appeared $late_ms ms after the alarm's time"
[ "$late_ms" -gt -2000 ] && [ "$late_ms" -lt 2000 ] || fail "the alarm fired $late_ms ms off its time"
pass "the expanding rule is answered within 10 seconds and the alarm due meanwhile fires on time"
probe clickwith "VokAlarm 1.22" "#32770" 851 "Due meanwhile" 1
probe close VOKADLG
wait_exit "$RUNNING" 20 || fail "the running instance did not end"
