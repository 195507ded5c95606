// LGND: a partner takes over the Legend box with a picture of its own
// (legend2.bmp in the program folder) or with rows it writes, optionally
// followed by the user's shown layers, or hands the box back to the
// user's setting. No reply.
#pragma once
#include "store/tables/layer_record.h"
#include "toolbox/memory/status.h"

// The largest picture a partner may hand over.
constexpr i32 kPartnerLegendPictureCap = 32 * 1024 * 1024;

// One legend row: the name (at most 31 characters) up to a TAB, then an
// optional code of colour, fill pattern, line style, symbol and size; an
// "R" colour code carries three decimal bytes of red, green and blue.
// Positions the code leaves out are 0.
void ParseLegendLine(const char* row, LayerRecord* layer);

i32 HandleLGND(const char* message);
