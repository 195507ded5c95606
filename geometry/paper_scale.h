// The paper scale texts: "1 in =" / "1 cm =" labels and the reading of a
// paper scale such as "1 in = 2000" from an object's name.
#pragma once

#include "toolbox/memory/status.h"

// Writes "1 in =" or "1 cm =" into text (the paper unit name is string 200 +
// paperItem, 7 for inches, 8 for centimetres); returns text.
char* FormatPaperUnitEquals(char* text, i16 paperItem);

// Reads "number unit word value". When value is given it receives the value,
// times 2.54 when the unit is "cm" (so it is always per inch), whenever the
// text has all four fields. 1 when the number is 1, the unit "in" or "cm"
// and the word "="; else 0 (text of fewer fields: 0, value untouched).
i16 ParsePaperScale(const char* text, float* value);
