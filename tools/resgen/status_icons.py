"""Status pictures at the divider of the comparison view: each is drawn whole and stored as its
left half (for the left column) and its right half (for the right column)."""

from palette import BLUE, RED
from registry import halves
from shapes import arrow, cross, excluded_mark, warning_sign


@halves(53)
def newer_to_right(c):
    arrow(c, "right", RED, 1, 15)


@halves(55)
def newer_to_left(c):
    arrow(c, "left", RED, 1, 15)


@halves(57)
def copy_to_right(c):
    arrow(c, "right", BLUE, 1, 15)


@halves(59)
def copy_to_left(c):
    arrow(c, "left", BLUE, 1, 15)


@halves(61)
def delete(c):
    cross(c, RED, 8, 8, 6, 1.6)


@halves(63)
def unresolved(c):
    warning_sign(c, 0.5, 1, 15.5, 15)


@halves(65)
def excluded(c):
    excluded_mark(c)
