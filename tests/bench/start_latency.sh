#!/usr/bin/env bash
# The start under Wine: the time from starting VokAlarm.exe (no switch) to its
# "Next Alarms" window drawn, beside a bare program that shows one window of
# the same size, started by turns in the same run. The figure that counts is
# the ratio of the medians.
#
#   tests/bench/start_latency.sh [starts of each, default 15] [alarms, default 10]
source "$(cd "$(dirname "$0")/../e2e" && pwd)/e2e_lib.sh"
COUNT="${1:-15}"
ALARMS="${2:-10}"
setup_virtual_desktop
probe addalarm "$APP/sVokAlm.dat" 3600 "alarm %T" 6 "$ALARMS" 60 >/dev/null || fail "no alarms made"
out="$(probe starts "$COUNT" "$(winepath -w "$APP/VokAlarm.exe")")" || fail "a start did not show its window"
value_of() { awk -v key="$1" '$1 == key { print $2 }'; }
list_of() { awk -v key="$1" '$1 == key { printf "%s ", $2 }'; }
echo "bare window drawn (ms):   $(list_of start_bare_window_ms <<<"$out")"
echo "Next Alarms drawn (ms):   $(list_of start_list_window_ms <<<"$out")"
b="$(value_of start_bare_window_median_ms <<<"$out")"
l="$(value_of start_list_window_median_ms <<<"$out")"
echo "median bare window drawn:  $b ms"
echo "median Next Alarms drawn:  $l ms"
awk -v b="$b" -v l="$l" 'BEGIN { printf "ratio Next Alarms / bare window: %.2f\n", (b > 0 ? l / b : 0) }'
