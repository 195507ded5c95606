/*
 * Draws the view's meridians and parallels, chooses how far apart they stand, and labels the major
 * ones. DrawLatLongGrid sets the port's text state, picks a spacing row for each direction and
 * runs DrawLines twice, which hands every line, major or intermediate, to DrawMeridian or
 * DrawParallel. The font and size must be set before the first line, because labels are measured
 * with them and the printing offsets scale with the port's text size.
 */
#include "render/latlong_grid.h"

#include "geometry/world_coords.h"
#include "render/display_settings.h"
#include "render/draw_state.h"
#include "render/latlong_text.h"
#include "store/tables/settings_block.h"
#include "toolbox/drawing/draw_shapes.h"
#include "toolbox/drawing/draw_text.h"
#include "toolbox/drawing/drawing_port.h"
#include "toolbox/drawing/port_fonts.h"
#include "toolbox/drawing/port_pens.h"

namespace {

// The three spacing tables share their coarse end: from row 13 on every
// format steps in whole degrees, and from row 7 the two minute formats agree.
const i32 kWholeDegreeFrom = 13;
const i32 kMinuteFrom = 7;
// Spacings must never fall from one row to the next, neither inside a table nor where a fine table
// hands over to a shared one, because ChooseGridRow takes the first that is large enough.
const GridSpacingRow kWholeDegreeRows[kGridRows - kWholeDegreeFrom] = {
    {1000000, 0, 5},  {2000000, 0, 4},  {3000000, 0, 6},  {5000000, 0, 5},   {10000000, 0, 5}, {20000000, 0, 4},
    {30000000, 0, 6}, {60000000, 0, 6}, {90000000, 0, 4}, {120000000, 0, 4}, {180000000, 0, 6}};
const GridSpacingRow kMinuteRows[kWholeDegreeFrom - kMinuteFrom] = {
    {33333.333333333336, 3, 4}, {50000, 3, 6},
    {83333.33333333334, 3, 5},  {166666.6666666667, 3, 5},
    {333333.3333333334, 3, 4},  {500000.00000000006, 3, 6}};
const GridSpacingRow kDegreesFine[kWholeDegreeFrom] = {
    {100, 6, 5},   {200, 6, 5},   {500, 6, 4},   {1000, 6, 5},   {2000, 3, 4},   {5000, 3, 5},  {10000, 3, 5},
    {20000, 3, 4}, {25000, 3, 4}, {50000, 3, 5}, {100000, 3, 5}, {250000, 3, 4}, {500000, 3, 4}};
const GridSpacingRow kDegMinFine[kMinuteFrom] = {
    {100, 6, 5}, {200, 6, 5}, {500, 6, 4}, {1000, 6, 5}, {2000, 6, 4}, {5000, 6, 5}, {16666.666666666668, 6, 6}};
// The three equal rows keep this table's row numbers in step with kDegMinFine; a search stops at
// the first of them.
const GridSpacingRow kDegMinSecFine[kMinuteFrom] = {
    {555.5555555555555, 6, 4}, {555.5555555555555, 6, 4}, {555.5555555555555, 6, 4}, {1388.888888888889, 6, 5},
    {4166.666666666667, 6, 5}, {8333.333333333334, 6, 6}, {16666.666666666668, 3, 6}};

const i32 kGridFont = 4;
const i32 kGridTextSize = 9;
const i32 kOpaque = 13;
const i32 kTransparent = 1;

// Row i of the format's table.
const GridSpacingRow& GridRow(i16 format, i32 i) {
  // The decimal test must come before the minute test: its fine table runs to row 12, while the
  // other two end at row 6 and share kMinuteRows after that.
  if (i >= kWholeDegreeFrom) return kWholeDegreeRows[i - kWholeDegreeFrom];
  if (format == kLatLongDecimal) return kDegreesFine[i];
  if (i >= kMinuteFrom) return kMinuteRows[i - kMinuteFrom];
  return format == kLatLongDegMin ? kDegMinFine[i] : kDegMinSecFine[i];
}

void SetLineColour(i32 major) {
  bool white = DrawBackground() == kBackgroundWhite;
  i16 index = major ? (white ? 13 : 2) : (white ? 5 : 4);
  QDRGBForeColor(&ColorTable[index]);
  ApplyAllBlackOption(&index);
  QDSetPenStyle(1, DrawingState.allLinesThick ? 2 : 1);
}

i32 PrintScaled(i32 pixels) {
  if (!IsPrinting) return pixels;
  // At text size 36 an offset of 20 becomes 36 / 9 * 20 = 80, so the gaps grow with the label
  // text.
  return (i32)((double)QDCurrentPortRecord()->textSize / 9.0 * pixels);
}

i32 ClampTo(i32 v, i32 lo, i32 hi) { return v < lo ? lo : (v > hi ? hi : v); }

// A grid line's place is drawn a little past the world's edge, never
// further; the span it crosses is cut to the world.
bool CutGridLine(i32 at, i32 atMax, i32 spanMax, i32* lo, i32* hi) {
  if (at < 0 || at > atMax + 10) return false;
  *lo = ClampTo(*lo, 0, spanMax);
  *hi = ClampTo(*hi, 0, spanMax);
  return true;
}

typedef void (*GridLineProc)(i32 at, Rect screen, i32 lo, i32 hi, i16 precision, i32 major);

// The grid label of a world x (longitude) or y (latitude).
void GridLabel(i32 x, i32 y, bool longitude, i16 precision, char* out) {
  char lat[32], lon[32];
  // Both texts are always made, so callers pass a world origin for the coordinate they do not
  // need.
  FormatLatLongPlain(x, y, lat, lon);
  char* text = longitude ? lon : lat;
  RoundGridLabel(text, precision);
  // Padding blanks are dropped because they would count in the measured width and push the label
  // off its place.
  i32 i = 0;
  while (text[i] == ' ') ++i;
  i32 k = 0;
  while (text[i]) out[k++] = text[i++];
  out[k] = 0;
}

// The meridians (x from the view's x min to its x max) or the parallels (y
// likewise) at the row's spacing, each drawn across the view's other side.
void DrawLines(const GridSpacingRow& row, bool meridians, Rect screen, WRect view) {
  const double spacing = row.spacing;
  const i32 lo = meridians ? view.xMin : view.yMin, hi = meridians ? view.xMax : view.yMax;
  const i32 otherLo = meridians ? view.yMin : view.xMin, otherHi = meridians ? view.yMax : view.xMax;
  i32 n = gSettings.gridIntermediate ? row.divisions : 0;
  // Cut to whole world units: 16666.67 in 6 parts gives 2777. The small shortfall cannot build up,
  // since the parts are counted afresh from each major line.
  i32 inter = n ? (i32)(spacing / n) : 0;
  // Starts at a major line before the view, so that the intermediate lines between it and the
  // first visible major line are drawn too. With lo 2500000 and spacing 1000000, k is 1 and
  // drawing starts at 1000000.
  i32 k = (i32)(lo / spacing - 1);
  GridLineProc line = meridians ? &DrawMeridian : &DrawParallel;
  for (double at = k * spacing; hi > at; at += spacing) {
    line((i32)at, screen, otherLo, otherHi, row.precision, 1);
    for (i32 i = 1; i < n; ++i) line((i32)(at + (double)i * inter), screen, otherLo, otherHi, row.precision, 0);
  }
}

}  // namespace

