/*
 * Turns a scale denominator into display text and a shown value back into a denominator, by one
 * factor per format: ground distance per paper unit, or that times the map's size in paper units.
 * The format and the distance unit are read from the display settings at each call, so a value
 * reads back as its scale only under the settings it was written with. Text is built with a point
 * as separator; the localizing forms replace it last.
 */
#include "render/scale_text.h"

#include <stdio.h>
#include <string.h>

#include "render/display_settings.h"
#include "geometry/distance_units.h"
#include "geometry/float_to_int.h"
#include "geometry/paper_scale.h"
#include "render/view_shell.h"
#include "toolbox/text/decimal_text.h"
#include "toolbox/text/resource_strings.h"

namespace {

const int kValueTextSize = 64;

bool WholeNumberUnit(i16 unit) { return unit == kUnitFeet || unit == kUnitYards || unit == kUnitMetres; }

// Ground units across one map-rectangle pixel dimension at 1:1, in single
// precision as the scale texts have always shown it.
float AcrossFactor(i16 unit, i32 pixels) {
  i32 dots = DotsPerPaperUnit(unit);
  if (dots <= 0) dots = 1;  // a device reporting no resolution
  // 800 pixels at 100 dots per paper unit are 8 paper units, so the factor is 8 times the ground
  // units of one.
  return UnitsPerPaperUnit(unit) * (float)pixels / (float)dots;
}

i32 MapWidth() {
  Rect map = ShellMapRect();
  return map.right - map.left;
}

i32 MapHeight() {
  Rect map = ShellMapRect();
  return map.bottom - map.top;
}

// Drops the fraction without rounding: 1234.56 (7 characters) becomes 1234, while 123.45 (6)
// stays. It looks for a point, so it must run before the text is localized.
void CutLongValue(char* text) {
  if (strlen(text) > 6) {
    char* dot = strchr(text, '.');
    if (dot) *dot = 0;
  }
}

void UnitName(char* unit) {
  unit[0] = 0;
  GetIndString(unit, kUnitNameList, GetDistanceUnit());
}

}  // namespace

char* FormatScaleValueRaw(i32 n, char* text, i16 allowAcross) {
  i16 mode = GetScaleDisplayMode();
  if (mode == kScaleAcrossMap && !allowAcross) mode = kScalePerPaperUnit;
  i16 unit = GetDistanceUnit();
  const char* format = WholeNumberUnit(unit) ? "%.0f" : "%.2f";
  if (mode == kScaleRatio) {
    snprintf(text, kValueTextSize, "%ld", (long)n);
  } else if (mode == kScaleAcrossMap) {
    snprintf(text, kValueTextSize, format, (double)((float)n * AcrossFactor(unit, MapWidth())));
  } else {
    snprintf(text, kValueTextSize, format, (double)((float)n * UnitsPerPaperUnit(unit)));
  }
  if (text[0] == '-') text[0] = 0;
  return text;
}

char* FormatScaleValue(i32 n, char* text, i16 allowAcross) {
  return LocalizeDecimalPoints(FormatScaleValueRaw(n, text, allowAcross));
}

// Divides by the factor FormatScaleValueRaw multiplies by: with feet per paper inch, 2000 gives
// 24000.
i32 ScaleValueToScale(float value, i16 allowAcross) {
  i16 mode = GetScaleDisplayMode();
  if (mode == kScaleAcrossMap && !allowAcross) mode = kScalePerPaperUnit;
  i16 unit = GetDistanceUnit();
  if (mode == kScaleRatio) return NearestI32(value);
  if (mode == kScaleAcrossMap) return NearestI32(value / AcrossFactor(unit, MapWidth()));
  return NearestI32(value / UnitsPerPaperUnit(unit));
}

void FormatPaperScaleParts(i32 n, char* label, char* value, char* unit) {
  if (label) FormatPaperUnitEquals(label, IsMetricUnit(GetDistanceUnit()) ? kPaperCentimetreItem : kPaperInchItem);
  FormatScaleValueRaw(n, value, 0);
  CutLongValue(value);
  if (unit) UnitName(unit);
}

void FormatMapExtentParts(i32 n, char* width, char* height, char* unit) {
  i16 u = GetDistanceUnit();
  const char* format = WholeNumberUnit(u) ? "%.0f" : "%.2f";
  snprintf(width, kValueTextSize, format, (double)((float)n * AcrossFactor(u, MapWidth())));
  snprintf(height, kValueTextSize, format, (double)((float)n * AcrossFactor(u, MapHeight())));
  CutLongValue(width);
  CutLongValue(height);
  UnitName(unit);
}

char* FormatScaleTextRaw(char* text, i16 mode, i32 n) {
  i16 kept = GetScaleDisplayMode();
  // FormatPaperScaleParts picks its format from the setting, not from an argument; left at the
  // ratio, the setting would put n itself where the distance belongs.
  SetScaleDisplayMode(mode);
  char a[kValueTextSize], b[kValueTextSize], unit[kResourceStringSize + 1];
  if (mode == kScaleRatio) {
    sprintf(text, "1:%ld", (long)n);
  } else if (mode == kScaleAcrossMap) {
    FormatMapExtentParts(n, a, b, unit);
    sprintf(text, "%s x %s %s", a, b, unit);
  } else {
    FormatPaperScaleParts(n, a, b, unit);
    sprintf(text, "%s %s %s", a, b, unit);
  }
  SetScaleDisplayMode(kept);
  return text;
}

char* FormatScaleText(char* text, i16 mode, i32 n) { return LocalizeDecimalPoints(FormatScaleTextRaw(text, mode, n)); }
