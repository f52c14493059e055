#!/usr/bin/env bash
# The program killed (kill -9) while the "Add Alarm" editor is open over a
# deleted slot, as an older version left it (status Deleted, the deleted
# alarm's fields still in place): after the restart the deleted alarm is
# not live and does not fire, and no alarm is there twice.
source "$(dirname "$0")/e2e_lib.sh"
ALARMS="$(dirname "$0")/alarms.py"
setup

now="$(probe now)"
due=$((now + 30 * 10000000))  # due soon after the restart's catch-up
python3 "$ALARMS" deleted "$APP/sVokAlm.dat" "$due" "Deleted alarm" $((now + 36000000000)) "Kept alarm"
live() { python3 "$ALARMS" list "$APP/sVokAlm.dat" | awk '{ $1 = $2 = $3 = $4 = $5 = $6 = $7 = $8 = ""; print }' | sed 's/^ *//'; }
[ "$(live)" = "Kept alarm" ] || fail "the database to start from: $(live)"

start_program /q
for _ in $(seq 150); do [ "$(probe count - VOKADLG hidden)" = 1 ] && break; sleep 0.2; done
probe command - VOKADLG 2012 || fail "no main window"  # the tray's "Add Alarm"
probe wait "Alarm Details" "#32770" 20000 >/dev/null || fail "the editor did not open"
sleep 1
kill -9 "$VOK_PID"
wait "$VOK_PID" 2>/dev/null || true  # reaped here, quietly
pass "killed with the editor open over the deleted slot"
[ "$(live)" = "Kept alarm" ] || fail "after the kill the live alarms are: $(live)"
pass "the deleted alarm is not live, the kept one is there once"

start_program /q
while [ "$(probe now)" -lt $((due + 12 * 10000000)) ]; do
  [ "$(probe count "VokAlarm 1.22" "#32770")" = 0 ] || fail "a notice: $(probe text "VokAlarm 1.22" "#32770" 851)"
  sleep 1
done
pass "the deleted alarm did not fire"
probe close VOKADLG
wait_exit "$VOK_PID" 20 || fail "the program did not end"
[ "$(live)" = "Kept alarm" ] || fail "after the restart the live alarms are: $(live)"
pass "after the restart: one live alarm, the kept one"
