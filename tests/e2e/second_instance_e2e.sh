#!/usr/bin/env bash
# A second start while the program runs makes no second instance: it brings
# the running one's "Next Alarms" forward (unless "/q"), and touches no file.
source "$(dirname "$0")/e2e_lib.sh"
setup

start_program /q
first=$VOK_PID
for _ in $(seq 100); do [ "$(probe count - VOKADLG hidden)" = 1 ] && break; sleep 0.2; done
[ "$(probe count - VOKADLG hidden)" = 1 ] || fail "the first instance has no main window"
[ "$(probe count "Next Alarms" AlarmBox)" = 0 ] || fail "a list window opened with /q"

start_program /q
wait_exit "$VOK_PID" 20 || fail "the second start with /q did not end"
[ "$(probe count "Next Alarms" AlarmBox)" = 0 ] || fail "/q brought the list forward"
pass "a second start with /q ends at once"

start_program
wait_exit "$VOK_PID" 20 || fail "the second start did not end"
probe wait "Next Alarms" AlarmBox 10000 >/dev/null || fail "the running instance did not show its list"
[ "$(probe count - VOKADLG hidden)" = 1 ] || fail "more than one main window"
kill -0 "$first" 2>/dev/null || fail "the first instance ended"
[ -e "$APP/dVokAlm.dat" ] && fail "settings written by a second start"
pass "a second start shows the running instance's list and ends"

probe close VOKADLG
wait_exit "$first" 20 || fail "the first instance did not end"
