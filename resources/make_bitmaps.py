#!/usr/bin/env python3
"""Draws the toolbar images: 16 x 16 as tool100.bmp .. tool112.bmp, and for
screens of 150 % and 200 % the same thirteen at 24 and 32 pixels, side by
side in one strip each, toolstrip24.bmp and toolstrip32.bmp (image k at
x = k * size).

Each image is a stack of simple shapes (polygons, ellipses, thick lines)
drawn on a 16-unit grid and rendered with 4 x 4 samples per pixel. Inner edges are smoothed by averaging
the samples; the outer edge stays hard, because the background is the
magenta key colour that the toolbar's image list turns transparent and a
blend with it would leave a pink fringe. The 16-pixel images are 8-bit with
exactly their own colours; the strips are 8-bit, their colours reduced to
255 and the key (median cut), which keeps them a third of the size at no
visible cost. Both are run-length encoded, which halves them again.

Run from anywhere: python3 resources/make_bitmaps.py
"""
import math
import os
import struct

SIZE = 16  # the grid the images are drawn on
SAMPLES = 4
Size = SIZE  # the size being rendered
KEY = (255, 0, 255)


# ---- shapes: each answers whether a point (x, y) in pixel units is inside --

def polygon(points):
    def inside(x, y):
        hit = False
        n = len(points)
        for i in range(n):
            x1, y1 = points[i]
            x2, y2 = points[(i + 1) % n]
            if (y1 > y) != (y2 > y):
                cross = x1 + (y - y1) * (x2 - x1) / (y2 - y1)
                if x < cross:
                    hit = not hit
        return hit
    return inside


def rect(x0, y0, x1, y1):
    return lambda x, y: x0 <= x < x1 and y0 <= y < y1


def ellipse(cx, cy, rx, ry):
    return lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0


def rotated_ellipse(cx, cy, rx, ry, degrees):
    c, s = math.cos(math.radians(degrees)), math.sin(math.radians(degrees))

    def inside(x, y):
        u = (x - cx) * c + (y - cy) * s
        v = -(x - cx) * s + (y - cy) * c
        return (u / rx) ** 2 + (v / ry) ** 2 <= 1.0
    return inside


def circle(cx, cy, r):
    return ellipse(cx, cy, r, r)


def segment(x0, y0, x1, y1, width):
    half = width / 2.0
    dx, dy = x1 - x0, y1 - y0
    length2 = dx * dx + dy * dy

    def inside(x, y):
        t = 0.0 if length2 == 0 else max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / length2))
        px, py = x0 + t * dx, y0 + t * dy
        return (x - px) ** 2 + (y - py) ** 2 <= half * half
    return inside


def polyline(points, width):
    parts = [segment(*points[i], *points[i + 1], width) for i in range(len(points) - 1)]
    return lambda x, y: any(p(x, y) for p in parts)


def union(*shapes):
    return lambda x, y: any(s(x, y) for s in shapes)


def minus(shape, hole):
    return lambda x, y: shape(x, y) and not hole(x, y)


def pixels(cells):
    """Whole pixels given as (column, row) pairs, for tiny lettering."""
    cells = set(cells)
    return lambda x, y: (int(math.floor(x)), int(math.floor(y))) in cells


# ---- paints: a colour, or a colour that varies over the image ---------------

def vertical(top, bottom, y0=0.0, y1=16.0):
    def paint(x, y):
        t = max(0.0, min(1.0, (y - y0) / (y1 - y0)))
        return tuple(a + (b - a) * t for a, b in zip(top, bottom))
    return paint


def radial(centre, edge, cx, cy, r):
    def paint(x, y):
        t = max(0.0, min(1.0, math.hypot(x - cx, y - cy) / r))
        return tuple(a + (b - a) * t for a, b in zip(centre, edge))
    return paint


