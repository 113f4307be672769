"""Folder pictures of the comparison view (view icons 45 to 52) and their grey forms."""

from palette import GREEN, LINE, RED
from registry import view
from shapes import exclamation, folder

EMPTY = (244, 246, 250)


def unresolved(c, open_):
    folder(c, RED, open_=open_)
    exclamation(c, 8, 7.5 if open_ else 7, 13)


def empty(c, open_):
    folder(c, EMPTY, open_=open_)
    # A dashed line where content would be: nothing inside.
    for x in range(4, 12, 3):
        c.hline(x, x + 1.5, 11, LINE)


@view(45)
def copies(c):
    folder(c, GREEN)


@view(46)
def unresolved_closed(c):
    unresolved(c, False)


@view(47)
def warnings(c):
    folder(c, RED)


@view(48)
def empty_closed(c):
    empty(c, False)


@view(49)
def copies_open(c):
    folder(c, GREEN, open_=True)


@view(50)
def unresolved_open(c):
    unresolved(c, True)


@view(51)
def warnings_open(c):
    folder(c, RED, open_=True)


@view(52)
def empty_open(c):
    empty(c, True)
