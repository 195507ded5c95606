// Metrics of point symbols and of text in the current port, by which labels
// and text objects are placed.
#pragma once

#include "toolbox/memory/status.h"

#include "geometry/world_coords.h"
#include "store/records/object_types.h"
#include "toolbox/drawing/draw_text.h"
#include "toolbox/drawing/qd_geometry.h"

enum : i32 { kSymbolFontNameSize = 32 };

// The face name of the symbol font the user chose; empty means the
// program's own symbol font. text_metrics.cpp owns it; SetSymbolFontName
// is the one way to change it.
extern const char (&SymbolFontName)[kSymbolFontNameSize];

// Stores the face (at most 31 characters; null or empty: the program's own
// symbol font).
void SetSymbolFontName(const char* face);

// Selects SymbolFontName, or the program's own symbol font when it is empty.
void SetSymbolFont(void);
// Selects the face (null or empty: the program's own symbol font), plain,
// size 18, and gives its placing metrics: ascent 12, descent 4, leading 8 on
// screen, proportional to the printer-scaled size while printing. The
// widest-character field is left as it was.
void SetSymbolFontMetrics(FontInfo* info, const char* faceName);
// A point symbol as its rect is measured.
struct PointSymbol {
  char symbol = 0;                 // the character in the symbol font
  i16 size = 0;                    // the object's symbol size
  i16 useSize = 0;                 // the size decides the rect, not the character (points drawn as dots)
  const char* faceName = nullptr;  // null or empty: the program's own symbol font
};
// The rect of a point symbol centred on at: with useSize size / 2 + 3 on
// every side, else half the character's width and half its line height;
// the symbol font's placing metrics go into *info.
Rect SymbolRectAtPoint(const PointSymbol& symbol, Point at, FontInfo* info);
// The pixel width of the widest line (lines end at carriage returns) in the
// current font; lines receives their number.
i32 MeasureTextLines(const char* text, i16* lines);
// Ascent, descent, widest character and external leading of the current port's font.
void GetFontMetrics(FontInfo* info);
// Sets r to the world box of a text object: the text's lines measured in
// the map window's port (size 12, the object's font and style) plus a
// margin, centred on r's centre at the current scale. A text object's box
// therefore depends on the scale it is made at.
void ComputeTextWRect(const char* text, ObjectGraphics graphics, WRect* r);