def render(layers):
    """layers: list of (shape, paint), later layers on top. The shapes are in
    16-pixel units; the image is Size pixels square."""
    scale = SIZE / Size
    image = []
    for row in range(Size):
        line = []
        for col in range(Size):
            total = [0.0, 0.0, 0.0]
            covered = 0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x = (col + (sx + 0.5) / SAMPLES) * scale
                    y = (row + (sy + 0.5) / SAMPLES) * scale
                    colour = None
                    for shape, paint in reversed(layers):
                        if shape(x, y):
                            colour = paint(x, y) if callable(paint) else paint
                            break
                    if colour is not None:
                        covered += 1
                        for i in range(3):
                            total[i] += colour[i]
            if covered * 2 < SAMPLES * SAMPLES:
                line.append(KEY)
            else:
                pixel = tuple(int(round(c / covered)) for c in total)
                # Never hand the image list a pixel that reads as the key.
                line.append((254, 1, 254) if pixel == KEY else pixel)
        image.append(line)
    return image


# ---- the images --------------------------------------------------------------

WHITE = (255, 255, 255)
DARK = (40, 40, 40)


def floppy_disk():
    body = polygon([(1, 1), (13.5, 1), (15, 2.5), (15, 15), (1, 15)])
    inner = polygon([(2, 2), (13, 2), (14, 3), (14, 14), (2, 14)])
    shutter = rect(4, 1.5, 12, 6.5)
    slot = rect(9.5, 2.5, 11, 5.5)
    label = rect(3.5, 8.5, 12.5, 14.5)
    lines = union(rect(4.5, 10, 11.5, 10.8), rect(4.5, 12, 11.5, 12.8))
    return render([
        (body, (10, 20, 70)),
        (inner, vertical((40, 80, 190), (20, 45, 130))),
        (shutter, vertical((230, 230, 235), (160, 165, 175), 1.5, 6.5)),
        (slot, (40, 60, 110)),
        (label, WHITE),
        (lines, (120, 140, 200)),
    ])


def exclamation():
    bar = polygon([(4.8, 0.5), (11.2, 0.5), (9.6, 10.6), (6.4, 10.6)])
    dot = circle(8, 13.4, 2.5)
    bar_in = polygon([(5.9, 1.5), (10.1, 1.5), (8.8, 9.6), (7.2, 9.6)])
    dot_in = circle(8, 13.4, 1.5)
    return render([
        (union(bar, dot), (120, 0, 0)),
        (union(bar_in, dot_in), vertical((255, 80, 70), (200, 0, 0), 1, 15)),
    ])


def green_tick():
    path = [(2, 8.5), (6, 12.5), (14, 3.5)]
    return render([
        (polyline(path, 4.2), (0, 90, 0)),
        (polyline(path, 2.4), vertical((110, 230, 90), (20, 150, 20), 3, 13)),
    ])


def plus_shape(cx, cy, arm, thick):
    return union(rect(cx - arm, cy - thick / 2, cx + arm, cy + thick / 2),
                 rect(cx - thick / 2, cy - arm, cx + thick / 2, cy + arm))


def plus_sign():
    return render([
        (plus_shape(8, 8, 7, 6), (0, 60, 130)),
        (plus_shape(8, 8, 6, 4), vertical((110, 180, 255), (20, 90, 200), 2, 14)),
    ])


def page(x, y, w, h, fold=3):
    return polygon([(x, y), (x + w - fold, y), (x + w, y + fold), (x + w, y + h), (x, y + h)])


def two_pages():
    back = page(1, 1, 9, 11)
    back_in = page(2, 2, 7, 9, 2.2)
    front = page(6, 4, 9, 11)
    front_in = page(7, 5, 7, 9, 2.2)
    corner = polygon([(12, 4), (12, 7), (15, 7)])
    text_back = union(*[rect(3, yy, 7, yy + 0.8) for yy in (4, 6, 8)])
    text_front = union(*[rect(8, yy, 13, yy + 0.8) for yy in (8, 10, 12)])
    return render([
        (back, (90, 90, 100)),
        (back_in, (235, 235, 240)),
        (text_back, (150, 150, 170)),
        (front, (60, 60, 70)),
        (front_in, WHITE),
        (corner, (170, 170, 180)),
        (text_front, (70, 100, 170)),
    ])


# A five-pixel-high alphabet, enough for the letters the images need.
GLYPHS = {
    "T": ["###", ".#.", ".#.", ".#.", ".#."],
    "N": ["#..#", "##.#", "#.##", "#..#", "#..#"],
}


def lettering(text, left, top):
    cells = []
    x = int(left)
    top = int(top)
    for ch in text:
        for r, row in enumerate(GLYPHS[ch]):
            for c, mark in enumerate(row):
                if mark == "#":
                    cells.append((x + c, top + r))
        x += len(GLYPHS[ch][0]) + 1
    return pixels(cells)


