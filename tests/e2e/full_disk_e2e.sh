#!/usr/bin/env bash
# A full disk (a small tmpfs as the program's folder, filled up while the
# program runs): a new alarm saved in the editor, an import, and an add that
# must grow the table each say that the database cannot be written (the
# editor stays open with what was typed, /import ends with 1); nothing that
# was stored before is lost, and once there is room again the next start has
# every alarm. Needs root to mount the tmpfs; skips itself otherwise.
source "$(dirname "$0")/e2e_lib.sh"
ALARMS="$(dirname "$0")/alarms.py"
DISK="$WORK/disk"
mkdir -p "$DISK"
if [ "$(id -u)" != 0 ] || ! mount -t tmpfs -o size=1m tmpfs "$DISK" 2>/dev/null; then
  echo "skipped: no tmpfs can be mounted here (needs root)"
  exit 77
fi
unmount() { umount -l "$DISK" 2>/dev/null || true; }
trap 'unmount; cleanup' EXIT
setup
cp "$APP/VokAlarm.exe" "$APP/ReadMe.htm" "$DISK/"
APP="$DISK"
db="$APP/sVokAlm.dat"
later=$(( $(probe now) + 36000000000 ))
count() { python3 "$ALARMS" list "$db" | wc -l; }

fill() { dd if=/dev/zero of="$APP/filler" bs=4k 2>/dev/null || true; }
room() { rm -f "$APP/filler"; }

started() {
  start_program /q
  for _ in $(seq 150); do [ "$(probe count - VOKADLG hidden)" = 1 ] && break; sleep 0.2; done
  [ "$(probe count - VOKADLG hidden)" = 1 ] || fail "the program did not start"
  sleep 12  # the start-up delay's first schedule, and its settings, before the disk fills
}
ended() {
  probe close VOKADLG >/dev/null || true
  wait_exit "$VOK_PID" 20 || fail "the program did not end"
}
# The box that says so: its first and third lines, then Continue.
refusal() {
  probe wait "VokAlarm 1.22" "#32770" 20000 >/dev/null || fail "$1: no message"
  local first third
  first="$(probe text "VokAlarm 1.22" "#32770" 850)"
  third="$(probe text "VokAlarm 1.22" "#32770" 852)"
  [ "$first" = "The alarm database cannot be written" ] || fail "$1: the box says: $first"
  [ "$third" = "The disk is full" ] || fail "$1: the reason given: $third"
  probe click "VokAlarm 1.22" "#32770" 1
  probe gone "VokAlarm 1.22" "#32770" 10000 || fail "$1: the box did not close"
}

# A new alarm saved in the editor.
python3 "$ALARMS" alarms "$db" $later "one" $later "two" $later "three"
started
fill
probe command - VOKADLG 2012 || fail "no main window"  # the tray's "Add Alarm"
probe wait "Alarm Details" "#32770" 20000 >/dev/null || fail "the editor did not open"
probe settext "Alarm Details" "#32770" 798 "Typed on a full disk" || fail "no Text box"
probe command "Alarm Details" "#32770" 1 || fail "no Save & Close"
refusal "the editor's save"
[ "$(probe count "Alarm Details" "#32770")" = 1 ] || fail "the editor closed as if saved"
[ "$(probe text "Alarm Details" "#32770" 798)" = "Typed on a full disk" ] || fail "the editor lost what was typed"
pass "a save on a full disk says so and keeps the editor open with what was typed"
probe command "Alarm Details" "#32770" 2 || fail "no Cancel"
probe gone "Alarm Details" "#32770" 10000 || fail "the editor did not close"
ended
[ "$(count)" = 3 ] || fail "after the save: $(count) alarms"

# An import, with no instance running.
printf '%s\r\n' BEGIN:VCALENDAR VERSION:2.0 PRODID:-//e2e//EN BEGIN:VEVENT DTSTART:20411101T090000 \
  SUMMARY:Imported END:VEVENT END:VCALENDAR > "$WORK/cal.ics"
start_program /import "$WORK/cal.ics"
refusal "the import"
probe wait "VokAlarm 1.22" "#32770" 20000 >/dev/null || fail "no result box"
got="$(probe text "VokAlarm 1.22" "#32770" 850)"
probe click "VokAlarm 1.22" "#32770" 1
[ "$got" = "0 imported" ] || fail "the import said: $got"
wait_exit "$VOK_PID" 30 || fail "/import did not end"
wait "$VOK_PID" && fail "/import ended with 0, having stored nothing"
[ "$(count)" = 3 ] || fail "after the import: $(count) alarms"
pass "an import on a full disk says so, counts nothing and ends with 1"
room

# An add that must grow the table: all ten slots in use.
rm -f "$APP"/sVokAlm.* "$APP/dVokAlm.dat"
args=(); for i in $(seq 10); do args+=($later "alarm $i"); done
python3 "$ALARMS" alarms "$db" "${args[@]}"
started
fill
probe command - VOKADLG 2012 || fail "no main window"
refusal "the add that grows the table"
[ "$(probe count "Alarm Details" "#32770")" = 0 ] || fail "an editor opened on no record"
ended
pass "an add that must grow the table on a full disk says so"
room

# Room again: the next start has every alarm it had.
started
ended
[ "$(count)" = 10 ] || fail "after the room came back: $(count) alarms"
[ -e "$APP/sVokAlm.jnl" ] && fail "a journal is left"
pass "with room again every stored alarm is there"
