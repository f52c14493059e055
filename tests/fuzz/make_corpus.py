#!/usr/bin/env python3
"""Writes the seed corpus of record_fuzz into tests/fuzz/corpus/.

Each seed is a 16-bit little-endian file length, the file, then operations
(see record_fuzz.cpp). The files are the odd ones a record file can be: a
fresh alarm table, FieldCount 0 and 65535, Capacity 0, a file shorter than
its header, a foreign tag, a small table ripe for compaction, held and
batched changes, and a layout of 1,500 fields over thousands of slots (the
harness's own checks must stay quick on it).
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
WIDTH = {0: 1, 1: 2, 2: 4, 10: 4, 11: 16, 12: 64, 13: 300, 14: 1000, 15: 5000}


def header(field_count, capacity):
    b = bytearray(1354)
    b[0:8] = b"DATA0002"
    for at, value in ((608, 1), (674, 1), (1276, 2), (1278, field_count),
                      (1280, capacity), (1282, 10)):
        struct.pack_into("<H", b, at, value & 0xFFFF)
    return b


def table(types, capacity=10, statuses=()):
    """A laid-out file as the engine writes it, with the given slot statuses."""
    b = header(len(types), capacity) + bytearray(5000)
    area = 1354 + 4 * len(types)
    running, size = area + 2, 2
    for f, t in enumerate(types):
        struct.pack_into("<HH", b, 1354 + 4 * f, t, running)
        running += WIDTH.get(t, 0)
        size += WIDTH.get(t, 0)
    end = area + capacity * size
    if len(b) < end:
        b += bytearray(end - len(b))
    for slot, status in statuses:
        struct.pack_into("<H", b, area + (slot - 1) * size, status)
    return bytes(b)


ALARM = [2] * 14 + [13, 13, 12] + [2] * 8


def op_add():
    return bytes([6, 0])


def op_write_number(field, value):
    return bytes([1, 4, field]) + struct.pack("<I", value)


def op_write_text(field, text):
    padded = text + b"\0" * (-len(text) % 5)
    return bytes([2, 4, field, len(padded) // 5]) + padded


def op_search(text, forward=True):
    padded = text + b"\0" * (-len(text) % 5)
    return bytes([10, 0 if forward else 1, 0, len(padded) // 5]) + padded


def op_reopen():
    return bytes([12])


def op_begin(slot):
    return bytes([16, 5]) + struct.pack("<H", slot - 1)


def op_commit(slot):
    return bytes([17, 5]) + struct.pack("<H", slot - 1)


def huge_layout():
    """1,500 fields of width 0 over the slots a 12,000-byte file holds, all live."""
    count = 1500
    b = header(count, 65535) + bytearray(12000 - 1354)
    area = 1354 + 4 * count
    for f in range(count):
        struct.pack_into("<HH", b, 1354 + 4 * f, 5, area + 2)
    for at in range(area, len(b) - 1, 2):
        struct.pack_into("<H", b, at, 10)
    return bytes(b)


def seed(file_bytes, ops=b"", journal=None):
    if journal is None:
        return struct.pack("<H", len(file_bytes)) + file_bytes + ops
    return (struct.pack("<H", len(file_bytes) | 0x8000) + file_bytes
            + struct.pack("<H", len(journal)) + journal + ops)


def fnv(data, h=14695981039346656037):
    for b in data:
        h = ((h ^ b) * 1099511628211) & 0xFFFFFFFFFFFFFFFF
    return h


def journal(db, pieces, length_after=None):
    """A complete journal (record_journal.h) of pieces (offset, new bytes)
    over db, holding the bytes db has there."""
    before = len(db)
    after = length_after if length_after is not None else max(
        [before] + [at + len(new) for at, new in pieces])
    new = b"".join(p for _, p in pieces)
    old = b"".join(bytes(db[at:at + len(p)]).ljust(len(p), b"\0") for at, p in pieces)
    body = bytearray(b"VOKJRNL2" + struct.pack("<IIQQ", len(pieces), len(new), before, after) + bytes(8))
    for at, p in pieces:
        body += struct.pack("<QI", at, len(p))
    body += new + old
    struct.pack_into("<Q", body, 32, fnv(bytes(body[8:32]) + bytes(body[40:])))
    return bytes(body)


def main():
    out = os.path.join(HERE, "corpus")
    os.makedirs(out, exist_ok=True)
    work = (op_add() + op_write_number(2, 1) + op_write_text(15, b"Dentist at nine")
            + op_add() + op_write_number(5, 0x01DA0000) + op_search(b"DENT")
            + op_reopen() + bytes([9, 5, 1, 0, 3]) + bytes([3, 5, 0, 1, 4]))
    fresh = table(ALARM, statuses=[(1, 10)])
    assert len(fresh) == 8994
    wrong_tag = b"VOKALARM" + fresh[8:]
    capacity0 = bytearray(table([2, 11], statuses=[(1, 10), (2, 10)]))
    struct.pack_into("<H", capacity0, 1280, 0)
    holes = table([2, 11], capacity=60,
                  statuses=[(s, 10 if s % 2 else 5) for s in range(1, 61)] + [(9, 21)])
    seeds = {
        "fresh_alarm_table": seed(fresh, work),
        "wrong_tag": seed(wrong_tag, work),
        "fieldcount_0": seed(bytes(header(0, 10)) + bytes(64), op_add() * 12 + op_reopen()),
        "fieldcount_65535": seed(bytes(header(65535, 10)) + bytes(2000), op_add() + work),
        "capacity_0": seed(bytes(capacity0), bytes([9, 5, 0, 0, 0, 0]) + op_add() * 3
                           + op_write_text(2, b"grown")),
        "shorter_than_header": seed(b"DATA0002" + bytes(92), op_add() * 2 + op_reopen()),
        "compaction_due": seed(holes, op_add() * 3 + op_reopen()),
        "held_and_batched": seed(fresh, op_add() + op_begin(2) + op_write_text(15, b"held")
                                 + bytes([18]) + op_write_number(2, 1) + op_reopen()
                                 + op_add() + op_commit(2) + bytes([19]) + op_reopen()),
        "huge_layout": seed(huge_layout(), op_reopen() * 8),
        # A journal left by a killed run: one that fits (slot 2 made live
        # with a text), one beside a file that changed since, and one that
        # would write the header.
        "journal_rolls_forward": seed(fresh, op_reopen(), journal(fresh, [(1454 + 754, b"\x0a\x00" + b"\x01" * 56 + b"rolled")])),
        "journal_of_another_file": seed(fresh[:2000] + b"\x07" * 8 + fresh[2008:], op_add(),
                                        journal(fresh, [(2000, b"\x0a\x00others")])),
        "journal_over_the_header": seed(fresh, op_reopen(), journal(fresh, [(1278, b"\x01\x00")])),
        "journal_growing": seed(fresh, op_add() * 2, journal(fresh, [(1280, b"\x14\x00")], len(fresh) + 7540)),
    }
    for name, data in seeds.items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
