#!/usr/bin/env bash
# The screen changes size between the start and the alarm (1024x768, then
# 640x480): the notice, one of the two made ahead at the start, shows
# centred on the screen as it is then, wholly on it.
source "$(dirname "$0")/e2e_lib.sh"
setup_virtual_desktop
read -r width height _ <<<"$(probe screen)"
[ "$width x $height" = "1024 x 768" ] || fail "the desktop is $width x $height, not 1024 x 768"

due="$(probe addalarm "$APP/sVokAlm.dat" 16 "E2E centred" 6)"
[ -n "$due" ] || fail "no alarm made"
start_program /q
# Two are made ahead, one an idle moment, for alarms of the same moment.
for _ in $(seq 100); do [ "$(probe count "VokAlarm 1.22" "#32770" hidden)" = 2 ] && break; sleep 0.1; done
[ "$(probe count "VokAlarm 1.22" "#32770" hidden)" = 2 ] || fail "not two notices made ahead at the start"
probe screen 640 480 >/dev/null || fail "the screen size cannot be changed"
read -r width height left top right bottom <<<"$(probe screen)"
[ "$width x $height" = "640 x 480" ] || fail "the screen is $width x $height after the change"
pass "the screen went from 1024x768 to 640x480 with the notice made ahead"

probe wait "VokAlarm 1.22" "#32770" 45000 >/dev/null || fail "no notice within 45 seconds"
[ "$(probe text "VokAlarm 1.22" "#32770" 851)" = "E2E centred" ] || fail "the notice's text"
read -r x y w h <<<"$(probe rect "VokAlarm 1.22" "#32770")"
echo "notice at $x,$y size ${w}x$h; work area $left,$top to $right,$bottom"
[ "$x" -ge "$left" ] && [ "$y" -ge "$top" ] && [ $((x + w)) -le "$right" ] && [ $((y + h)) -le "$bottom" ] ||
  fail "the notice is not wholly on the 640x480 screen"
off_x=$(( (2 * x + w) - (left + right) )); off_y=$(( (2 * y + h) - (top + bottom) ))
[ "${off_x#-}" -le 2 ] && [ "${off_y#-}" -le 2 ] || fail "the notice is off centre by $((off_x / 2)),$((off_y / 2))"
pass "the notice shows centred on the screen as it is now"

probe click "VokAlarm 1.22" "#32770" 1
probe gone "VokAlarm 1.22" "#32770" 10000 || fail "the notice did not close"
probe close VOKADLG
wait_exit "$VOK_PID" 20 || fail "the program did not end"
