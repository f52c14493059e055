#!/usr/bin/env bash
# The import of a large calendar (1,000 events with zones) now and on an
# earlier tree, built and timed in the same run: both trees build the same
# benchmark (tests/bench/import_bench.cpp), natively, in London, and the
# ratio of their medians is printed.
#
#   tests/bench/import_ratio.sh [base revision, default main] [events, default 1000]
#   WINE_TOO=0 leaves out the same under Wine with the real programs.
set -euo pipefail
source "$(dirname "$0")/../../scripts/lib.sh"
BASE="${1:-main}"
EVENTS="${2:-1000}"
WORK="$(mktemp -d /tmp/vok-import-bench.XXXXXX)"
trap 'rm -rf "$WORK"' EXIT

git -C "$ROOT" archive "$BASE" | tar -x -C "$WORK" --one-top-level=base
cp "$ROOT/tests/bench/import_bench.cpp" "$WORK/base/tests/bench/"
for tree in "$ROOT" "$WORK/base"; do
  out="$WORK/build-$(basename "$tree")"
  cmake -S "$tree" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$out" --target store_bench >/dev/null
done
python3 "$ROOT/tests/bench/make_calendar.py" "$WORK/calendar.ics" "$EVENTS"
export VOK_BENCH_CALENDAR="$WORK/calendar.ics" TZ=Europe/London

median() {  # <store_bench>: the median of its repetitions, in ms
  "$1" --benchmark_filter=ImportLargeCalendar --benchmark_out="$WORK/out.json" --benchmark_out_format=json \
    >/dev/null 2>&1
  python3 -c '
import json, sys
runs = json.load(open(sys.argv[1]))["benchmarks"]
print([r["real_time"] for r in runs if r.get("aggregate_name") == "median"][0])' "$WORK/out.json"
}
now="" base=""
for round in 1 2 3 4 5; do  # interleaved, so that the machine's load falls on both
  now+="$(median "$WORK/build-$(basename "$ROOT")/tests/store_bench") "
  base+="$(median "$WORK/build-base/tests/store_bench") "
done
echo "import of $EVENTS events, median ms per round: now $now, $BASE $base"
python3 - "$now" "$base" <<'PY'
import sys
now = sorted(float(x) for x in sys.argv[1].split())
base = sorted(float(x) for x in sys.argv[2].split())
print("ratio now / base: %.2f" % (now[len(now) // 2] / base[len(base) // 2]))
PY

# Under Wine, the real program: "/import" of the calendar and of an empty
# one into a fresh folder, from the start to the result box, for both
# programs; the empty import's time (the start and the box) is taken off.
[ "${WINE_TOO:-1}" = 1 ] || exit 0
for tree in "$ROOT" "$WORK/base"; do
  out="$WORK/win32-$(basename "$tree")"
  cmake -S "$tree" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$tree/cmake/mingw-i686.cmake" >/dev/null
  cmake --build "$out" --target VokAlarm probe >/dev/null
done
echo "VokAlarm.exe: now $(stat -c %s "$WORK/win32-$(basename "$ROOT")/dist/VokAlarm.exe") bytes, $BASE $(stat -c %s "$WORK/win32-base/dist/VokAlarm.exe") bytes"
printf 'BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//bench//EN\r\nEND:VCALENDAR\r\n' > "$WORK/empty.ics"
E2E_BUILD="$WORK/win32-$(basename "$ROOT")" bash "$ROOT/tests/bench/import_wine.sh" \
  "$WORK/win32-$(basename "$ROOT")/dist/VokAlarm.exe" "$WORK/win32-base/dist/VokAlarm.exe" \
  "$WORK/calendar.ics" "$WORK/empty.ics"
