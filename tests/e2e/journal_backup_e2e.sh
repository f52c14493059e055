#!/usr/bin/env bash
# A journal left by a run killed during an import belongs to that database.
# Beside a backup restored over it (every small database has the same
# length) it is set aside as sVokAlm.jnx and the backup's alarms stay as they
# were, byte for byte; beside its own database it is rolled forward.
source "$(dirname "$0")/e2e_lib.sh"
ALARMS="$(dirname "$0")/alarms.py"
setup

later=$(( $(probe now) + 36000000000 ))
db="$APP/sVokAlm.dat"
list() { python3 "$ALARMS" list "$db" | awk '{ $1 = $2 = $3 = $4 = $5 = $6 = $7 = $8 = ""; print }' | sed 's/^ *//' | tr '\n' '|'; }

start_and_end() {
  start_program /q
  for _ in $(seq 150); do [ "$(probe count - VOKADLG hidden)" = 1 ] && break; sleep 0.2; done
  [ "$(probe count - VOKADLG hidden)" = 1 ] || fail "the program did not start"
  probe close VOKADLG >/dev/null || true
  wait_exit "$VOK_PID" 20 || fail "the program did not end"
}

# The database the import was killed in, and its journal for the fourth alarm.
python3 "$ALARMS" alarms "$db" $later "first" $later "second" $later "third" $later "fourth"
python3 "$ALARMS" journal "$db" 4 $later "imported"
# The user's backup of another database, restored over it.
python3 "$ALARMS" alarms "$WORK/backup.dat" $later "own 1" $later "own 2" $later "own 3" $later "own 4"
cp "$WORK/backup.dat" "$db"
[ "$(size_of "$db")" = 8994 ] || fail "the backup is not the usual length"
start_and_end
cmp -s "$db" "$WORK/backup.dat" || fail "the backup changed: $(list)"
[ "$(list)" = "own 1|own 2|own 3|own 4|" ] || fail "the backup's alarms: $(list)"
[ -e "$APP/sVokAlm.jnx" ] || fail "the journal was not set aside"
[ -e "$APP/sVokAlm.jnl" ] && fail "a journal is left after a clean end"
pass "a journal of another database is set aside; the backup's alarms are as they were"

# Beside its own database the same kind of journal is rolled forward.
rm -f "$APP"/sVokAlm.*
python3 "$ALARMS" alarms "$db" $later "first" $later "second" $later "third" $later "fourth"
python3 "$ALARMS" journal "$db" 4 $later "imported"
start_and_end
[ "$(list)" = "first|second|third|imported|" ] || fail "not rolled forward: $(list)"
[ -e "$APP/sVokAlm.jnx" ] && fail "its own journal was set aside"
pass "a journal beside its own database is rolled forward"
