// The object lines partners name objects by: the 16-digit ID, TAB, the
// layer name, TAB, the map name or code; anything after a further TAB is
// ignored, so the list lines of replies can be sent back as they are.
#pragma once
#include "toolbox/memory/status.h"

enum : i32 { kObjectLineLayerLimit = 31, kObjectLineMapLimit = 41 };

struct ObjectLine {
  char idText[17];
  char layerText[kObjectLineLayerLimit + 1];
  char mapText[kObjectLineMapLimit + 1];
  i32 layerID;  // -1 when no layer has the name
  i32 mapID;    // -1 when no map has the name or code
};

// One line (ended by CR, LF or NUL). 0, or -1 when the ID is not exactly
// 16 hexadecimal digits or a field runs past its limit. A map text of
// digits only that names no map is a map code; the map's name replaces it.
i32 ParseObjectLine(const char* line, ObjectLine* out);
