#!/usr/bin/env bash
# A fresh folder: the first start opens "Next Alarms" and creates the alarm
# database; the exit writes the settings.
source "$(dirname "$0")/e2e_lib.sh"
setup

start_program
probe wait "Next Alarms" AlarmBox 30000 >/dev/null || fail "the list window did not open"
pass "the list window opened"
[ "$(size_of "$APP/sVokAlm.dat")" = 8994 ] || fail "sVokAlm.dat is $(size_of "$APP/sVokAlm.dat") bytes"
pass "sVokAlm.dat created with 8994 bytes"
[ -e "$APP/dVokAlm.dat" ] && fail "settings written before the exit"
[ "$(probe count - VOKADLG hidden)" = 1 ] || fail "no hidden main window"
[ "$(probe count - VOKADLG)" = 0 ] || fail "the main window is visible"

probe close VOKADLG || fail "no main window to close"
wait_exit "$VOK_PID" 20 || fail "the program did not end"
[ "$(size_of "$APP/dVokAlm.dat")" = 27 ] || fail "dVokAlm.dat is $(size_of "$APP/dVokAlm.dat") bytes"
[ "$(head -c 8 "$APP/dVokAlm.dat")" = VOKA1220 ] || fail "wrong settings magic"
# Defaults: TrayTip 2, PauseTime 3, no switches, SnoozeTime 2, Force 0, AlarmsOn 1.
[ "$(od -An -tu1 -j8 -N8 "$APP/dVokAlm.dat" | tr -s ' ')" = " 2 3 0 2 0 1 0 0" ] \
  || fail "settings bytes: $(od -An -tu1 -j8 -N8 "$APP/dVokAlm.dat")"
# The Quick Alarm key: Win+Shift+A.
[ "$(od -An -tu1 -j25 -N2 "$APP/dVokAlm.dat" | tr -s ' ')" = " 65 12" ] \
  || fail "Quick Alarm key bytes: $(od -An -tu1 -j25 -N2 "$APP/dVokAlm.dat")"
pass "dVokAlm.dat written with 27 bytes and the defaults"
