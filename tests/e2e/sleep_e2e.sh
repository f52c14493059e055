#!/usr/bin/env bash
# Sleep and wake: "Wake computer for alarms" saved through the Options dialog
# as byte 24 of a 25-byte settings file and shown again at the next start;
# an alarm that falls due between a suspend and a resume fires at the resume.
source "$(dirname "$0")/e2e_lib.sh"
setup

WM_COMMAND=0x0111; IDM_OPTIONS=2008; IDC_OP_WAKE=702
WM_POWERBROADCAST=0x0218; PBT_APMSUSPEND=4; PBT_APMRESUMEAUTOMATIC=0x12

open_options() {
  probe post VOKADLG $WM_COMMAND $IDM_OPTIONS || fail "no main window"
  probe wait "VokAlarm Options" "#32770" 20000 >/dev/null || fail "the Options dialog did not open"
}

start_program /q
for _ in $(seq 100); do [ "$(probe count - VOKADLG hidden)" = 1 ] && break; sleep 0.1; done
open_options
[ "$(probe checked "VokAlarm Options" "#32770" $IDC_OP_WAKE)" = 0 ] || fail "the option starts ticked"
probe click "VokAlarm Options" "#32770" $IDC_OP_WAKE
for _ in $(seq 50); do [ "$(probe checked "VokAlarm Options" "#32770" $IDC_OP_WAKE)" = 1 ] && break; sleep 0.1; done
probe click "VokAlarm Options" "#32770" 1
probe gone "VokAlarm Options" "#32770" 10000 || fail "the Options dialog did not close"
for _ in $(seq 50); do [ "$(size_of "$APP/dVokAlm.dat")" = 27 ] && break; sleep 0.1; done
[ "$(size_of "$APP/dVokAlm.dat")" = 27 ] || fail "dVokAlm.dat is $(size_of "$APP/dVokAlm.dat") bytes"
[ "$(od -An -tu1 -j24 -N1 "$APP/dVokAlm.dat" | tr -d ' ')" = 1 ] || fail "byte 24 is not 1"
pass "the option is byte 24 of a 27-byte settings file"
probe close VOKADLG
wait_exit "$VOK_PID" 20 || fail "the program did not end"

# The next start reads it back.
due="$(probe addalarm "$APP/sVokAlm.dat" 25 "E2E slept through" 6)"
[ -n "$due" ] || fail "no alarm made"
start_program /q
for _ in $(seq 200); do [ "$(probe count - VOKADLG hidden)" = 1 ] && break; sleep 0.1; done
open_options
[ "$(probe checked "VokAlarm Options" "#32770" $IDC_OP_WAKE)" = 1 ] || fail "the option was not read back"
probe click "VokAlarm Options" "#32770" 2
probe gone "VokAlarm Options" "#32770" 10000 || fail "the Options dialog did not close"
pass "the option is read back at the next start"

# The machine sleeps before the alarm is due and wakes after it.
probe post VOKADLG $WM_POWERBROADCAST $PBT_APMSUSPEND || fail "no main window"
now="$(probe now)"
sleep $(( (due - now) / 10000000 + 4 ))
[ "$(probe count "VokAlarm 1.22" "#32770")" = 0 ] || fail "the alarm went off in the sleep"
probe post VOKADLG $WM_POWERBROADCAST $PBT_APMRESUMEAUTOMATIC || fail "no main window"
resumed="$(probe now)"
seen="$(probe wait "VokAlarm 1.22" "#32770" 15000)" || fail "no notice after the resume"
[ "$(probe text "VokAlarm 1.22" "#32770" 851)" = "E2E slept through" ] || fail "the notice's text"
echo "notice $(( (seen - resumed) / 10000 )) ms after the resume"
[ $(( (seen - resumed) / 10000 )) -lt 5000 ] || fail "the notice came late after the resume"
pass "the alarm due in the sleep fired at the resume"
probe click "VokAlarm 1.22" "#32770" 1
probe gone "VokAlarm 1.22" "#32770" 10000 || fail "the notice did not close"
probe close VOKADLG
wait_exit "$VOK_PID" 20 || fail "the program did not end"
