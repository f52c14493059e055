#!/usr/bin/env bash
# Times "/import" under Wine for two programs, interleaved, and prints the
# medians and the ratio of the import's own time (the time for the big
# calendar less the time for an empty one, so that the start and the box
# count for neither).
#   import_wine.sh <new exe> <base exe> <calendar> <empty calendar> [rounds, default 5]
source "$(cd "$(dirname "$0")/../e2e" && pwd)/e2e_lib.sh"
NEW="$1" BASE="$2" CAL="$3" EMPTY="$4" ROUNDS="${5:-5}"
export TZ=Europe/London
setup

# Milliseconds from the start to the result box of one import.
one_import() {  # <exe> <calendar>
  rm -f "$APP/sVokAlm.dat" "$APP/dVokAlm.dat"
  cp "$1" "$APP/VokAlarm.exe"
  cp "$2" "$APP/cal.ics"
  local start end
  start=$(date +%s%N)
  start_program /import cal.ics
  probe wait "VokAlarm 1.22" "#32770" 120000 >/dev/null || fail "no result box"
  end=$(date +%s%N)
  probe click "VokAlarm 1.22" "#32770" 1
  wait_exit "$VOK_PID" 60 || fail "the import did not end"
  echo $(((end - start) / 1000000))
}

declare -A times
for ((i = 0; i < ROUNDS; i++)); do
  for which in new base; do
    exe="$NEW"; [ "$which" = base ] && exe="$BASE"
    times[$which-full]+="$(one_import "$exe" "$CAL") "
    times[$which-empty]+="$(one_import "$exe" "$EMPTY") "
  done
done
python3 - "${times[new-full]}" "${times[new-empty]}" "${times[base-full]}" "${times[base-empty]}" <<'PY'
import sys
med = lambda s: sorted(int(x) for x in s.split())[len(s.split()) // 2]
nf, ne, bf, be = (med(a) for a in sys.argv[1:5])
print("under Wine, ms from start to box (median): new %d (empty %d), base %d (empty %d)" % (nf, ne, bf, be))
print("under Wine, the import's own time: new %d ms, base %d ms, ratio %.2f" % (nf - ne, bf - be, (nf - ne) / max(1, bf - be)))
PY
