"""Bitmaps of the Help dialog: 600 the logo (128 x 128), 601 the picture on the help button
(159 x 85: a yellow question mark with the words Help and Tutorial)."""

import struct

from canvas import Canvas
from file_icons import logo
from palette import BLUE, INK, YELLOW, darker, lighter

# The dialog face the pictures sit on.
FACE = (240, 240, 240)


def draw_logo(c):
    c.fill_rect(0, 0, 16, 16, FACE)
    logo(c)


def draw_help_button(c):
    # 16 units high, about 30 units wide.
    c.fill_rect(0, 0, 30, 16, FACE)
    c.rect(0.4, 0.4, 29.6, 15.6, lighter(BLUE, 0.9), lighter(BLUE, 0.45), r=1.5)
    c.circle(7.5, 8, 5.6, YELLOW, darker(YELLOW, 0.6), width=c.px(0.35))
    c.question_mark(7.5, 8, 6.5, INK)
    c.text("Help and", 20.5, 6.0, 2.2, INK, bold=True)
    c.text("Tutorial", 20.5, 10.6, 2.2, INK, bold=True)


BITMAPS = {600: (128, 128, draw_logo), 601: (159, 85, draw_help_button)}


def bmp(rid):
    """A 24-bit bottom-up BMP file of the picture, drawn on the dialog face."""
    width, height, draw = BITMAPS[rid]
    c = Canvas(width, height)
    draw(c)
    c.surface.flush()
    data = bytes(c.surface.get_data())
    stride = c.surface.get_stride()
    row_bytes = (width * 3 + 3) & ~3
    pixels = bytearray()
    for y in reversed(range(height)):
        line = data[y * stride:y * stride + width * 4]
        row = bytearray()
        for x in range(0, width * 4, 4):
            row += line[x:x + 3]
        pixels += row + b"\0" * (row_bytes - len(row))
    header = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    file_header = struct.pack("<2sIHHI", b"BM", 14 + len(header) + len(pixels), 0, 0, 14 + len(header))
    return file_header + header + bytes(pixels)
