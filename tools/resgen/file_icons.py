"""File-type pictures of the comparison view (view icons 0 to 44) and their grey forms."""

import math

from palette import (BLUE, BLUE_LIGHT, BLUE_PALE, BROWN, GREEN, GREEN_DARK, INK, LINE, ORANGE, PAPER, PURPLE,
                     RED, SLATE, TEAL, WHITE, YELLOW, darker, lighter)
from registry import view
from shapes import band, page, text_lines

def code_page(c, text, color):
    """A page of source text with its language across the bottom."""
    page(c)
    c.hline(4, 9, 3.5, LINE)
    c.hline(5, 11, 5.5, LINE)
    band(c, text, color)


def glyph_page(c, text, color, glyph):
    """A document of some application: its own small picture above its label."""
    page(c)
    glyph(c, color)
    band(c, text, color)


# Small pictures for the documents of other applications, in the space above the label.

def g_wave(c, color):
    pts = [(3.5 + i * 0.5, 4.5 - 2.0 * math.sin(i * 0.5 * 1.1)) for i in range(14)]
    c.stroke(pts, color, w=1.0)


def g_vane(c, color):
    c.poly([(3, 4), (7, 1.5), (7, 3), (10, 3), (10, 5), (7, 5), (7, 6.5)], color)


def g_lens(c, color):
    c.circle(5.5, 4, 2.3, WHITE, color, width=c.px(1))
    c.stroke([(7.3, 5.8), (9.2, 7.2)], color, w=1.4, cap="butt")


def g_bolt(c, color):
    c.poly([(7, 1), (4, 5), (6.5, 5), (5, 8), (9.5, 3.5), (7, 3.5), (8.5, 1)], color)


def g_leaf(c, color):
    c.ellipse(6.5, 4.5, 3.2, 2.2, color)
    c.stroke([(3.5, 6.5), (9, 3)], WHITE, w=0.7)


def g_gauge(c, color):
    c.arc(6.5, 6.5, 3.6, 180, 360, color, w=1.4, cap="butt")
    c.stroke([(6.5, 6.5), (8.5, 3.8)], INK, w=1.0)


def g_tree(c, color):
    c.fill_rect(5, 1.5, 8, 3.5, color)
    c.fill_rect(3, 5.5, 6, 7.5, color)
    c.fill_rect(7, 5.5, 10, 7.5, color)
    c.vline(6.5, 3.5, 5.5, color)
    c.hline(4.5, 8.5, 5, color, w=0.6)


def g_cube(c, color):
    c.poly([(6.5, 1), (10, 2.6), (6.5, 4.2), (3, 2.6)], lighter(color, 0.45), darker(color, 0.7))
    c.poly([(3, 2.6), (6.5, 4.2), (6.5, 8), (3, 6.4)], color, darker(color, 0.7))
    c.poly([(6.5, 4.2), (10, 2.6), (10, 6.4), (6.5, 8)], darker(color, 0.8), darker(color, 0.7))


def g_chart(c, color):
    c.stroke([(3.5, 7), (5.5, 4.5), (7.5, 5.5), (9.5, 2)], color, w=1.2, join="miter")


def g_nib(c, color):
    c.poly([(6.5, 1), (9.5, 5), (6.5, 8), (3.5, 5)], color)
    c.vline(6.5, 4, 8, WHITE)


def g_brush(c, color):
    c.stroke([(9.5, 1.5), (6, 5)], BROWN, w=1.2, cap="butt")
    c.circle(5, 6, 1.8, color, None)


def g_play(c, color):
    c.poly([(4.5, 1.5), (9.5, 4.5), (4.5, 7.5)], color)


def g_sigma(c, color):
    c.stroke([(9, 2), (4, 2), (7, 4.5), (4, 7), (9, 7)], color, w=1.2, join="miter", cap="butt")


def g_scope(c, color):
    c.rect(3, 1, 10, 8, lighter(color, 0.7), darker(color, 0.75))
    c.stroke([(4, 5.5), (5.5, 3), (7, 6), (8.5, 3.5), (9.2, 4.5)], darker(color, 0.6), w=0.8)


def g_anchor_curve(c, color):
    c.stroke([(3.5, 7), (4.5, 2.5), (8.5, 2.5), (9.5, 7)], color, w=1.0)
    c.rect(5.5, 1, 7.5, 3, WHITE, color)


def g_layers(c, color):
    c.poly([(6.5, 1), (10, 3), (6.5, 5), (3, 3)], lighter(color, 0.5), darker(color, 0.7))
    c.stroke([(3, 5), (6.5, 7), (10, 5)], color, w=1.0, join="miter")


