#!/usr/bin/env bash
# Quick Alarm from outside: "/add TEXT" adds one alarm and ends (0), or says
# why in the message box and ends with 1, adding nothing; with the program
# running, the line is handed over, and refused while a window of the
# program works on the alarms (as a calendar handed over with /import is,
# and said so). The running program holds its key
# (Win+Shift+A), so no other program can register it; the key's message
# opens the box, whose OK adds the alarm typed. Options saves a new key in a
# 27-byte settings file, and the next start holds that one.
source "$(dirname "$0")/e2e_lib.sh"
setup

readonly BOX_CAPTION="Quick Alarm" LINE_ID=1002 OK_ID=1 WM_HOTKEY=0x0312
readonly WIN_SHIFT=12 KEY_A=65 CTRL_SHIFT=6 KEY_Q=81
readonly HKF_SETKEY=$((0x0400 + 1)) QUICK_KEY_ID=704

# The live records' time in ticks and text, one "<ticks>|<text>" a line.
records() {
  probe dump "$APP/sVokAlm.dat" | python3 -c '
import sys
for line in sys.stdin:
    f = line.rstrip("\n").split("|")
    print("%d|%s" % ((int(f[4]) << 32) | int(f[5]), f[14]))'
}
run_add() {  # <line>: runs "/add line" to its end; sets ADD_STATUS
  start_program /add "$1"
  local pid=$VOK_PID
  wait_exit "$pid" 30 || fail "/add $1 did not end"
  ADD_STATUS=0
  wait "$pid" || ADD_STATUS=$?
}

# ---- /add without a running program ----
before="$(probe now)"
run_add "in 10 min Tea"
after="$(probe now)"
[ "$ADD_STATUS" = 0 ] || fail "/add ended with $ADD_STATUS"
[ "$(probe count - VOKADLG hidden)" = 0 ] || fail "/add left a main window"
got="$(records)"
[ "$(echo "$got" | wc -l)" = 1 ] || fail "/add made these alarms: $got"
python3 - "$got" "$before" "$after" <<'PY' || fail "the alarm is not 600 s ahead with text Tea: $got"
import sys
ticks, text = sys.argv[1].split("|")
before, after = int(sys.argv[2]), int(sys.argv[3])
ahead = int(ticks) - before, int(ticks) - after
assert text == "Tea", text
assert 598e7 <= ahead[0] and ahead[1] <= 602e7, ahead
PY
pass "/add \"in 10 min Tea\" adds one alarm 600 s ahead with text Tea and ends with 0"

start_program /add "in"
adder=$VOK_PID
said="$(answer)"
[ "$said" = "This line is not understood:|in||Type when and what, for example: in 10 min Tea|" ] ||
  fail "the box said: $said"
wait_exit "$adder" 30 || fail "/add in did not end"
status=0; wait "$adder" || status=$?
[ "$status" = 1 ] || fail "/add of a line not understood ended with $status"
[ "$(records | wc -l)" = 1 ] || fail "/add of a line not understood added an alarm"
pass "/add of a line not understood says so, adds nothing and ends with 1"

# ---- The running program: its key, the box, the hand-over ----
[ "$(probe hotkey $WIN_SHIFT $KEY_A)" = free ] || fail "Win+Shift+A is taken before the program runs"
start_program /q
running=$VOK_PID
for _ in $(seq 100); do [ "$(probe count - VOKADLG hidden)" = 1 ] && break; sleep 0.2; done
[ "$(probe count - VOKADLG hidden)" = 1 ] || fail "the program has no main window"
[ "$(probe hotkey $WIN_SHIFT $KEY_A)" = taken ] || fail "the running program does not hold Win+Shift+A"
pass "the running program holds Win+Shift+A"

probe post VOKADLG $WM_HOTKEY 1 || fail "no main window to send the key to"
probe wait "$BOX_CAPTION" "#32770" 10000 >/dev/null || fail "the key did not open the Quick Alarm box"
probe settext "$BOX_CAPTION" "#32770" $LINE_ID "tomorrow 7:30 Dentist" || fail "the box has no line"
sleep 0.3
probe click "$BOX_CAPTION" "#32770" $OK_ID
probe gone "$BOX_CAPTION" "#32770" 10000 || fail "OK did not close the box"
for _ in $(seq 50); do records | grep -q '|Dentist$' && break; sleep 0.2; done
records | grep -q '|Dentist$' || fail "OK in the box added no alarm: $(records)"
probe local "$APP/sVokAlm.dat" | grep -q ' 07:30:00|0|-------|0|Dentist$' || fail "the box's alarm: $(probe local "$APP/sVokAlm.dat")"
pass "the key's message opens the Quick Alarm box, and its OK adds the alarm typed"

