/*
 * Sizes, lays out and draws the Scale Bar box for the current map scale. CountScaleBarRows gives
 * GetScaleBarRect the height. DrawScaleBar picks an English and a metric unit, decides which
 * number line goes on top, and hands each line to DrawScaleBarRow, which takes its step and count
 * from LayoutScaleBarRow and its labels from FormatScaleBarLabel. The text lines are built apart
 * from that and share one row. The layout works in paper inches, and the output's DPI turns them
 * into pixels.
 */
#include "render/boxes/scale_bar.h"

#include <cstdio>
#include <cstring>

#include "geometry/distance_units.h"
#include "geometry/paper_scale.h"
#include "render/boxes/box_frame.h"
#include "render/boxes/box_rects.h"
#include "render/draw_state.h"
#include "render/view.h"
#include "store/tables/settings_block.h"
#include "toolbox/drawing/draw_shapes.h"
#include "toolbox/drawing/draw_text.h"

// Must stay in ascending order: LayoutScaleBarRow searches from the end and takes the first step
// that fits as the largest.
const double ScaleBarSteps[kScaleBarStepCount] = {0.1,     0.25,    0.5,     1,        2,        5,        10,
                                                  25,      50,      100,     250,      500,      1000,     2500,
                                                  5000,    10000,   25000,   50000,    100000,   250000,   500000,
                                                  1000000, 2500000, 5000000, 10000000, 25000000, 50000000, 100000000};

namespace {

// Indexes into gSettings.ScaleBarParts.
enum { kEnglishLine = 0, kMetricLine = 1, kInchText = 2, kCentimetreText = 3 };

i32 TextLineShown() { return gSettings.ScaleBarParts[kInchText] || gSettings.ScaleBarParts[kCentimetreText]; }

}  // namespace

i32 CountScaleBarRows() {
  i32 rows = (gSettings.ScaleBarParts[kEnglishLine] ? 1 : 0) + (gSettings.ScaleBarParts[kMetricLine] ? 1 : 0) +
             (TextLineShown() ? 1 : 0);
  // With every part switched off DrawScaleBar still draws an English line, so one row is kept for
  // it.
  return rows < 1 ? 1 : rows;
}

// The given unit is kept and only its partner is chosen. The pairing does not run both ways: yards
// give metres, but metres give feet.
void ScaleBarUnits(i16 distanceUnit, i16* english, i16* metric) {
  if (IsMetricUnit(distanceUnit)) {
    *metric = distanceUnit;
    *english = distanceUnit == kUnitMetres ? (i16)kUnitFeet : (i16)kUnitMiles;
  } else {
    *english = distanceUnit;
    *metric = (distanceUnit == kUnitFeet || distanceUnit == kUnitYards) ? (i16)kUnitMetres : (i16)kUnitKilometres;
  }
}

i32 LayoutScaleBarRow(i16 unit, i32 boxWidth, i32 dpi, i32 scale, ScaleBarRowLayout* out) {
  if (dpi <= 0 || scale <= 0) return 0;
  // The width counts in whole inches, as the division is an integer one: 306 pixels at 96 dpi make
  // 3, which leaves 2.5 available.
  double available = (double)(boxWidth / dpi) - 0.5;
  for (;;) {
    for (i32 i = kScaleBarStepCount - 1; i >= 0; --i) {
      double inches = InchesPerUnit(unit) * ScaleBarSteps[i] / scale;
      // Two steps must fit. For miles at 1:24000 a step of 0.5 is 1.32 inches, and twice that
      // exceeds 2.5; 0.25 is 0.66 inch and fits, and 2.5 / 0.66 gives a count of 3.
      if (2 * inches <= available) {
        out->unit = unit;
        out->step = ScaleBarSteps[i];
        out->stepInches = inches;
        out->count = (i32)(available / inches);
        return 1;
      }
    }
    // At most one retry happens, since a failure in metres or feet ends the search. The layout
    // carries the unit finally used, so the label names that one; on 0 the layout is left unset.
    if (IsMetricUnit(unit) && unit != kUnitMetres)
      unit = kUnitMetres;
    else if (!IsMetricUnit(unit) && unit != kUnitFeet)
      unit = kUnitFeet;
    else
      return 0;
  }
}

void FormatScaleBarLabel(const ScaleBarRowLayout& row, i32 i, char* out) {
  double value = i * row.step;
  // Every step from 1 up is a whole number, so dropping the decimals loses nothing; tick 2 of a
  // 0.25 step reads 0.50.
  if (row.step >= 1 || i == 0)
    std::sprintf(out, "%.0f", value);
  else
    std::sprintf(out, "%.2f", value);
  if (i == row.count) {
    std::strcat(out, " ");
    AppendUnitName(out, row.unit);
  }
}

