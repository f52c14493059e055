#!/usr/bin/env python3
"""Reads and writes alarm databases for the end-to-end tests, byte by byte,
without the program's own code.

    alarms.py fresh <path>           the new database the program makes (8,994 bytes)
    alarms.py header <path> [full]   a first creation cut short: the header alone (1,354
                                     bytes), or with its 5,000 zero bytes and no layout
    alarms.py list <path>            every occupied record, one a line:
                                     slot status enabled time count sound cutoff action text
    alarms.py damaged <path>         an alarm table whose Text field has another type,
                                     with one live alarm: not the alarm table, not empty
    alarms.py deleted <path> <due> <text> [<due> <text> ...]
                                     live "Window Only" alarms, and the first of them
                                     deleted as an older program left it: status 5
                                     with every field still in place
    alarms.py damagedcount <path>    the new database with one alarm, its FieldCount
                                     (offset 1278) damaged: read with it, it looks empty
    alarms.py random <path>          8,994 bytes of noise, as long as a new database
    alarms.py alarms <path> <due> <text> [<due> <text> ...]
                                     live "Window Only" alarms from slot 1 on
    alarms.py journal <path> <slot> <due> <text>
                                     beside the database, the journal a run killed
                                     while it wrote that alarm into the slot leaves
"""
import os
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "fuzz"))
from make_corpus import ALARM, header, journal, table  # noqa: E402

AREA, SIZE = 1454, 754


def records(b):
    capacity = struct.unpack_from("<H", b, 1280)[0]
    for slot in range(1, capacity + 1):
        at = AREA + (slot - 1) * SIZE
        if at + SIZE > len(b):
            break
        yield slot, at


def text_of(b, at, offset, width):
    raw = b[at + offset:at + offset + width]
    return raw.split(b"\0", 1)[0].decode("latin-1")


def alarm(b, at, due, text):
    struct.pack_into("<H", b, at, 10)
    struct.pack_into("<I", b, at + 6, 1)                     # Enabled
    struct.pack_into("<II", b, at + 18, due >> 32, due & 0xFFFFFFFF)
    struct.pack_into("<I", b, at + 26, 1)                    # RepeatCount
    b[at + 58:at + 58 + len(text)] = text.encode()           # Text
    struct.pack_into("<I", b, at + 722, 6)                   # Action: Window Only


def main():
    command, path = sys.argv[1], sys.argv[2]
    if command == "fresh":
        open(path, "wb").write(table(ALARM, statuses=[(1, 10)]))
    elif command == "header":
        b = header(len(ALARM), 10)
        open(path, "wb").write(bytes(b) + (bytes(5000) if sys.argv[3:] == ["full"] else b""))
    elif command == "list":
        b = open(path, "rb").read()
        for slot, at in records(b):
            status = struct.unpack_from("<H", b, at)[0]
            if status < 10:
                continue
            enabled, = struct.unpack_from("<I", b, at + 6)
            high, low, count = struct.unpack_from("<III", b, at + 18)
            action, = struct.unpack_from("<I", b, at + 722)
            sound, = struct.unpack_from("<I", b, at + 730)
            cutoff, = struct.unpack_from("<I", b, at + 742)
            print(slot, status, enabled, (high << 32) | low, count, sound, cutoff, action,
                  text_of(b, at, 58, 300))
    elif command == "damaged":
        b = bytearray(table(ALARM, statuses=[(1, 10)]))
        struct.pack_into("<H", b, 1354 + 4 * 14, 2)  # Text: Num32 instead of Text300
        alarm(b, AREA, 0x01DA000000000000, "kept as it was")
        open(path, "wb").write(b)
    elif command == "deleted":
        pairs = sys.argv[3:]
        b = bytearray(table(ALARM, statuses=[]))
        for i in range(0, len(pairs), 2):
            alarm(b, AREA + (i // 2) * SIZE, int(pairs[i]), pairs[i + 1])
        struct.pack_into("<H", b, AREA, 5)
        open(path, "wb").write(b)
    elif command == "damagedcount":
        b = bytearray(table(ALARM, statuses=[]))
        alarm(b, AREA, 0x01DA000000000000, "kept as it was")
        struct.pack_into("<H", b, 1278, 26)
        open(path, "wb").write(b)
    elif command == "random":
        open(path, "wb").write(os.urandom(8994))
    elif command == "alarms":
        pairs = sys.argv[3:]
        b = bytearray(table(ALARM, statuses=[]))
        for i in range(0, len(pairs), 2):
            alarm(b, AREA + (i // 2) * SIZE, int(pairs[i]), pairs[i + 1])
        open(path, "wb").write(b)
    elif command == "journal":
        b = open(path, "rb").read()
        at = AREA + (int(sys.argv[3]) - 1) * SIZE
        changed = bytearray(b)
        changed[at:at + SIZE] = bytes(SIZE)
        alarm(changed, at, int(sys.argv[4]), sys.argv[5])
        side = os.path.splitext(path)[0] + ".jnl"
        open(side, "wb").write(journal(b, [(at, bytes(changed[at:at + SIZE]))]))


if __name__ == "__main__":
    main()
