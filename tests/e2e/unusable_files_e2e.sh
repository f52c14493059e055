#!/usr/bin/env bash
# Files the program cannot use: a read-only program folder (with its files,
# and without a database) and a database another program holds. The start
# shows the message box naming the file and the reason, and once it is
# answered the program ends without touching any file.
#
# The folder is made read-only with the immutable attribute, which holds for
# root as well (chattr); the database is held by the probe, shared with nobody.
source "$(dirname "$0")/e2e_lib.sh"
setup
command -v chattr >/dev/null || fail "chattr is needed"
trap 'chattr -i "$APP" 2>/dev/null; cleanup' EXIT

SETTINGS='VOKA1220\002\003\000\002\000\001\000\000\000\000\000\000\000\000\000\000'

listing() { ls -A "$APP" | LC_ALL=C sort | tr '\n' ' '; }
sums() { (cd "$APP" && md5sum -- *.dat 2>/dev/null); }

# refused NAME REASON: the box with the file and the reason; then nothing changed.
refused() {
  local name="$1" reason="$2" files sums_before
  files="$(listing)"
  sums_before="$(sums)"
  start_program /q
  probe wait "VokAlarm 1.22" "#32770" 30000 >/dev/null || fail "$name: no message box"
  [ "$(probe text "VokAlarm 1.22" "#32770" 850)" = "sVokAlm.dat" ] || fail "$name: line 1 does not name the file"
  [ "$(probe text "VokAlarm 1.22" "#32770" 851)" = "$reason" ] \
    || fail "$name: line 2 is \"$(probe text "VokAlarm 1.22" "#32770" 851)\""
  [ -n "$(probe text "VokAlarm 1.22" "#32770" 852)" ] || fail "$name: line 3 does not name the folder"
  [ "$(probe count - VOKADLG hidden)" = 0 ] || fail "$name: a main window exists"
  probe click "VokAlarm 1.22" "#32770" 1
  wait_exit "$VOK_PID" 20 || fail "$name: the program did not end after the message"
  [ "$(listing)" = "$files" ] || fail "$name: the files are now $(listing)"
  [ "$(sums)" = "$sums_before" ] || fail "$name: a file changed"
  pass "$name: \"$reason\", and no file touched"
}

probe addalarm "$APP/sVokAlm.dat" 3600 "in a read-only folder" 6 >/dev/null || fail "no alarm made"
printf "$SETTINGS" >"$APP/dVokAlm.dat"
chattr +i "$APP"
refused "read-only folder" "cannot be written"
chattr -i "$APP"

mv "$APP/sVokAlm.dat" "$WORK/kept.dat"
chattr +i "$APP"
refused "read-only folder without a database" "cannot be written"
chattr -i "$APP"
mv "$WORK/kept.dat" "$APP/sVokAlm.dat"

wine "$PROBE_EXE" lock "$(winepath -w "$APP/sVokAlm.dat")" 60000 >"$WORK/lock.out" 2>/dev/null &
LOCK_PID=$!
STARTED_PIDS+=("$LOCK_PID")
for _ in $(seq 100); do grep -qs locked "$WORK/lock.out" && break; sleep 0.1; done
grep -qs locked "$WORK/lock.out" || fail "the probe could not hold the database"
refused "database held by another program" "cannot be opened"
kill "$LOCK_PID" 2>/dev/null || true
wait "$LOCK_PID" 2>/dev/null || true
