"""The monthly repeat modes against python3-dateutil's rrule, an independent
reading of the same rules: a few hundred random cases through the program's
walk (repeat_walk), each its first occurrence from a date, the next eleven as
it fires, and the next after a later moment reached in one go.

usage: monthly_rrule.py REPEAT_WALK [CASES] [SEED]"""
import random
import subprocess
import sys
from datetime import datetime, timedelta

from dateutil.rrule import rrule, MONTHLY, SU, MO, TU, WE, TH, FR, SA

WEEK_DAYS = [SU, MO, TU, WE, TH, FR, SA]  # the program's 0 Sunday .. 6 Saturday
WEEK_DAY_OF_MONTH, LAST_DAY_OF_MONTH = 5, 6


def random_case(rng):
    mode = rng.choice([WEEK_DAY_OF_MONTH, LAST_DAY_OF_MONTH])
    count = rng.choice([1, 1, 1, 2, 3, 6, 12, 12, 24, rng.randint(1, 40)])
    weekday = rng.randint(0, 6)
    ordinal = rng.randint(1, 5)
    before = rng.choice([0, 0, 0, 1, 2, rng.randint(0, 27), 27])
    start = datetime(rng.randint(1700, 2400), rng.randint(1, 12), rng.randint(1, 28),
                     rng.randint(0, 23), rng.randint(0, 59), rng.randint(0, 59))
    if rng.random() < 0.2:  # the days at a month's end
        start = start.replace(day=1) + timedelta(days=rng.randint(28, 33))
    now = start + timedelta(days=rng.randint(1, 40 * 365), seconds=rng.randint(0, 86399))
    return mode, count, weekday, ordinal, before, start, now


def expected(case):
    mode, count, weekday, ordinal, before, start, now = case
    if mode == WEEK_DAY_OF_MONTH:
        n = -1 if ordinal == 5 else ordinal
        rule = rrule(MONTHLY, interval=count, byweekday=WEEK_DAYS[weekday](n), dtstart=start)
    else:
        rule = rrule(MONTHLY, interval=count, bymonthday=-(before + 1), dtstart=start)
    walk = []
    for t in rule:
        if len(walk) == 12:
            break
        walk.append(t)
    first = walk[0]
    jumped = rule.after(now, inc=True) if now > first else rule.after(first)
    return [t.strftime("%Y-%m-%dT%H:%M:%S") for t in walk + [jumped]]


def line_of(case):
    mode, count, weekday, ordinal, before, start, now = case
    fields = [mode, count, weekday, ordinal, before] + \
        [start.year, start.month, start.day, start.hour, start.minute, start.second] + \
        [now.year, now.month, now.day, now.hour, now.minute, now.second]
    return " ".join(str(f) for f in fields)


def main():
    walk_binary = sys.argv[1]
    cases = int(sys.argv[2]) if len(sys.argv) > 2 else 400
    seed = int(sys.argv[3]) if len(sys.argv) > 3 else random.randrange(1 << 30)
    rng = random.Random(seed)
    table = [random_case(rng) for _ in range(cases)]
    # Cases at the edges, every time.
    table += [
        (WEEK_DAY_OF_MONTH, 1, 2, 5, 0, datetime(2024, 1, 30, 8), datetime(2024, 5, 1)),   # last Tuesday
        (WEEK_DAY_OF_MONTH, 12, 4, 4, 0, datetime(2024, 11, 1, 18), datetime(2031, 1, 1)),  # 4th Thursday of November
        (LAST_DAY_OF_MONTH, 1, 0, 0, 0, datetime(2023, 12, 31, 9), datetime(2024, 3, 1)),   # 31st, 29 February
        (LAST_DAY_OF_MONTH, 12, 0, 0, 0, datetime(2096, 2, 29, 9), datetime(2101, 1, 1)),  # 2100 is no leap year
        (LAST_DAY_OF_MONTH, 2, 0, 0, 27, datetime(2023, 2, 1, 9), datetime(2023, 6, 5)),   # 27 before
    ]
    program = subprocess.run([walk_binary], input="\n".join(line_of(c) for c in table) + "\n",
                             capture_output=True, text=True, check=True, timeout=60).stdout.splitlines()
    if len(program) != len(table):
        print(f"FAIL: {len(program)} answers for {len(table)} cases")
        return 1
    wrong = 0
    for case, got in zip(table, program):
        want = expected(case)
        if got.split() != want:
            wrong += 1
            if wrong <= 5:
                print(f"FAIL (seed {seed}): {line_of(case)}\n  program:  {got}\n  dateutil: {' '.join(want)}")
    print(f"{len(table) - wrong} of {len(table)} cases agree with dateutil (seed {seed})")
    return 1 if wrong else 0


if __name__ == "__main__":
    sys.exit(main())
