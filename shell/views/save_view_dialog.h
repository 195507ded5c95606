// Save Current View (2700) and Rename View (2701): a view's name, the map
// it goes with and whether it is shared; saving writes its .VEW and .BTS.
#pragma once
#include <windows.h>

#include "geometry/world_coords.h"
#include "render/output/map_dib.h"
#include "resources/message_numbers.h"
#include "store/tables/view_record.h"
#include "resources/resource.h"
#include "toolbox/memory/status.h"

// Command 307: renders the thumbnail, asks for the name, writes both files
// (or neither, saying which failed). 0 saved or cancelled, -1 otherwise.
i32 SaveViewDialog();
// Renames the edited list's row: true when confirmed, the texts then
// updated. The duplicate check is against the list's other rows.
bool RenameViewDialog(char* viewName, char* mapName, i32 inUserFolder, HWND parent, WRect rect, i32 row);
// Writes the view's .VEW and its thumbnail (.BTS): both files or neither,
// a thumbnail that cannot be written taking its view file with it. 0, or
// -1 after a report naming the file.
i32 WriteViewFiles(const ViewRecord& view, PackedDIB dib);
// The private flag the next Save Current View starts from.
i32 GetSaveViewPrivateFlag();
