"""Toolbar pictures: each command's picture and, one resource number higher, its greyed form."""

import math

from palette import BLUE, BLUE_LIGHT, GREEN, INK, LINE, PAPER, RED, SLATE, WHITE, darker, lighter
from registry import toolbar
from shapes import (PAGE_OUTLINE, arrow, badge, cross, excluded_mark, folder, minus, page, pane, plus,
                    side_bar, text_lines, warning_sign)

FOLDER = (245, 190, 60)


@toolbar(105)
def new(c):
    page(c, 1, 0, 13, 16)
    badge(c, 11.5, 11.5, 4.5, GREEN)
    plus(c, 11.5, 11.5, 2.5)


@toolbar(107)
def open_(c):
    folder(c, FOLDER, 0, 2, 15, 14, open_=True)


def floppy(c, x0=1, y0=1, x1=15, y1=15, color=BLUE):
    edge = darker(color, 0.65)
    w = x1 - x0
    c.poly([(x0, y0), (x1 - 2, y0), (x1, y0 + 2), (x1, y1), (x0, y1)], color, edge)
    c.rect(x0 + w * 0.22, y0, x1 - w * 0.22, y0 + (y1 - y0) * 0.36, lighter(color, 0.8), edge)
    c.fill_rect(x1 - w * 0.4, y0 + 1, x1 - w * 0.29, y0 + (y1 - y0) * 0.3, color)
    c.rect(x0 + w * 0.15, y0 + (y1 - y0) * 0.55, x1 - w * 0.15, y1, PAPER, edge)


@toolbar(109)
def save(c):
    floppy(c)


def pencil(c, x0, y0, x1, y1):
    """A pencil from its tail (x0, y0) to its tip (x1, y1)."""
    dx, dy = x1 - x0, y1 - y0
    n = math.hypot(dx, dy)
    ux, uy = dx / n, dy / n
    px, py = -uy * 1.3, ux * 1.3
    tip = 2.6
    bx, by = x1 - ux * tip, y1 - uy * tip
    c.poly([(x0 + px, y0 + py), (bx + px, by + py), (x1, y1), (bx - px, by - py), (x0 - px, y0 - py)],
           (240, 170, 40), darker((240, 170, 40), 0.55))
    c.poly([(bx + px * 0.5, by + py * 0.5), (x1, y1), (bx - px * 0.5, by - py * 0.5)], INK, None)


@toolbar(111)
def save_as(c):
    floppy(c, 0, 0, 12, 12)
    pencil(c, 15.5, 6, 8.5, 15)


@toolbar(158)
def kept_versions(c):
    # Older copies put aside in a box, and a green badge with an arrow turning back.
    page(c, 3, 0, 12, 10, fold=3, fill=lighter(SLATE, 0.85))
    page(c, 0, 2, 9, 12, fold=3)
    text_lines(c, 1.8, 7, (6, 8.5), color=BLUE_LIGHT)
    c.rect(0.5, 10.5, 13.5, 15.5, FOLDER, darker(FOLDER, 0.6))
    c.fill_rect(4, 12.3, 10, 13.5, darker(FOLDER, 0.7))
    badge(c, 12, 5, 4, GREEN)
    c.arc(12, 5, 2.2, 200, 470, WHITE, w=1.3, cap="butt")
    c.poly([(8.9, 4.2), (11.3, 4.6), (9.8, 6.9)], WHITE, None)


@toolbar(113)
def include_exclude(c):
    col = BLUE
    c.poly([(1, 2), (15, 2), (9.5, 8.5), (9.5, 14), (6.5, 15.5), (6.5, 8.5)], col, darker(col, 0.6))
    c.fill_rect(2.5, 3, 13.5, 4, lighter(col, 0.5))


