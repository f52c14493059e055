#!/usr/bin/env bash
# Firing latency under Wine: how late each alarm's notice is on screen (drawn,
# not merely flagged visible) after the alarm's time, beside a bare Win32
# program that arms SetTimer for the same moments and shows a MessageBox,
# measured by the same watcher, in a Wine virtual desktop. Three cases:
#   single        alarms 3 s apart, the program started with /q long before
#   same second   two alarms due together: the second notice, timed from the
#                 first one's dismissal (hidden) and from its click, beside a
#                 bare second MessageBox shown right after the first is
#                 dismissed, timed the same ways
#   after start   one alarm due soon after a start with /q (the first notice
#                 of a run)
# The machine's speed drifts over minutes, so the program and its baselines
# run by turns: each round runs every bare case and every program case once.
# The figures that count are the ratios of the program's medians to the bare
# MessageBox's over all rounds; the median of the rounds' own ratios is
# printed beside them. The plain window and the notice's own dialog shown by
# the bare timer are printed for comparison.
#
#   tests/bench/firing_latency.sh [rounds, default 5] [alarms a round, default 5]
source "$(cd "$(dirname "$0")/../e2e" && pwd)/e2e_lib.sh"
ROUNDS="${1:-5}"
COUNT="${2:-5}"
setup_virtual_desktop

value_of() { awk -v key="$1" '$1 == key { print $2 }'; }
list_of() { awk -v key="$1" '$1 == key { printf "%s ", $2 }'; }
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }
# The median of one figure over every round, from the values themselves.
pooled() { awk -v key="$1" '$1 == key { print $2 }' | median; }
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

msgbox="" msgbox2="" bare="" dialog="" single="" pairs="" started="" perRound=""
for ((r = 1; r <= ROUNDS; r++)); do
  echo "round $r of $ROUNDS: bare boxes, plain window and dialog; the program single, same second, after a start"
  m="$(probe baretimer "$COUNT" 3000 msgbox)" || fail "bare message box run"
  m2="$(probe baretimer "$COUNT" 3000 msgbox2)" || fail "bare second message box run"
  b="$(probe baretimer "$COUNT" 3000)" || fail "bare timer run"
  d="$(probe baretimer "$COUNT" 3000 "$(winepath -w "$APP/VokAlarm.exe")")" || fail "bare dialog run"
  one="$(run_program 1)"
  two="$(run_program 2)"
  fresh_data
  probe addalarm "$APP/sVokAlm.dat" 12 "due %T" 6 1 >/dev/null || fail "no alarm made"
  start_program /q
  out="$(probe notices 1 30000)" || fail "the notice after a start did not appear"
  probe close VOKADLG || true
  wait_exit "$VOK_PID" 20 || true
  s1="$(value_of notice_painted_ms <<<"$out")"
  msgbox+="$m"$'\n' msgbox2+="$m2"$'\n' bare+="$b"$'\n' dialog+="$d"$'\n' single+="$one"$'\n' pairs+="$two"$'\n'
  started+="$s1 "
  # This round's own ratios: single, same second after dismissal and after the click.
  perRound+="$(awk -v m="$(value_of bare_msgbox_painted_median_ms <<<"$m")" \
    -v n="$(value_of notice_painted_median_ms <<<"$one")" \
    -v m2="$(value_of bare_msgbox_after_dismissal_median_ms <<<"$m2")" \
    -v n2="$(value_of notice_after_dismissal_median_ms <<<"$two")" \
    -v mc2="$(value_of bare_msgbox_after_click_median_ms <<<"$m2")" \
    -v c2="$(value_of notice_after_click_median_ms <<<"$two")" -v s1="$s1" \
    'function r(a, b) { return b > 0 ? a / b : 0 }
     BEGIN { printf "single %.2f dismissal %.2f click %.2f start %.2f\n", r(n, m), r(n2, m2), r(c2, mc2), r(s1, m) }')"$'\n'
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
mv="$(pooled bare_msgbox_ms <<<"$msgbox")"
m="$(pooled bare_msgbox_painted_ms <<<"$msgbox")"
m2="$(pooled bare_msgbox_after_dismissal_ms <<<"$msgbox2")"
b="$(pooled bare_painted_ms <<<"$bare")"
d="$(pooled bare_dialog_painted_ms <<<"$dialog")"
nv="$(pooled notice_ms <<<"$single")"
n="$(pooled notice_painted_ms <<<"$single")"
n2="$(pooled notice_after_dismissal_ms <<<"$pairs")"
c2="$(pooled notice_after_click_ms <<<"$pairs")"
mc2="$(pooled bare_msgbox_after_click_ms <<<"$msgbox2")"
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
echo "each round's own ratios (notice drawn, same second after dismissal and after the click, after a start):"
printf "%s" "$perRound"
for column in single dismissal click start; do
  echo "median of the rounds' ratios, $column: $(awk -v c="$column" '{ for (i = 1; i < NF; i += 2) if ($i == c) print $(i + 1) }' <<<"$perRound" | median)"
done
