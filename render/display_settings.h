// The display preferences that the view, the scale texts and the
// latitude/longitude texts read: the distance unit, the coordinate format,
// the scale format and whether the Legend box is shown. They are fields of
// the settings block (defaults: miles, degrees/minutes/seconds, per paper
// unit, no legend); these accessors are where this library reads and
// writes them.
#pragma once

#include "toolbox/memory/status.h"

// Coordinate formats.
enum { kLatLongDecimal = 0, kLatLongDegMin = 1, kLatLongDegMinSec = 2 };
// Scale formats: the ratio "1:N", ground distance per paper unit, ground
// distance across the map rectangle.
enum { kScaleRatio = 0, kScalePerPaperUnit = 1, kScaleAcrossMap = 2 };

i16 GetDistanceUnit(void);  // 1-6 (5 miles by default)
void SetDistanceUnit(i16 unit);
i16 GetLatLongFormat(void);  // 0-2 (2 by default)
void SetLatLongFormat(i16 format);
i16 GetScaleDisplayMode(void);  // 0-2 (1 by default)
void SetScaleDisplayMode(i16 mode);
i32 IsLegendBoxShown(void);  // 0 by default
void SetLegendBoxShown(i32 shown);
