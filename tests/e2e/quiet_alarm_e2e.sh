#!/usr/bin/env bash
# "/q" with an alarm due 20 seconds ahead: nothing shows but the notice, on
# time, with the alarm's text.
source "$(dirname "$0")/e2e_lib.sh"
setup

due="$(probe addalarm "$APP/sVokAlm.dat" 20 "E2E wake up" 6)"
[ -n "$due" ] || fail "no alarm made"
start_program /q
seen="$(probe wait "VokAlarm 1.22" "#32770" 45000)" || fail "no notice within 45 seconds"
[ "$(probe count "Next Alarms" AlarmBox)" = 0 ] || fail "a list window opened with /q"
[ "$(probe text "VokAlarm 1.22" "#32770" 851)" = "E2E wake up" ] || fail "the notice's text"
late_ms=$(( (seen - due) / 10000 ))
echo "notice appeared $late_ms ms after the alarm's time"
[ "$late_ms" -ge 0 ] || fail "the notice came $(( -late_ms )) ms early"
[ "$late_ms" -lt 3000 ] || fail "the notice came $late_ms ms late"
pass "the notice appeared on time with the alarm's text"

probe click "VokAlarm 1.22" "#32770" 1
probe gone "VokAlarm 1.22" "#32770" 10000 || fail "the notice did not close"
# LastAlarmTime, at offset 16, becomes the alarm's time once the notice has
# closed (the start-up catch-up wrote its own time before).
last_alarm() { od -An -tu8 -j16 -N8 "$APP/dVokAlm.dat" 2>/dev/null | tr -d ' '; }
for _ in $(seq 100); do [ "$(last_alarm)" = "$due" ] && break; sleep 0.1; done
[ "$(last_alarm)" = "$due" ] || fail "LastAlarmTime $(last_alarm), expected $due"
pass "the alarm counts as fired"
probe close VOKADLG
wait_exit "$VOK_PID" 20 || fail "the program did not end"
