#!/usr/bin/env bash
# "/r": the program ends by itself at the first idle tick (20 seconds), and
# the settings it writes carry the switch bytes of this run.
source "$(dirname "$0")/e2e_lib.sh"
setup

start_program /q /r /s
for _ in $(seq 100); do [ "$(probe count - VOKADLG hidden)" = 1 ] && break; sleep 0.2; done
[ "$(probe count - VOKADLG hidden)" = 1 ] || fail "no main window"
sleep 10
kill -0 "$VOK_PID" 2>/dev/null || fail "ended before the idle tick"
wait_exit "$VOK_PID" 30 || fail "did not end by itself"
pass "ended by itself after the idle tick"
[ "$(size_of "$APP/dVokAlm.dat")" = 27 ] || fail "settings not written"
[ "$(od -An -tu1 -j10 -N1 "$APP/dVokAlm.dat" | tr -d ' ')" = 1 ] || fail "SilentRun byte"
[ "$(od -An -tu1 -j15 -N1 "$APP/dVokAlm.dat" | tr -d ' ')" = 1 ] || fail "RunOnce byte"
pass "the settings carry /s and /r"
