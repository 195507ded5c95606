#include "render/display_settings.h"

#include "render/geometry/great_circle.h"
#include "store/settings_block.h"

int16_t GetDistanceUnit(void) { return gSettings.DistanceUnit; }
void SetDistanceUnit(int16_t unit) {
    gSettings.DistanceUnit = unit;
    // The geometry library measures in the unit this field names.
    InstallDistanceUnit(&gSettings.DistanceUnit);
}
int16_t GetLatLongFormat(void) { return gSettings.LatLongFormat; }
void SetLatLongFormat(int16_t format) { gSettings.LatLongFormat = format; }
int16_t GetScaleDisplayMode(void) { return gSettings.ScaleDisplayMode; }
void SetScaleDisplayMode(int16_t mode) { gSettings.ScaleDisplayMode = mode; }
int32_t IsLegendBoxShown(void) { return gSettings.LegendShown; }
void SetLegendBoxShown(int32_t shown) { gSettings.LegendShown = shown; }
