// Search collection files (.QSC): one text line per row naming the object
// by map name, layer name and ObjectID, with the row's flags and position;
// saving, and loading to replace, add to or narrow the collection.
#pragma once
#include <windows.h>

#include "resources/message_numbers.h"
#include "resources/resource.h"
#include "toolbox/memory/status.h"

enum : i32 {
  kQSCMapNameMax = 41,
  kQSCLayerNameMax = 31,
  kQSCIDTextMax = 19,
  kCollectionFlagInFile = 8,  // an intersect load's mark on the rows the file names
};

// The Save and Open dialogs over the collection dialog, then the file
// operations below; 0, -1 (cancelled or stopped) or a status.
i32 ExportSearchCollection(HWND dialog);
i32 ImportSearchCollection(HWND dialog);

// Writes the collection to the file at path, in map, layer and position
// order; the file is replaced only once written (a stopped save keeps the
// lines written so far). 0, -1 stopped, or a status.
i32 WriteSearchCollectionFile(const char* path, HWND parent);
// Loads the file in the mode (13, 14 or 15); the collection is changed only
// once the file has been read. 0, or a status.
i32 ReadSearchCollectionFile(const char* path, i32 mode, HWND parent);
// One row of a .QSC file, by the names its object is found by.
struct CollectionLine {
  const char* mapName = "";
  const char* layerName = "";
  const char* idText = "";  // the object's ID as text
  i16 flags = 0;            // the collection row's flags
  i32 position = 0;         // the object's position in its layer file
};
// The line of one row as the file holds it (with its CR LF) in out (size
// bytes); 0 or a status.
i32 FormatCollectionLine(const CollectionLine& row, char* out, i32 size);
