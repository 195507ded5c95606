// Scale texts in the three scale formats (the ratio "1:N", ground distance
// per paper inch or centimetre, ground distance across the map rectangle)
// and their reading back. The Raw forms write "." as decimal separator, the
// others the local one. Value and part texts need 64 bytes.
#pragma once

#include "toolbox/memory/status.h"

// The value that shows scale n in the current format; allowAcross 0 shows
// the across-the-map format as per paper unit. A negative value is shown empty.
char* FormatScaleValueRaw(i32 n, char* text, i16 allowAcross);
char* FormatScaleValue(i32 n, char* text, i16 allowAcross);
// The scale denominator of a value in the current format, rounded to nearest.
i32 ScaleValueToScale(float value, i16 allowAcross);
// The per-paper-unit parts: "1 in =" or "1 cm =" (label, may be null), the
// value (cut at its "." when longer than 6 characters) and the unit name
// (may be null).
void FormatPaperScaleParts(i32 n, char* label, char* value, char* unit);
// Ground width and height of the map rectangle at scale n, and the unit name.
void FormatMapExtentParts(i32 n, char* width, char* height, char* unit);
// The whole scale text in the given format ("1:24000", "1 in = 2000 ft",
// "12.5 x 8.3 mi"); the format setting is restored afterwards.
char* FormatScaleTextRaw(char* text, i16 mode, i32 n);
char* FormatScaleText(char* text, i16 mode, i32 n);