def g_curve(c, color):
    c.stroke([(3.5, 7), (5, 2), (7.5, 7.5), (9.5, 2)], color, w=1.0)


@view(0)
def generic(c):
    page(c)


@view(1)
def css(c):
    code_page(c, "CSS", TEAL)


@view(2)
def csharp(c):
    code_page(c, "C#", GREEN)


def cylinder(c, color, x0=2.5, x1=13.5, y0=1, y1=15, rings=2):
    cx = (x0 + x1) / 2.0
    rx = (x1 - x0) / 2.0
    ry = 2.2
    edge = darker(color, 0.62)
    u, ox, oy = c.u, c.ox, c.oy
    ctx = c.c

    def body_path():
        ctx.new_path()
        ctx.move_to(x0 * u + ox, (y0 + ry) * u + oy)
        ctx.line_to(x0 * u + ox, (y1 - ry) * u + oy)
        ctx.save()
        ctx.translate(cx * u + ox, (y1 - ry) * u + oy)
        ctx.scale(rx * u, ry * u)
        ctx.arc_negative(0, 0, 1, math.pi, 0)
        ctx.restore()
        ctx.line_to(x1 * u + ox, (y0 + ry) * u + oy)
        ctx.close_path()

    body_path()
    c._fill_and_outline(color, edge)
    for i in range(1, rings + 1):
        yy = y0 + ry + (y1 - y0 - 2 * ry) * i / (rings + 1.0)
        ctx.save()
        ctx.new_path()
        ctx.translate(cx * u + ox, yy * u + oy)
        ctx.scale(rx * u, ry * u)
        ctx.arc_negative(0, 0, 1, math.pi, 0)
        ctx.restore()
        c.source(lighter(color, 0.45))
        ctx.set_line_width(c.px(1.0 if c.small else 0.8))
        ctx.stroke()
    c.ellipse(cx, y0 + ry, rx, ry, lighter(color, 0.45), edge)


@view(3)
def database(c):
    cylinder(c, BLUE)


@view(4)
def xml(c):
    page(c)
    c.pixel_text("<>", 7, 1.5, ORANGE) if c.small else c.text("</>", 7.5, 4.5, 3.6, ORANGE)
    band(c, "XML", ORANGE)


@view(5)
def cdr(c):
    glyph_page(c, "CDR", GREEN, g_nib)


@view(6)
def cpt(c):
    glyph_page(c, "CPT", PURPLE, g_brush)


@view(7)
def clk(c):
    glyph_page(c, "CLK", ORANGE, g_play)


@view(8)
def cpp(c):
    code_page(c, "C++", (50, 80, 170))


@view(9)
def c_source(c):
    code_page(c, "C", BLUE)


@view(10)
def m_file(c):
    glyph_page(c, "M", ORANGE, g_sigma)


@view(11)
def qev(c):
    glyph_page(c, "QEV", TEAL, g_wave)


@view(12)
def zaw(c):
    glyph_page(c, "ZAW", BLUE, g_vane)


@view(13)
def zom(c):
    glyph_page(c, "ZOM", PURPLE, g_lens)


@view(14)
def jep(c):
    glyph_page(c, "JEP", ORANGE, g_bolt)


def gear(c, cx, cy, r, color, teeth=8):
    pts = []
    ro, ri = r, r * 0.72
    for i in range(teeth * 4):
        a = 2 * math.pi * i / (teeth * 4) - math.pi / 2
        rr = ro if (i % 4) in (0, 1) else ri
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    c.c.new_path()
    for i, (x, y) in enumerate(pts):
        (c.c.move_to if i == 0 else c.c.line_to)(x * c.u + c.ox, y * c.u + c.oy)
    c.c.close_path()
    c._fill_and_outline(color, darker(color, 0.65))
    c.circle(cx, cy, r * 0.32, PAPER, darker(color, 0.65))


@view(15)
def library(c):
    page(c)
    gear(c, 8, 9.5, 5.2, SLATE)


@view(16)
def wuk(c):
    glyph_page(c, "WUK", GREEN, g_leaf)


def grid(c, x0, y0, x1, y1, cols, rows, color, header=None):
    if header is not None:
        c.fill_rect(x0, y0, x1, y0 + (y1 - y0) / rows, header)
    for i in range(cols + 1):
        c.vline(x0 + (x1 - x0) * i / cols + (0.5 if i < cols else -0.5), y0, y1, color)
    for j in range(rows + 1):
        c.hline(x0, x1, y0 + (y1 - y0) * j / rows + (0.5 if j < rows else -0.5), color)


