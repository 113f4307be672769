"""Parts that several pictures share: pages, folders, arrows, crosses, signs. All coordinates are
design units of a 16 x 16 picture."""

import math

from palette import (BLUE, GREEN_DARK, INK, LINE, PAPER, PAPER_SHADE, RED, WHITE, YELLOW, darker,
                     lighter)

PAGE_OUTLINE = (120, 130, 150)


def page(c, x0=2, y0=0, x1=14, y1=16, fold=4, fill=PAPER, outline=PAGE_OUTLINE):
    """A sheet of paper with its top right corner folded."""
    c.poly([(x0, y0), (x1 - fold, y0), (x1, y0 + fold), (x1, y1), (x0, y1)], fill, outline)
    c.poly([(x1 - fold, y0), (x1, y0 + fold), (x1 - fold, y0 + fold)], PAPER_SHADE, outline)


def text_lines(c, x0, x1, ys, color=LINE, w=1.0, short_last=True):
    for i, y in enumerate(ys):
        end = x1 - 3 if (short_last and i == len(ys) - 1 and len(ys) > 1) else x1
        c.hline(x0, end, y, color, w)


def band(c, text, color, x0=0, x1=16, y0=8, y1=15, ink=WHITE):
    """The coloured label of a file type across the lower part of its page."""
    c.rect(x0, y0, x1, y1, color, darker(color, 0.75), r=0.6)
    c.label(text, (x0 + x1) / 2.0, y0 + 1, ink, size=4.2, max_width=x1 - x0 - 2)


def folder(c, fill, x0=1, y0=2, x1=15, y1=14, open_=False):
    """A folder seen from the front; the open form tilts its front flap back."""
    back = darker(fill, 0.82)
    edge = darker(fill, 0.6)
    c.poly([(x0, y0), (x0 + 5, y0), (x0 + 7, y0 + 2), (x1, y0 + 2), (x1, y1), (x0, y1)], back, edge)
    if open_:
        c.rect(x0 + 2, y0 + 3, x1 - 1, y1 - 2, PAPER, LINE)
        c.poly([(x0, y1), (x0 + 2.5, y0 + 5), (x1 + 1, y0 + 5), (x1 - 1.5, y1)], fill, edge)
    else:
        c.rect(x0, y0 + 4, x1, y1, fill, edge)


def arrow(c, direction, color, x0=1, x1=15, yc=8, shaft=4, head=8, head_len=None, outline=None):
    """A flat arrow from x0 to x1 (direction "right", "left" or "both") around the line yc."""
    if head_len is None:
        head_len = head / 2.0
    t = shaft / 2.0
    h = head / 2.0
    if direction == "right":
        pts = [(x0, yc - t), (x1 - head_len, yc - t), (x1 - head_len, yc - h), (x1, yc),
               (x1 - head_len, yc + h), (x1 - head_len, yc + t), (x0, yc + t)]
    elif direction == "left":
        pts = [(x1, yc - t), (x0 + head_len, yc - t), (x0 + head_len, yc - h), (x0, yc),
               (x0 + head_len, yc + h), (x0 + head_len, yc + t), (x1, yc + t)]
    else:
        pts = [(x0, yc), (x0 + head_len, yc - h), (x0 + head_len, yc - t), (x1 - head_len, yc - t),
               (x1 - head_len, yc - h), (x1, yc), (x1 - head_len, yc + h), (x1 - head_len, yc + t),
               (x0 + head_len, yc + t), (x0 + head_len, yc + h)]
    c.poly(pts, color, darker(color, 0.7) if outline is None else outline)


def cross(c, color=RED, cx=8, cy=8, r=6, t=1.6):
    """A thick diagonal cross centred on (cx, cy), arms r long and 2t thick."""
    d = t * math.sqrt(2)  # how far a 45 degree edge of an arm 2t thick reaches along each axis
    pts = [(cx - r, cy - r + d), (cx - r + d, cy - r), (cx, cy - d), (cx + r - d, cy - r),
           (cx + r, cy - r + d), (cx + d, cy), (cx + r, cy + r - d), (cx + r - d, cy + r),
           (cx, cy + d), (cx - r + d, cy + r), (cx - r, cy + r - d), (cx - d, cy)]
    c.poly(pts, color, darker(color, 0.7))


def warning_sign(c, x0=0.5, y0=1, x1=15.5, y1=15, fill=YELLOW):
    """A triangle with an exclamation mark."""
    cx = (x0 + x1) / 2.0
    c.poly([(cx, y0), (x1, y1), (x0, y1)], fill, darker(fill, 0.62))
    h = y1 - y0
    c.rect(cx - 1, y0 + h * 0.33, cx + 1, y0 + h * 0.7, INK, None)
    c.rect(cx - 1, y0 + h * 0.78, cx + 1, y1 - h * 0.08, INK, None)


def exclamation(c, cx, y0, y1, color=WHITE):
    h = y1 - y0
    c.rect(cx - 1, y0, cx + 1, y0 + h * 0.62, color, None)
    c.rect(cx - 1, y1 - h * 0.25, cx + 1, y1, color, None)


def excluded_mark(c, cx=8, cy=8, r=6.5, color=GREEN_DARK):
    """A ring with a bar across it: set aside for now."""
    w = 2.0 if c.small else 1.8
    c.circle(cx, cy, r, WHITE, color, width=c.px(w))
    d = (r - 1.2) / math.sqrt(2)
    c.stroke([(cx - d, cy + d), (cx + d, cy - d)], color, w=w, cap="butt")


def badge(c, cx, cy, r, fill):
    c.circle(cx, cy, r, fill, darker(fill, 0.7))


def plus(c, cx, cy, r, color=WHITE, t=1.0):
    c.fill_rect(cx - r, cy - t, cx + r, cy + t, color)
    c.fill_rect(cx - t, cy - r, cx + t, cy + r, color)


def minus(c, cx, cy, r, color=WHITE, t=1.0):
    c.fill_rect(cx - r, cy - t, cx + r, cy + t, color)


def side_bar(c, side, color=BLUE):
    """The mark of the side an item command acts on: a bar along that edge."""
    if side == "left":
        c.rect(0, 1, 3, 15, color, r=0.5)
    else:
        c.rect(13, 1, 16, 15, color, r=0.5)


def pane(c, x0, y0, x1, y1, fill=PAPER):
    """One side of the comparison: a small window with a title strip."""
    c.rect(x0, y0, x1, y1, fill, PAGE_OUTLINE)
    c.fill_rect(x0 + 1, y0 + 1, x1 - 1, y0 + 3, lighter(BLUE, 0.35))
