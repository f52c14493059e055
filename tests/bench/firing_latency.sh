#!/usr/bin/env bash
# Firing latency under Wine: how late each alarm's notice is on screen after
# the alarm's time, over a series of alarms, beside a bare Win32 timer that
# shows a window, measured in the same run by the same probe. Prints both
# medians and their ratio (the program's over the bare timer's).
#
#   tests/bench/firing_latency.sh [alarms, default 22]
source "$(cd "$(dirname "$0")/../e2e" && pwd)/e2e_lib.sh"
COUNT="${1:-22}"
setup

echo "bare timer: $COUNT windows, 3 s apart"
bare="$(probe baretimer "$COUNT" 3000)" || fail "bare timer run"
bare_median="$(awk '/^bare_median_ms/ { print $2 }' <<<"$bare")"
echo "bare timer showing the notice's own dialog: $COUNT, 3 s apart"
dialog="$(probe baretimer "$COUNT" 3000 "$(winepath -w "$APP/VokAlarm.exe")")" || fail "bare dialog run"
dialog_median="$(awk '/^bare_dialog_median_ms/ { print $2 }' <<<"$dialog")"

echo "program: $COUNT alarms, 3 s apart, with /q"
probe addalarm "$APP/sVokAlm.dat" 15 "due %T" 6 "$COUNT" 3 >/dev/null || fail "no alarms made"
start_program /q
notices="$(probe notices "$COUNT" 60000)" || fail "not every notice appeared: $notices"
notice_median="$(awk '/^notice_median_ms/ { print $2 }' <<<"$notices")"
probe close VOKADLG || true
wait_exit "$VOK_PID" 20 || true

echo "bare timer latencies (ms): $(awk '/^bare_ms/ { printf "%s ", $2 }' <<<"$bare")"
echo "bare dialog latencies (ms): $(awk '/^bare_dialog_ms/ { printf "%s ", $2 }' <<<"$dialog")"
echo "notice latencies (ms):     $(awk '/^notice_ms/ { printf "%s ", $2 }' <<<"$notices")"
echo "median bare timer, plain window:   $bare_median ms"
echo "median bare timer, notice dialog:  $dialog_median ms"
echo "median program notice:             $notice_median ms"
awk -v n="$notice_median" -v b="$bare_median" -v d="$dialog_median" 'BEGIN {
  printf "ratio notice / bare plain window:  %.2f\n", (b > 0 ? n / b : 0)
  printf "ratio notice / bare notice dialog: %.2f\n", (d > 0 ? n / d : 0) }'
