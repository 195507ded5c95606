#!/usr/bin/env python3
"""Draws the Layer Scale Ranges dialog's bitmaps 910-925 (resources/art/).

Run once after changing a picture; the outputs are kept in the repository.
Every bitmap is drawn with the AND raster operation, so white is see-through:
the bars and markers are coloured with a black rim on white.
"""
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_art import OUT, BLACK, DARK_GREEN, RED, BLUE, PURPLE, DARK_RED, WHITE, bmp4  # noqa: E402

# One colour per bar, in the order of items 17, 20, 23 and 26.
BAR_COLOURS = (DARK_GREEN, RED, BLUE, PURPLE)
BAR_SIZE = (44, 4)
MARKER_SIZE = (6, 4)


def pointer(filled):
    """910 plain (a black outline) and 911 the focused bar's (filled red)."""
    width, height = 10, 11
    mid = height // 2

    def pixel(x, y):
        reach = (mid - abs(y - mid)) * 2  # how far right the triangle goes on this row
        if x > reach:
            return WHITE
        edge = x == 0 or x >= reach - 1 or y in (0, height - 1)
        if edge:
            return BLACK
        return RED if filled else WHITE
    return bmp4(width, height, pixel)


def current_arrow():
    """912: the current-scale arrow pointing at the axis."""
    width, height = 14, 9
    mid = height // 2

    def pixel(x, y):
        head = x >= 8 and abs(y - mid) <= (width - 1 - x)
        shaft = x < 8 and abs(y - mid) <= 1
        return DARK_RED if head or shaft else WHITE
    return bmp4(width, height, pixel)


def current_line():
    """913: the current-scale line, hollow so the axis shows through."""
    width, height = 34, 3

    def pixel(x, y):
        return BLACK if y != 1 or x in (0, width - 1) else WHITE
    return bmp4(width, height, pixel)


def filled_box(size, colour):
    width, height = size

    def pixel(x, y):
        rim = x in (0, width - 1) or y in (0, height - 1)
        return BLACK if rim else colour
    return bmp4(width, height, pixel)


def main():
    os.makedirs(OUT, exist_ok=True)
    files = {910: pointer(False), 911: pointer(True), 912: current_arrow(), 913: current_line()}
    # Items 17-28 take bitmaps 914-925: each bar, then its two side markers.
    for k, colour in enumerate(BAR_COLOURS):
        base = 914 + 3 * k
        files[base] = filled_box(BAR_SIZE, colour)
        files[base + 1] = filled_box(MARKER_SIZE, colour)
        files[base + 2] = filled_box(MARKER_SIZE, colour)
    for number, data in files.items():
        with open(os.path.join(OUT, "range%d.bmp" % number), "wb") as f:
            f.write(data)
    print("wrote %d files to %s" % (len(files), OUT))


if __name__ == "__main__":
    sys.exit(main())