def bomb():
    ball = circle(7, 9.5, 6.5)
    shine = ellipse(4.6, 6.6, 1.6, 1.1)
    cap = rect(9.5, 2.2, 12.5, 4.6)
    fuse = polyline([(11, 3.2), (12.5, 1.8), (14, 1.6)], 1.1)
    spark = union(segment(14.6, 0.4, 14.6, 3.4, 0.9), segment(13.1, 1.9, 16, 1.9, 0.9))
    return render([
        (ball, radial((95, 95, 105), (10, 10, 15), 5, 7, 8)),
        (shine, (190, 190, 200)),
        (cap, (70, 70, 80)),
        (fuse, (150, 110, 60)),
        (spark, (255, 200, 0)),
        (lettering("TNT", 1, 8), (255, 40, 30)),
    ])


def bell():
    dome = polygon([(4.5, 5.5), (5.5, 3), (8, 2), (10.5, 3), (11.5, 5.5),
                    (12, 10), (14.5, 12), (14.5, 13), (1.5, 13), (1.5, 12), (4, 10)])
    dome_in = polygon([(5.4, 5.7), (6.2, 3.8), (8, 3.1), (9.8, 3.8), (10.6, 5.7),
                       (11.1, 10.4), (13.2, 12.1), (2.8, 12.1), (4.9, 10.4)])
    knob = circle(8, 1.6, 1.4)
    clapper = circle(8, 14.2, 1.6)
    rim = rect(2.5, 11.2, 13.5, 12.2)
    return render([
        (union(dome, knob), (120, 80, 0)),
        (clapper, (120, 80, 0)),
        (dome_in, lambda x, y: (255, 225 - abs(x - 6.5) * 18, 60 - abs(x - 6.5) * 6)),
        (rim, (200, 140, 10)),
    ])


def triangle(pointing_left):
    if pointing_left:
        outer = polygon([(2, 8), (13, 1.5), (13, 14.5)])
        inner = polygon([(3.9, 8), (12, 3.2), (12, 12.8)])
    else:
        outer = polygon([(14, 8), (3, 1.5), (3, 14.5)])
        inner = polygon([(12.1, 8), (4, 3.2), (4, 12.8)])
    return render([
        (outer, (0, 70, 20)),
        (inner, vertical((120, 220, 110), (20, 140, 40), 3, 13)),
    ])


def road():
    # The sky is left to the button face, so that the disabled button still
    # shows the shape of the land and the road.
    ground = polygon([(0, 6), (16, 6), (16, 15), (15, 16), (1, 16), (0, 15)])
    road_shape = polygon([(7.3, 5.5), (8.7, 5.5), (14.5, 16), (1.5, 16)])
    dashes = union(polygon([(7.85, 7), (8.15, 7), (8.25, 8.6), (7.75, 8.6)]),
                   polygon([(7.7, 10), (8.3, 10), (8.45, 12), (7.55, 12)]),
                   polygon([(7.5, 13.4), (8.5, 13.4), (8.7, 16), (7.3, 16)]))
    hills = union(ellipse(3, 6.5, 4, 1.6), ellipse(12.5, 6.5, 3.8, 1.3))
    sun = circle(12.5, 2.5, 1.8)
    return render([
        (sun, radial((255, 245, 150), (255, 190, 30), 12.5, 2.5, 1.8)),
        (hills, (40, 120, 40)),
        (ground, vertical((70, 160, 55), (30, 110, 30), 6, 16)),
        (road_shape, vertical((130, 130, 135), (60, 60, 65), 6, 16)),
        (dashes, (250, 250, 210)),
    ])


def dish_on_building():
    building = rect(3, 10, 13, 16)
    building_in = rect(4, 11, 12, 16)
    windows = union(*[rect(x, 12, x + 2, 14) for x in (5, 9)])
    door = rect(7, 13, 9, 16)
    mast = polygon([(6.2, 6.5), (7.8, 6.5), (9, 10), (5, 10)])
    rim = rotated_ellipse(6.5, 5, 5.4, 2.6, -45)
    face = rotated_ellipse(6.5, 5, 4.4, 1.7, -45)
    arm = segment(6.5, 5, 11.8, 1.6, 1.0)
    feed = circle(12.2, 1.5, 1.4)
    return render([
        (building, (70, 40, 25)),
        (building_in, vertical((210, 130, 85), (150, 80, 50), 11, 16)),
        (windows, (255, 240, 150)),
        (door, (90, 55, 35)),
        (mast, (70, 70, 80)),
        (rim, (55, 60, 75)),
        (face, radial((255, 255, 255), (175, 180, 195), 5.5, 4, 4.5)),
        (arm, (60, 60, 70)),
        (feed, (210, 30, 30)),
    ])


