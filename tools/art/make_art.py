#!/usr/bin/env python3
"""Draws the program's icon, cursors and bitmaps (resources/art/).

Run once after changing a picture; its outputs are kept in the repository
so the build needs nothing but windres. Pictures are drawn from simple
shapes so every pixel is the project's own.
"""
import os
import struct
import sys

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources", "art")

# The 16-colour palette of every bitmap (BGR order in the file).
PALETTE = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128), (0, 128, 128),
           (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0), (0, 0, 255),
           (255, 0, 255), (0, 255, 255), (255, 255, 255)]
BLACK, DARK_RED, DARK_GREEN, OLIVE, NAVY, PURPLE, TEAL, SILVER, GREY, RED, GREEN, YELLOW, BLUE, PINK, CYAN, WHITE = range(16)


def bmp4(width, height, pixel):
    """A 4-bit BMP file; pixel(x, y) gives a palette index, y from the top."""
    row = ((width * 4 + 31) // 32) * 4
    data = bytearray()
    for y in range(height - 1, -1, -1):
        line = bytearray(row)
        for x in range(width):
            v = pixel(x, y) & 15
            line[x // 2] |= v << 4 if x % 2 == 0 else v
        data += line
    pal = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in PALETTE)
    header = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 4, 0, len(data), 2835, 2835, 16, 16)
    offset = 14 + len(header) + len(pal)
    return b"BM" + struct.pack("<IHHI", offset + len(data), 0, 0, offset) + header + pal + data


def mono_image(size, ink, mask):
    """A 32x32 1-bit XOR/AND image pair for icons and cursors."""
    def bits(f):
        out = bytearray()
        for y in range(size - 1, -1, -1):
            for bx in range(size // 8):
                byte = 0
                for k in range(8):
                    if f(bx * 8 + k, y):
                        byte |= 0x80 >> k
                out.append(byte)
        return out
    return bits(ink), bits(mask)


def cursor_file(hot, shape):
    """A .cur of one 32x32 monochrome image; shape(x, y) 0 clear, 1 black, 2 white."""
    size = 32
    xor, and_ = mono_image(size, lambda x, y: shape(x, y) == 2, lambda x, y: shape(x, y) == 0)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 1, 0, len(xor) + len(and_), 0, 0, 2, 2)
    pal = struct.pack("<BBBBBBBB", 0, 0, 0, 0, 255, 255, 255, 0)
    image = header + pal + xor + and_
    return struct.pack("<HHH", 0, 2, 1) + struct.pack("<BBBBHHII", size, size, 2, 0, hot[0], hot[1], len(image), 22) + image


def icon_file():
    """The program icon: a green map sheet with a blue river and a red pin."""
    size = 32
    def colour(x, y):
        if x < 3 or x > 28 or y < 4 or y > 27:
            return None
        if abs((y - 16) - int(6 * __import__("math").sin(x / 4.0))) <= 1:
            return BLUE
        if (x - 20) ** 2 + (y - 10) ** 2 <= 9:
            return RED
        return GREEN if (x + y) % 9 else DARK_GREEN
    row = ((size * 4 + 31) // 32) * 4
    xor = bytearray()
    for y in range(size - 1, -1, -1):
        line = bytearray(row)
        for x in range(size):
            v = colour(x, y)
            v = 0 if v is None else v
            line[x // 2] |= v << 4 if x % 2 == 0 else v
        xor += line
    _, and_ = mono_image(size, lambda x, y: False, lambda x, y: colour(x, y) is None)
    pal = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in PALETTE)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 4, 0, len(xor) + len(and_), 0, 0, 16, 0)
    image = header + pal + xor + and_
    return struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHII", size, size, 16, 0, 1, 4, len(image), 22) + image


def outline(inside):
    """Black shape with a white rim: 0 clear, 1 black, 2 white."""
    def shape(x, y):
        if inside(x, y):
            return 1
        for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
            if inside(x + dx, y + dy):
                return 2
        return 0
    return shape


