#!/usr/bin/env bash
# Firing latency under Wine: how late each alarm's notice is on screen after
# the alarm's time, over a series of alarms, beside bare Win32 programs that
# arm SetTimer for the same moments, measured in the same run by the same
# watcher. The figure that counts is the ratio of the program's median to
# that of a bare SetTimer program that shows a message box; the plain window
# and the notice's own dialog shown by the bare timer are printed for
# comparison.
#
#   tests/bench/firing_latency.sh [alarms, default 22]
source "$(cd "$(dirname "$0")/../e2e" && pwd)/e2e_lib.sh"
COUNT="${1:-22}"
setup

median_of() { awk -v key="$1" '$1 == key { print $2 }'; }

echo "bare timer, message box: $COUNT, 3 s apart"
msgbox="$(probe baretimer "$COUNT" 3000 msgbox)" || fail "bare message box run"
echo "bare timer, plain window: $COUNT, 3 s apart"
bare="$(probe baretimer "$COUNT" 3000)" || fail "bare timer run"
echo "bare timer showing the notice's own dialog: $COUNT, 3 s apart"
dialog="$(probe baretimer "$COUNT" 3000 "$(winepath -w "$APP/VokAlarm.exe")")" || fail "bare dialog run"

echo "program: $COUNT alarms, 3 s apart, with /q"
probe addalarm "$APP/sVokAlm.dat" 15 "due %T" 6 "$COUNT" 3 >/dev/null || fail "no alarms made"
start_program /q
notices="$(probe notices "$COUNT" 60000)" || fail "not every notice appeared: $notices"
probe close VOKADLG || true
wait_exit "$VOK_PID" 20 || true

list_of() { awk -v key="$1" '$1 == key { printf "%s ", $2 }'; }
echo "bare message box latencies (ms): $(list_of bare_msgbox_ms <<<"$msgbox")"
echo "bare window latencies (ms):      $(list_of bare_ms <<<"$bare")"
echo "bare dialog latencies (ms):      $(list_of bare_dialog_ms <<<"$dialog")"
echo "notice latencies (ms):           $(list_of notice_ms <<<"$notices")"
early="$(awk '$1 == "notice_ms" && $2 < 0' <<<"$notices" | wc -l)"
m="$(median_of bare_msgbox_median_ms <<<"$msgbox")"
b="$(median_of bare_median_ms <<<"$bare")"
d="$(median_of bare_dialog_median_ms <<<"$dialog")"
n="$(median_of notice_median_ms <<<"$notices")"
echo "median bare timer, message box:    $m ms"
echo "median bare timer, plain window:   $b ms"
echo "median bare timer, notice dialog:  $d ms"
echo "median program notice:             $n ms"
echo "notices shown before their time:   $early"
awk -v n="$n" -v m="$m" -v b="$b" -v d="$d" 'BEGIN {
  printf "ratio notice / bare message box:   %.2f\n", (m > 0 ? n / m : 0)
  printf "ratio notice / bare plain window:  %.2f\n", (b > 0 ? n / b : 0)
  printf "ratio notice / bare notice dialog: %.2f\n", (d > 0 ? n / d : 0) }'
