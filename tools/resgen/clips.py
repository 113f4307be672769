"""Animation clips shown while a job runs: 503 while comparing (a lens going over both folders), 500,
501 and 502 while synchronizing (files moving in the direction of the sync)."""

import math
from collections import Counter

import avifile
from canvas import Canvas
from palette import BACKGROUND, BLUE, GREEN, INK, LINE, SLATE, darker, lighter
from shapes import folder, page

WIDTH = 336
HEIGHT = 112
FRAMES = 16
MS_PER_FRAME = 90
FOLDER = (245, 190, 60)

# Design units: the frame is 16 units high and 48 wide (7 pixels each).
LEFT = (2, 3, 14, 15)
RIGHT = (34, 3, 46, 15)


def scene(c):
    c.fill_rect(0, 0, 48, 16, BACKGROUND)
    for x0, y0, x1, y1 in (LEFT, RIGHT):
        folder(c, FOLDER, x0, y0, x1, y1, open_=True)


def small_page(c, x, y, color=BLUE):
    page(c, x - 2.2, y - 2.8, x + 2.2, y + 2.8, fold=1.5)
    c.hline(x - 1.3, x + 0.6, y - 0.9, LINE, w=0.4)
    c.fill_rect(x - 1.4, y + 0.5, x + 1.4, y + 1.7, color)


def moving_files(c, frame, direction, lift, count=3, color=BLUE):
    """Pages leaving one folder and landing in the other along an arc lift units high."""
    x_from, x_to = (10.0, 38.0) if direction == "right" else (38.0, 10.0)
    for k in range(count):
        t = ((frame / float(FRAMES)) + k / float(count)) % 1.0
        x = x_from + (x_to - x_from) * t
        y = 8.5 - lift * math.sin(math.pi * t)
        small_page(c, x, y, color)


def front_flaps(c):
    """The folders' front flaps again, so that files sink into them and rise out of them."""
    for x0, y0, x1, y1 in (LEFT, RIGHT):
        c.poly([(x0, y1), (x0 + 2.5, y0 + 5), (x1 + 1, y0 + 5), (x1 - 1.5, y1)], FOLDER, darker(FOLDER, 0.6))


def draw_sync(c, frame, direction):
    scene(c)
    if direction == "both":
        moving_files(c, frame, "right", 6.5, 2)
        moving_files(c, frame, "left", 2.5, 2, GREEN)
    else:
        moving_files(c, frame, direction, 6)
    front_flaps(c)


def draw_compare(c, frame):
    scene(c)
    # Rows of both folders light up as the lens passes over them.
    t = frame / float(FRAMES)
    pos = 0.5 - 0.5 * math.cos(2 * math.pi * t)
    lens_x = 8 + (40 - 8) * pos
    for x0, y0, x1, y1 in (LEFT, RIGHT):
        for r in range(3):
            y = y0 + 6 + r * 2
            near = abs(lens_x - (x0 + x1) / 2.0) < 7
            c.hline(x0 + 3, x1 - 3, y, BLUE if near else LINE)
    c.hline(16, 32, 9, lighter(SLATE, 0.6))
    cx, cy = lens_x, 7.5
    c.circle(cx, cy, 3.6, lighter(BLUE, 0.85), SLATE, width=c.px(0.7))
    c.stroke([(cx + 2.6, cy + 2.6), (cx + 5, cy + 5)], INK, w=1.3, cap="round")


DRAWINGS = {
    500: lambda c, f: draw_sync(c, f, "left"),
    501: lambda c, f: draw_sync(c, f, "both"),
    502: lambda c, f: draw_sync(c, f, "right"),
    503: draw_compare,
}
CLIPS = set(DRAWINGS)


def frame_pixels(rid, frame):
    c = Canvas(WIDTH, HEIGHT)
    DRAWINGS[rid](c, frame)
    c.surface.flush()
    data = bytes(c.surface.get_data())
    stride = c.surface.get_stride()
    rows = []
    for y in range(HEIGHT):
        line = data[y * stride:y * stride + WIDTH * 4]
        rows.append([(line[x + 2], line[x + 1], line[x]) for x in range(0, WIDTH * 4, 4)])
    return rows


def avi(rid):
    frames = [frame_pixels(rid, f) for f in range(FRAMES)]
    counts = Counter(px for rows in frames for row in rows for px in row)
    # The background first: the control takes the colour of the first pixel as transparent.
    palette = [tuple(BACKGROUND)] + [col for col, _ in counts.most_common() if col != tuple(BACKGROUND)][:255]
    index = {col: i for i, col in enumerate(palette)}

    def nearest(col):
        if col not in index:
            best = min(range(len(palette)), key=lambda i: sum((a - b) ** 2 for a, b in zip(palette[i], col)))
            index[col] = best
        return index[col]

    indexed = [[[nearest(px) for px in row] for row in rows] for rows in frames]
    return avifile.write_avi(WIDTH, HEIGHT, palette, indexed, MS_PER_FRAME)

