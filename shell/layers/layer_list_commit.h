// OK of the layer list: the layers gone from LayerList lose their files on
// every map, renamed layers get their files renamed on every map.
#pragma once
#include "toolbox/memory/memory.h"

// copy: the LayerRecords as the dialog opened. Sets *filesChanged to 1 when
// any file changed. 0, or the first failure (reported where it happened; a
// failed rename leaves the layer's files and record under the old name).
i32 CommitLayerList(Handle copy, i32 count, i32* filesChanged);
