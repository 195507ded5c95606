/*
 * Converts distances by way of miles and relates ground units to paper units and output dots. Both
 * factor tables are read through UnitTableRow, so an unknown code gets the figures for miles.
 */
#include "render/geometry/distance_units.h"

#include <string.h>

#include "toolbox/draw_shapes.h"
#include "toolbox/resource_strings.h"

int UnitTableRow(int16_t unit) {
    return (unit >= kUnitFeet && unit <= kUnitNauticalMiles) ? unit - 1 : kUnitMiles - 1;
}

float UnitFactorPerMile(int16_t unit) {
    static const float kPerMile[6] = {5280.0f, 1760.0f, 1609.344f, 1.609344f, 1.0f, 0.86897624f};
    return kPerMile[UnitTableRow(unit)];
}

float ConvertDistance(float value, int16_t from, int16_t to) {
    return value / UnitFactorPerMile(from) * UnitFactorPerMile(to);
}

void AppendUnitName(char* text, int16_t unit) {
    char name[kResourceStringSize + 1];
    name[0] = 0;
    GetIndString(name, kUnitNameList, unit);
    // The caller's buffer needs room for the name, as strcat checks no length.
    strcat(text, name);
}

int16_t IsMetricUnit(int16_t unit) {
    return (unit == kUnitMetres || unit == kUnitKilometres) ? 1 : 0;
}

float UnitsPerPaperUnit(int16_t unit) {
    static const float kPerPaperUnit[6] = {0.083333336f, 0.027777778f, 0.01f,
                                           0.00001f, 0.000015782765f, 0.000013714843f};
    return kPerPaperUnit[UnitTableRow(unit)];
}

double InchesPerUnit(int16_t unit) {
    // A metre gives 1 / 0.01 = 100 centimetres, then 100 / 2.54 = about 39.37 inches; a foot gives
    // 12 inches directly.
    double perUnit = 1.0 / (double)UnitsPerPaperUnit(unit);
    return IsMetricUnit(unit) ? perUnit / 2.54 : perUnit;
}

int32_t DotsPerCentimetre(void) {
    // At 96 dots per inch, 37.79 is cut to 37.
    return (int32_t)((double)GetOutputDPI() / 2.54);
}

int32_t DotsPerPaperUnit(int16_t unit) {
    return IsMetricUnit(unit) ? DotsPerCentimetre() : GetOutputDPI();
}
