// List > Map List (dialog 600): every map with its folder, status and layer
// count; Map Info, Rename, Remove, Find New Map and Go to Map. Edits are
// made on MapList itself; Cancel puts the copy taken at the start back (and
// forgets the maps Find New Map added, with their XTRAMAPS.VDN records);
// OK or Go to Map releases removed maps, renames folders and views, saves
// NAME.MAP files and prunes XTRAMAPS.VDN.
#pragma once
#include <windows.h>

#include "store/tables/map_record.h"
#include "toolbox/memory/status.h"

// 0, or -1 when the dialog failed to run or a technical error occurred.
i32 MapListDialog();

// The walk step that lists a recorded extra map whose folder is gone: a
// placeholder row (map ID 0) named after the record. 0 or -1.
i32 AddIfMissing(const uint8_t* extraMapRecord, void* unused);
// The folder column's text of a row (at most 255 characters).
void GetMapFolderText(i32 row, char* text);

// Map Info (dialogs 700/701) of the row; 1 when something changed.
i32 MapInfoDialog(i32 row);
// Rename Map (dialog 602); 1 when renamed.
i32 RenameMapDialog(i32 row);

// Whether Rename (and a rename through Map Info) may change the row's map:
// an ordinary map (ID above 0), not locked, not a partner's, with edit permission.
i32 MapMayBeRenamed(i32 row);

// The views follow a renamed map (the views' own code installs it).
void InstallMapRenameInViews(i32 (*rename)(const char* oldName, const char* newName));