@view(17)
def csv(c):
    page(c)
    grid(c, 3, 5, 13, 15, 2, 3, GREEN)
    if not c.small:
        c.text("CSV", 6.5, 2.6, 2.6, GREEN_DARK)


@view(18)
def program(c):
    c.rect(0.5, 2, 15.5, 14, PAPER, darker(BLUE, 0.8), r=0.8)
    c.fill_rect(1.5, 3, 14.5, 5.5, BLUE)
    c.fill_rect(2.5, 7, 7.5, 12, BLUE_PALE)
    c.hline(9, 13, 7.5, LINE)
    c.hline(9, 13, 9.5, LINE)
    c.hline(9, 12, 11.5, LINE)


@view(19)
def header(c):
    code_page(c, "H", PURPLE)


@view(20)
def web(c):
    edge = darker(BLUE, 0.7)
    c.circle(8, 8, 7.3, lighter(BLUE, 0.15), edge)
    white = lighter(BLUE, 0.75)
    w = 1.0 if c.small else 0.7
    c.ellipse(8, 8, 3.0, 6.6, None, white, width=c.px(w))
    c.vline(8, 1.2, 14.8, white, w=w)
    c.hline(1, 15, 8, white, w=w)
    c.hline(2.2, 13.8, 4.5, white, w=w)
    c.hline(2.2, 13.8, 11.5, white, w=w)
    c.circle(8, 8, 7.3, None, edge)


@view(21)
def picture(c):
    c.rect(0.5, 2, 15.5, 14, PAPER, (120, 130, 150))
    c.fill_rect(1.5, 3, 14.5, 13, (150, 200, 240))
    c.circle(5, 6, 1.8, YELLOW, None)
    c.poly([(1.5, 13), (6, 8), (9, 11), (11, 9), (14.5, 12.5), (14.5, 13)], GREEN, None)


@view(22)
def spreadsheet(c):
    c.rect(1, 1, 15, 15, GREEN, darker(GREEN, 0.7), r=1)
    w = lighter(GREEN, 0.8)
    for x in (5.5, 10.5):
        c.vline(x, 4, 14, w)
    for y in (4.5, 7.5, 10.5):
        c.hline(2, 14, y, w)
    if not c.small:
        c.text("XLS", 8, 2.6, 1.9, WHITE)


@view(23)
def presentation(c):
    c.rect(0.5, 1.5, 15.5, 11.5, PAPER, darker(ORANGE, 0.8))
    c.fill_rect(1.5, 2.5, 14.5, 4.5, ORANGE)
    c.fill_rect(3, 8, 5, 10.5, ORANGE)
    c.fill_rect(7, 6, 9, 10.5, darker(ORANGE, 0.8))
    c.fill_rect(11, 7, 13, 10.5, ORANGE)
    c.stroke([(8, 11.5), (5, 15)], SLATE, w=1.0, cap="butt")
    c.stroke([(8, 11.5), (11, 15)], SLATE, w=1.0, cap="butt")


@view(24)
def document(c):
    page(c)
    c.hline(4, 9, 2.5, BLUE, w=2)
    for y in (6.5, 8.5, 10.5):
        c.hline(4, 12, y, BLUE_LIGHT)
    c.hline(4, 9, 12.5, BLUE_LIGHT)


@view(25)
def project(c):
    col = PURPLE
    c.rect(1, 1, 8, 6, col, r=0.6)
    c.vline(4.5, 6, 13.5, darker(col, 0.8))
    c.hline(4.5, 8, 9.5, darker(col, 0.8))
    c.hline(4.5, 8, 13.0, darker(col, 0.8))
    c.rect(8, 7.5, 15, 11.5, lighter(col, 0.45), darker(col, 0.8), r=0.5)
    c.rect(8, 11.5 + 0.5, 15, 15.5, lighter(col, 0.45), darker(col, 0.8), r=0.5)


@view(26)
def pdf(c):
    page(c)
    c.hline(4, 9, 3.5, LINE)
    c.hline(4, 11, 5.5, LINE)
    band(c, "PDF", RED)


@view(27)
def resource_script(c):
    page(c)
    for i, col in enumerate((BLUE, RED, GREEN)):
        c.fill_rect(4 + i * 2.5, 3, 5.5 + i * 2.5, 5.5, col)
    band(c, "RC", SLATE)


