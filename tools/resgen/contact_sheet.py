#!/usr/bin/env python3
"""Draws a contact sheet of the built resources, for review at a glance:

    contact_sheet.py RESOURCEDIR OUT.png

Every icon at 16, 24, 32 and 48 pixels (with the 16 pixel picture also on white and magnified),
labelled with its resource number; a few frames of each animation clip; the bitmaps.
"""

import glob
import io
import os
import struct
import sys

import cairo

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import avifile  # noqa: E402
import iconfile  # noqa: E402

SHEET_SIZES = (16, 24, 32, 48)
BACKGROUND = (220 / 255.0, 225 / 255.0, 235 / 255.0)
ZOOM = 3
CELL_W = 16 * ZOOM + 16 + 8 + sum(SHEET_SIZES) + 8 * len(SHEET_SIZES) + 60
CELL_H = max(48, 16 * ZOOM) + 10
COLUMNS = 4


def surface_from_bgra(width, height, bgra, bottom_up=False):
    s = cairo.ImageSurface(cairo.FORMAT_ARGB32, width, height)
    stride = s.get_stride()
    data = s.get_data()
    for y in range(height):
        src_y = height - 1 - y if bottom_up else y
        row = bgra[src_y * width * 4:(src_y + 1) * width * 4]
        out = bytearray()
        for x in range(0, len(row), 4):
            b, g, r, a = row[x], row[x + 1], row[x + 2], row[x + 3]
            out += bytes(((b * a + 127) // 255, (g * a + 127) // 255, (r * a + 127) // 255, a))
        data[y * stride:y * stride + width * 4] = bytes(out)
    s.mark_dirty()
    return s


def entry_surface(width, height, data):
    if data.startswith(iconfile.PNG_MAGIC):
        return cairo.ImageSurface.create_from_png(io.BytesIO(data))
    size, w, h2, planes, bits = struct.unpack_from("<IiiHH", data, 0)
    if bits != 32:
        raise ValueError("only 32-bit entries are drawn")
    return surface_from_bgra(w, h2 // 2, data[size:size + w * (h2 // 2) * 4], bottom_up=True)


def paint(ctx, surface, x, y, zoom=1):
    ctx.save()
    ctx.translate(x, y)
    ctx.scale(zoom, zoom)
    ctx.set_source_surface(surface, 0, 0)
    ctx.get_source().set_filter(cairo.FILTER_NEAREST)
    ctx.paint()
    ctx.restore()


def label(ctx, text, x, y, size=11):
    ctx.select_font_face("Liberation Sans", cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_BOLD)
    ctx.set_font_size(size)
    ctx.set_source_rgb(0.2, 0.22, 0.3)
    ctx.move_to(x, y)
    ctx.show_text(text)


def main(argv):
    if len(argv) != 3:
        sys.stderr.write(__doc__)
        return 2
    folder, out = argv[1], argv[2]
    icons = sorted(glob.glob(os.path.join(folder, "icons", "*.ico")),
                   key=lambda p: int(os.path.basename(p).split(".")[0]))
    clips = sorted(glob.glob(os.path.join(folder, "clips", "*.avi")))
    bitmaps = sorted(glob.glob(os.path.join(folder, "bitmaps", "*.bmp")))
    if not icons:
        sys.stderr.write("no icons under %s: build the resources first\n" % folder)
        return 1
    rows = (len(icons) + COLUMNS - 1) // COLUMNS
    frames_per_clip = 6
    clip_h = 0
    clip_w = 0
    decoded = []
    for path in clips:
        w, h, frames = avifile.read_frames(path)
        step = max(1, len(frames) // frames_per_clip)
        decoded.append((path, w, h, frames[::step][:frames_per_clip]))
        clip_h += h + 24
        clip_w = max(clip_w, (w + 8) * frames_per_clip + 70)
    bmp_surfaces = []
    for path in bitmaps:
        with open(path, "rb") as f:
            raw = f.read()
        bmp_surfaces.append((path, bmp_surface(raw)))
    bmp_h = max([s.get_height() for _, s in bmp_surfaces] + [0]) + 30
    width = max(COLUMNS * CELL_W + 20, clip_w + 20)
    height = rows * CELL_H + 20 + clip_h + bmp_h + 20
    sheet = cairo.ImageSurface(cairo.FORMAT_ARGB32, width, height)
    ctx = cairo.Context(sheet)
    ctx.set_source_rgb(*BACKGROUND)
    ctx.paint()
    for i, path in enumerate(icons):
        rid = int(os.path.basename(path).split(".")[0])
        x = 10 + (i % COLUMNS) * CELL_W
        y = 10 + (i // COLUMNS) * CELL_H
        entries = {h: (w, h, d) for w, h, d in iconfile.read_ico(path)}
        label(ctx, str(rid), x, y + 20)
        x += 30
        if 16 in entries:
            small = entry_surface(*entries[16])
            ctx.set_source_rgb(1, 1, 1)
            ctx.rectangle(x, y, small.get_width() * ZOOM, 16 * ZOOM)
            ctx.fill()
            paint(ctx, small, x, y, ZOOM)
            x += 16 * ZOOM + 6
            ctx.set_source_rgb(1, 1, 1)
            ctx.rectangle(x - 2, y, small.get_width() + 4, 20)
            ctx.fill()
            paint(ctx, small, x, y + 2)
            x += 22
        for size in SHEET_SIZES:
            if size in entries:
                s = entry_surface(*entries[size])
                paint(ctx, s, x, y)
                x += s.get_width() + 8
    y = 20 + rows * CELL_H
    for path, w, h, frames in decoded:
        label(ctx, os.path.basename(path).split(".")[0], 10, y + 16)
        for j, frame in enumerate(frames):
            paint(ctx, frame, 60 + j * (w + 8), y)
        y += h + 24
    x = 10
    for path, s in bmp_surfaces:
        label(ctx, os.path.basename(path).split(".")[0], x, y + 14)
        paint(ctx, s, x + 40, y)
        x += s.get_width() + 60
    sheet.write_to_png(out)
    return 0


def bmp_surface(raw):
    """A bottom-up 24- or 32-bit BMP file as a surface."""
    offset = struct.unpack_from("<I", raw, 10)[0]
    size, w, h, planes, bits = struct.unpack_from("<IiiHH", raw, 14)
    bpp = bits // 8
    stride = (w * bpp + 3) & ~3
    bgra = bytearray()
    for y in range(abs(h)):
        row = raw[offset + y * stride: offset + y * stride + w * bpp]
        for x in range(w):
            px = row[x * bpp:(x + 1) * bpp]
            bgra += bytes((px[0], px[1], px[2], 255))
    return surface_from_bgra(w, abs(h), bytes(bgra), bottom_up=h > 0)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