char* FormatScaleValue(i16 unit, i32 scale, char* out) {
  float value = UnitsPerPaperUnit(unit) * (float)scale;
  // The format is chosen before rounding, so 9.9996 still takes three decimals and prints as
  // 10.000.
  const char* format = value < 10 ? "%.3f" : value < 100 ? "%.2f" : value < 1000 ? "%.1f" : "%.0f";
  std::sprintf(out, format, (double)value);
  return out;
}

char* FormatScaleBarTextLine(i16 unit, i32 scale, char* out) {
  char value[64];
  FormatPaperUnitEquals(out, IsMetricUnit(unit) ? (i16)kPaperCentimetreItem : (i16)kPaperInchItem);
  std::strcat(out, " ");
  std::strcat(out, FormatScaleValue(unit, scale, value));
  std::strcat(out, " ");
  AppendUnitName(out, unit);
  return out;
}

void DrawScaleBarRow(i16 unit, i32 upper, Rect box, i32 v) {
  ScaleBarRowLayout row;
  i32 dpi = GetOutputDPI();
  if (!LayoutScaleBarRow(unit, box.right - box.left, dpi, GetMapScale(), &row)) return;
  double w = dpi * row.stepInches;
  i32 x0 = box.left + BoxInches(0.15);
  i32 t = BoxInches(0.05);
  // Vertical coordinates grow downwards: an upper line has its ticks and labels above it, a lower
  // line below.
  i32 tickEnd = upper ? v - t : v + t;
  // Each tick is worked out from x0, so truncation does not add up: at 63.36 pixels a step, tick 3
  // lies at 190, not at 3 * 63 = 189.
  auto X = [&](i32 p) { return ClampCoordinate(x0 + (i32)(p * w)); };
  QDMoveTo(X(0), ClampCoordinate(tickEnd));
  // One unbroken path: each pass after the first goes back down the tick just drawn before moving
  // along the baseline.
  for (i32 p = 0; p < row.count; ++p) {
    QDLineTo(X(p), ClampCoordinate(v));
    QDLineTo(X(p + 1), ClampCoordinate(v));
    QDLineTo(X(p + 1), ClampCoordinate(tickEnd));
  }
  i32 offset = upper ? -BoxInches(0.05) : BoxInches(IsPrinting ? 0.125 : 0.175);
  for (i32 i = 0; i <= row.count; ++i) {
    char label[64];
    FormatScaleBarLabel(row, i, label);
    // The last label is centred with its unit name included, so its number sits to the left of the
    // tick.
    DrawBoxNumberText(label, X(i) - QDTextWidth(label) / 2, tickEnd + offset);
  }
}

i32 DrawScaleBar(Rect mapRect, i32 printing) {
  if (!gSettings.ScaleBarShown || IsDrawingBlocked()) return 0;
  if (GetDrawSuspendCount()) return GetDrawSuspendCount();
  Rect box = BoxDrawingRect(GetScaleBarRect(mapRect), printing);
  DrawBoxFrame(box, printing);

  i16 english, metric;
  ScaleBarUnits(gSettings.DistanceUnit, &english, &metric);
  i32 showEnglish = gSettings.ScaleBarParts[kEnglishLine], showMetric = gSettings.ScaleBarParts[kMetricLine];
  i32 textLine = TextLineShown();
  i16 first = 0, second = 0;
  if (showEnglish && showMetric) {
    // With both lines shown, the one in the user's own kind of unit goes on top.
    first = IsMetricUnit(gSettings.DistanceUnit) ? metric : english;
    second = first == metric ? english : metric;
  } else if (showEnglish) {
    first = english;
  } else if (showMetric) {
    first = metric;
  } else if (!textLine) {
    first = english;
  }

  SetBoxTextFont(printing);
  if (first) {
    // Two lines and text put the baselines at 0.30 and 0.35 inch; without text they are at 0.25
    // and 0.30. The ticks point away from each other, so the narrow gap stays clear.
    double e = (second && textLine) ? 0.05 : 0;
    DrawScaleBarRow(first, 1, box, box.top + BoxInches(0.25 + e));
  }
  if (second) DrawScaleBarRow(second, 0, box, box.top + BoxInches(textLine ? 0.35 : 0.30));

  char text[128];
  i32 baseline = box.bottom - BoxInches(0.08);
  if (gSettings.ScaleBarParts[kInchText]) {
    FormatScaleBarTextLine(english, GetMapScale(), text);
    DrawBoxNumberText(text, box.left + BoxInches(0.1), baseline);
  }
  if (gSettings.ScaleBarParts[kCentimetreText]) {
    FormatScaleBarTextLine(metric, GetMapScale(), text);
    DrawBoxNumberText(text, box.right - BoxInches(0.1) - QDTextWidth(text), baseline);
  }
  return 0;
}