def direction(c, which):
    """The two sides and an arrow toward the side that changes; at small sizes the sides are bars."""
    if c.small:
        c.rect(0, 2, 2, 14, SLATE, None)
        c.rect(14, 2, 16, 14, SLATE, None)
        arrow(c, which, BLUE, 3, 13, 8, shaft=2 if which == "both" else 4, head=8, head_len=4)
    else:
        pane(c, 0, 2, 5, 14)
        pane(c, 11, 2, 16, 14)
        arrow(c, which, BLUE, 2, 14, 8.5, shaft=3, head=7, head_len=3.5)


@toolbar(115)
def left_like_right(c):
    direction(c, "left")


@toolbar(117)
def both_equal(c):
    direction(c, "both")


@toolbar(119)
def right_like_left(c):
    direction(c, "right")


def round_arrow(c, cx, cy, r, a0, a1, color, w):
    """An arc from a0 to a1 degrees ending in a head pointing along the turn."""
    c.arc(cx, cy, r, a0, a1, color, w=w, cap="butt")
    a = math.radians(a1)
    ex, ey = cx + r * math.cos(a), cy + r * math.sin(a)
    tx, ty = -math.sin(a), math.cos(a)
    nx, ny = math.cos(a), math.sin(a)
    h = w * 1.25
    c.poly([(ex + nx * h, ey + ny * h), (ex + tx * h * 1.4, ey + ty * h * 1.4), (ex - nx * h, ey - ny * h)],
           color, None)


@toolbar(121)
def synchronize(c):
    col = darker(GREEN, 0.85)
    w = 2.6 if c.small else 2.2
    round_arrow(c, 8, 8, 5.2, 200, 340, col, w)
    round_arrow(c, 8, 8, 5.2, 20, 160, col, w)


@toolbar(123)
def stop(c):
    k = 4.4
    pts = []
    for i in range(8):
        a = math.radians(22.5 + 45 * i)
        pts.append((8 + 7.6 * math.cos(a), 8 + 7.6 * math.sin(a)))
    c.poly(pts, RED, darker(RED, 0.65))
    c.fill_rect(8 - k, 7, 8 + k, 9, WHITE)


@toolbar(125)
def compare_content(c):
    page(c, 0, 0, 10, 13, fold=3)
    text_lines(c, 2, 8, (4.5, 6.5, 8.5), color=BLUE_LIGHT)
    c.circle(10, 10, 3.8, lighter(BLUE, 0.85), SLATE, width=c.px(1.3))
    c.stroke([(12.8, 12.8), (15.2, 15.2)], SLATE, w=2, cap="butt")


@toolbar(127)
def compare_time(c):
    c.circle(8, 8, 7.5, PAPER, BLUE, width=2 if c.small else c.px(1.3))
    c.stroke([(8, 3.5), (8, 8), (11.5, 10)], INK, w=1.3 if not c.small else 1, join="miter", cap="butt")
    if not c.small:
        for i in range(12):
            a = math.radians(i * 30)
            c.stroke([(8 + 5.4 * math.cos(a), 8 + 5.4 * math.sin(a)),
                      (8 + 6.1 * math.cos(a), 8 + 6.1 * math.sin(a))], SLATE, w=0.6, cap="butt")


@toolbar(129)
def help_(c):
    c.circle(8, 8, 7.4, BLUE, darker(BLUE, 0.65))
    c.question_mark(8, 8, 8, WHITE)


@toolbar(132)
def show_all(c):
    for i, col in enumerate((BLUE, LINE, RED)):
        y = 1.5 + i * 4.5
        c.rect(1, y, 5, y + 4, col, r=0.4)
        c.fill_rect(7, y + 1.5, 15, y + 2.5, SLATE)


@toolbar(134)
def show_differences(c):
    """Only the rows that change: arrows both ways, no equal rows."""
    arrow(c, "right", BLUE, 0, 7, 4, shaft=2, head=6, head_len=3)
    c.fill_rect(9, 3.5, 16, 4.5, SLATE)
    arrow(c, "left", BLUE, 0, 7, 12, shaft=2, head=6, head_len=3)
    c.fill_rect(9, 11.5, 16, 12.5, SLATE)


