#!/usr/bin/env python3
"""Draws the program's icons and writes them as resources beside this script.

    stopwatch  the program's icon (500), and the tray and small icon (501)
    hourglass  the message box's (502)

Each picture is drawn at 16, 20, 24, 32, 48 and 256 pixels (100 %, 125 % and
150 % of the small and the large icon, and Explorer's large views), 32-bit
with alpha: the smaller ones as bitmaps with their AND mask, the 48- and
256-pixel ones as PNG, as Windows Vista and later read them (a third of the
size; the sizes that the tray, the captions and the dialogs use stay bitmaps). The images go into icons/
one file each, and icons.rc makes each an icon image resource (RT_ICON) of
its own id and each icon a group of them (RT_GROUP_ICON): 500 and 501 show
the same stopwatch and share its six images, where two ICON statements
would put them into the program twice.

Usage: python3 make_icons.py [--preview DIR]
With --preview, also writes each picture at each size as a PNG on a
checkerboard, enlarged to at least 128 pixels, to look at without Windows.

Each picture is a scene of simple shapes in pixel coordinates (the point
(0, 0) is the top-left corner of the first pixel), drawn on a 32-unit grid
and scaled, with details that only the larger sizes can show. A pixel is
sampled several times; its alpha is the share of samples that fall on the
picture, its colour their average.
"""
import math
import os
import struct
import sys
import zlib

# The standard 16-colour palette, as (r, g, b).
PALETTE = [
    (0x00, 0x00, 0x00), (0x80, 0x00, 0x00), (0x00, 0x80, 0x00), (0x80, 0x80, 0x00),
    (0x00, 0x00, 0x80), (0x80, 0x00, 0x80), (0x00, 0x80, 0x80), (0xC0, 0xC0, 0xC0),
    (0x80, 0x80, 0x80), (0xFF, 0x00, 0x00), (0x00, 0xFF, 0x00), (0xFF, 0xFF, 0x00),
    (0x00, 0x00, 0xFF), (0xFF, 0x00, 0xFF), (0x00, 0xFF, 0xFF), (0xFF, 0xFF, 0xFF),
]
BLACK, MAROON, PURPLE, SILVER, GREY, RED, FUCHSIA, WHITE = 0, 1, 5, 7, 8, 9, 13, 15

# ---- Shapes: each is a test of a point (x, y) --------------------------------


def disc(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring(cx, cy, r_outer, r_inner):
    return lambda x, y: r_inner * r_inner < (x - cx) ** 2 + (y - cy) ** 2 <= r_outer * r_outer


def capsule(x0, y0, x1, y1, r):
    """A line segment of half-width r with round ends."""
    dx, dy = x1 - x0, y1 - y0
    length2 = dx * dx + dy * dy

    def inside(x, y):
        t = 0.0 if length2 == 0 else max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / length2))
        px, py = x0 + t * dx - x, y0 + t * dy - y
        return px * px + py * py <= r * r
    return inside


def rect(x0, y0, x1, y1):
    return lambda x, y: x0 <= x < x1 and y0 <= y < y1


