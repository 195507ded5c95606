/*
 * Holds the program's colour table and turns the current port's pattern, pen type, width and
 * foreground colour into GDI brushes and pens. The setters compare with the port record, store the
 * new value and make a new object only on a change. A colour change has to remake both brush and
 * pen. Raster mode and background colour are not kept in the record but live in the DC alone. Two
 * further functions translate between pen type with width and the program's line style numbers.
 */
#include "toolbox/drawing/port_pens.h"

#include "toolbox/drawing/drawing_port.h"

static u32 gColorTable[kColorCount + 1] = {
    0,
    RGB(0, 0, 0),
    RGB(255, 255, 255),
    RGB(96, 96, 96),
    RGB(128, 128, 128),
    RGB(192, 192, 192),
    RGB(128, 0, 0),
    RGB(128, 128, 0),
    RGB(0, 128, 0),
    RGB(0, 255, 0),
    RGB(0, 255, 255),
    RGB(0, 0, 255),
    RGB(0, 0, 128),
    RGB(128, 0, 128),
    RGB(255, 0, 255),
    RGB(255, 0, 0),
    RGB(255, 255, 0),
    0,
};
// A read-only view of the same storage, so a changed entry shows here at once.
const u32 (&ColorTable)[kColorCount + 1] = gColorTable;

// Changes the table only: brushes and pens already made keep their colour until the port's
// foreground colour is set again.
void SetColorTableEntry(i32 index, u32 rgb) {
  if (index >= 1 && index <= kColorCount) gColorTable[index] = rgb;
}

