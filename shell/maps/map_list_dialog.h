// List > Map List (dialog 600): every map with its folder, status and layer
// count; Map Info, Rename, Remove, Find New Map and Go to Map. The dialog
// edits a copy of the map table while the map and every other reader go on
// seeing the live one; a map Find New Map adds goes into the copy. OK or
// Go to Map puts the copy in place, releases removed maps, renames folders
// and views, saves NAME.MAP files and prunes XTRAMAPS.VDN; Cancel drops the
// copy with the maps Find New Map added and their XTRAMAPS.VDN records.
#pragma once
#include <windows.h>

#include "store/tables/map_record.h"
#include "store/tables/map_table.h"
#include "toolbox/memory/status.h"

// 0, or -1 when the dialog failed to run or a technical error occurred.
i32 MapListDialog();

// The rows of the open Map List, given its window: its copy of the table,
// with placeholders (map ID 0) for recorded maps whose folder is gone.
const MapTableCopy* MapListRows(HWND dialog);

// The folder column's text of a row (at most 255 characters).
void GetMapFolderText(const MapRecord& map, char* text);

// Map Info (dialogs 700/701) of a row of the copy; 1 when something changed.
i32 MapInfoDialog(const MapTableCopy& rows, i32 row);
// Rename Map (dialog 602) of a row of the copy; 1 when renamed.
i32 RenameMapDialog(const MapTableCopy& rows, i32 row);

// Whether Rename (and a rename through Map Info) may change the map: an
// ordinary map (ID above 0), not locked, not a partner's, with edit permission.
i32 MapMayBeRenamed(const MapRecord& map);

// The views follow a renamed map (the views' own code installs it).
void InstallMapRenameInViews(i32 (*rename)(const char* oldName, const char* newName));
