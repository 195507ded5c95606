// Version 1 export text: a layer table and line-oriented records, read from
// a file or a text handle onto one map; records create objects or rewrite
// the ones found by their ID, by mode.
#pragma once
#include "toolbox/files/file_types.h"
#include "toolbox/memory/memory.h"
#include "toolbox/memory/status.h"

struct OldImportOptions {
  char mode;               // 'N' new objects, 'R' replace found ones, 'M' modify found ones only
  i32 select;              // select the stored objects
  i32 returnIDs;           // give back the IDs as text
  i32 convert;             // coordinates are distances from the origin in the unit
  double originLongitude;  // positive west
  double originLatitude;
  char unit;  // 'E' metres, 'K' kilometres, 'M' miles, 'Y' yards
  i32 mapID;
  i32 partner;  // layers made here are partner locked (3), else own locked (1)
};

// What an old import reads: the text, or without one the file.
struct OldImportSource {
  Handle text = nullptr;  // freed by the import
  VolumeIndex volume = 0;
  DirRef folder = kNoDirRef;
  const char* fileName = nullptr;
};

// Imports the source; the returned IDs (one per CR, NUL-terminated) when
// asked, else null. *status 0, or -1 after a refusal or a format error
// (already shown). layerName (32 bytes, may be null) receives the last
// record's layer.
Handle OldImportObjects(const OldImportSource& source, const OldImportOptions& options, char* layerName, i32* status);
