#!/usr/bin/python3
"""Builds the program's two symbol-encoded TrueType fonts from its own outlines.

    make_fonts.py OUT_FOLDER [WINE_PREFIX ...]

ZAVIDAVU is the screen face of the map symbols and VELDRANP their print
face, chosen while printing and for the Legend's samples: both draw the same
outline for a symbol number, so a symbol looks the same on screen, on paper,
in pictures and in the Legend. Each byte 32-255 draws its glyph through a
(3, 0) symbol cmap at U+F020-U+F0FF; glyph 220 is the solid backing square
that symbols are drawn over.

Beside them go text faces under names the program has a font number for,
so that the Font pop-up of Text Settings has faces to offer (Wine does not
always find its own font folder): Times New Roman and Courier New made from
Debian's fonts-liberation (the OFL asks a changed font to be renamed), and
Symbol from fonts-wine. With prefixes given, all the fonts are copied into
each prefix's Fonts folder, where Wine finds them.
"""
import math
import os
import shutil
import sys

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen

EM = 1000
FONTS = {"ZAVIDAVU": "zavidavu.ttf", "VELDRANP": "veldranp.ttf"}
# (face the program knows, file made, source font)
TEXT_FACES = [("Times New Roman", "times.ttf", "/usr/share/fonts/truetype/liberation/LiberationSerif-Regular.ttf"),
              ("Courier New", "cour.ttf", "/usr/share/fonts/truetype/liberation/LiberationMono-Regular.ttf"),
              ("Symbol", "symbol.ttf", "/usr/share/wine/fonts/symbol.ttf")]


def polygon(pen, points):
    pen.moveTo(points[0])
    for p in points[1:]:
        pen.lineTo(p)
    pen.closePath()


def regular(cx, cy, r, n, turn=0.0, inner=None):
    pts = []
    steps = n * 2 if inner else n
    for k in range(steps):
        a = turn + 2 * math.pi * k / steps
        rr = inner if inner and k % 2 else r
        pts.append((int(cx + rr * math.sin(a)), int(cy + rr * math.cos(a))))
    return pts


def ring(pen, cx, cy, r, width):
    polygon(pen, regular(cx, cy, r, 32))
    polygon(pen, list(reversed(regular(cx, cy, r - width, 32))))


def symbol_glyph(code, pen):
    """The outline of one byte: shapes chosen by the code's bits."""
    c = 350
    if code == 220:
        polygon(pen, [(50, -50), (50, 750), (950, 750), (950, -50)])  # solid backing
        return
    shape = code % 8
    size = 140 + ((code >> 3) % 4) * 60
    hollow = (code >> 5) % 2 == 1
    if shape == 0:
        pts = regular(500, c, size, 32)
    elif shape == 1:
        pts = [(500 - size, c - size), (500 - size, c + size), (500 + size, c + size), (500 + size, c - size)]
    elif shape == 2:
        pts = regular(500, c, size, 3)
    elif shape == 3:
        pts = regular(500, c, size, 4)
    elif shape == 4:
        pts = regular(500, c, size, 5, inner=size * 0.45)
    elif shape == 5:
        w = size // 3
        pts = [(500 - w, c - size), (500 - w, c - w), (500 - size, c - w), (500 - size, c + w), (500 - w, c + w),
               (500 - w, c + size), (500 + w, c + size), (500 + w, c + w), (500 + size, c + w), (500 + size, c - w),
               (500 + w, c - w), (500 + w, c - size)]
    elif shape == 6:
        pts = regular(500, c, size, 6)
    else:
        pts = regular(500, c, size, 3, turn=math.pi)
    # Outer contours run clockwise for TrueType.
    pts = list(reversed(pts)) if shape in (0, 2, 3, 4, 6, 7) else pts
    polygon(pen, pts)
    if hollow and shape != 5:
        inner = [(int(500 + (x - 500) * 0.55), int(c + (y - c) * 0.55)) for (x, y) in pts]
        polygon(pen, list(reversed(inner)))


def build(family, path):
    names = [".notdef", "space"] + ["s%03d" % code for code in range(33, 256)]
    glyphs, metrics, cmap = {}, {}, {}
    pen = TTGlyphPen(None)
    polygon(pen, [(100, 0), (100, 700), (900, 700), (900, 0)])
    glyphs[".notdef"] = pen.glyph()
    glyphs["space"] = TTGlyphPen(None).glyph()
    for code in range(33, 256):
        pen = TTGlyphPen(None)
        symbol_glyph(code, pen)
        glyphs["s%03d" % code] = pen.glyph()
    for name in names:
        metrics[name] = (EM, 0)
    cmap[0xF020] = "space"
    for code in range(33, 256):
        cmap[0xF000 + code] = "s%03d" % code
    fb = FontBuilder(EM, isTTF=True)
    fb.setupGlyphOrder(names)
    fb.setupCharacterMap(cmap)
    fb.setupGlyf(glyphs)
    fb.setupHorizontalMetrics(metrics)
    fb.setupHorizontalHeader(ascent=800, descent=-200)
    fb.setupNameTable({"familyName": family, "styleName": "Regular", "uniqueFontIdentifier": family + " 1.0",
                       "fullName": family, "psName": family, "version": "Version 1.0"})
    fb.setupOS2(sTypoAscender=800, sTypoDescender=-200, usWinAscent=800, usWinDescent=200,
                ulCodePageRange1=1 << 31, usFirstCharIndex=0xF020, usLastCharIndex=0xF0FF)
    fb.setupPost()
    # A symbol font: the Windows cmap subtable is platform 3, encoding 0.
    for table in fb.font["cmap"].tables:
        if table.platformID == 3:
            table.platEncID = 0
    fb.font["cmap"].tables = [t for t in fb.font["cmap"].tables if t.platformID == 3]
    fb.save(path)


def make_text_faces(out):
    """The text faces written into OUT, each named as the program knows it;
    the sources missing."""
    from fontTools.ttLib import TTFont
    missing = []
    for face, name, source in TEXT_FACES:
        if not os.path.exists(source):
            missing.append(source)
            continue
        font = TTFont(source)
        names = font["name"]
        ps = face.replace(" ", "")
        for record in list(names.names):
            if record.nameID in (1, 4, 16, 21):
                names.setName(face, record.nameID, record.platformID, record.platEncID, record.langID)
            elif record.nameID == 6:
                names.setName(ps, 6, record.platformID, record.platEncID, record.langID)
            elif record.nameID == 3:
                names.setName(ps + " (VELDRAN build)", 3, record.platformID, record.platEncID, record.langID)
        font.save(os.path.join(out, name))
    return missing


def install(prefix, out):
    fonts = os.path.join(prefix, "drive_c", "windows", "Fonts")
    os.makedirs(fonts, exist_ok=True)
    for name in list(FONTS.values()) + [f[1] for f in TEXT_FACES]:
        if os.path.exists(os.path.join(out, name)):
            shutil.copyfile(os.path.join(out, name), os.path.join(fonts, name))


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    for family, name in FONTS.items():
        build(family, os.path.join(out, name))
    missing = make_text_faces(out)
    if missing:
        print("make_fonts.py: no %s (fonts-liberation, fonts-wine): the Font pop-up offers fewer faces"
              % ", ".join(missing))
    for prefix in sys.argv[2:]:
        install(prefix, out)
    return 0


if __name__ == "__main__":
    sys.exit(main())
