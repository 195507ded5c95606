/*
 * Looks up fixed per-unit figures by unit code and derives conversions and paper scales from them.
 * Both tables are indexed through the same row function, so an unknown code counts as miles in
 * either.
 */
#include "geometry/distance_units.h"

#include <string.h>

#include "toolbox/drawing/draw_shapes.h"
#include "toolbox/text/resource_strings.h"

int UnitTableRow(i16 unit) { return (unit >= kUnitFeet && unit <= kUnitNauticalMiles) ? unit - 1 : kUnitMiles - 1; }

float UnitFactorPerMile(i16 unit) {
  static const float kPerMile[6] = {5280.0f, 1760.0f, 1609.344f, 1.609344f, 1.0f, 0.86897624f};
  return kPerMile[UnitTableRow(unit)];
}

float ConvertDistance(float value, i16 from, i16 to) { return value / UnitFactorPerMile(from) * UnitFactorPerMile(to); }

void AppendUnitName(char* text, i16 unit) {
  char name[kResourceStringSize + 1];
  name[0] = 0;
  GetIndString(name, kUnitNameList, unit);
  strcat(text, name);
}

i16 IsMetricUnit(i16 unit) { return (unit == kUnitMetres || unit == kUnitKilometres) ? 1 : 0; }

float UnitsPerPaperUnit(i16 unit) {
  static const float kPerPaperUnit[6] = {0.083333336f, 0.027777778f, 0.01f, 0.00001f, 0.000015782765f, 0.000013714843f};
  return kPerPaperUnit[UnitTableRow(unit)];
}

double InchesPerUnit(i16 unit) {
  // The table counts per centimetre for metric units, hence the division below: a metre gives 1 /
  // 0.01 = 100 cm, and 100 / 2.54 is about 39.37 inches.
  double perUnit = 1.0 / (double)UnitsPerPaperUnit(unit);
  return IsMetricUnit(unit) ? perUnit / 2.54 : perUnit;
}

i32 DotsPerCentimetre(void) { return (i32)((double)GetOutputDPI() / 2.54); }

i32 DotsPerPaperUnit(i16 unit) { return IsMetricUnit(unit) ? DotsPerCentimetre() : GetOutputDPI(); }