def rounded_rect(x0, y0, x1, y1, r):
    def inside(x, y):
        if not (x0 <= x < x1 and y0 <= y < y1):
            return False
        cx = min(max(x, x0 + r), x1 - r)
        cy = min(max(y, y0 + r), y1 - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    return inside


def both(a, b):
    return lambda x, y: a(x, y) and b(x, y)


def minus(a, b):
    return lambda x, y: a(x, y) and not b(x, y)


# ---- Rendering ------------------------------------------------------------------


def samples_for(size):
    """Samples per pixel side: enough to smooth the small sizes, few enough
    that the large one is drawn in reasonable time."""
    return 6 if size <= 32 else 4 if size <= 48 else 3


def render(size, scene):
    """scene: list of (shape, colour), later entries drawn over earlier ones.
    Returns rows of (r, g, b, a)."""
    n = samples_for(size)
    offsets = [(i + 0.5) / n for i in range(n)]
    topmost_first = list(reversed(scene))
    pixels = []
    for py in range(size):
        row = []
        for px in range(size):
            total = [0, 0, 0]
            covered = 0
            for oy in offsets:
                y = py + oy
                for ox in offsets:
                    x = px + ox
                    for shape, c in topmost_first:
                        if shape(x, y):
                            rgb = PALETTE[c]
                            total[0] += rgb[0]
                            total[1] += rgb[1]
                            total[2] += rgb[2]
                            covered += 1
                            break
            if covered == 0:
                row.append((0, 0, 0, 0))
            else:
                row.append(tuple(int(round(t / covered)) for t in total) +
                           (int(round(255 * covered / (n * n))),))
        pixels.append(row)
    return pixels


# ---- The pictures ---------------------------------------------------------------


def stopwatch(size):
    s = size / 32.0  # drawn on a 32-unit grid, scaled

    def S(v):
        return v * s
    cx, cy = S(16), S(18.5)
    r = S(12.2)
    line = max(1.15, S(1.6))  # outline width; never thinner than a pixel
    scene = []
    # Crown: the button on top and its stem.
    scene.append((rounded_rect(S(12), S(0.5), S(20), S(4), S(1.2)), BLACK))
    scene.append((rounded_rect(S(13.4), S(1.6), S(18.6), S(3), S(0.6)), SILVER))
    scene.append((rect(S(14.2), S(3.5), S(17.8), S(7.5)), BLACK))
    if size >= 32:
        scene.append((rect(S(15.2), S(3.5), S(16.8), S(6.5)), SILVER))
    # Side pusher at ten o'clock.
    a = math.radians(-135)
    px0, py0 = cx + math.cos(a) * (r - S(1)), cy + math.sin(a) * (r - S(1))
    px1, py1 = cx + math.cos(a) * (r + S(2.6)), cy + math.sin(a) * (r + S(2.6))
    scene.append((capsule(px0, py0, px1, py1, S(1.9)), BLACK))
    if size >= 32:
        scene.append((capsule(px0, py0, px1 - S(0.6) * math.cos(a), py1 - S(0.6) * math.sin(a),
                              S(0.7)), SILVER))
    # The case: a white face in a black rim.
    scene.append((disc(cx, cy, r), BLACK))
    scene.append((disc(cx, cy, r - line), WHITE))
    if size >= 32:
        # A faint shadow inside the lower right of the rim gives the face depth.
        scene.append((both(ring(cx, cy, r - line, r - line - S(1.1)),
                           lambda x, y: (x - cx) + (y - cy) > S(6)), SILVER))
    # Hour marks: long ones at 12, 3, 6 and 9; short ones between (large icon).
    for hour in range(12):
        ang = math.radians(hour * 30 - 90)
        major = hour % 3 == 0
        if not major and size < 32:
            continue
        outer = r - line - S(1.0)
        inner = outer - (S(2.6) if major else S(1.4))
        width = max(0.55, S(0.85)) if major else S(0.5)
        scene.append((capsule(cx + math.cos(ang) * inner, cy + math.sin(ang) * inner,
                              cx + math.cos(ang) * outer, cy + math.sin(ang) * outer, width),
                      BLACK if major else GREY))
    # The hand, up to the right, with a short tail behind the hub.
    ang = math.radians(-45)
    tip = r - line - S(2.2)
    hand = max(0.7, S(1.05))
    scene.append((capsule(cx - math.cos(ang) * S(2.5), cy - math.sin(ang) * S(2.5),
                          cx + math.cos(ang) * tip, cy + math.sin(ang) * tip, hand), RED))
    scene.append((disc(cx, cy, max(1.2, S(1.9))), BLACK))
    return render(size, scene)


def hourglass(size):
    s = size / 32.0

    def S(v):
        return v * s
    cx = S(16)
    top, bottom = S(5.5), S(26.5)      # the glass between the plates
    mid = (top + bottom) / 2
    half = (bottom - top) / 2
    wide, neck = S(8.2), S(1.2)

    def half_width(y):
        t = min(1.0, abs(y - mid) / half)
        return neck + (wide - neck) * math.sin(t * math.pi / 2) ** 0.75

    def glass(x, y):
        return top <= y < bottom and abs(x - cx) <= half_width(y)

    def inner(x, y):
        return top <= y < bottom and abs(x - cx) <= half_width(y) - S(1.3)

    # Sand: a heap in the lower bulb, the rest in the neck of the upper bulb,
    # and the thin stream between them.
    heap_base, heap_peak = bottom - S(3.2), S(3.6)

    def heap(x, y):
        w = half_width(y)
        surface = heap_base - heap_peak * max(0.0, 1 - ((x - cx) / S(6.5)) ** 2)
        return y >= surface and inner(x, y) and w > 0

    upper_level = mid - S(5.2)

    def upper_sand(x, y):
        dip = S(1.4) * max(0.0, 1 - ((x - cx) / S(4.5)) ** 2)
        return upper_level + dip <= y < mid and inner(x, y)

    def stream(x, y):
        return abs(x - cx) < S(0.5) and mid - S(1) <= y < heap_base - heap_peak + S(1)

    def sand_top(shape, depth):
        """The upper rim of a sand shape, a little lighter."""
        return lambda x, y: shape(x, y) and not shape(x, y - depth)

    scene = []
    # Posts of the frame, behind the glass.
    for x0 in (S(5.5), S(23.5)):
        scene.append((rect(x0, S(3), x0 + S(3), S(29)), BLACK))
        scene.append((rect(x0 + S(0.9), S(3), x0 + S(2.1), S(29)), PURPLE))
    # The glass: black outline, white inside, a silver gleam on the left.
    scene.append((glass, BLACK))
    scene.append((inner, WHITE))
    scene.append((both(inner, lambda x, y: S(0.9) <= (x - (cx - half_width(y) + S(1.3))) < S(2.0)
                       and abs(y - mid) > S(4)), SILVER))
    # Sand.
    scene.append((heap, GREY))
    scene.append((sand_top(heap, S(1.1)), SILVER))
    scene.append((upper_sand, GREY))
    scene.append((sand_top(upper_sand, S(1.1)), SILVER))
    scene.append((stream, GREY))
    # Top and bottom plates of the frame, over the ends of the glass.
    for y0 in (S(1), S(25.5)):
        scene.append((rounded_rect(S(3), y0, S(29), y0 + S(5.5), S(1.6)), BLACK))
        scene.append((rounded_rect(S(4.1), y0 + S(1.1), S(27.9), y0 + S(4.4), S(0.8)), PURPLE))
        scene.append((rect(S(5), y0 + S(1.1), S(27), y0 + S(2.1)), FUCHSIA))
    return render(size, scene)


# ---- Files ----------------------------------------------------------------------

SIZES = (16, 20, 24, 32, 48, 256)


def png_filtered(kind, line, above):
    """One PNG row filtered by kind (0 none, 1 sub, 2 up, 3 average, 4 Paeth)."""
    out = bytearray(len(line))
    for i, v in enumerate(line):
        a = line[i - 4] if i >= 4 else 0
        b = above[i]
        c = above[i - 4] if i >= 4 else 0
        if kind == 0:
            p = 0
        elif kind == 1:
            p = a
        elif kind == 2:
            p = b
        elif kind == 3:
            p = (a + b) // 2
        else:
            pa, pb, pc = abs(b - c), abs(a - c), abs(a + b - 2 * c)
            p = a if pa <= pb and pa <= pc else b if pb <= pc else c
        out[i] = (v - p) & 0xFF
    return bytes(out)


def png_bytes(pixels):
    """8-bit RGBA; the rows unfiltered or each with its best filter, whichever
    zlib packs smaller (flat drawings pack best unfiltered)."""
    size = len(pixels)
    plain = bytearray()
    adaptive = bytearray()
    above = bytes(4 * size)
    for row in pixels:
        line = b"".join(bytes(pixel) for pixel in row)
        plain += b"\x00" + line
        candidates = [png_filtered(kind, line, above) for kind in range(5)]
        best = min(range(5), key=lambda k: sum(v if v < 128 else 256 - v for v in candidates[k]))
        adaptive += bytes((best,)) + candidates[best]
        above = line
    data = min((zlib.compress(bytes(raw), 9) for raw in (plain, adaptive)), key=len)

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", data) + chunk(b"IEND", b""))


def dib_bytes(pixels):
    """A 32-bit icon image: BGRA bottom-up, then the AND mask, set where the
    picture is wholly transparent, for whatever reads the mask alone."""
    size = len(pixels)
    mask_stride = ((size + 31) // 32) * 4
    colour_plane = bytearray()
    mask_plane = bytearray()
    for row in reversed(pixels):  # bottom-up
        mask = bytearray(mask_stride)
        for x, (r, g, b, a) in enumerate(row):
            colour_plane += bytes((b, g, r, a))
            if a == 0:
                mask[x // 8] |= 0x80 >> (x % 8)
        mask_plane += mask
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0,
                         len(colour_plane) + len(mask_plane), 0, 0, 0, 0)
    return header + bytes(colour_plane) + bytes(mask_plane)


def image_bytes(pixels):
    return png_bytes(pixels) if len(pixels) >= 48 else dib_bytes(pixels)


def group_bytes(images, first_id):
    """The icon group: a directory of its images by resource id."""
    group = struct.pack("<HHH", 0, 1, len(images))
    for k, (pixels, blob) in enumerate(images):
        size = len(pixels) % 256  # 0 stands for 256
        group += struct.pack("<BBBBHHIH", size, size, 0, 0, 1, 32, len(blob), first_id + k)
    return group


# (drawing, file name, the icon ids that show it)
ICONS = [
    ("stopwatch", "IDI_STOPWATCH IDI_STOPWATCH_SMALL"),
    ("hourglass", "IDI_HOURGLASS"),
]

RC_HEAD = """// Written by make_icons.py: run it again after changing a drawing.
// Each image is an icon image resource (RT_ICON, 3) of its own id, each icon
// a group of images (RT_GROUP_ICON, 14) that names them by id.
"""


def preview_bytes(pixels):
    size = len(pixels)
    scale = max(1, 128 // size)
    out = []
    for y in range(size * scale):
        row = []
        for x in range(size * scale):
            r, g, b, a = pixels[y // scale][x // scale]
            checker = (200, 220, 200) if ((x // 8) + (y // 8)) % 2 else (235, 245, 235)
            row.append(tuple((c * a + k * (255 - a)) // 255 for c, k in zip((r, g, b), checker))
                       + (255,))
        out.append(row)
    return png_bytes(out)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    preview = None
    if len(sys.argv) == 3 and sys.argv[1] == "--preview":
        preview = sys.argv[2]
        os.makedirs(preview, exist_ok=True)
    os.makedirs(os.path.join(here, "icons"), exist_ok=True)
    rc = RC_HEAD
    next_id = 1
    for name, icon_ids in ICONS:
        draw = globals()[name]
        images = [(pixels, image_bytes(pixels)) for pixels in (draw(size) for size in SIZES)]
        for k, (pixels, blob) in enumerate(images):
            file_name = "icons/%s_%d.bin" % (name, len(pixels))
            with open(os.path.join(here, file_name), "wb") as f:
                f.write(blob)
            rc += '%-3d 3 "%s"\n' % (next_id + k, file_name)
        with open(os.path.join(here, "icons/%s.group" % name), "wb") as f:
            f.write(group_bytes(images, next_id))
        for icon in icon_ids.split():
            rc += '%s 14 "icons/%s.group"\n' % (icon, name)
        next_id += len(images)
        if preview:
            for pixels, _ in images:
                path = os.path.join(preview, "%s_%d.png" % (name, len(pixels)))
                with open(path, "wb") as f:
                    f.write(preview_bytes(pixels))
    with open(os.path.join(here, "icons.rc"), "w") as f:
        f.write(rc)


if __name__ == "__main__":
    main()
