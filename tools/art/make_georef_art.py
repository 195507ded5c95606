#!/usr/bin/env python3
"""Draws the Geo-Reference Picture dialog's pictures (resources/art/):
the four-tool palette (bitmap 1000), the markers of point 1 and point 2
(bitmaps 1001, 1002) and the tools' cursors (3000-3003).

Run once after changing a picture; the outputs are kept in the repository.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_art import OUT, BLACK, RED, BLUE, WHITE, SILVER, bmp4, cursor_file, cursors, outline  # noqa: E402

# 3 x 5 digit glyphs, rows top to bottom.
DIGITS = {"1": ["010", "110", "010", "010", "111"], "2": ["111", "001", "111", "100", "111"]}


def digit_at(d, x, y, left, top, scale=1):
    gx, gy = (x - left) // scale, (y - top) // scale
    return 0 <= gx < 3 and 0 <= gy < 5 and x >= left and y >= top and DIGITS[d][gy][gx] == "1"


def marker(d, colour):
    """12 x 14: a coloured flag with its digit on a pole whose foot (6, 8 up
    from the bottom) marks the point."""
    def pixel(x, y):
        if x == 6 and 6 <= y <= 13:
            return BLACK
        if 1 <= x <= 11 and 0 <= y <= 7:
            if digit_at(d, x, y, 5, 1):
                return WHITE
            return colour
        return WHITE
    return bmp4(12, 14, pixel)


def palette():
    """128 x 32: point 1, point 2, zoom in, zoom out, one 32-pixel cell each."""
    import math

    def glass(x, y, sign):
        r = math.hypot(x - 14, y - 14)
        if 7 <= r <= 9 or (x >= 19 and y >= 19 and abs(x - y) <= 1 and x <= 27):
            return True
        if 13 <= y <= 14 and 10 <= x <= 18:
            return True
        return sign == "+" and 13 <= x <= 14 and 10 <= y <= 18

    def pixel(x, y):
        cell, cx = x // 32, x % 32
        if cx == 31 or y == 31:
            return BLACK
        if cell < 2:
            if 15 <= cx <= 16 and 4 <= y <= 27 or 15 <= y <= 16 and 4 <= cx <= 27:
                return BLACK
            if digit_at("12"[cell], cx, y, 20, 3, 2):
                return RED if cell == 0 else BLUE
            return SILVER
        return BLACK if glass(cx, y, "+" if cell == 2 else "-") else SILVER
    return bmp4(128, 32, pixel)


def point_cursor(d):
    def inside(x, y):
        cross = (15 <= x <= 16 and 4 <= y <= 27) or (15 <= y <= 16 and 4 <= x <= 27)
        return cross or digit_at(d, x, y, 20, 3, 2)
    return cursor_file((16, 16), outline(inside))


def main():
    glass = cursors()
    files = {
        "georef1000.bmp": palette(),
        "georef1001.bmp": marker("1", RED),
        "georef1002.bmp": marker("2", BLUE),
        "cursor3000.cur": point_cursor("1"),
        "cursor3001.cur": point_cursor("2"),
        "cursor3002.cur": glass[1003],
        "cursor3003.cur": glass[1004],
    }
    for name, data in files.items():
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(data)
    print("wrote %d files to %s" % (len(files), OUT))


if __name__ == "__main__":
    sys.exit(main())
