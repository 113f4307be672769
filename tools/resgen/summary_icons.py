"""Sync Summary pictures: what a synchronization is about to do, one row each."""

from palette import BLUE, GREEN, LINE, RED, SLATE
from registry import icon
from shapes import arrow, badge, cross, folder, plus


@icon(400)
def copy_to_left(c):
    arrow(c, "left", BLUE, 1, 15, shaft=6, head=12, head_len=6)


@icon(401)
def overwrite_left(c):
    arrow(c, "left", RED, 1, 15, shaft=6, head=12, head_len=6)


@icon(402)
def copy_to_right(c):
    arrow(c, "right", BLUE, 1, 15, shaft=6, head=12, head_len=6)


@icon(403)
def overwrite_right(c):
    arrow(c, "right", RED, 1, 15, shaft=6, head=12, head_len=6)


@icon(404)
def delete_files(c):
    cross(c, RED, 8, 8, 6.5, 1.8)


@icon(405)
def delete_folders(c):
    folder(c, LINE, 0, 1, 14, 13)
    cross(c, RED, 11, 11, 4.5, 1.3)


@icon(406)
def create_folders(c):
    folder(c, GREEN, 0, 1, 14, 13)
    badge(c, 11.5, 11.5, 4.3, BLUE)
    plus(c, 11.5, 11.5, 2.4, t=0.6 if not c.small else 0.5)


@icon(407)
def equal(c):
    """Nothing to do: the two sides are alike."""
    c.rect(2, 4, 14, 7, SLATE, r=0.5)
    c.rect(2, 9, 14, 12, SLATE, r=0.5)