@view(28)
def text(c):
    page(c)
    text_lines(c, 4, 12, (3.5, 5.5, 7.5, 9.5, 11.5, 13.5) if c.small else (4.5, 6.5, 8.5, 10.5, 12.5),
               color=(110, 120, 140))


@view(29)
def gwu(c):
    glyph_page(c, "GWU", RED, g_gauge)


@view(30)
def help_book(c):
    col = BLUE
    c.rect(2, 1, 14, 15, col, darker(col, 0.65), r=0.8)
    c.fill_rect(3, 2, 4.5, 14, darker(col, 0.8))
    c.question_mark(9, 8, 8, WHITE)


@view(31)
def archive(c):
    page(c, fill=lighter(BROWN, 0.75))
    teeth = darker(BROWN, 0.7)
    for i in range(5):
        y = 1 + i * 2
        c.fill_rect(6, y, 8, y + 1, teeth)
        c.fill_rect(8, y + 1, 10, y + 2, teeth)
    c.rect(6, 11, 10, 15, BROWN, darker(BROWN, 0.55), r=0.4)
    c.fill_rect(7, 12, 9, 13, lighter(BROWN, 0.75))


@view(32)
def java(c):
    page(c)
    c.rect(4, 3, 10, 7, PAPER, RED)
    c.arc(10.2, 5, 1.3, -90, 90, RED, w=1.0, cap="butt")
    band(c, "J", RED)


@view(33)
def vi(c):
    glyph_page(c, "VI", (180, 125, 0), g_scope)


@view(34)
def ai(c):
    glyph_page(c, "AI", (210, 110, 20), g_anchor_curve)


@view(35)
def psd(c):
    glyph_page(c, "PSD", (30, 80, 160), g_layers)


@view(36)
def settings(c):
    """The program's own settings file, and the window icon: two sides kept alike."""
    logo(c)


def logo(c):
    """Two arrows going opposite ways on a blue tile: both sides brought alike."""
    c.rect(0, 0, 16, 16, BLUE, darker(BLUE, 0.7), r=3)
    c.poly([(2, 4), (9, 4), (9, 1), (13, 5), (9, 9), (9, 6), (2, 6)], WHITE, None)
    c.poly([(14, 10), (7, 10), (7, 7), (3, 11), (7, 15), (7, 12), (14, 12)], YELLOW, None)


@view(37)
def audio(c):
    col = PURPLE
    c.poly([(5, 3), (14, 1), (14, 4), (6.5, 5.5)], col)
    c.fill_rect(5, 4, 6.5, 12, col)
    c.fill_rect(12.5, 2, 14, 10.5, col)
    c.ellipse(3.8, 12.5, 2.6, 2.0, col)
    c.ellipse(11.3, 11, 2.6, 2.0, col)


@view(38)
def video(c):
    dark = (50, 56, 70)
    c.rect(0.5, 2, 15.5, 14, dark, (30, 34, 44), r=0.6)
    for i in range(5):
        x = 1.5 + i * 3
        c.fill_rect(x, 3, x + 1.5, 4.5, WHITE)
        c.fill_rect(x, 11.5, x + 1.5, 13, WHITE)
    c.fill_rect(2, 5.5, 7.5, 10.5, BLUE_LIGHT)
    c.fill_rect(8.5, 5.5, 14, 10.5, BLUE_LIGHT)


@view(39)
def json(c):
    page(c)
    if c.small:
        c.hline(4, 9, 3.5, LINE)
        c.hline(5, 11, 5.5, LINE)
        band(c, "{}", (200, 120, 20))
    else:
        c.text("{ }", 7.5, 4.5, 3.6, ORANGE)
        band(c, "JSON", (200, 120, 20))


@view(40)
def mij(c):
    glyph_page(c, "MIJ", SLATE, g_tree)


@view(41)
def postscript(c):
    glyph_page(c, "EPS", TEAL, g_curve)


@view(42)
def bex(c):
    glyph_page(c, "BEX", BROWN, g_cube)


@view(43)
def nuq(c):
    glyph_page(c, "NUQ", (20, 120, 110), g_chart)


@view(44)
def icon_file(c):
    c.rect(1, 1, 15, 15, PAPER, (120, 130, 150), r=1)
    c.rect(3, 3, 7.5, 7.5, BLUE, r=0.5)
    c.rect(8.5, 3, 13, 7.5, RED, r=0.5)
    c.rect(3, 8.5, 7.5, 13, GREEN, r=0.5)
    c.rect(8.5, 8.5, 13, 13, YELLOW, r=0.5)
