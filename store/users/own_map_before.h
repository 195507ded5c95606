// The user's own map as a change of mode found it, its folder and its
// NAME.MAP, kept in that change's journal; and the two ways of putting it
// back: in the program after a refused change, and on the disk at a start
// that finds the journal of a change a crash stopped.
#pragma once
#include <string>

#include "toolbox/memory/status.h"

struct OwnMapBefore {
  std::string mapFolder;    // full path with its backslash; "" when there is no map of the user's own
  std::string nameDotMap;   // that folder's NAME.MAP
  std::string renamedLeaf;  // the name the change gives that folder; "" when a journal does not say
};

// The row of the user's own map in the map table, or -1.
i32 OwnMapIndex();

// The map of that row as it is now; nothing when the row is -1 or its NAME.MAP cannot be read.
OwnMapBefore RecordOwnMap(i32 mapIndex);

// The name the change will give the map's folder, the one wanted or, when
// another folder has it, that name numbered as a folder's rename numbers
// it: chosen before the journal is written, so that the journal names the
// folder the change makes. "" when there is no map of the user's own.
void PlanOwnMapFolderName(i32 mapIndex, const std::string& wanted, OwnMapBefore* before);

// The map's name in the NAME.MAP kept; "" when it is not one.
std::string OwnMapNameBefore(const OwnMapBefore& before);

// The map of the row back in its folder under the old name, with its old
// NAME.MAP, in the table too. 0 when all went back.
i32 TakeBackOwnMap(const OwnMapBefore& before, i32 mapIndex);

// At a start, before the maps are loaded: the folder that took the name
// the record gives (plainLeaf in a record that gives none) beside the kept
// one gets the kept name back, and the folder its kept NAME.MAP; each mend
// noted for the start's box under the map's old name, its sentence
// starting with doing.
void MendOwnMapOnDisk(const OwnMapBefore& before, const std::string& plainLeaf, const std::string& doing);