run_add "every weekday 6:45 Wake up"
[ "$ADD_STATUS" = 0 ] || fail "the handed-over /add ended with $ADD_STATUS"
kill -0 "$running" 2>/dev/null || fail "the running instance ended"
probe local "$APP/sVokAlm.dat" | grep -q ' 06:45:00|4|-MTWTF-|0|Wake up$' ||
  fail "the running instance did not add the line: $(probe local "$APP/sVokAlm.dat")"
pass "/add with the program running is added by the running instance"

# While a window works on the alarms (Options here), the running instance
# takes nothing handed over: the sender says why and ends with 1.
refused_beside_options() {  # <the box's lines> <switch> <argument>
  local said status=0 sender
  start_program "$2" "$3"
  sender=$VOK_PID
  said="$(answer)"
  [ "$said" = "$1" ] || fail "$2 beside Options: the box said: $said"
  wait_exit "$sender" 30 || fail "$2 beside Options did not end"
  wait "$sender" || status=$?
  [ "$status" = 1 ] || fail "$2 beside Options ended with $status"
  [ "$(records)" = "$before" ] || fail "$2 beside Options added an alarm: $(records)"
}
probe command - VOKADLG 2008 || fail "no main window for Options"
probe wait "VokAlarm Options" "#32770" 10000 >/dev/null || fail "Options did not open"
before="$(records)"
refused_beside_options "This alarm was not added:|in 20 min Busy||Alarms Being Modified|" /add "in 20 min Busy"
pass "/add while Options is open adds nothing, says why and ends with 1"

# A calendar handed over meanwhile is refused the same way, and said so.
printf 'BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:busy@test\r\nDTSTART:20300101T090000Z\r\nSUMMARY:Busy\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n' >"$WORK/busy.ics"
calendar="$(winepath -w "$WORK/busy.ics")"
refused_beside_options "Nothing was imported or exported|$calendar||Alarms Being Modified|" /import "$calendar"
probe click "VokAlarm Options" "#32770" 2
probe gone "VokAlarm Options" "#32770" 10000 || fail "Options did not close"
pass "/import while Options is open imports nothing, says why and ends with 1"

# ---- Options saves a new key, and the next start holds it ----
probe command - VOKADLG 2008 || fail "no main window for Options"
probe wait "VokAlarm Options" "#32770" 10000 >/dev/null || fail "Options did not open"
probe send "VokAlarm Options" "#32770" $QUICK_KEY_ID $HKF_SETKEY $KEY_Q $CTRL_SHIFT >/dev/null ||
  fail "Options has no Quick Alarm key field"
[ "$(probe text "VokAlarm Options" "#32770" $QUICK_KEY_ID)" = "Ctrl + Shift + Q" ] || fail "the field shows another key"
probe click "VokAlarm Options" "#32770" 1
probe gone "VokAlarm Options" "#32770" 10000 || fail "Options did not close"
for _ in $(seq 50); do [ "$(size_of "$APP/dVokAlm.dat")" = 27 ] && break; sleep 0.2; done
[ "$(size_of "$APP/dVokAlm.dat")" = 27 ] || fail "the settings file is $(size_of "$APP/dVokAlm.dat") bytes"
[ "$(od -An -tu1 -j25 -N2 "$APP/dVokAlm.dat" | tr -s ' ')" = " $KEY_Q $CTRL_SHIFT" ] || fail "bytes 25 and 26 hold another key"
for _ in $(seq 50); do [ "$(probe hotkey $CTRL_SHIFT $KEY_Q)" = taken ] && break; sleep 0.2; done
[ "$(probe hotkey $CTRL_SHIFT $KEY_Q)" = taken ] || fail "the new key is not held after OK"
[ "$(probe hotkey $WIN_SHIFT $KEY_A)" = free ] || fail "the old key is still held"
probe close VOKADLG
wait_exit "$running" 20 || fail "the program did not end"

start_program /q
running=$VOK_PID
for _ in $(seq 100); do [ "$(probe count - VOKADLG hidden)" = 1 ] && break; sleep 0.2; done
[ "$(probe hotkey $CTRL_SHIFT $KEY_Q)" = taken ] || fail "the next start does not hold the saved key"
[ "$(size_of "$APP/dVokAlm.dat")" = 27 ] || fail "the settings file changed size"
pass "Options saves the new key in a 27-byte settings file, and the next start holds it"
probe close VOKADLG
wait_exit "$running" 20 || fail "the program did not end"
