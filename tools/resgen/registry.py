"""Which picture each icon resource holds, and in which form."""

SIZES = (16, 20, 24, 32, 40, 48, 64, 96, 128, 256)

# id -> (draw function, mode, part) where part is "whole", "left" or "right" (the halves of a
# picture split down the middle, half as wide as high).
ICONS = {}


def icon(rid, mode="normal", part="whole"):
    def register(draw):
        if rid in ICONS:
            raise ValueError("icon %d drawn twice" % rid)
        ICONS[rid] = (draw, mode, part)
        return draw
    return register


def toolbar(rid):
    """A toolbar picture: rid is its normal form and rid + 1 its greyed one."""
    def register(draw):
        icon(rid)(draw)
        icon(rid + 1, "disabled")(draw)
        return draw
    return register


def view(index, grey=True):
    """A view picture at index (resource 200 + index) with its grey form at index + 67."""
    def register(draw):
        icon(200 + index)(draw)
        if grey:
            icon(200 + index + 67, "grey")(draw)
        return draw
    return register


def halves(first_index):
    """A status picture split into the left half (200 + index) and the right half (next)."""
    def register(draw):
        icon(200 + first_index, part="left")(draw)
        icon(200 + first_index + 1, part="right")(draw)
        return draw
    return register
