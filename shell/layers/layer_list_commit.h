// OK of the layer list: the layers gone from LayerList lose their files on
// every map, renamed layers get their files renamed on every map.
#pragma once
#include "toolbox/memory/memory.h"

// copy and groupCopy: the LayerRecords and GroupRecords as the dialog
// opened. Sets *filesChanged to 1 when any file changed. 0, or the first
// failure (reported where it happened; a failed rename leaves the layer's
// files and record under the old name, a refused deletion puts the layer
// back in the list and its groups while any of its layer files is left).
// Before the first file changes, the changes are written to the layer
// list's journal and the layer list is saved, which commits them; when
// either cannot be written, no file changes and the live tables are put
// back as copy and groupCopy hold them.
i32 CommitLayerList(Handle copy, i32 count, Handle groupCopy, i32 groupCount, i32* filesChanged);
