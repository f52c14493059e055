#!/usr/bin/env bash
# The settings file after a kill in the middle of a write: the program's own
# writer (run by the probe) is ended at once after each change that reaches
# the disk in turn. Every time dVokAlm.dat is the old file or the new one,
# 27 bytes and whole, and the next start runs with its alarms on instead of
# refusing a "Pre v1.2" file.
source "$(dirname "$0")/e2e_lib.sh"
setup

settings_bytes() { od -An -tx1 -v "$1/dVokAlm.dat" 2>/dev/null | tr -d ' \n'; }

probe settingskill "$APP" 0 || fail "the first write did not finish"
[ "$(size_of "$APP/dVokAlm.dat")" = 27 ] || fail "the first write made $(size_of "$APP/dVokAlm.dat") bytes"

kills=0
for n in $(seq 1 10); do
  before="$(settings_bytes "$APP")"
  # What the write makes when nothing stops it.
  rm -rf "$WORK/clean"
  mkdir -p "$WORK/clean"
  cp "$APP/dVokAlm.dat" "$WORK/clean/"
  probe settingskill "$WORK/clean" 0 || fail "the clean write did not finish"
  new="$(settings_bytes "$WORK/clean")"
  [ "$new" != "$before" ] || fail "the write changes nothing"

  rc=0
  probe settingskill "$APP" "$n" || rc=$?
  after="$(settings_bytes "$APP")"
  [ "$(size_of "$APP/dVokAlm.dat")" = 27 ] \
    || fail "killed after change $n: the file is $(size_of "$APP/dVokAlm.dat") bytes"
  [ "$after" = "$before" ] || [ "$after" = "$new" ] \
    || fail "killed after change $n: neither the old file nor the new one ($after)"
  if [ "$rc" = 0 ]; then break; fi
  kills=$((kills + 1))
  echo "killed after change $n: $([ "$after" = "$new" ] && echo new || echo old) file, whole"
done
[ "$kills" -ge 2 ] || fail "only $kills kills in a write (the write is not made of steps?)"
pass "a kill after any of the $kills changes of a write leaves a whole settings file"

# The next start reads it: no refusal, alarms on.
[ "${after:26:2}" = 01 ] || fail "alarms are off in the file (byte 13 is ${after:26:2})"
start_program /q
sleep 5
[ "$(probe count "VokAlarm 1.22" "#32770")" = 0 ] || fail "the start refused the settings file"
[ "$(probe count - VOKADLG hidden)" = 1 ] || fail "the program is not running"
pass "the next start runs with the settings the kill left"
probe close VOKADLG
wait_exit "$VOK_PID" 20 || fail "the program did not end"
