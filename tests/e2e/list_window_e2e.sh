#!/usr/bin/env bash
# Started without switches: "Next Alarms" opens centred and holds back the
# alarms; closing it arms the next alarm, which then fires on time.
source "$(dirname "$0")/e2e_lib.sh"
setup

due="$(probe addalarm "$APP/sVokAlm.dat" 12 "E2E after the list" 6)"
[ -n "$due" ] || fail "no alarm made"
start_program
probe wait "Next Alarms" AlarmBox 30000 >/dev/null || fail "the list window did not open"
read -r x y w h < <(probe rect "Next Alarms" AlarmBox)
[ "$w" = 450 ] && [ "$h" = 300 ] || fail "the list window is ${w}x${h}, not 450x300"
[ "$x" = $(( (1024 - 450) / 2 )) ] && [ "$y" = $(( (768 - 300) / 2 )) ] \
  || fail "the list window is at $x,$y, not centred"
pass "the list window opened centred, 450 x 300"

sleep 2
[ "$(probe count "VokAlarm 1.22" "#32770")" = 0 ] || fail "an alarm fired while the list was open"
probe close AlarmBox || fail "no list window to close"
probe gone "Next Alarms" AlarmBox 10000 || fail "the list window did not close"
seen="$(probe wait "VokAlarm 1.22" "#32770" 40000)" || fail "no notice after the list closed"
[ "$(probe text "VokAlarm 1.22" "#32770" 851)" = "E2E after the list" ] || fail "the notice's text"
late_ms=$(( (seen - due) / 10000 ))
echo "notice appeared $late_ms ms after the alarm's time"
[ "$late_ms" -ge 0 ] || fail "the notice came $(( -late_ms )) ms early"
[ "$late_ms" -lt 3000 ] || fail "the notice came $late_ms ms late"
pass "closing the list armed the alarm, which fired on time"

probe click "VokAlarm 1.22" "#32770" 1
probe gone "VokAlarm 1.22" "#32770" 10000 || fail "the notice did not close"
probe close VOKADLG
wait_exit "$VOK_PID" 20 || fail "the program did not end"
