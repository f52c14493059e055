# What the end-to-end scripts share: a copy of the program folder in a temp
# folder, a display, the Wine environment, the probe, and the clean-up.
#
# E2E_BUILD names the Win32 build tree (default build/win32); WINEPREFIX, when
# set, is used instead of the shared build/wine.
set -euo pipefail
source "$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/scripts/lib.sh"

E2E_BUILD="${E2E_BUILD:-$BUILD/win32}"
DIST="$E2E_BUILD/dist"
PROBE_EXE="$E2E_BUILD/tests/probe.exe"
export TZ="${TZ:-UTC}"

WORK="$(mktemp -d /tmp/vok-e2e.XXXXXX)"
STARTED_PIDS=()
XVFB_PID=""
HELD_SERVER=""

cleanup() {
  for pid in "${STARTED_PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
  [ -n "$HELD_SERVER" ] && { wineserver -k 2>/dev/null || true; }
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT

fail() { echo "FAIL: $*"; exit 1; }
pass() { echo "ok: $*"; }

# A display of our own unless one is given.
start_display() {
  if [ -n "${E2E_DISPLAY:-}" ]; then export DISPLAY="$E2E_DISPLAY"; return; fi
  local fifo="$WORK/displayfd"
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
  XVFB_PID=$!
  local number
  read -r number <"$fifo"
  export DISPLAY=":$number"
}

# One wine server for the whole script. Debian's is started with -p0: it ends
# the moment the last program of its prefix ends, and a program started in
# that moment loses it ("wine client error:0: recvmsg: Connection reset by
# peer") and ends with 1 before it has run, so that two programs run one
# after the other could fail (the probe, or "/export" at the start of a
# script, right after the end of the one before). The server an earlier
# script left ends first; ours stays until the exit.
hold_wineserver() {
  wineserver -w 2>/dev/null || true
  wineserver -p 2>/dev/null || true
  HELD_SERVER=1
}

# The program folder as a user would copy it.
make_folder() {
  [ -f "$DIST/VokAlarm.exe" ] || fail "no $DIST/VokAlarm.exe (build first)"
  [ -f "$PROBE_EXE" ] || fail "no $PROBE_EXE (build first)"
  APP="$WORK/app"
  mkdir -p "$APP"
  # Only the release: a dist/ that scripts/run has used holds its data files too.
  cp "$DIST/VokAlarm.exe" "$DIST/ReadMe.htm" "$APP/"
}

setup() {
  wine_env
  hold_wineserver
  start_display
  make_folder
}

# As setup, in a Wine virtual desktop of 1024x768 that every program of the
# run shares (Wine is then the window manager too, as on Windows: without
# one, a window shown as another closes waits seconds for the X server's
# focus), in a copy of the prefix of its own, whose wineserver is ended at
# the exit. The display settings change the desktop's size.
setup_virtual_desktop() {
  wine_env
  cp -a "$WINEPREFIX" "$WORK/wine"
  export WINEPREFIX="$WORK/wine"
  trap 'wineserver -k 2>/dev/null || true; cleanup' EXIT
  start_display
  make_folder
  wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null 2>&1
  wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1024x768 /f >/dev/null 2>&1
  # The desktop is made by the first program of a session: a new session
  # makes it virtual.
  wineserver -k 2>/dev/null || true
  hold_wineserver
}

probe() { wine "$PROBE_EXE" "$@" 2>/dev/null | tr -d '\r'; }

# Starts VokAlarm.exe from its folder with the given switches; sets VOK_PID.
start_program() {
  (cd "$APP" && exec wine "$APP/VokAlarm.exe" "$@" >/dev/null 2>&1) &
  VOK_PID=$!
  STARTED_PIDS+=("$VOK_PID")
}

# Adds the alarm "Due meanwhile", due in $1 seconds, starts the instance
# quietly and, $2 seconds before the alarm is due, hands the calendar file $3
# over to it with "/import". Sets DUE (the alarm's time in ticks), RUNNING
# (the instance), HANDED (the hand-over's time) and HANDING (the start that
# hands the file over).
hand_over_before_due() {
  DUE="$(probe addalarm "$APP/sVokAlm.dat" "$1" "Due meanwhile" 6)"
  start_program /q
  RUNNING=$VOK_PID
  while [ "$(probe now)" -lt $((DUE - $2 * 10000000)) ]; do sleep 0.1; done
  HANDED="$(probe now)"
  start_program /import "$3"
  HANDING=$VOK_PID
}

# Waits up to $2 seconds for process $1 to end.
wait_exit() {
  local pid="$1" seconds="$2" i
  for ((i = 0; i < seconds * 10; i++)); do
    kill -0 "$pid" 2>/dev/null || return 0
    sleep 0.1
  done
  return 1
}

size_of() { stat -c %s "$1" 2>/dev/null || echo 0; }

# Answers the program's message box (never a notice shown beside it): prints
# its four lines on one line, each followed by "|", then presses Continue (or
# OK) and waits for it to close.
answer() {
  probe answer 30000 || fail "no message box, or it did not close"
}