namespace {

// Patterns 2-29; a 0 bit draws in the foreground colour, a 1 bit in the background.
const uint8_t kPatterns[kPatternCount + 1][8] = {
    {},
    {},
    {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},  // 2
    {0xDD, 0x77, 0xDD, 0x77, 0xDD, 0x77, 0xDD, 0x77},  // 3
    {0x7F, 0xEF, 0xFD, 0xBF, 0xF7, 0xFE, 0xDF, 0xFB},  // 4
    {0x7F, 0xFF, 0xF7, 0xFF, 0x7F, 0xFF, 0xF7, 0xFF},  // 5
    {0x77, 0x77, 0x77, 0x77, 0x77, 0x77, 0x77, 0x77},  // 6
    {0x00, 0xFF, 0xFF, 0xFF, 0x00, 0xFF, 0xFF, 0xFF},  // 7
    {0xBB, 0xDD, 0xEE, 0x77, 0xBB, 0xDD, 0xEE, 0x77},  // 8
    {0x77, 0xEE, 0xDD, 0xBB, 0x77, 0xEE, 0xDD, 0xBB},  // 9
    {0xEE, 0xEE, 0x00, 0xEE, 0xEE, 0xEE, 0x00, 0xEE},  // 10
    {0x7F, 0xF7, 0x7F, 0xF7, 0x7F, 0xF7, 0x7F, 0xF7},  // 11
    {0xDD, 0x77, 0xDD, 0x77, 0xDD, 0x77, 0xDD, 0x77},  // 12
    {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55},  // 13
    {0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC},  // 14
    {0x66, 0x66, 0x66, 0x66, 0x66, 0x66, 0x66, 0x66},  // 15
    {0x33, 0x33, 0x33, 0x33, 0x33, 0x33, 0x33, 0x33},  // 16
    {0x99, 0x99, 0x99, 0x99, 0x99, 0x99, 0x99, 0x99},  // 17
    {0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC},  // 18
    {0x66, 0x66, 0x66, 0x66, 0x66, 0x66, 0x66, 0x66},  // 19
    {0x33, 0x33, 0x33, 0x33, 0x33, 0x33, 0x33, 0x33},  // 20
    {0x99, 0x99, 0x99, 0x99, 0x99, 0x99, 0x99, 0x99},  // 21
    {0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00},  // 22
    {0x00, 0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x00},  // 23
    {0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF},  // 24
    {0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00, 0xFF},  // 25
    {0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00},  // 26
    {0x00, 0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x00},  // 27
    {0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF},  // 28
    {0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00, 0xFF},  // 29
};

// Patterns 6-10 while printing.
const uint8_t kPrintPatterns[5][8] = {
    {0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F}, {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
    {0x7F, 0xBF, 0xDF, 0xEF, 0xF7, 0xFB, 0xFD, 0xFE}, {0xFE, 0xFD, 0xFB, 0xF7, 0xEF, 0xDF, 0xBF, 0x7F},
    {0x00, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F},
};

// Only the solid brush carries foreColor. A monochrome pattern brush takes its colours when it
// paints: 0 bits from the DC's text colour, 1 bits from its background colour. Null when the
// pattern has no rows or GDI cannot make the bitmap.
HBRUSH MakePatternBrush(i32 pattern, u32 foreColor) {
  if (pattern == 1) return CreateSolidBrush(foreColor);
  uint8_t rows[8];
  if (!GetPatternRows(pattern, IsPrinting, rows)) return nullptr;
  // Monochrome bitmap rows are padded to 16 bits.
  WORD words[8];
  // The row lands in the word's low byte, which comes first in memory and holds the eight pixels;
  // the high byte is padding.
  for (int i = 0; i < 8; ++i) words[i] = rows[i];
  HBITMAP bits = CreateBitmap(8, 8, 1, 1, words);
  if (!bits) return nullptr;
  HBRUSH brush = CreatePatternBrush(bits);
  // The brush has its own copy of the pattern, so the bitmap can go.
  DeleteObject(bits);
  return brush;
}

// Reads type, width and colour from the record, so callers store the new values before calling.
void MakePortPen(PortRecord* p) {
  i32 style, width;
  PenTypeToWinPen(p->penType, p->penWidth, &style, &width);
  SelectOwnPortObject(p, CreatePen(style, width, p->foreColor), &p->pen);
}

}  // namespace

bool GetPatternRows(i32 pattern, i32 printing, uint8_t rows[8]) {
  if (pattern < 2 || pattern > kPatternCount) return false;
  // The print table starts at pattern 6: while printing, pattern 7 takes its entry 1, and pattern
  // 11 still comes from the screen table.
  const uint8_t* src = (printing && pattern >= 6 && pattern <= 10) ? kPrintPatterns[pattern - 6] : kPatterns[pattern];
  for (int i = 0; i < 8; ++i) rows[i] = src[i];
  return true;
}

// Only type 1 uses the asked width, cut to 4 at most, so 7 gives 4. The others keep width 1,
// because GDI draws the dashed and dotted styles of CreatePen only at that width. Types 6 to 9
// share one dash style, and unlisted types such as 10 are solid.
void PenTypeToWinPen(i32 penType, i32 width, i32* style, i32* winWidth) {
  *winWidth = 1;
  switch (penType) {
    case 1:
      *style = PS_SOLID;
      *winWidth = width > 4 ? 4 : width;
      break;
    case 2: *style = PS_NULL; break;
    case 3: *style = PS_DASHDOTDOT; break;
    case 4: *style = PS_DOT; break;
    case 5: *style = PS_DASHDOT; break;
    case 6:
    case 7:
    case 8:
    case 9: *style = PS_DASH; break;
    default: *style = PS_SOLID; break;
  }
}

// The raster mode is read back from the DC, with R2_COPYPEN standing in when the port has none.
// Pen type and foreground colour are not part of the saved state.
void QDGetPenState(PenState* state) {
  PortRecord* p = QDCurrentPortRecord();
  state->penV = p->penV;
  state->penH = p->penH;
  state->widthH = static_cast<i16>(p->penWidth);
  state->widthV = static_cast<i16>(p->penWidth);
  state->rasterMode = static_cast<i16>(p->dc ? GetROP2(p->dc) : R2_COPYPEN);
  state->pattern = static_cast<i16>(p->pattern);
}

// The saved widths are not applied; pen type and width stay as they are in the port.
void QDSetPenState(const PenState* state) {
  PortRecord* p = QDCurrentPortRecord();
  p->penV = state->penV;
  p->penH = state->penH;
  if (p->dc) {
    // The DC has a current position of its own, which must move along with the record's.
    MoveToEx(p->dc, state->penH, state->penV, nullptr);
    SetROP2(p->dc, state->rasterMode);
  }
  QDPenPat(state->pattern);
}

void QDSetPenMode(i32 rop2) {
  HDC dc = QDCurrentDC();
  if (dc) SetROP2(dc, rop2);
}

void QDPenPat(i32 pattern) {
  PortRecord* p = QDCurrentPortRecord();
  // Replaced before the comparison, so 0 and 40 both mean pattern 4, and 0 is never stored here.
  // QDRGBForeColor relies on that to force a new brush.
  if (pattern < 1 || pattern > kPatternCount) pattern = 4;
  if (pattern == p->pattern) return;
  p->pattern = pattern;
  SelectOwnPortObject(p, MakePatternBrush(pattern, p->foreColor), &p->brush);
}

void QDSetPenStyle(i32 penType, i32 width) {
  PortRecord* p = QDCurrentPortRecord();
  if (penType == p->penType && width == p->penWidth) return;
  p->penType = penType;
  // The record holds the capped width, and QDGetPenState and MakePortPen see that value.
  p->penWidth = width > 4 ? 4 : width;
  MakePortPen(p);
}

void QDPenSize(i32 /*width*/, i32 /*height*/) {}

// Leaves the foreground colour and pen position as they are.
void QDPenNormal() {
  QDSetPenMode(R2_COPYPEN);
  QDPenPat(1);
  QDSetPenStyle(1, 1);
}

// Width matters only for type 1: widths 1, 2 and 3 give styles 1, 3 and 4, and any other width
// gives 5. Style 2 is the null pen. Types 6 to 9 all become style 9.
i16 PenToLineStyle(i16 penType, i16 width) {
  switch (penType) {
    case 1:
      if (width == 1) return 1;
      if (width == 2) return 3;
      if (width == 3) return 4;
      return 5;
    case 2: return 2;
    case 3: return 8;
    case 4: return 6;
    case 5: return 7;
    case 6:
    case 7:
    case 8:
    case 9: return 9;
    case 10: return 10;
    default: return 1;
  }
}

// Writes a width only for the solid styles 1, 3, 4 and 5, so the caller sets *width beforehand for
// the rest. Style 9 comes back as type 7 whichever of 6 to 9 it was made from; all four draw the
// same dash.
void LineStyleToPen(i32 lineStyle, i16* penType, i16* width) {
  switch (lineStyle) {
    case 1:
      *penType = 1;
      *width = 1;
      break;
    case 2: *penType = 2; break;
    case 3:
      *penType = 1;
      *width = 2;
      break;
    case 4:
      *penType = 1;
      *width = 3;
      break;
    case 5:
      *penType = 1;
      *width = 4;
      break;
    case 6: *penType = 4; break;
    case 7: *penType = 5; break;
    case 8: *penType = 3; break;
    case 9: *penType = 7; break;
    case 10: *penType = 10; break;
    default: break;
  }
}

void QDGetForeColor(u32* rgb) { *rgb = QDCurrentPortRecord()->foreColor; }

void QDRGBForeColor(const u32* rgb) {
  PortRecord* p = QDCurrentPortRecord();
  if (*rgb == p->foreColor) return;
  p->foreColor = *rgb;
  i32 pattern = p->pattern;
  // No valid pattern is 0, so QDPenPat sees a change and makes the brush in the new colour; with
  // the old number still stored it would return early.
  p->pattern = 0;
  QDPenPat(pattern);
  // Called directly, since QDSetPenStyle would return early with type and width unchanged.
  MakePortPen(p);
  // Colours the 0 bits of pattern brushes as well as text.
  if (p->dc) SetTextColor(p->dc, *rgb);
}

// Shows in the 1 bits of pattern brushes and behind opaque text. Without a DC the colour is
// dropped, as the record has no place for it.
void QDRGBBackColor(const u32* rgb) {
  HDC dc = QDCurrentDC();
  if (dc) SetBkColor(dc, *rgb);
}

// Answers from the record, so it works without a DC too.
void QDGetPen(Point* pt) {
  PortRecord* p = QDCurrentPortRecord();
  pt->v = p->penV;
  pt->h = p->penH;
}
