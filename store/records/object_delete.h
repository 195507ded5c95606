// Deleting stored objects. A deleted object stays in its files: its summary
// record holds the bitwise complement of its position, so deleting and
// restoring are one cheap toggle that undo and the repair tools rely on.
#pragma once
#include "toolbox/memory/status.h"

// Deletes one object without permission tests or undo entry: complements
// its summary record's position and drops it from the object lists. Unless
// listsOnly, the layer file's count and bounds follow and its .LYR is
// rewritten; withAliases deletes its live aliases too. An object already
// deleted only leaves the lists. On a locked map nothing is changed. A
// failure (already reported) leaves the files and the lists as they were.
i32 MarkObjectDeleted(i32 mapID, i32 layerID, i32 position, i32 withAliases, i32 listsOnly, i32 invalidate);

// Drops the object from the selection, the search collection and the
// intersection list.
void RemoveFromObjectLists(i32 mapID, i32 layerID, i32 position);

// Follows the object's own state with its aliases: when the object is
// deleted, its live aliases are deleted and remembered; when it is live,
// the aliases deleted together with it come back. Aliases deleted on
// their own stay deleted. Alias counts and layer-file bounds are not touched.
i32 ToggleAliasesDeleted(i32 mapID, i32 layerID, i32 position);
