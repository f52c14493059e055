#!/usr/bin/env bash
# "/import FILE" under Wine beside python3-icalendar parsing the same file, by
# turns in one run, for calendars of 1,000, 10,000 and 60,000 events: each
# figure is the whole process, from its start to the import's result box
# drawn (the program, into a new database) or to the end of the parse. The
# figures that count are the ratios of the medians, and how the program's
# time per event holds from 1,000 to 60,000.
#
#   tests/bench/import_bench.sh [runs, default 5] [sizes, default "1000 10000 60000"]
source "$(cd "$(dirname "$0")/../e2e" && pwd)/e2e_lib.sh"
RUNS="${1:-5}"
SIZES="${2:-1000 10000 60000}"
PYTHON=/usr/bin/python3  # the system's, where python3-icalendar is installed
"$PYTHON" -c 'import icalendar' 2>/dev/null || fail "python3-icalendar is not installed"
setup_virtual_desktop
BENCH="$(cd "$(dirname "$0")" && pwd)"
EXE="$(winepath -w "$APP/VokAlarm.exe")"
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }
declare -A VOK PY
for n in $SIZES; do "$PYTHON" "$BENCH/make_calendar.py" "$WORK/cal$n.ics" "$n"; done
for ((r = 0; r < RUNS; r++)); do
  for n in $SIZES; do
    out="$(probe importtime "$EXE" "$(winepath -w "$WORK/cal$n.ics")")" || fail "the import of $n events gave no result"
    VOK[$n]+="$(awk '$1 == "import_ms" { print $2 }' <<<"$out") "
    [ "$r" = 0 ] && echo "$n events: the program said \"$(sed -n 's/^import_said //p' <<<"$out")\""
    t0=$(date +%s%N)
    "$PYTHON" -c 'import sys, icalendar; icalendar.Calendar.from_ical(open(sys.argv[1], "rb").read())' \
      "$WORK/cal$n.ics" || fail "python3-icalendar could not parse $n events"
    t1=$(date +%s%N)
    PY[$n]+="$(( (t1 - t0) / 1000000 )) "
  done
done
first=""
for n in $SIZES; do
  v="$(tr ' ' '\n' <<<"${VOK[$n]}" | grep . | median)"
  p="$(tr ' ' '\n' <<<"${PY[$n]}" | grep . | median)"
  echo "$n events: /import ${VOK[$n]}ms; python3-icalendar ${PY[$n]}ms"
  [ -z "$first" ] && first="$n $v"
  awk -v n="$n" -v v="$v" -v p="$p" -v first="$first" 'BEGIN {
    split(first, f, " ")
    printf "%6d events: median /import %.0f ms, python3-icalendar %.0f ms, ratio %.2f, ms per 1,000 events %.0f (x%.2f of %d)\n",
      n, v, p, (p > 0 ? v / p : 0), v / n * 1000, (v / n) / (f[2] / f[1]), f[1] }'
done
