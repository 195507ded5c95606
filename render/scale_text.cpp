#include "render/scale_text.h"

#include <stdio.h>
#include <string.h>

#include "render/display_settings.h"
#include "render/geometry/distance_units.h"
#include "render/geometry/float_to_int.h"
#include "render/geometry/paper_scale.h"
#include "render/view_shell.h"
#include "toolbox/decimal_text.h"
#include "toolbox/resource_strings.h"

namespace {

const int kValueTextSize = 64;

bool WholeNumberUnit(int16_t unit) {
    return unit == kUnitFeet || unit == kUnitYards || unit == kUnitMetres;
}

// Ground units across one map-rectangle pixel dimension at 1:1, in single
// precision as the scale texts have always shown it.
float AcrossFactor(int16_t unit, int32_t pixels) {
    int32_t dots = DotsPerPaperUnit(unit);
    if (dots <= 0) dots = 1;  // a device reporting no resolution
    return UnitsPerPaperUnit(unit) * (float)pixels / (float)dots;
}

int32_t MapWidth() {
    Rect map = ShellMapRect();
    return map.right - map.left;
}

int32_t MapHeight() {
    Rect map = ShellMapRect();
    return map.bottom - map.top;
}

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

char* FormatScaleValueRaw(int32_t n, char* text, int16_t allowAcross) {
    int16_t mode = GetScaleDisplayMode();
    if (mode == kScaleAcrossMap && !allowAcross) mode = kScalePerPaperUnit;
    int16_t unit = GetDistanceUnit();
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

char* FormatScaleValue(int32_t n, char* text, int16_t allowAcross) {
    return LocalizeDecimalPoints(FormatScaleValueRaw(n, text, allowAcross));
}

int32_t ScaleValueToScale(float value, int16_t allowAcross) {
    int16_t mode = GetScaleDisplayMode();
    if (mode == kScaleAcrossMap && !allowAcross) mode = kScalePerPaperUnit;
    int16_t unit = GetDistanceUnit();
    if (mode == kScaleRatio) return NearestI32(value);
    if (mode == kScaleAcrossMap) return NearestI32(value / AcrossFactor(unit, MapWidth()));
    return NearestI32(value / UnitsPerPaperUnit(unit));
}

void FormatPaperScaleParts(int32_t n, char* label, char* value, char* unit) {
    if (label) FormatPaperUnitEquals(label, IsMetricUnit(GetDistanceUnit()) ? kPaperCentimetreItem : kPaperInchItem);
    FormatScaleValueRaw(n, value, 0);
    CutLongValue(value);
    if (unit) UnitName(unit);
}

void FormatMapExtentParts(int32_t n, char* width, char* height, char* unit) {
    int16_t u = GetDistanceUnit();
    const char* format = WholeNumberUnit(u) ? "%.0f" : "%.2f";
    snprintf(width, kValueTextSize, format, (double)((float)n * AcrossFactor(u, MapWidth())));
    snprintf(height, kValueTextSize, format, (double)((float)n * AcrossFactor(u, MapHeight())));
    CutLongValue(width);
    CutLongValue(height);
    UnitName(unit);
}

char* FormatScaleTextRaw(char* text, int16_t mode, int32_t n) {
    int16_t kept = GetScaleDisplayMode();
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

char* FormatScaleText(char* text, int16_t mode, int32_t n) {
    return LocalizeDecimalPoints(FormatScaleTextRaw(text, mode, n));
}
