#!/usr/bin/env bash
# A database that cannot be the alarm table and holds no record (a 0-byte
# file, a first creation cut after its header, a header with no layout) is
# replaced by a new database, byte for byte, and an alarm saved into it from
# the editor reads back whole. Any other file that is no alarm table (one
# that holds an alarm, one whose field count was damaged so that it looks
# empty, random bytes) is refused with the message naming the file and what
# is wrong, and left as it was, byte for byte.
source "$(dirname "$0")/e2e_lib.sh"
ALARMS="$(dirname "$0")/alarms.py"
setup
python3 "$ALARMS" fresh "$WORK/fresh.dat"

main_window_up() {
  for _ in $(seq 150); do [ "$(probe count - VOKADLG hidden)" = 1 ] && return 0; sleep 0.2; done
  return 1
}

end_program() {
  probe close VOKADLG >/dev/null || true
  wait_exit "$VOK_PID" 20 || fail "the program did not end"
}

# replaced NAME ARGS...: alarms.py ARGS writes the file; the start replaces it.
replaced() {
  local name="$1"; shift
  rm -f "$APP"/*.dat
  if [ "$1" = zero ]; then : >"$APP/sVokAlm.dat"; else python3 "$ALARMS" "$@" "$APP/sVokAlm.dat"; fi
  start_program /q
  main_window_up || fail "$name: the program did not start"
  cmp -s "$APP/sVokAlm.dat" "$WORK/fresh.dat" \
    || fail "$name: not the new database ($(size_of "$APP/sVokAlm.dat") bytes)"
  end_program
  pass "$name: replaced by the new database, byte for byte"
}
replaced "0-byte file" zero
replaced "header only" header
rm -f "$APP"/*.dat
python3 "$ALARMS" header "$APP/sVokAlm.dat" full
start_program /q
main_window_up || fail "header and zero area: the program did not start"
cmp -s "$APP/sVokAlm.dat" "$WORK/fresh.dat" || fail "header and zero area: not the new database"
end_program
pass "header and zero area, no layout: replaced by the new database, byte for byte"

# An alarm saved from the editor into the new database.
rm -f "$APP"/*.dat
: >"$APP/sVokAlm.dat"
start_program
probe wait "Next Alarms" AlarmBox 30000 >/dev/null || fail "the list window did not open"
probe command "Next Alarms" AlarmBox 4 || fail "no Add in the list window"  # IDT_ADD
probe wait "Alarm Details" "#32770" 20000 >/dev/null || fail "the editor did not open"
probe settext "Alarm Details" "#32770" 798 "Saved whole" || fail "no Text box"  # IDC_AD_TEXT
probe command "Alarm Details" "#32770" 1 || fail "no Save & Close"  # IDT_SAVE_CLOSE
probe gone "Alarm Details" "#32770" 10000 || fail "the editor did not close"
probe close AlarmBox
probe gone "Next Alarms" AlarmBox 10000 || fail "the list window did not close"
end_program
saved="$(python3 "$ALARMS" list "$APP/sVokAlm.dat" | grep ' Saved whole$')" || fail "the alarm was not saved"
read -r slot status enabled time count sound cutoff action _ <<<"$saved"
[ "$status $enabled $count $sound $cutoff $action" = "10 1 10 1 10 0" ] \
  || fail "the alarm read back as: $saved"
[ "$time" -gt 0 ] || fail "the alarm has no time: $saved"
pass "an alarm saved in the new database reads back whole (slot $slot)"

# A file that is no alarm table but holds an alarm: refused, untouched.
rm -f "$APP"/*.dat
python3 "$ALARMS" damaged "$APP/sVokAlm.dat"
before="$(md5sum <"$APP/sVokAlm.dat")"
start_program /q
probe wait "VokAlarm 1.22" "#32770" 30000 >/dev/null || fail "no message box"
[ "$(probe text "VokAlarm 1.22" "#32770" 850)" = "sVokAlm.dat" ] || fail "line 1 does not name the file"
[ "$(probe text "VokAlarm 1.22" "#32770" 851)" = "has a field of another type" ] \
  || fail "line 2: $(probe text "VokAlarm 1.22" "#32770" 851)"
probe click "VokAlarm 1.22" "#32770" 1
wait_exit "$VOK_PID" 20 || fail "the program did not end after the message"
[ "$(md5sum <"$APP/sVokAlm.dat")" = "$before" ] || fail "the refused database changed"
files="$(ls -A "$APP" | LC_ALL=C sort | tr '\n' ' ')"
[ "$files" = "ReadMe.htm VokAlarm.exe sVokAlm.dat " ] || fail "files were made: $files"
pass "a file with an alarm in it that is no alarm table: refused, left as it was"

# A database whose field count was damaged, and random bytes: both look
# empty when read with what their header says, both are somebody's.
for kind in damagedcount random; do
  rm -f "$APP"/*.dat
  python3 "$ALARMS" $kind "$APP/sVokAlm.dat"
  before="$(md5sum <"$APP/sVokAlm.dat")"
  start_program /q
  probe wait "VokAlarm 1.22" "#32770" 30000 >/dev/null || fail "$kind: no message box"
  [ "$(probe text "VokAlarm 1.22" "#32770" 850)" = "sVokAlm.dat" ] || fail "$kind: line 1 does not name the file"
  why="$(probe text "VokAlarm 1.22" "#32770" 851)"
  [ -n "$why" ] || fail "$kind: the box does not say what is wrong"
  probe click "VokAlarm 1.22" "#32770" 1
  wait_exit "$VOK_PID" 20 || fail "$kind: the program did not end after the message"
  [ "$(md5sum <"$APP/sVokAlm.dat")" = "$before" ] || fail "$kind: the refused file changed"
  pass "$kind: refused ($why), left byte for byte"
done
