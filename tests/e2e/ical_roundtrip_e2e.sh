#!/usr/bin/env bash
# Alarms out and in as iCalendar, through the real program:
# - "/export FILE" writes every alarm and ends, also beside a running instance,
#   and leaves no FILE.part behind, not even one an earlier export left;
# - an independent reader (Debian's python3-icalendar and
#   python3-recurring-ical-events) reads the file, and the first 20
#   occurrences it computes for each repeating alarm are the program's own
#   walk (months from the 31st, 29 February, week days, the n-th and last
#   week day of the month, the month's last day and days before it);
# - "/import FILE" into an empty database gives the same records, field for
#   field, tells the result in the message box and ends; a second import of
#   the same file adds nothing; with an instance running, the file is handed
#   to it and it tells the result.
source "$(dirname "$0")/e2e_lib.sh"
setup
PY=/usr/bin/python3
[ -x "$PY" ] || PY=python3
READER="$(dirname "$0")/ical_reader.py"
db="$APP/sVokAlm.dat"

probe makealarms "$db" || fail "no alarms made"
probe dump "$db" > "$WORK/made.txt"
[ "$(wc -l < "$WORK/made.txt")" = 18 ] || fail "the database holds $(wc -l < "$WORK/made.txt") alarms"

# Runs the program with the switches and waits for it; its exit code.
run_switch() {
  start_program "$@"
  wait_exit "$VOK_PID" 60 || fail "VokAlarm.exe $* did not end"
  wait "$VOK_PID"
}

run_switch /export 'out.ics' || fail "/export failed"
[ -s "$APP/out.ics" ] || fail "no export written"
[ -e "$APP/dVokAlm.dat" ] && fail "the export wrote the settings"
pass "/export wrote the calendar and ended"

# The alarms were made the old way, without their own numbers (field 21):
# the first export gives each its own, and changes nothing else.
probe dump "$db" > "$WORK/before.txt"
uid_field() { cut -d'|' -f21 "$1"; }
[ "$(uid_field "$WORK/made.txt" | sort -u)" = 0 ] || fail "the alarms had numbers before the export"
[ "$(uid_field "$WORK/before.txt" | grep -vx 0 | sort -u | wc -l)" = 18 ] || fail "the export gave no numbers"
diff <(cut -d'|' -f1-20,22- "$WORK/made.txt") <(cut -d'|' -f1-20,22- "$WORK/before.txt") >/dev/null ||
  fail "the export changed the alarms"
for uid in $(uid_field "$WORK/before.txt"); do
  grep -q "^UID:VOK-$(printf '%08X' "$uid")@VokAlarm" "$APP/out.ics" || fail "no event of UID $uid"
done
pass "the first export gives every alarm its own UID"

# Every line ends in CRLF and is at most 75 octets.
"$PY" - "$APP/out.ics" <<'PYCHECK' || fail "the export is not folded CRLF text"
import sys
data = open(sys.argv[1], "rb").read()
assert data.endswith(b"\r\n")
for line in data.split(b"\r\n")[:-1]:
    assert b"\n" not in line and b"\r" not in line and len(line) <= 75, line
data.decode("utf-8")
PYCHECK

"$PY" "$READER" "$APP/out.ics" 20 | tr -d '\r' > "$WORK/reader.txt" || fail "the reader could not read the export"
probe walk "$db" 20 > "$WORK/walk.txt"
echo "--- the reader:"; cat "$WORK/reader.txt"
[ "$(wc -l < "$WORK/walk.txt")" = 14 ] || fail "the walk has $(wc -l < "$WORK/walk.txt") repeating alarms"
diff "$WORK/walk.txt" "$WORK/reader.txt" || fail "the reader's occurrences differ from the program's walk"
grep -q '^Monthly on the 31st|.*0331T080000,.*0531T' "$WORK/reader.txt" || fail "months from the 31st"
grep -q '^Yearly on 29 February|[0-9]*0229T080000,' "$WORK/reader.txt" || fail "29 February"
grep -q '^Fourth Thursday of November|[0-9]*112[2-8]T180000,[0-9]*112[2-8]T180000,' "$WORK/reader.txt" ||
  fail "the fourth Thursday of November"
