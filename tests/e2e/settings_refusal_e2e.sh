#!/usr/bin/env bash
# An old or foreign settings file: VokAlarm.exe shows the refusal box and,
# once it is answered, ends without writing anything: the settings file is
# left as it was and no alarm database is made. A file that matches the
# magic in its first six bytes only is accepted and the program starts.
#
# Runs the real program from a scratch copy of the program folder under Xvfb
# (no virtual desktop, so each window is an X window that xwininfo can find)
# and answers the box with the Return key (xkey.py).
set -euo pipefail
HERE="$(cd "$(dirname "$0")" && pwd)"
source "$HERE/../../scripts/lib.sh"
DIST="${VOK_DIST:-$BUILD/win32/dist}"

if [ "${1:-}" != "--inner" ]; then
  [ -f "$DIST/VokAlarm.exe" ] || { echo "no $DIST/VokAlarm.exe"; exit 1; }
  wine_env
  exec xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" --inner
fi

WORK="$(mktemp -d "$BUILD/e2e-refusal.XXXXXX")"
PIDS=()
cleanup() {
  for p in "${PIDS[@]}"; do kill "$p" 2>/dev/null || true; done
  rm -rf "$WORK"
}
trap cleanup EXIT
FAILURES=0
fail() { echo "FAIL: $*"; FAILURES=$((FAILURES + 1)); }

box_window() {  # the X window of the refusal box, if it is on screen
  # The notice of the next alarm may be waiting hidden under the same caption.
  local id
  for id in $(xwininfo -root -tree | awk '/"VokAlarm 1.22"/ { print $1 }'); do
    xwininfo -id "$id" | grep -q IsViewable && { echo "$id"; return 0; }
  done
  return 0  # none yet: an empty answer, not a failure (the callers run under set -e)
}

# start_program FOLDER: starts the program there; sets PID.
start_program() {
  ( cd "$1" && exec wine VokAlarm.exe ) >/dev/null 2>&1 &
  PID=$!
  PIDS+=("$PID")
}

# refused NAME BYTES(printf format): the box comes, nothing is written, and
# the process ends once Return is pressed.
refused() {
  local name="$1" dir="$WORK/$1"
  mkdir -p "$dir"
  cp "$DIST/VokAlarm.exe" "$dir/"
  printf "$2" >"$dir/dVokAlm.dat"
  cp "$dir/dVokAlm.dat" "$WORK/$name.before"
  start_program "$dir"
  local id=""
  for _ in $(seq 150); do id="$(box_window)"; [ -n "$id" ] && break; sleep 0.2; done
  if [ -z "$id" ]; then fail "$name: no refusal box"; kill "$PID" 2>/dev/null; return; fi
  sleep 0.5
  [ -e "$dir/sVokAlm.dat" ] && fail "$name: database made while the box is open"
  python3 "$HERE/xkey.py" "$id" Return
  for _ in $(seq 100); do kill -0 "$PID" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$PID" 2>/dev/null; then fail "$name: still running after Continue"; kill "$PID"; fi
  wait "$PID" 2>/dev/null || true
  cmp -s "$dir/dVokAlm.dat" "$WORK/$name.before" || fail "$name: settings file changed"
  [ -e "$dir/sVokAlm.dat" ] && fail "$name: database made"
  echo "ok: $name refused"
}

refused zero-bytes ''
refused five-bytes 'VOKA1'
refused version-1.1 'VOKA1100\002\003\000\002\000\001\000\000'
refused database 'DATA0002'

# Only six bytes of the magic count: this one starts the program.
dir="$WORK/six-bytes"
mkdir -p "$dir"
cp "$DIST/VokAlarm.exe" "$dir/"
printf 'VOKA12zz\002\003\000\002\000\001\000\000' >"$dir/dVokAlm.dat"
start_program "$dir"
for _ in $(seq 150); do [ -e "$dir/sVokAlm.dat" ] && break; sleep 0.2; done
[ -e "$dir/sVokAlm.dat" ] || fail "six-bytes: the program did not start (no database)"
[ -n "$(box_window)" ] && fail "six-bytes: refused"
kill "$PID" 2>/dev/null || true
wait "$PID" 2>/dev/null || true
echo "ok: six-bytes accepted"

[ "$FAILURES" -eq 0 ]