def question_mark():
    path = [(3.8, 5.4), (4.6, 2.6), (8, 1.2), (11.4, 2.6), (12.2, 5.2),
            (10.6, 7.6), (8.2, 8.8), (8, 10.6)]
    dot = circle(8, 13.9, 2.0)
    dot_in = circle(8, 13.9, 1.1)
    return render([
        (union(polyline(path, 3.8), dot), (0, 40, 120)),
        (union(polyline(path, 2.0), dot_in), vertical((120, 180, 255), (30, 80, 210), 1, 15)),
    ])


def plus_with_scissors():
    plus = plus_shape(4, 4, 4, 3.4)
    plus_in = plus_shape(4, 4, 3.2, 1.8)
    blade_a = polygon([(15.2, 2.6), (15.9, 3.3), (10.2, 11.3), (9.1, 10.5)])
    blade_b = polygon([(8.6, 3.6), (9.5, 3.0), (12.9, 10.5), (11.8, 11.3)])
    handle_a = minus(circle(8.4, 13.2, 2.6), circle(8.4, 13.2, 1.3))
    handle_b = minus(circle(13.4, 13.2, 2.6), circle(13.4, 13.2, 1.3))
    pivot = circle(11, 10, 0.9)
    return render([
        (blade_b, vertical((215, 220, 230), (130, 135, 150), 3, 11)),
        (blade_a, vertical((240, 242, 248), (150, 155, 170), 3, 11)),
        (handle_a, (190, 20, 20)),
        (handle_b, (190, 20, 20)),
        (pivot, DARK),
        (plus, (0, 60, 130)),
        (plus_in, (80, 160, 250)),
    ])


IMAGES = [
    floppy_disk,                         # 100 Save and Close
    exclamation,                         # 101 Cancel and Close
    green_tick,                          # 102 on / off
    plus_sign,                           # 103 Add New Alarm
    two_pages,                           # 104 Copy This Alarm
    bomb,                                # 105 Delete This Alarm
    bell,                                # 106 Test This Alarm
    lambda: triangle(True),              # 107 Previous Alarm
    lambda: triangle(False),             # 108 Next Alarm
    road,                                # 109 Goto Alarm
    dish_on_building,                    # 110 Search for Alarm
    question_mark,                       # 111 Help!
    plus_with_scissors,                  # 112 (in the image list, on no button)
]


def rle8_line(row):
    """One row of palette indexes as BI_RLE8, in the fewest bytes: each
    stretch either a run of one colour (count, index) or absolute pixels
    (0, n, the n indexes, padded to a word), which the format allows from
    three on; the cheapest split of the row into such stretches is found by
    working back from its end."""
    n = len(row)
    best = [0] * (n + 1)  # best[i]: the fewest bytes for row[i:]
    choice = [None] * (n + 1)
    for i in range(n - 1, -1, -1):
        run = 1
        while i + run < n and row[i + run] == row[i] and run < 255:
            run += 1
        best[i], choice[i] = min((2 + best[i + k], ("run", k)) for k in range(1, run + 1))
        for k in range(3, min(255, n - i) + 1):
            cost = 2 + k + k % 2 + best[i + k]
            if cost < best[i]:
                best[i], choice[i] = cost, ("absolute", k)
    out, i = bytearray(), 0
    while i < n:
        kind, k = choice[i]
        if kind == "run":
            out += bytes((k, row[i]))
        else:
            out += bytes((0, k)) + bytes(row[i:i + k]) + bytes(k % 2)
        i += k
    assert rle8_decode_line(out) == list(row)
    return out + bytes((0, 0))


