// Decimal numbers read from texts without the C runtime's locale: the same
// values as strtod and strtol (base 10), bit for bit. Under Wine each of
// those takes the runtime's locks and thread data for every number, which
// an import of a million coordinates pays a million times; here the common
// short decimal is read directly and only the rest is handed to the runtime.
#pragma once
#include "toolbox/memory/status.h"

// The value strtod gives for the text (its longest decimal prefix, 0 when it
// has none). A plain decimal of at most 19 significant digits whose value
// one exact multiplication or division by a power of ten makes is rounded
// once, as strtod rounds it; anything else is strtod's own answer.
double DecimalTextToDouble(const char* text);

// The value strtol(text, nullptr, 10) gives on this system, whose long has
// 32 bits: leading digits after an optional sign, pinned to the i32 range,
// 0 when there are none. Texts starting with a blank or a byte above 127
// are strtol's own answer.
i32 DecimalTextToLong(const char* text);
