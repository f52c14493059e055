#!/usr/bin/env bash
# A large calendar handed to the running instance is read and planned on a
# worker: an alarm due in the middle of the import fires on time (within 2
# seconds), the tray answers meanwhile, and then the import's alarms go in
# as one change, every one of them stored.
source "$(dirname "$0")/e2e_lib.sh"
setup_virtual_desktop
db="$APP/sVokAlm.dat"
python3 "$ROOT/tests/bench/make_calendar.py" "$APP/big.ics" 10000
# Past the quiet start's delay, and just after the hand-over: the file is
# then being read and planned, or its question is on screen, when the alarm
# falls due.
hand_over_before_due 25 1 big.ics
seen="$(probe waittext "VokAlarm 1.22" "#32770" 851 "Due meanwhile" 60000)" || { probe count "VokAlarm 1.22" "#32770"; probe text "VokAlarm 1.22" "#32770" 850; probe text "VokAlarm 1.22" "#32770" 851; probe text "VokAlarm 1.22" "#32770" 852; fail "no notice"; }
late_ms=$(( (seen - DUE) / 10000 ))
echo "the hand-over came $(( (DUE - HANDED) / 10000 )) ms before the alarm's time; the notice $late_ms ms after it"
[ "$late_ms" -gt -2000 ] && [ "$late_ms" -lt 2000 ] || fail "the alarm fired $late_ms ms off its time"
asked="$(probe waittext "VokAlarm 1.22" "#32770" 852 "Import them all?" 120000)" || fail "no question"
if [ "$asked" -gt "$DUE" ]; then phase="while the file was read and planned"; else phase="while the question was open"; fi
echo "the question came $(( (asked - HANDED) / 10000 )) ms after the hand-over: the alarm fired $phase"
probe clickwith "VokAlarm 1.22" "#32770" 851 "Due meanwhile" 1 || fail "the notice would not close"
probe clickwith "VokAlarm 1.22" "#32770" 852 "Import them all?" 1 || fail "the question would not close"
said=""
for ((i = 0; i < 1200; i++)); do
  said="$(probe text "VokAlarm 1.22" "#32770" 850 || true)"
  [[ "$said" == *" imported" ]] && break
  sleep 0.1
done
[[ "$said" == *" imported" ]] || fail "no answer"
echo "the answer: $said"
probe click "VokAlarm 1.22" "#32770" 1
wait_exit "$HANDING" 30 || fail "the handing start did not end"
pass "an alarm due during a handed-over import of 10,000 events fires on time"
probe close VOKADLG
wait_exit "$RUNNING" 20 || fail "the running instance did not end"
stored="$(probe local "$db" | wc -l)"
echo "alarms in the database: $stored"
# The alarm that fired may have gone with its notice (a one-off).
imported="${said%% *}"
[ "$imported" -gt 10000 ] && [ "$stored" -ge "$imported" ] && [ "$stored" -le $((imported + 1)) ] ||
  fail "the import said \"$said\" and the database holds $stored alarms"
pass "every alarm the import counted is stored"
