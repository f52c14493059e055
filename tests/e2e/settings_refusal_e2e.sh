#!/usr/bin/env bash
# An old or foreign settings file: VokAlarm.exe shows the refusal box and,
# once it is answered, ends without writing anything: the settings file is
# left as it was and no alarm database is made. A file that matches the
# magic in its first six bytes only is accepted and the program starts.
#
# Each case runs in a fresh copy of the program folder, with no virtual
# desktop, so that each window is an X window that xwininfo can find, and
# the box is answered with the Return key (xkey.py).
source "$(dirname "$0")/e2e_lib.sh"
setup

box_window() {  # the X window of the refusal box, if it is on screen
  # The notice of the next alarm may be waiting hidden under the same caption.
  local id
  for id in $(xwininfo -root -tree | awk '/"VokAlarm 1.22"/ { print $1 }'); do
    xwininfo -id "$id" | grep -q IsViewable && { echo "$id"; return 0; }
  done
  return 0  # none yet: an empty answer, not a failure (the callers run under set -e)
}

# A fresh program folder holding a settings file of the given bytes (a
# printf format).
folder_with_settings() {
  rm -rf "$APP"
  make_folder
  printf "$1" >"$APP/dVokAlm.dat"
}

# refused NAME BYTES: the box comes, nothing is written, and the process
# ends once Return is pressed.
refused() {
  local name="$1"
  folder_with_settings "$2"
  cp "$APP/dVokAlm.dat" "$WORK/$name.before"
  start_program
  local id=""
  for _ in $(seq 150); do id="$(box_window)"; [ -n "$id" ] && break; sleep 0.2; done
  [ -n "$id" ] || fail "$name: no refusal box"
  sleep 0.5
  [ -e "$APP/sVokAlm.dat" ] && fail "$name: database made while the box is open"
  python3 "$ROOT/tests/e2e/xkey.py" "$id" Return
  wait_exit "$VOK_PID" 10 || fail "$name: still running after Continue"
  wait "$VOK_PID" 2>/dev/null || true
  cmp -s "$APP/dVokAlm.dat" "$WORK/$name.before" || fail "$name: settings file changed"
  [ -e "$APP/sVokAlm.dat" ] && fail "$name: database made"
  pass "$name refused"
}

refused zero-bytes ''
refused five-bytes 'VOKA1'
refused version-1.1 'VOKA1100\002\003\000\002\000\001\000\000'
refused database 'DATA0002'

# Only six bytes of the magic count: this one starts the program.
folder_with_settings 'VOKA12zz\002\003\000\002\000\001\000\000'
start_program
for _ in $(seq 150); do [ -e "$APP/sVokAlm.dat" ] && break; sleep 0.2; done
[ -e "$APP/sVokAlm.dat" ] || fail "six-bytes: the program did not start (no database)"
[ -n "$(box_window)" ] && fail "six-bytes: refused"
kill "$VOK_PID" 2>/dev/null || true
wait "$VOK_PID" 2>/dev/null || true
pass "six-bytes accepted"
