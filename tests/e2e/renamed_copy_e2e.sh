#!/usr/bin/env bash
# A renamed copy of the program, started from another folder that holds a
# file named VokAlarm.exe (and its own alarms), uses the folder it was loaded
# from: its own database, not the planted folder's.
source "$(dirname "$0")/e2e_lib.sh"
ALARMS="$(dirname "$0")/alarms.py"
setup
later=$(( $(probe now) + 36000000000 ))
PLANTED="$WORK/planted"
mkdir -p "$PLANTED"
cp "$APP/VokAlarm.exe" "$PLANTED/VokAlarm.exe"
python3 "$ALARMS" alarms "$PLANTED/sVokAlm.dat" $later "the planted folder's"
mv "$APP/VokAlarm.exe" "$APP/VokAlarm(1).exe"
python3 "$ALARMS" alarms "$APP/sVokAlm.dat" $later "its own"

(cd "$PLANTED" && exec wine "$APP/VokAlarm(1).exe" /export "$WORK/out.ics" >/dev/null 2>&1) &
VOK_PID=$!
STARTED_PIDS+=("$VOK_PID")
wait_exit "$VOK_PID" 60 || fail "the export did not end"
wait "$VOK_PID" || fail "the export failed"
grep -q '^SUMMARY:its own' "$WORK/out.ics" || fail "the copy did not use its own database"
grep -q "planted" "$WORK/out.ics" && fail "the copy used the planted folder's database"
[ -e "$PLANTED/dVokAlm.dat" ] && fail "the copy wrote into the planted folder"
pass "a renamed copy started from a planted folder uses its own folder"
