// Indexed maps follow the drives: the indexes of the program's CDMAPS
// folder and of every newly seen drive root (VELDRAN.vnx) add their maps,
// and the maps of a drive that changed or vanished are dropped. Maps are
// added from a drive only after the user agrees.
#pragma once
#include "toolbox/memory/status.h"

// Reads the indexes of the CDMAPS folder and, with a change list (26
// drives, bit 1 appeared or changed), the index at each such drive's root.
void ScanForCDMaps(const i32* changes);
// Drops the locked maps whose drive is marked in the list (bit 2), or whose
// folder no longer holds NAME.MAP.
void DropVanishedCDMaps(const i32* changes);
// Rescans the drives and runs both as the change bits say; returns them.
i32 UpdateCDMaps();
// When a CD-ROM drive's disc changed: empties the selection and updates.
void CheckForCDChange();
