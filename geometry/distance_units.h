// Distance units: the fixed per-unit figures (factor per mile, units per
// paper inch or centimetre), conversions between units, unit names, and the
// output dots that one paper unit covers.
//
// Unit codes: 1 feet, 2 yards, 3 metres, 4 kilometres, 5 miles, 6 nautical
// miles. Wherever a figure meets a code without a row the miles row applies.
// Metric units (metres, kilometres) are measured on paper in centimetres,
// the others in inches.
#pragma once

#include "toolbox/memory/status.h"

enum { kUnitFeet = 1, kUnitYards = 2, kUnitMetres = 3, kUnitKilometres = 4, kUnitMiles = 5, kUnitNauticalMiles = 6 };

// Unit names are string list 200, item = unit code; the paper units follow.
enum {
  kUnitNameList = 200,
  kPaperInchItem = 7,       // "in"
  kPaperCentimetreItem = 8  // "cm"
};

const double kMilesPerDegreeLat = 69.0;  // the round figure of scale and extent arithmetic
const double kInchesPerMile = 63360.0;

int UnitTableRow(i16 unit);                            // 0-5 for codes 1-6, the miles row for any other
float UnitFactorPerMile(i16 unit);                     // units in one mile (single precision)
float ConvertDistance(float value, i16 from, i16 to);  // value / factor(from) x factor(to)
void AppendUnitName(char* text, i16 unit);             // appends string 200 + unit to the text
i16 IsMetricUnit(i16 unit);                            // 1 for metres and kilometres
float UnitsPerPaperUnit(i16 unit);                     // ground units per paper inch or centimetre at 1:1
double InchesPerUnit(i16 unit);                        // paper inches per ground unit at 1:1
i32 DotsPerCentimetre(void);                           // output dots per inch / 2.54, truncated
i32 DotsPerPaperUnit(i16 unit);                        // output dots per centimetre or per inch
