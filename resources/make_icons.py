#!/usr/bin/env python3
"""Draws the program's icons as 16-colour .ico files beside this script.

    stopwatch.ico        32 x 32  the program's icon (500)
    stopwatch_small.ico  16 x 16  tray and small icon (501)
    hourglass.ico        32 x 32  message box (502)

Usage: python3 make_icons.py [--preview DIR]
With --preview, also writes each icon enlarged eight times as a PPM image on
a checkerboard, to look at without a Windows machine.

Each picture is a scene of simple shapes in pixel coordinates (the point
(0, 0) is the top-left corner of the first pixel). A pixel is sampled 5 x 5
times and takes the colour most of its samples fall on; where an outline only
grazes a light fill, the pixel turns grey instead, which smooths the curves
as far as sixteen colours allow. The files hold one 4-bit image each: the
standard VGA palette, the colour plane bottom-up and the 1-bit AND mask for
the transparent pixels, which is what every version of Windows reads.
"""
import math
import os
import struct
import sys

# The standard 16-colour palette, as (r, g, b).
PALETTE = [
    (0x00, 0x00, 0x00), (0x80, 0x00, 0x00), (0x00, 0x80, 0x00), (0x80, 0x80, 0x00),
    (0x00, 0x00, 0x80), (0x80, 0x00, 0x80), (0x00, 0x80, 0x80), (0xC0, 0xC0, 0xC0),
    (0x80, 0x80, 0x80), (0xFF, 0x00, 0x00), (0x00, 0xFF, 0x00), (0xFF, 0xFF, 0x00),
    (0x00, 0x00, 0xFF), (0xFF, 0x00, 0xFF), (0x00, 0xFF, 0xFF), (0xFF, 0xFF, 0xFF),
]
BLACK, MAROON, PURPLE, SILVER, GREY, RED, FUCHSIA, WHITE = 0, 1, 5, 7, 8, 9, 13, 15
CLEAR = None  # transparent
LIGHT = {WHITE, SILVER}
SAMPLES = 5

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


def render(size, scene):
    """scene: list of (shape, colour), later entries drawn over earlier ones."""
    pixels = []
    for py in range(size):
        row = []
        for px in range(size):
            counts = {}
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x = px + (sx + 0.5) / SAMPLES
                    y = py + (sy + 0.5) / SAMPLES
                    colour = CLEAR
                    for shape, c in scene:
                        if shape(x, y):
                            colour = c
                    counts[colour] = counts.get(colour, 0) + 1
            row.append(pick(counts))
        pixels.append(row)
    return pixels


def pick(counts):
    total = SAMPLES * SAMPLES
    colour = max(counts, key=lambda c: (counts[c], c is not CLEAR))
    black = counts.get(BLACK, 0)
    light = sum(counts.get(c, 0) for c in LIGHT)
    # An outline that covers a fair part of a pixel over a light fill: grey,
    # so that curves do not break up into steps.
    if colour in LIGHT and black >= total * 0.3:
        return GREY
    if colour == BLACK and light >= total * 0.45 and counts.get(CLEAR, 0) == 0:
        return GREY
    return colour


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


def ico_bytes(pixels):
    size = len(pixels)
    colour_stride = ((size * 4 + 31) // 32) * 4
    mask_stride = ((size + 31) // 32) * 4
    colour_plane = bytearray()
    mask_plane = bytearray()
    for row in reversed(pixels):  # bottom-up
        packed = bytearray(colour_stride)
        mask = bytearray(mask_stride)
        for x, c in enumerate(row):
            index = 0 if c is CLEAR else c
            packed[x // 2] |= index << (4 if x % 2 == 0 else 0)
            if c is CLEAR:
                mask[x // 8] |= 0x80 >> (x % 8)
        colour_plane += packed
        mask_plane += mask
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 4, 0,
                         len(colour_plane) + len(mask_plane), 0, 0, 16, 0)
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in PALETTE)
    image = header + palette + bytes(colour_plane) + bytes(mask_plane)
    directory = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", size, size, 16, 0, 1, 4, len(image), 6 + 16)
    return directory + entry + image


def preview_bytes(pixels, scale=8):
    size = len(pixels)
    out = bytearray(b"P6 %d %d 255\n" % (size * scale, size * scale))
    for y in range(size * scale):
        for x in range(size * scale):
            c = pixels[y // scale][x // scale]
            if c is CLEAR:
                checker = ((x // 8) + (y // 8)) % 2
                out += bytes((200, 220, 200) if checker else (235, 245, 235))
            else:
                out += bytes(PALETTE[c])
    return bytes(out)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    preview = None
    if len(sys.argv) == 3 and sys.argv[1] == "--preview":
        preview = sys.argv[2]
        os.makedirs(preview, exist_ok=True)
    icons = {
        "stopwatch": stopwatch(32),
        "stopwatch_small": stopwatch(16),
        "hourglass": hourglass(32),
    }
    for name, pixels in icons.items():
        with open(os.path.join(here, name + ".ico"), "wb") as f:
            f.write(ico_bytes(pixels))
        if preview:
            with open(os.path.join(preview, name + ".ppm"), "wb") as f:
                f.write(preview_bytes(pixels))


if __name__ == "__main__":
    main()
