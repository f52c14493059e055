#!/usr/bin/env bash
# The monthly repeat modes' walk agrees with python3-dateutil's rrule on a few
# hundred random cases (a new seed each run, named when one fails; RRULE_SEED
# repeats a run). Natively, without Wine: the walk is the portable core's.
set -euo pipefail
source "$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/scripts/lib.sh"
WALK="$BUILD/native/tests/repeat_walk"
[ -x "$WALK" ] || { echo "FAIL: $WALK is not built"; exit 1; }
python3 -c 'import dateutil' || { echo "FAIL: python3-dateutil is missing"; exit 1; }
python3 "$(dirname "$0")/monthly_rrule.py" "$WALK" 400 ${RRULE_SEED:-}
