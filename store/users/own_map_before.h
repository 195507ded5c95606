// The user's own map as a change of mode found it, its folder and its
// NAME.MAP, kept in that change's journal; and the two ways of putting it
// back: in the program after a refused change, and on the disk at a start
// that finds the journal of a change a crash stopped.
#pragma once
#include <string>

#include "toolbox/memory/status.h"

struct OwnMapBefore {
  std::string mapFolder;   // full path with its backslash; "" when there is no map of the user's own
  std::string nameDotMap;  // that folder's NAME.MAP
};

// The row of the user's own map in the map table, or -1.
i32 OwnMapIndex();

// The map of that row as it is now; nothing when the row is -1 or its NAME.MAP cannot be read.
OwnMapBefore RecordOwnMap(i32 mapIndex);

// The map's name in the NAME.MAP kept; "" when it is not one.
std::string OwnMapNameBefore(const OwnMapBefore& before);

// The map of the row back in its folder under the old name, with its old
// NAME.MAP, in the table too. 0 when all went back.
i32 TakeBackOwnMap(const OwnMapBefore& before, i32 mapIndex);

// At a start, before the maps are loaded: the folder that took the name
// renamedLeaf beside the kept one gets the kept name back, and the folder
// its kept NAME.MAP; each mend noted for the start's box under the map's
// old name, its sentence starting with doing.
void MendOwnMapOnDisk(const OwnMapBefore& before, const std::string& renamedLeaf, const std::string& doing);
