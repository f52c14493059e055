#!/usr/bin/env bash
# Firing latency under Wine: how late each alarm's notice is on screen (drawn,
# not merely flagged visible) after the alarm's time, beside a bare Win32
# program that arms SetTimer for the same moments and shows a MessageBox,
# measured in the same run by the same watcher, in a Wine virtual desktop.
# Three cases:
#   single        alarms 3 s apart, the program started with /q long before
#   same second   two alarms due together: the second notice, timed from the
#                 first one's dismissal (hidden) and from its click, beside a
#                 bare second MessageBox shown right after the first is
#                 dismissed, timed the same ways
#   after start   one alarm due soon after a start with /q (the first notice
#                 of a run), one start each
# The figures that count are the ratios of the program's medians to the bare
# MessageBox's; the plain window and the notice's own dialog shown by the bare
# timer are printed for comparison.
#
#   tests/bench/firing_latency.sh [alarms, default 15] [starts, default 7]
source "$(cd "$(dirname "$0")/../e2e" && pwd)/e2e_lib.sh"
COUNT="${1:-15}"
STARTS="${2:-7}"
setup_virtual_desktop

value_of() { awk -v key="$1" '$1 == key { print $2 }'; }
list_of() { awk -v key="$1" '$1 == key { printf "%s ", $2 }'; }
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }
fresh_data() { rm -f "$APP/sVokAlm.dat" "$APP/dVokAlm.dat" "$APP"/*.jnl; }
run_program() {  # alarms per moment; prints the probe's figures
  local together="$1"
  fresh_data
  probe addalarm "$APP/sVokAlm.dat" 15 "due %T" 6 "$COUNT" 3 "$together" >/dev/null || fail "no alarms made"
  start_program /q
  probe notices $((COUNT * together)) 60000 || fail "not every notice appeared"
  probe close VOKADLG || true
  wait_exit "$VOK_PID" 20 || true
}

echo "bare timer, message box: $COUNT, 3 s apart"
msgbox="$(probe baretimer "$COUNT" 3000 msgbox)" || fail "bare message box run"
echo "bare timer, two message boxes: $COUNT, 3 s apart"
msgbox2="$(probe baretimer "$COUNT" 3000 msgbox2)" || fail "bare second message box run"
echo "bare timer, plain window: $COUNT, 3 s apart"
bare="$(probe baretimer "$COUNT" 3000)" || fail "bare timer run"
echo "bare timer showing the notice's own dialog: $COUNT, 3 s apart"
dialog="$(probe baretimer "$COUNT" 3000 "$(winepath -w "$APP/VokAlarm.exe")")" || fail "bare dialog run"

echo "program: $COUNT alarms, 3 s apart, with /q"
single="$(run_program 1)"
echo "program: $COUNT pairs of alarms due together, 3 s apart, with /q"
pairs="$(run_program 2)"
echo "program: $STARTS starts with /q, one alarm due 12 s after each"
started=""
for ((i = 0; i < STARTS; i++)); do
  fresh_data
  probe addalarm "$APP/sVokAlm.dat" 12 "due %T" 6 1 >/dev/null || fail "no alarm made"
  start_program /q
  out="$(probe notices 1 30000)" || fail "the notice after a start did not appear"
  started+="$(value_of notice_painted_ms <<<"$out") "
  probe close VOKADLG || true
  wait_exit "$VOK_PID" 20 || true
done

echo "bare message box, visible (ms):    $(list_of bare_msgbox_ms <<<"$msgbox")"
echo "bare message box, drawn (ms):      $(list_of bare_msgbox_painted_ms <<<"$msgbox")"
echo "bare second box after dismissal:   $(list_of bare_msgbox_after_dismissal_ms <<<"$msgbox2")"
echo "notice, visible (ms):              $(list_of notice_ms <<<"$single")"
echo "notice, drawn (ms):                $(list_of notice_painted_ms <<<"$single")"
echo "second notice after dismissal:     $(list_of notice_after_dismissal_ms <<<"$pairs")"
echo "bare second box after the close:    $(list_of bare_msgbox_after_click_ms <<<"$msgbox2")"
echo "second notice after the click:      $(list_of notice_after_click_ms <<<"$pairs")"
echo "notice after a start, drawn (ms):  $started"
early="$(awk '$1 == "notice_ms" && $2 < 0' <<<"$single" | wc -l)"
mv="$(value_of bare_msgbox_median_ms <<<"$msgbox")"
m="$(value_of bare_msgbox_painted_median_ms <<<"$msgbox")"
m2="$(value_of bare_msgbox_after_dismissal_median_ms <<<"$msgbox2")"
b="$(value_of bare_painted_median_ms <<<"$bare")"
d="$(value_of bare_dialog_painted_median_ms <<<"$dialog")"
nv="$(value_of notice_median_ms <<<"$single")"
n="$(value_of notice_painted_median_ms <<<"$single")"
n2="$(value_of notice_after_dismissal_median_ms <<<"$pairs")"
c2="$(value_of notice_after_click_median_ms <<<"$pairs")"
mc2="$(value_of bare_msgbox_after_click_median_ms <<<"$msgbox2")"
ns="$(tr ' ' '\n' <<<"$started" | grep . | median)"
echo "median bare message box, visible:        $mv ms"
echo "median bare message box, drawn:          $m ms"
echo "median bare second box after dismissal:  $m2 ms"
echo "median bare plain window, drawn:         $b ms"
echo "median bare notice dialog, drawn:        $d ms"
echo "median notice, visible:                  $nv ms"
echo "median notice, drawn:                    $n ms"
echo "median second notice after dismissal:    $n2 ms"
echo "median bare second box after the close:  $mc2 ms"
echo "median second notice after the click:    $c2 ms"
echo "median notice after a start, drawn:      $ns ms"
echo "notices shown before their time:         $early"
awk -v n="$n" -v nv="$nv" -v mv="$mv" -v m="$m" -v m2="$m2" -v n2="$n2" -v c2="$c2" -v mc2="$mc2" -v ns="$ns" -v b="$b" -v d="$d" 'BEGIN {
  printf "ratio notice drawn / bare message box drawn:               %.2f\n", (m > 0 ? n / m : 0)
  printf "ratio notice visible / bare message box visible:           %.2f\n", (mv > 0 ? nv / mv : 0)
  printf "ratio second notice / bare second box (after dismissal):   %.2f\n", (m2 > 0 ? n2 / m2 : 0)
  printf "ratio second notice after dismissal / bare message box:    %.2f\n", (m > 0 ? n2 / m : 0)
  printf "ratio second notice / bare second box (after the click):   %.2f\n", (mc2 > 0 ? c2 / mc2 : 0)
  printf "ratio notice after a start / bare message box drawn:       %.2f\n", (m > 0 ? ns / m : 0)
  printf "ratio notice drawn / bare plain window drawn:              %.2f\n", (b > 0 ? n / b : 0)
  printf "ratio notice drawn / bare notice dialog drawn:             %.2f\n", (d > 0 ? n / d : 0) }'