def rle8_decode_line(data):
    """The pixels of one row's runs (without its end of line), as a reader
    of the format reads them."""
    pixels, i = [], 0
    while i < len(data):
        count, value = data[i], data[i + 1]
        if count:
            pixels += [value] * count
            i += 2
        else:
            assert value >= 3
            pixels += list(data[i + 2:i + 2 + value])
            i += 2 + value + value % 2
    return pixels


def bmp_bytes(width, height, bits, rows, palette=(), rle=True):
    """rows: top-down lists of (r, g, b) for 24 bits, of palette indexes for
    8. The 8-bit ones are run-length encoded (BI_RLE8) unless rle is False:
    the key colour around each drawing is most of every image."""
    row_bytes = ((width * bits // 8) + 3) // 4 * 4
    data = bytearray()
    for row in reversed(rows):  # bottom-up
        if bits == 8 and rle:
            data += rle8_line(list(row))
            continue
        line = bytearray()
        for value in row:
            line += bytes((value[2], value[1], value[0])) if bits == 24 else bytes((value,))
        data += line + bytes(row_bytes - len(line))
    rle = rle and bits == 8
    if rle:
        data += bytes((0, 1))  # the end of the bitmap
    colours = b"".join(bytes((b, g, r, 0)) for r, g, b in palette)
    offset = 14 + 40 + len(colours)
    header = struct.pack("<2sIHHI", b"BM", offset + len(data), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 1 if rle else 0, len(data),
                       2835, 2835, len(palette), 0)
    return header + info + colours + bytes(data)


def median_cut(counts, wanted):
    """counts: {colour: pixels}. Returns up to `wanted` colours: the box of
    colours with the widest spread is split at its weighted median until
    there are enough boxes; each box gives its weighted mean."""
    boxes = [list(counts)]

    def spread(box):
        return max(max(c[i] for c in box) - min(c[i] for c in box) for i in range(3))
    while len(boxes) < wanted:
        box = max((b for b in boxes if len(b) > 1), key=spread, default=None)
        if box is None:
            break
        channel = max(range(3), key=lambda i: max(c[i] for c in box) - min(c[i] for c in box))
        box.sort(key=lambda c: c[channel])
        half, seen, cut = sum(counts[c] for c in box) / 2, 0, 1
        for i, c in enumerate(box[:-1]):
            seen += counts[c]
            cut = i + 1
            if seen >= half:
                break
        boxes.remove(box)
        boxes += [box[:cut], box[cut:]]
    palette, index = [], {}
    for box in boxes:
        weight = sum(counts[c] for c in box)
        mean = tuple(int(round(sum(c[i] * counts[c] for c in box) / weight)) for i in range(3))
        if mean == KEY:
            mean = (254, 1, 254)
        for c in box:
            index[c] = len(palette)
        palette.append(mean)
    return palette, index


def strip_bytes(images):
    """The images side by side, 8-bit: the key is colour 0."""
    rows = [[p for image in images for p in image[y]] for y in range(Size)]
    counts = {}
    for row in rows:
        for p in row:
            if p != KEY:
                counts[p] = counts.get(p, 0) + 1
    palette, index = median_cut(counts, 255)
    indexed = [[0 if p == KEY else index[p] + 1 for p in row] for row in rows]
    return bmp_bytes(Size * len(images), Size, 8, indexed, [KEY] + palette)


def exact_bytes(rows):
    """An image of fewer than 256 colours, 8-bit with exactly its own colours:
    a third of the 24-bit size in the program file, the same pixels."""
    palette = sorted({p for row in rows for p in row})
    assert len(palette) <= 256
    index = {c: i for i, c in enumerate(palette)}
    indexed = [[index[p] for p in row] for row in rows]
    # A small image of many colours may come out longer encoded.
    return min((bmp_bytes(len(rows[0]), len(rows), 8, indexed, palette, rle) for rle in (True, False)),
               key=len)


def main():
    global Size
    folder = os.path.dirname(os.path.abspath(__file__))
    for k, draw in enumerate(IMAGES):
        with open(os.path.join(folder, "tool%d.bmp" % (100 + k)), "wb") as f:
            f.write(exact_bytes(draw()))
    for Size in (24, 32):
        with open(os.path.join(folder, "toolstrip%d.bmp" % Size), "wb") as f:
            f.write(strip_bytes([draw() for draw in IMAGES]))
    Size = SIZE


if __name__ == "__main__":
    main()
