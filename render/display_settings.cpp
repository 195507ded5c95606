#include "render/display_settings.h"

#include "render/geometry/great_circle.h"

namespace {
int16_t gDistanceUnit = 5;
int16_t gLatLongFormat = kLatLongDegMinSec;
int16_t gScaleDisplayMode = kScalePerPaperUnit;
int32_t gLegendShown = 0;

}  // namespace

int16_t GetDistanceUnit(void) { return gDistanceUnit; }
void SetDistanceUnit(int16_t unit) {
    gDistanceUnit = unit;
    // The geometry library measures in the unit this setting names (its
    // own default, miles, is this setting's default too).
    InstallDistanceUnit(&gDistanceUnit);
}
int16_t GetLatLongFormat(void) { return gLatLongFormat; }
void SetLatLongFormat(int16_t format) { gLatLongFormat = format; }
int16_t GetScaleDisplayMode(void) { return gScaleDisplayMode; }
void SetScaleDisplayMode(int16_t mode) { gScaleDisplayMode = mode; }
int32_t IsLegendBoxShown(void) { return gLegendShown; }
void SetLegendBoxShown(int32_t shown) { gLegendShown = shown; }
