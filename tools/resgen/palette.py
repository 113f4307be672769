"""The small palette every picture draws from, and the colour filters of the grey forms."""

# Status colours of the comparison view: blue for copies, red for destruction.
BLUE = (40, 110, 200)
BLUE_LIGHT = (120, 160, 200)
BLUE_PALE = (200, 220, 245)
RED = (225, 30, 40)
GREEN = (60, 160, 70)
GREEN_DARK = (30, 120, 30)
YELLOW = (250, 190, 30)
ORANGE = (235, 120, 30)
PURPLE = (130, 80, 190)
TEAL = (20, 150, 150)
BROWN = (160, 110, 60)
SLATE = (90, 100, 120)
INK = (60, 66, 80)
PAPER = (255, 255, 255)
PAPER_SHADE = (220, 225, 235)
LINE = (150, 160, 178)
WHITE = (255, 255, 255)

# Window background the icons must read on.
BACKGROUND = (220, 225, 235)


def darker(rgb, f=0.62):
    return tuple(int(round(v * f)) for v in rgb)


def lighter(rgb, f=0.5):
    return tuple(int(round(v + (255 - v) * f)) for v in rgb)


def luminance(rgb):
    r, g, b = rgb
    return 0.299 * r + 0.587 * g + 0.114 * b


def grey_form(rgb):
    """Equal and excluded entries: the same picture, washed out to a light blue-grey."""
    l = luminance(rgb)
    v = 135 + l * (255 - 135) / 255.0
    return (v, v, min(255.0, v + 8))


def disabled_form(rgb):
    """Greyed toolbar pictures: flat and light, so they read as unavailable."""
    l = luminance(rgb)
    v = 150 + l * (250 - 150) / 255.0
    return (v, v, v)


FILTERS = {
    "normal": lambda rgb: rgb,
    "grey": grey_form,
    "disabled": disabled_form,
}
