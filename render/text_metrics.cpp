/*
 * Measures symbols and text by selecting font, face and size into the current port and then
 * reading from it, so character widths depend on what was selected last. SetSymbolFontMetrics
 * leaves its font selected, and SymbolRectAtPoint relies on that for the character's width. Text
 * boxes are measured in the main window's port, when there is one, and turned into world units
 * about their old centre.
 */
#include "render/text_metrics.h"

#include <windows.h>

#include <cstdio>

#include "render/graphics_values.h"
#include "render/world_screen.h"
#include "toolbox/drawing/drawing_port.h"
#include "toolbox/drawing/port_fonts.h"
#include "toolbox/glue/shell_hooks.h"

namespace {

struct SymbolFontRec {
  char name[kSymbolFontNameSize];
};

SymbolFontRec gSymbolFont = {""};

const intptr_t kOwnSymbolFont = -1;
const i32 kSymbolSize = 18;
}  // namespace

// A read-only view of the buffer: other files see each new name through it but cannot write it.
const char (&SymbolFontName)[kSymbolFontNameSize] = gSymbolFont.name;

void SetSymbolFontName(const char* face) {
  // The 31 stands apart from kSymbolFontNameSize: raising the size alone would still cut names at
  // 31.
  std::snprintf(gSymbolFont.name, sizeof gSymbolFont.name, "%.31s", face ? face : "");
}

void SetSymbolFont(void) {
  if (SymbolFontName[0])
    QDTextFont((intptr_t)SymbolFontName);
  else
    QDTextFont(kOwnSymbolFont);
}

void SetSymbolFontMetrics(FontInfo* info, const char* faceName) {
  if (faceName && faceName[0])
    QDTextFont((intptr_t)faceName);
  else
    QDTextFont(kOwnSymbolFont);
  QDTextFace(0);
  QDTextSize(kSymbolSize);
  if (IsPrinting) {
    // Read after QDTextSize so that the size is the one just set. A port size of 100 gives 66, 22
    // and 44, fractions dropped.
    PortRecord* port = QDCurrentPortRecord();
    double size = port ? port->textSize : kSymbolSize;
    info->ascent = (i16)(size * 0.6666666666666666);
    info->descent = (i16)(size * 0.2222222222222222);
    info->leading = (i16)(size * 0.4444444444444444);
  } else {
    info->ascent = 12;
    info->descent = 4;
    info->leading = 8;
  }
}

Rect SymbolRectAtPoint(const PointSymbol& symbol, Point at, FontInfo* info) {
  Rect r;
  r.top = r.bottom = at.v;
  r.left = r.right = at.h;
  SetSymbolFontMetrics(info, symbol.faceName);
  i32 dh, dv;
  if (symbol.useSize) {
    // Size 9 gives 4 + 3 = 7 pixels each way.
    dh = dv = symbol.size / 2 + 3;
  } else {
    dh = QDCharWidth(symbol.symbol) / 2;
    dv = (info->ascent + info->leading + info->descent) / 2;
  }
  r.left = ClampCoordinate(r.left - dh);
  r.right = ClampCoordinate(r.right + dh);
  r.top = ClampCoordinate(r.top - dv);
  r.bottom = ClampCoordinate(r.bottom + dv);
  return r;
}

// A return at the end counts an empty line; null or empty text is one line of width 0.
i32 MeasureTextLines(const char* text, i16* lines) {
  i32 widest = 0, width = 0;
  i16 count = 1;
  for (const char* p = text ? text : ""; *p; ++p) {
    if (*p == '\r') {
      ++count;
      width = 0;
      continue;
    }
    width += QDCharWidth(*p);
    if (width > widest) widest = width;
  }
  if (lines) *lines = count;
  return widest;
}

void GetFontMetrics(FontInfo* info) {
  TEXTMETRICA tm;
  HDC dc = QDCurrentDC();
  if (!dc || !GetTextMetricsA(dc, &tm)) {
    info->ascent = info->descent = info->widMax = info->leading = 0;
    return;
  }
  info->ascent = (i16)tm.tmAscent;
  info->descent = (i16)tm.tmDescent;
  info->widMax = (i16)tm.tmMaxCharWidth;
  info->leading = (i16)tm.tmExternalLeading;
}

void ComputeTextWRect(const char* text, ObjectGraphics graphics, WRect* r) {
  GrafPtr saved = 0;
  QDGetPort(&saved);
  HWND main = GetMainWindow();
  if (main) QDSetPort(main);
  QDTextSize(12);
  QDTextFont(graphics.v[kGraphicsFont]);
  QDTextFace(StyleCodeToFace(graphics.v[kGraphicsTextStyle]));
  i16 lines = 1;
  i32 width = MeasureTextLines(text, &lines) + 10;
  FontInfo info;
  GetFontMetrics(&info);
  i32 height = (info.ascent + info.descent + info.leading) * lines + info.leading;
  QDTextFace(0);
  QDSetPort(saved);

  WPoint centre = WRectCenter(r->xMin, r->yMin, r->xMax, r->yMax);
  Point c = WorldToScreenPoint(centre.x, centre.y);
  Point topLeft, bottomRight;
  topLeft.h = ClampCoordinate(c.h - width / 2);
  topLeft.v = ClampCoordinate(c.v - height / 2);
  // Added to the top left, not the centre, so an odd size keeps its last pixel: 35 high runs from
  // 17 above to 18 below.
  bottomRight.h = ClampCoordinate(topLeft.h + width);
  bottomRight.v = ClampCoordinate(topLeft.v + height);
  *r = ScreenToWorldRect(topLeft, bottomRight);
}