const GridSpacingRow& ChooseGridRow(i16 format, i32 extent, i32 limit) {
  // The limit must not be zero. An extent of 10000000 with limit 5 wants 2000000; the comparison
  // is strict, so the 3000000 row is taken.
  double wanted = (double)(extent / limit);
  for (i32 i = 0; i < kGridRows; ++i)
    if (GridRow(format, i).spacing > wanted) return GridRow(format, i);
  // A view wider than the table reaches takes its widest spacing, never none.
  return GridRow(format, kGridRows - 1);
}

void DrawLatLongGrid(Rect screen, i32 xMin, i32 yMin, i32 xMax, i32 yMax) {
  QDTextFont(kGridFont);
  QDTextSize(kGridTextSize);
  QDTextMode(kOpaque);
  u32 saved;
  // SetLineColour changes the foreground colour for each line, so the caller's is kept here and
  // put back after both passes.
  QDGetForeColor(&saved);
  i16 format = GetLatLongFormat();
  const GridSpacingRow& mrow = ChooseGridRow(format, xMax - xMin, 5);
  const GridSpacingRow& prow = ChooseGridRow(format, yMax - yMin, 6);
  const WRect view = {xMin, yMin, xMax, yMax};
  DrawLines(mrow, true, screen, view);
  DrawLines(prow, false, screen, view);
  QDRGBForeColor(&saved);
  QDTextMode(kTransparent);
  QDPenNormal();
}

void DrawMeridian(i32 x, Rect screen, i32 yMin, i32 yMax, i16 precision, i32 major) {
  if (!CutGridLine(x, kWorldMaxX, kWorldMaxY, &yMin, &yMax)) return;
  i16 h = DrawScreenPoint(x, 0).h;
  i16 bottom = DrawScreenPoint(x, yMin).v, top = DrawScreenPoint(x, yMax).v;
  SetLineColour(major);
  i32 m = PrintScaled(20);
  // Stops short of the bottom edge to leave room for the label, which is centred on the line.
  QDMoveTo(h, ClampCoordinate(bottom - m));
  QDLineTo(h, top);
  if (!major) return;
  char label[32];
  GridLabel(x, kWorldOriginY, true, precision, label);
  QDMoveTo((i16)(h - QDTextWidth(label) / 2), (i16)(bottom - 5));
  QDDrawString(label);
}

void DrawParallel(i32 y, Rect screen, i32 xMin, i32 xMax, i16 precision, i32 major) {
  if (!CutGridLine(y, kWorldMaxY, kWorldMaxX, &xMin, &xMax)) return;
  i16 v = DrawScreenPoint(0, y).v;
  i16 left = DrawScreenPoint(xMin, y).h, right = DrawScreenPoint(xMax, y).h;
  // Keeps parallels and their labels from running through the meridian labels at the foot of the
  // view.
  if (v > screen.bottom - 30) return;
  char label[32] = "";
  i32 w = 0;
  if (major) {
    GridLabel(kWorldOriginX, y, false, precision, label);
    w = QDTextWidth(label);
  }
  SetLineColour(major);
  // The label is measured first because the line starts after it: with a width of 40 the text runs
  // from left + 5 to left + 45 and the line begins at left + 50.
  QDMoveTo(ClampCoordinate(left + w + 10), v);
  QDLineTo(right, v);
  if (!major) return;
  QDMoveTo((i16)(left + 5), ClampCoordinate(v + PrintScaled(3)));
  QDDrawString(label);
}