grep -q 'RRULE:FREQ=MONTHLY;INTERVAL=2;BYDAY=-1FR' "$APP/out.ics" || fail "the last Friday's rule"
grep -q 'RRULE:FREQ=MONTHLY;INTERVAL=3;BYMONTHDAY=-4' "$APP/out.ics" || fail "3 days before the last day's rule"
pass "the reader's first 20 occurrences of each repeating alarm are the program's walk"

# A second export beside the running program: the same alarms.
start_program /q
running=$VOK_PID
for _ in $(seq 100); do [ "$(probe count - VOKADLG hidden)" = 1 ] && break; sleep 0.2; done
# Half a calendar left by an export that was killed midway goes with the next.
printf 'BEGIN:VCALENDAR\r\nVERSION:2.0\r\n' > "$APP/beside.ics.part"
run_switch /export 'beside.ics' || fail "/export beside the running program failed"
[ -e "$APP/beside.ics.part" ] && fail "the export left beside.ics.part"
kill -0 "$running" 2>/dev/null || fail "the running instance ended"
diff <(grep -v '^DTSTAMP' "$APP/out.ics") <(grep -v '^DTSTAMP' "$APP/beside.ics") >/dev/null ||
  fail "the export beside the running program differs"
pass "/export works beside a running instance"
probe close VOKADLG
wait_exit "$running" 20 || fail "the running instance did not end"

# The import into an empty database, in a folder of its own.
SOURCE="$APP"
APP="$WORK/app2"
mkdir -p "$APP"
cp "$DIST/VokAlarm.exe" "$DIST/ReadMe.htm" "$APP/"
cp "$SOURCE/out.ics" "$APP/cal.ics"

start_program /import 'cal.ics'
importer=$VOK_PID
# The calendar asks for alarms that use files, run programs and end the
# session: the program asks before it takes them, naming the files.
asked="$(answer)"
[[ "$asked" == *" alarms use files, run programs or end Windows:|"*"|Import these too?|" ]] ||
  fail "no question before the alarms that use files or run programs: $asked"
got="$(answer)"
[ "$got" = "18 imported|0 as a one-off|0 skipped||" ] || fail "the result box said: $got"
wait_exit "$importer" 30 || fail "/import did not end"
wait "$importer" || fail "/import ended with a failure"
[ "$(probe count - VOKADLG hidden)" = 0 ] || fail "/import made a main window"
probe dump "$APP/sVokAlm.dat" > "$WORK/after.txt"
diff "$WORK/before.txt" "$WORK/after.txt" || fail "the imported records differ from the exported ones"
pass "/import into an empty database gives the same records, field for field"

start_program /import 'cal.ics'
got="$(answer)"
[ "$got" = "0 imported|0 as a one-off|18 skipped||" ] || fail "the second import said: $got"
wait_exit "$VOK_PID" 30 || fail "the second /import did not end"
diff "$WORK/before.txt" <(probe dump "$APP/sVokAlm.dat") >/dev/null || fail "the second import changed the database"
pass "importing the same file twice adds nothing"

# With the program running, the second start hands the file over.
cat > "$APP/more.ics" <<'ICS'
BEGIN:VCALENDAR
VERSION:2.0
PRODID:-//e2e//EN
BEGIN:VEVENT
DTSTART:20411101T090000
SUMMARY:Handed over
END:VEVENT
END:VCALENDAR
ICS
start_program /q
running=$VOK_PID
for _ in $(seq 100); do [ "$(probe count - VOKADLG hidden)" = 1 ] && break; sleep 0.2; done
start_program /import 'more.ics'
wait_exit "$VOK_PID" 30 || fail "the handing start did not end"
wait "$VOK_PID" || fail "the running instance did not take the file"
got="$(answer)"
[ "$got" = "1 imported|0 as a one-off|0 skipped||" ] || fail "the running instance said: $got"
kill -0 "$running" 2>/dev/null || fail "the running instance ended"
probe local "$APP/sVokAlm.dat" | grep -q '^2041-11-01 09:00:00|0|-------|6|Handed over$' ||
  fail "the running instance did not add the alarm"
pass "a second start's /import is done by the running instance"
probe close VOKADLG
wait_exit "$running" 20 || fail "the running instance did not end"
