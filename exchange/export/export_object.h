// One object as export text in any of the export formats.
#pragma once
#include "toolbox/memory/memory.h"
#include "toolbox/memory/status.h"

enum : i16 {
  kExportSimplePoint = 8,
  kExportQIE = 7,
};

// A new text handle (the caller frees it) holding the object's line(s) in
// the given format, or null with the status in *status.
Handle ExportObjectToHandle(i32 mapID, i32 layerID, i32 position, i16 format, i32* status);