def cursors():
    import math
    def hand(open_):
        def inside(x, y):
            if 9 <= x <= 22 and 14 <= y <= 26:
                return True
            fingers = (10, 13, 16, 19) if open_ else ()
            return any(f <= x <= f + 2 and 4 <= y <= 14 for f in fingers) or (open_ and 6 <= x <= 9 and 12 <= y <= 20)
        return outline(inside)
    cross = outline(lambda x, y: (15 <= x <= 16 and 2 <= y <= 29) or (15 <= y <= 16 and 2 <= x <= 29))
    def glass(sign):
        def inside(x, y):
            r = math.hypot(x - 12, y - 12)
            if 7 <= r <= 9 or (x >= 17 and y >= 17 and abs(x - y) <= 1 and x <= 28):
                return True
            if 11 <= y <= 12 and 8 <= x <= 16:
                return True
            return sign == "+" and 11 <= x <= 12 and 8 <= y <= 16
        return outline(inside)
    arrow = outline(lambda x, y: 1 <= y <= 20 and 1 <= x <= 1 + y // 2)
    pen = outline(lambda x, y: abs((x - 4) - (27 - y)) <= 1 and 4 <= x <= 27)
    box = outline(lambda x, y: (x in (6, 25) and 8 <= y <= 23) or (y in (8, 23) and 6 <= x <= 25) or (15 <= x <= 16 and 15 <= y <= 16))
    ring = outline(lambda x, y: 9 <= math.hypot(x - 16, y - 16) <= 10.5 or (15 <= x <= 16 and 15 <= y <= 16))
    text = outline(lambda x, y: (8 <= x <= 23 and 6 <= y <= 7) or (15 <= x <= 16 and 6 <= y <= 25))
    star = outline(lambda x, y: abs(x - 16) + abs(y - 16) <= 6)
    table = {
        1000: ((1, 1), arrow), 1001: ((16, 16), hand(True)), 1002: ((12, 12), glass("+")),
        1003: ((12, 12), glass("+")), 1004: ((12, 12), glass("-")), 1005: ((16, 16), cross),
        1006: ((16, 16), star), 1007: ((16, 16), box), 1008: ((16, 16), ring), 1009: ((4, 27), pen),
        1010: ((4, 27), pen), 1011: ((16, 25), text), 2001: ((16, 16), hand(False)),
    }
    return {n: cursor_file(hot, shape) for n, (hot, shape) in table.items()}


def tool_button(tool, state):
    """A 32x31 palette button: raised (normal), sunk (pressed) or dark (current)."""
    import math
    face = {0: SILVER, 1: GREY, 2: NAVY}[state]
    ink = WHITE if state == 2 else BLACK
    def glyph(x, y):
        cx, cy = x - 16, y - 15
        if tool == 0:
            return 6 <= y <= 24 and 10 <= x <= 10 + (y - 6) // 2
        if tool == 1:
            return 9 <= x <= 22 and 12 <= y <= 23 or any(f <= x <= f + 1 and 6 <= y <= 12 for f in (10, 13, 16, 19))
        if tool == 2:
            return (x in (8, 23) and 8 <= y <= 22) or (y in (8, 22) and 8 <= x <= 23) if (x + y) % 2 == 0 else False
        if tool in (3, 4):
            r = math.hypot(cx + 2, cy + 2)
            return 5 <= r <= 6.5 or (cx >= 3 and cy >= 3 and abs(cx - cy) <= 1 and cx <= 10) or \
                (cy == -2 and -6 <= cx <= 2) or (tool == 3 and cx == -2 and -6 <= cy <= 2)
        if tool == 5:
            return (y == 20 and 6 <= x <= 26) or (x in (6, 11, 16, 21, 26) and 16 <= y <= 20)
        if tool == 6:
            return abs(cx) + abs(cy) <= 6
        if tool == 7:
            return (x in (7, 24) and 8 <= y <= 22) or (y in (8, 22) and 7 <= x <= 24)
        if tool == 8:
            return 7.5 <= math.hypot(cx, cy) <= 8.5
        if tool == 9:
            return abs(y - (22 - abs(x - 16) // 1)) <= 0 and 6 <= x <= 26
        if tool == 10:
            return (abs(cx) + abs(cy) in (8, 9))
        return (8 <= x <= 23 and 7 <= y <= 8) or (15 <= x <= 16 and 7 <= y <= 23)
    def pixel(x, y):
        light, dark = (WHITE, GREY) if state != 1 else (GREY, WHITE)
        if x == 0 or y == 0:
            return light
        if x == 31 or y == 30:
            return dark if state != 1 else WHITE
        return ink if glyph(x, y) else face
    return bmp4(32, 31, pixel)


def greeting_picture():
    """Bitmap 128: a sky-blue panel with a stylised coastline and a compass rose."""
    import math
    def pixel(x, y):
        if x < 4 or y < 4 or x >= 462 or y >= 416:
            return NAVY
        coast = 345 + int(20 * math.sin(x / 37.0) + 8 * math.sin(x / 11.0))
        if y > coast:
            return GREEN if (x // 6 + y // 6) % 5 else DARK_GREEN
        # The rose sits in the top right corner, clear of the greeting's lines.
        cx, cy = 426, 40
        r = math.hypot(x - cx, y - cy)
        if r < 27 and (abs(x - cx) < 3 or abs(y - cy) < 3 or abs(abs(x - cx) - abs(y - cy)) < 2):
            return RED
        if 27 <= r < 30:
            return NAVY
        # The greeting's lines run down to about 250 in the dialog's font: the
        # sea begins below them.
        return CYAN if y > 270 else WHITE
    return bmp4(466, 420, pixel)


def search_icon(kind):
    """A 12x12 black-on-white type icon of the search collection's rows."""
    def ink(x, y):
        if kind == "point":
            return (x - 5.5) ** 2 + (y - 5.5) ** 2 <= 9
        if kind == "polygon":
            return (y == 10 and 1 <= x <= 10) or (abs(x - 5.5) * 2 <= y and abs(abs(x - 5.5) * 2 - y) < 2)
        if kind == "polyline":
            return any(abs(y - (10 - x)) < 1 if x < 5 else abs(y - (x - 4)) < 1 for _ in [0]) and 1 <= x <= 10
        if kind == "rect":
            return (x in (1, 10) and 2 <= y <= 9) or (y in (2, 9) and 1 <= x <= 10)
        if kind == "circle":
            return 12 <= (x - 5.5) ** 2 + (y - 5.5) ** 2 <= 25
        if kind == "picture":
            frame = (x in (0, 11) and 1 <= y <= 10) or (y in (1, 10) and 0 <= x <= 11)
            hill = 2 <= x <= 9 and y >= 9 - min(x - 2, 9 - x) and y < 10
            return frame or hill
        if kind == "text":
            return (y == 2 and 2 <= x <= 9) or (x in (5, 6) and 2 <= y <= 10)
        return False
    return bmp4(12, 12, lambda x, y: BLACK if ink(x, y) else WHITE)


# A 5-pixel-wide face for the Preferences tabs' labels ("#" ink); g and p
# reach two rows below the base line.
TAB_FONT = {
    "B": ["####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."],
    "T": ["#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."],
    "L": ["#....", "#....", "#....", "#....", "#....", "#....", "#####"],
    "S": [".###.", "#...#", "#....", ".###.", "....#", "#...#", ".###."],
    "a": [".....", ".....", ".###.", "....#", ".####", "#...#", ".####"],
    "c": [".....", ".....", ".###.", "#....", "#....", "#....", ".###."],
    "k": ["#....", "#....", "#..#.", "#.#..", "##...", "#.#..", "#..#."],
    "g": [".....", ".....", ".####", "#...#", "#...#", ".####", "....#", ".###."],
    "r": [".....", ".....", "#.##.", "##..#", "#....", "#....", "#...."],
    "o": [".....", ".....", ".###.", "#...#", "#...#", "#...#", ".###."],
    "u": [".....", ".....", "#...#", "#...#", "#...#", "#..##", ".##.#"],
    "n": [".....", ".....", "#.##.", "##..#", "#...#", "#...#", "#...#"],
    "d": ["....#", "....#", ".####", "#...#", "#...#", "#...#", ".####"],
    "l": [".##..", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."],
    "s": [".....", ".....", ".####", "#....", ".###.", "....#", "####."],
    "t": ["..#..", "..#..", "#####", "..#..", "..#..", "..#.#", "...#."],
    "/": ["....#", "...#.", "...#.", "..#..", ".#...", ".#...", "#...."],
    "e": [".....", ".....", ".###.", "#...#", "#####", "#....", ".###."],
    "i": ["..#..", ".....", ".##..", "..#..", "..#..", "..#..", ".###."],
    "m": [".....", ".....", "##.#.", "#.#.#", "#.#.#", "#.#.#", "#.#.#"],
    "p": [".....", ".....", "####.", "#...#", "#...#", "####.", "#....", "#...."],
    " ": [".....", ".....", ".....", ".....", ".....", ".....", "....."],
}
TAB_LABELS = {9: "Background", 10: "Tools", 11: "Lat/Long", 12: "Scale", 13: "Legend", 14: "Time Stamp"}


def tab_picture(tab, state):
    """A 75x32 Preferences tab drawn with AND over the box background: white
    leaves the background. State 0 a page not shown (lower, grey label, base
    line closed), 1 the page shown (taller, open at the bottom), 2 the page a
    click has just made current (as 1, label pressed down and right)."""
    width, height, base = 75, 32, 30
    top = 4 if state else 9
    label = TAB_LABELS[tab]
    ink = set()
    shift = 1 if state == 2 else 0
    x0 = (width - (6 * len(label) - 1)) // 2 + shift
    y0 = top + (base - top - 7) // 2 + shift
    for i, ch in enumerate(label):
        for row, bits in enumerate(TAB_FONT[ch]):
            for col, b in enumerate(bits):
                if b == "#":
                    ink.add((x0 + 6 * i + col, y0 + row))

    def pixel(x, y):
        outline = ((x in (2, 72) and top + 2 <= y <= base) or (y == top and 4 <= x <= 70) or
                   ((x, y) in ((3, top + 1), (71, top + 1))))
        if state == 2 and ((x == 3 and top + 2 <= y <= base) or (y == top + 1 and 4 <= x <= 70)):
            outline = True
        if y == base and (state == 0 or x < 2 or x > 72):
            outline = True
        if outline:
            return BLACK
        if (x, y) in ink:
            return BLACK if state else GREY
        return WHITE
    return bmp4(width, height, pixel)


def main():
    os.makedirs(OUT, exist_ok=True)
    files = {"veldran.ico": icon_file(), "greeting.bmp": greeting_picture()}
    for n, data in cursors().items():
        files["cursor%d.cur" % n] = data
    for tool in range(12):
        for state, base in enumerate((1500, 1600, 1700)):
            files["tool%d.bmp" % (base + tool)] = tool_button(tool, [0, 1, 2][state])
    for number, kind in ((140, "point"), (141, "polygon"), (142, "polyline"), (143, "rect"), (144, "circle"),
                         (145, "picture"), (146, "text")):
        files["search%d.bmp" % number] = search_icon(kind)
    for tab in range(9, 15):
        for state, base in enumerate((3992, 4992, 5042)):
            files["tab%d.bmp" % (base + tab)] = tab_picture(tab, state)
    for name, data in files.items():
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(data)
    print("wrote %d files to %s" % (len(files), OUT))


if __name__ == "__main__":
    sys.exit(main())
