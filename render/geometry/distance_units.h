// Distance units: the fixed per-unit figures (factor per mile, units per
// paper inch or centimetre), conversions between units, unit names, and the
// output dots that one paper unit covers.
//
// Unit codes: 1 feet, 2 yards, 3 metres, 4 kilometres, 5 miles, 6 nautical
// miles. Wherever a figure meets a code without a row the miles row applies.
// Metric units (metres, kilometres) are measured on paper in centimetres,
// the others in inches.
#pragma once

#include <stdint.h>

enum {
    kUnitFeet = 1,
    kUnitYards = 2,
    kUnitMetres = 3,
    kUnitKilometres = 4,
    kUnitMiles = 5,
    kUnitNauticalMiles = 6
};

// Unit names are string list 200, item = unit code; the paper units follow.
enum {
    kUnitNameList = 200,
    kPaperInchItem = 7,        // "in"
    kPaperCentimetreItem = 8   // "cm"
};

const double kMilesPerDegreeLat = 69.0;   // the round figure of scale and extent arithmetic
const double kInchesPerMile = 63360.0;

int UnitTableRow(int16_t unit);                         // 0-5 for codes 1-6, the miles row for any other
float UnitFactorPerMile(int16_t unit);                  // units in one mile (single precision)
float ConvertDistance(float value, int16_t from, int16_t to);  // value / factor(from) x factor(to)
void AppendUnitName(char* text, int16_t unit);          // appends string 200 + unit to the text
int16_t IsMetricUnit(int16_t unit);                     // 1 for metres and kilometres
float UnitsPerPaperUnit(int16_t unit);                  // ground units per paper inch or centimetre at 1:1
double InchesPerUnit(int16_t unit);                     // paper inches per ground unit at 1:1
int32_t DotsPerCentimetre(void);                        // output dots per inch / 2.54, truncated
int32_t DotsPerPaperUnit(int16_t unit);                 // output dots per centimetre or per inch