@toolbar(140)
def show_warnings(c):
    for i in range(3):
        y = 1.5 + i * 4.5
        c.fill_rect(7, y + 1.5, 15, y + 2.5, LINE)
    warning_sign(c, 1, 1.5, 15, 14.5)


@toolbar(136)
def open_all_folders(c):
    folder(c, FOLDER, 0, 3, 13, 14, open_=True)
    badge(c, 12, 4, 3.8, BLUE)
    plus(c, 12, 4, 2.2, t=0.6 if not c.small else 0.5)


@toolbar(138)
def close_all_folders(c):
    folder(c, FOLDER, 0, 3, 13, 14)
    badge(c, 12, 4, 3.8, BLUE)
    minus(c, 12, 4, 2.2, t=0.6 if not c.small else 0.5)


@toolbar(142)
def copy_right_to_left(c):
    page(c, 5, 0, 16, 16)
    arrow(c, "left", BLUE, 0, 13, 9, shaft=4, head=9, head_len=4.5)


@toolbar(144)
def copy_left_to_right(c):
    page(c, 0, 0, 11, 16)
    arrow(c, "right", BLUE, 3, 16, 9, shaft=4, head=9, head_len=4.5)


@toolbar(146)
def delete_left(c):
    side_bar(c, "left", SLATE)
    cross(c, RED, 9.5, 8, 5.5, 1.6)


@toolbar(148)
def delete_right(c):
    side_bar(c, "right", SLATE)
    cross(c, RED, 6.5, 8, 5.5, 1.6)


def launch(c, x0, y0, x1, y1):
    """The open-in-its-program sign: a box with an arrow leaving it up and to the right."""
    c.rect(x0, y0 + 3, x1 - 3, y1, PAPER, PAGE_OUTLINE)
    col = BLUE
    c.stroke([(x0 + 3, y1 - 3), (x1 - 1.5, y0 + 1.5)], col, w=2, cap="butt")
    c.poly([(x1 - 5, y0), (x1, y0), (x1, y0 + 5)], col, None)


@toolbar(150)
def open_left(c):
    side_bar(c, "left", SLATE)
    launch(c, 4.5, 1, 16, 15)


@toolbar(152)
def open_right(c):
    side_bar(c, "right", SLATE)
    launch(c, 0, 1, 11.5, 15)


@toolbar(154)
def exclude_temporarily(c):
    page(c, 0, 0, 11, 14, fold=3)
    excluded_mark(c, 10.5, 10.5, 5.2)



@toolbar(160)
def ignore_hour(c):
    # A clock whose hour hand moved one step, and an equals sign: an hour off is no change.
    c.circle(7, 7, 6.2, PAPER, BLUE, width=c.px(1.2))
    c.stroke([(7, 3.2), (7, 7), (10.2, 5.2)], INK, w=1, join="miter", cap="butt")
    c.arc(7, 7, 4.4, 270, 300, GREEN, w=1.3, cap="butt")
    c.fill_rect(9.5, 11, 15.5, 12.4, GREEN)
    c.fill_rect(9.5, 13.6, 15.5, 15, GREEN)


@toolbar(156)
def use_history(c):
    # A page that remembers: a clock face with an arrow turning back round it.
    page(c, 0, 0, 11, 14, fold=3)
    text_lines(c, 2, 8, (5, 7.5), color=BLUE_LIGHT)
    c.circle(11, 11, 4.6, PAPER, BLUE, width=c.px(1.2))
    c.stroke([(11, 8.6), (11, 11), (12.8, 12.2)], INK, w=1, join="miter", cap="butt")
    c.arc(11, 11, 6.2, 200, 330, GREEN, w=1.3, cap="butt")
    arrow_tip = (11 + 6.2 * math.cos(math.radians(200)), 11 + 6.2 * math.sin(math.radians(200)))
    c.poly([(arrow_tip[0] - 1.8, arrow_tip[1] - 0.6), (arrow_tip[0] + 1.6, arrow_tip[1] - 0.8),
            (arrow_tip[0] - 0.2, arrow_tip[1] + 1.8)], GREEN, None)
