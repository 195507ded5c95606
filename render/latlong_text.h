// Latitude and longitude texts in the three coordinate formats, and their
// shortening for the labels of grid lines.
//
//   0 decimal degrees            " 38.897700°N"   " 77.036500°W"
//   1 degrees, decimal minutes   "38°53.86'N"     " 77°02.19'W"
//   2 degrees, minutes, seconds  "38°53'52"N"     " 77°02'11"W"
//
// The degree sign is byte 0xB0 and the minutes sign byte 0x92 (Windows-1252);
// the seconds sign is the double quote. Numbers are absolute; the hemisphere
// is the compass letter. Texts need 32 bytes.
#pragma once

#include "toolbox/memory/status.h"

const char kDegreeSign = (char)0xB0;
const char kMinutesSign = (char)0x92;
const char kSecondsSign = '"';

// Both texts in the current coordinate format with "." as decimal separator.
void FormatLatLongPlain(i32 x, i32 y, char* latitude, char* longitude);
// The same with the local decimal separator.
void FormatLatLong(i32 x, i32 y, char* latitude, char* longitude);
// Rewrites a FormatLatLongPlain text as the label of a grid line of level 0
// (whole degrees), 3 (middle spacings) or 6 (the finest), rounding to what
// that level shows, then localises the decimal separator. A text that does
// not read as the current format is only localised.
void RoundGridLabel(char* text, i16 level);
