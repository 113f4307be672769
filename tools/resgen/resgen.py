#!/usr/bin/env python3
"""Draws every picture of the program and writes the resource files:

    resgen.py OUTDIR

writes OUTDIR/icons/<id>.ico, OUTDIR/clips/<id>.avi, OUTDIR/bitmaps/<id>.bmp and
OUTDIR/Generated.rc, which the program's resource script includes.
"""

import os
import sys
from multiprocessing import Pool

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import bitmaps  # noqa: E402
import clips  # noqa: E402
import iconfile  # noqa: E402
from canvas import Canvas  # noqa: E402
from registry import ICONS, SIZES  # noqa: E402

# Importing the drawings registers them.
import file_icons  # noqa: E402,F401
import folder_icons  # noqa: E402,F401
import status_icons  # noqa: E402,F401
import summary_icons  # noqa: E402,F401
import toolbar_icons  # noqa: E402,F401


def render(rid, size):
    """One picture of icon rid at size (the height); returns its Canvas."""
    draw, mode, part = ICONS[rid]
    if part == "whole":
        c = Canvas(size, size, mode)
    else:
        half = size // 2
        c = Canvas(half, size, mode, shift=0 if part == "left" else half)
    draw(c)
    return c


def icon_images(rid):
    images = []
    for size in SIZES:
        c = render(rid, size)
        if size >= iconfile.PNG_FROM:
            data = c.png()
        else:
            data = iconfile.bmp_entry(c.width, c.height, c.argb())
        images.append((c.width, c.height, data))
    return images


def write_if_changed(path, data):
    """Keeps the file's time when its content is the same, so that nothing relinks for nothing."""
    try:
        with open(path, "rb") as f:
            if f.read() == data:
                return
    except OSError:
        pass
    tmp = path + ".tmp"
    with open(tmp, "wb") as f:
        f.write(data)
    os.replace(tmp, path)


def make_icon(job):
    rid, path = job
    write_if_changed(path, iconfile.ico_bytes(icon_images(rid)))
    return rid


def make_clip(job):
    rid, path = job
    write_if_changed(path, clips.avi(rid))
    return rid


def make_bitmap(job):
    rid, path = job
    write_if_changed(path, bitmaps.bmp(rid))
    return rid


def rc_path(path):
    return path.replace("\\", "/")


def main(argv):
    if len(argv) != 2:
        sys.stderr.write(__doc__)
        return 2
    out = os.path.abspath(argv[1])
    for sub in ("icons", "clips", "bitmaps"):
        os.makedirs(os.path.join(out, sub), exist_ok=True)
    icon_jobs = [(rid, os.path.join(out, "icons", "%d.ico" % rid)) for rid in sorted(ICONS)]
    clip_jobs = [(rid, os.path.join(out, "clips", "%d.avi" % rid)) for rid in sorted(clips.CLIPS)]
    bitmap_jobs = [(rid, os.path.join(out, "bitmaps", "%d.bmp" % rid)) for rid in sorted(bitmaps.BITMAPS)]
    with Pool() as pool:
        # The largest jobs first, so that no process is left with a long one at the end.
        pending = [pool.map_async(make_clip, clip_jobs), pool.map_async(make_bitmap, bitmap_jobs),
                   pool.map_async(make_icon, icon_jobs, chunksize=1)]
        for p in pending:
            p.get()
    lines = ["// Made by tools/resgen/resgen.py from the drawings beside it; edit those, not this."]
    # A named icon sorts before the numbered ones, so the shell shows it for the program file.
    lines += ['PAIRVANE ICON "%s"' % rc_path(os.path.join(out, "icons", "236.ico"))]
    lines += ['%d ICON "%s"' % (rid, rc_path(path)) for rid, path in icon_jobs]
    lines += ['%d AVI "%s"' % (rid, rc_path(path)) for rid, path in clip_jobs]
    lines += ['%d BITMAP "%s"' % (rid, rc_path(path)) for rid, path in bitmap_jobs]
    write_if_changed(os.path.join(out, "Generated.rc"), ("\n".join(lines) + "\n").encode("ascii"))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
