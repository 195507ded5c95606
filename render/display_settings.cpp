/*
 * Passes display preferences to and from the settings block: reads come from gSettings, writes go
 * through EditSettings, and a change of distance unit also reaches the geometry library.
 */
#include "render/display_settings.h"

#include "geometry/great_circle.h"
#include "store/tables/settings_block.h"

i16 GetDistanceUnit(void) { return gSettings.DistanceUnit; }
void SetDistanceUnit(i16 unit) {
  // Stored first, so the field already holds the new unit when its address is installed.
  EditSettings().DistanceUnit = unit;
  // The geometry library measures in the unit this field names.
  InstallDistanceUnit(&gSettings.DistanceUnit);
}
i16 GetLatLongFormat(void) { return gSettings.LatLongFormat; }
void SetLatLongFormat(i16 format) { EditSettings().LatLongFormat = format; }
i16 GetScaleDisplayMode(void) { return gSettings.ScaleDisplayMode; }
void SetScaleDisplayMode(i16 mode) { EditSettings().ScaleDisplayMode = mode; }
i32 IsLegendBoxShown(void) { return gSettings.LegendShown; }
void SetLegendBoxShown(i32 shown) { EditSettings().LegendShown = shown; }
