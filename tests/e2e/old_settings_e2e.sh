#!/usr/bin/env bash
# A settings file of an old version is refused with the message, and the
# program ends without writing anything.
source "$(dirname "$0")/e2e_lib.sh"
setup

printf 'VOKA1099\002\003\000\002\000\001\000\000\000\000\000\000\000\000\000\000' >"$APP/dVokAlm.dat"
before="$(md5sum <"$APP/dVokAlm.dat")"
start_program /q
probe wait "VokAlarm 1.22" "#32770" 30000 >/dev/null || fail "no message box"
[ "$(probe text "VokAlarm 1.22" "#32770" 850)" = "Datafile is Pre v1.2" ] || fail "line 1"
[ "$(probe text "VokAlarm 1.22" "#32770" 851)" = "" ] || fail "line 2"
[ "$(probe text "VokAlarm 1.22" "#32770" 852)" = "Install v1.21 first or delete files" ] || fail "line 3"
[ "$(probe text "VokAlarm 1.22" "#32770" 1)" = "Continue" ] || fail "button"
pass "the refusal shows its lines"
[ "$(probe count - VOKADLG hidden)" = 0 ] || fail "a main window exists"
probe click "VokAlarm 1.22" "#32770" 1
wait_exit "$VOK_PID" 20 || fail "the program did not end"
[ -e "$APP/sVokAlm.dat" ] && fail "the database was created"
[ "$(md5sum <"$APP/dVokAlm.dat")" = "$before" ] || fail "the settings file changed"
pass "ended without touching the files"
