"""Drawing on the pixel grid.

Pictures are drawn in design units: the height of the picture is 16 units, whatever its size in
pixels. Edges of boxes and polygons snap to whole pixels and lines to pixel centres, so a picture
drawn for 16 x 16 stays crisp when it is scaled to any of the other sizes.
"""

import math
import cairo

import palette
import pixelfont

AUTO = "auto"


def snap(v):
    return math.floor(v + 0.5)


class Canvas:
    def __init__(self, width, height, mode="normal", shift=0):
        """width and height in pixels; shift moves the design origin left by that many pixels
        (the right half of a split picture is the whole picture shifted by the half width)."""
        self.width = width
        self.height = height
        self.surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, width, height)
        self.c = cairo.Context(self.surface)
        self.u = height / 16.0
        self.ox = -shift
        self.oy = 0
        self.mode = mode
        self.filter = palette.FILTERS[mode]
        # Outlines stay light: one pixel up to 40 px, then growing slowly.
        self.ow = max(1, snap(self.u * 0.65))
        self.small = height < 32

    # Coordinates -----------------------------------------------------------------------------

    def X(self, v):
        return snap(v * self.u) + self.ox

    def Y(self, v):
        return snap(v * self.u) + self.oy

    def px(self, units, minimum=1):
        """A length in whole pixels, never below minimum."""
        return max(minimum, snap(units * self.u))

    def centred(self, v, width_px, offset):
        """Pixel coordinate of a line centre so that a line of width_px covers whole pixels."""
        p = v * self.u
        if width_px % 2:
            return math.floor(p) + 0.5 + offset
        return snap(p) + offset

    # Colour ------------------------------------------------------------------------------------

    def source(self, rgb, alpha=1.0):
        r, g, b = self.filter(rgb)
        self.c.set_source_rgba(r / 255.0, g / 255.0, b / 255.0, alpha)

    def outline_of(self, fill, outline):
        if outline == AUTO:
            return palette.darker(fill)
        return outline

    # Paths -------------------------------------------------------------------------------------

    def _rect_path(self, x0, y0, x1, y1, r=0.0):
        X0, Y0, X1, Y1 = self.X(x0), self.Y(y0), self.X(x1), self.Y(y1)
        rr = min(r * self.u, (X1 - X0) / 2.0, (Y1 - Y0) / 2.0)
        c = self.c
        c.new_path()
        if rr <= 0.25:
            c.rectangle(X0, Y0, X1 - X0, Y1 - Y0)
            return
        c.arc(X1 - rr, Y0 + rr, rr, -math.pi / 2, 0)
        c.arc(X1 - rr, Y1 - rr, rr, 0, math.pi / 2)
        c.arc(X0 + rr, Y1 - rr, rr, math.pi / 2, math.pi)
        c.arc(X0 + rr, Y0 + rr, rr, math.pi, 3 * math.pi / 2)
        c.close_path()

    def _poly_path(self, pts):
        c = self.c
        c.new_path()
        for i, (x, y) in enumerate(pts):
            if i == 0:
                c.move_to(self.X(x), self.Y(y))
            else:
                c.line_to(self.X(x), self.Y(y))
        c.close_path()

    def _fill_and_outline(self, fill, outline, width=None):
        """Fills the current path and draws its outline inside it, so that edges on whole pixels
        stay sharp."""
        c = self.c
        if fill is not None:
            self.source(fill)
            c.fill_preserve()
        if outline is not None:
            w = self.ow if width is None else width
            c.save()
            c.clip_preserve()
            self.source(outline)
            c.set_line_width(2 * w)
            c.set_line_join(cairo.LINE_JOIN_MITER)
            c.stroke()
            c.restore()
        c.new_path()

    # Shapes ------------------------------------------------------------------------------------

    def rect(self, x0, y0, x1, y1, fill, outline=AUTO, r=0.0, width=None):
        self._rect_path(x0, y0, x1, y1, r)
        self._fill_and_outline(fill, self.outline_of(fill, outline), width)

    def fill_rect(self, x0, y0, x1, y1, color, alpha=1.0):
        self._rect_path(x0, y0, x1, y1)
        self.source(color, alpha)
        self.c.fill()

    def poly(self, pts, fill, outline=AUTO, width=None):
        self._poly_path(pts)
        self._fill_and_outline(fill, self.outline_of(fill, outline), width)

    def circle(self, cx, cy, r, fill, outline=AUTO, width=None):
        c = self.c
        c.new_path()
        c.arc(cx * self.u + self.ox, cy * self.u + self.oy, r * self.u, 0, 2 * math.pi)
        self._fill_and_outline(fill, self.outline_of(fill, outline), width)

    def ellipse(self, cx, cy, rx, ry, fill, outline=AUTO, width=None):
        c = self.c
        c.save()
        c.translate(cx * self.u + self.ox, cy * self.u + self.oy)
        c.scale(rx * self.u, ry * self.u)
        c.new_path()
        c.arc(0, 0, 1, 0, 2 * math.pi)
        c.restore()
        self._fill_and_outline(fill, self.outline_of(fill, outline), width)

    def hline(self, x0, x1, y, color, w=1.0, alpha=1.0):
        """A horizontal bar w units thick centred on y, covering whole pixels."""
        pw = self.px(w)
        top = math.floor(y * self.u - pw / 2.0 + 0.5) + self.oy
        self.c.new_path()
        self.c.rectangle(self.X(x0), top, self.X(x1) - self.X(x0), pw)
        self.source(color, alpha)
        self.c.fill()

    def vline(self, x, y0, y1, color, w=1.0, alpha=1.0):
        pw = self.px(w)
        left = math.floor(x * self.u - pw / 2.0 + 0.5) + self.ox
        self.c.new_path()
        self.c.rectangle(left, self.Y(y0), pw, self.Y(y1) - self.Y(y0))
        self.source(color, alpha)
        self.c.fill()

    def stroke(self, pts, color, w=1.0, closed=False, cap="round", join="round", alpha=1.0):
        """A polyline w units wide; its points sit on pixel centres when the width in pixels is
        odd, so that straight runs are sharp."""
        pw = self.px(w)
        c = self.c
        c.new_path()
        for i, (x, y) in enumerate(pts):
            X = self.centred(x, pw, self.ox)
            Y = self.centred(y, pw, self.oy)
            if i == 0:
                c.move_to(X, Y)
            else:
                c.line_to(X, Y)
        if closed:
            c.close_path()
        c.set_line_width(pw)
        c.set_line_cap({"round": cairo.LINE_CAP_ROUND, "butt": cairo.LINE_CAP_BUTT,
                        "square": cairo.LINE_CAP_SQUARE}[cap])
        c.set_line_join({"round": cairo.LINE_JOIN_ROUND, "miter": cairo.LINE_JOIN_MITER,
                         "bevel": cairo.LINE_JOIN_BEVEL}[join])
        self.source(color, alpha)
        c.stroke()

    def arc(self, cx, cy, r, a0, a1, color, w=1.0, cap="round"):
        """An arc, angles in degrees clockwise from three o'clock."""
        pw = self.px(w)
        c = self.c
        c.new_path()
        c.arc(cx * self.u + self.ox, cy * self.u + self.oy, r * self.u, math.radians(a0), math.radians(a1))
        c.set_line_width(pw)
        c.set_line_cap(cairo.LINE_CAP_ROUND if cap == "round" else cairo.LINE_CAP_BUTT)
        self.source(color)
        c.stroke()

    # Text --------------------------------------------------------------------------------------

    def pixel_text(self, text, cx, top, color, scale=None):
        """Text in the 3 x 5 pixel font, centred on cx, its top at design unit top; each font pixel
        becomes scale x scale device pixels."""
        if scale is None:
            scale = max(1, int(self.u))
        width = pixelfont.text_width(text, scale)
        x0 = snap(cx * self.u - width / 2.0) + self.ox
        y0 = snap(top * self.u) + self.oy
        self.source(color)
        for x, y in pixelfont.pixels(text):
            self.c.rectangle(x0 + x * scale, y0 + y * scale, scale, scale)
        self.c.fill()

    def pixel_art(self, rows, cx, top, color):
        """A small drawing given as rows of "#" and ".", one pixel each, centred on cx."""
        width = len(rows[0])
        x0 = snap(cx * self.u - width / 2.0) + self.ox
        y0 = snap(top * self.u) + self.oy
        self.source(color)
        for x, y in pixelfont.art_pixels(rows):
            self.c.rectangle(x0 + x, y0 + y, 1, 1)
        self.c.fill()

    def question_mark(self, cx, cy, size, color):
        """A question mark about size units high centred on (cx, cy): drawn pixel by pixel where
        outline text would blur."""
        if self.small:
            self.pixel_art(pixelfont.QUESTION, cx, cy - len(pixelfont.QUESTION) / 2.0 / self.u, color)
        else:
            self.text("?", cx, cy, size, color)

    def text(self, text, cx, cy, size, color, family="Liberation Sans", bold=True, max_width=None):
        """Outline text centred on (cx, cy), cap height about size units; narrowed to max_width."""
        c = self.c
        c.save()
        c.select_font_face(family, cairo.FONT_SLANT_NORMAL,
                           cairo.FONT_WEIGHT_BOLD if bold else cairo.FONT_WEIGHT_NORMAL)
        px_size = size * self.u / 0.72
        c.set_font_size(px_size)
        ext = c.text_extents(text)
        sx = 1.0
        if max_width is not None and ext.width > max_width * self.u:
            sx = max_width * self.u / ext.width
        x = cx * self.u + self.ox - (ext.x_bearing + ext.width / 2.0) * sx
        y = cy * self.u + self.oy - (ext.y_bearing + ext.height / 2.0)
        c.translate(x, y)
        c.scale(sx, 1.0)
        c.move_to(0, 0)
        self.source(color)
        c.show_text(text)
        c.restore()

    def label(self, text, cx, top, color, size=5.0, max_width=12.0):
        """A short label: the pixel font where outline text would blur, outline text above."""
        if self.small:
            self.pixel_text(text, cx, top, color)
        else:
            self.text(text, cx, top + size / 2.0, size, color, family="Liberation Sans Narrow",
                      max_width=max_width)

    # Output ------------------------------------------------------------------------------------

    def argb(self):
        """Unpremultiplied BGRA bytes, top row first."""
        self.surface.flush()
        data = bytes(self.surface.get_data())
        stride = self.surface.get_stride()
        out = bytearray()
        for y in range(self.height):
            row = data[y * stride:y * stride + self.width * 4]
            for x in range(0, len(row), 4):
                b, g, r, a = row[x], row[x + 1], row[x + 2], row[x + 3]
                if a == 0:
                    out += b"\0\0\0\0"
                elif a == 255:
                    out += bytes((b, g, r, a))
                else:
                    out += bytes((min(255, (b * 255 + a // 2) // a), min(255, (g * 255 + a // 2) // a),
                                  min(255, (r * 255 + a // 2) // a), a))
        return bytes(out)

    def png(self):
        import io
        buf = io.BytesIO()
        self.surface.write_to_png(buf)
        return buf.getvalue()
