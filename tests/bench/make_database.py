#!/usr/bin/env python3
"""Writes an alarm database of N alarms, as the program would have saved them.

    make_database.py <path> <alarms>

Every alarm is switched on, "Just Once", a "Window Only" notice, and due in
2099, one second after the other, so that a start with them arms one and
fires none. The layout is the record file's own (tests/fuzz/make_corpus.py).
"""
import os
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "fuzz"))
from make_corpus import ALARM, table  # noqa: E402

RECORD_SIZE = 754
AREA = 1454
DUE_2099 = 157_469_184_000_000_000  # 1 January 2099, in 100 ns ticks since 1601


def main():
    path, count = sys.argv[1], int(sys.argv[2])
    capacity = max(10, -(-count // 10) * 10)
    b = bytearray(table(ALARM, capacity, statuses=[(s, 10) for s in range(1, count + 1)]))
    for i in range(count):
        slot = AREA + i * RECORD_SIZE
        due = DUE_2099 + i * 10_000_000
        struct.pack_into("<I", b, slot + 6, 1)                   # Enabled
        struct.pack_into("<II", b, slot + 18, due >> 32, due & 0xFFFFFFFF)
        struct.pack_into("<I", b, slot + 26, 1)                  # RepeatCount
        text = ("alarm %d" % (i + 1)).encode()
        b[slot + 58:slot + 58 + len(text)] = text                # Text
        struct.pack_into("<I", b, slot + 722, 6)                 # Action: Window Only
    with open(path, "wb") as f:
        f.write(b)


if __name__ == "__main__":
    main()
