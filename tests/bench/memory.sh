#!/usr/bin/env bash
# Resident memory of "VokAlarm.exe /q" under Wine with 60,000 alarms against
# the same with 10, measured one after the other in the same run once the
# start-up delay has scheduled the alarms (the program then holds what it
# keeps). Prints both figures and their ratio.
#
#   tests/bench/memory.sh [alarms, default 60000]
source "$(cd "$(dirname "$0")/../e2e" && pwd)/e2e_lib.sh"
HERE="$(cd "$(dirname "$0")" && pwd)"
COUNT="${1:-60000}"
setup

# The largest resident set among the processes of the program under Wine.
resident_kb() {
  local best=0 pid rss
  for pid in $(pgrep -f "VokAlarm.exe"); do
    grep -q "$APP" "/proc/$pid/cmdline" 2>/dev/null || continue
    rss="$(awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status" 2>/dev/null)"
    [ -n "$rss" ] && [ "$rss" -gt "$best" ] && best="$rss"
  done
  echo "$best"
}

measure() {  # alarms -> resident kB
  rm -f "$APP/sVokAlm.dat" "$APP/dVokAlm.dat"
  python3 "$HERE/make_database.py" "$APP/sVokAlm.dat" "$1"
  start_program /q
  for _ in $(seq 100); do [ "$(probe count - VOKADLG hidden)" = 1 ] && break; sleep 0.2; done
  sleep 14  # past the start-up delay of 10 s: the alarms are scheduled
  [ "$(probe count "VokAlarm 1.22" "#32770")" = 0 ] || fail "a message box: the database was refused"
  local kb; kb="$(resident_kb)"
  probe close VOKADLG >/dev/null || true
  wait_exit "$VOK_PID" 30 || fail "the program did not end"
  echo "$kb"
}

small="$(measure 10)"
large="$(measure "$COUNT")"
echo "resident with 10 alarms:      $((small / 1024)) MB ($small kB)"
echo "resident with $COUNT alarms:  $((large / 1024)) MB ($large kB)"
awk -v s="$small" -v l="$large" -v n="$COUNT" 'BEGIN {
  printf "ratio %s alarms / 10 alarms: %.2f (limit 1.3)\n", n, (s > 0 ? l / s : 0) }'
