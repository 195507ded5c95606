// Thematic mapping: whether a partner program controls how a layer's files
// are drawn (a layer file is in thematic-mapping mode while its control
// number is non-zero).
#pragma once
#include "store/tables/map_record.h"
#include "toolbox/memory/status.h"

// 1 when some map holds a file of the layer in thematic mode; partner (when
// given) receives the first such file's controlling partner, else -1.
i32 IsLayerThematic(i32 layerID, i32* partner);
// The same, remembering the last answer; reset forgets it and returns 0.
i32 IsLayerThematicCached(i32 layerID, i32* partner, i32 reset);
// The same test over one map's files (0 for a bad index).
i32 IsMapThematic(i32 mapIndex, i32* partner);
i32 IsMapRecordThematic(const MapRecord& map, i32* partner);  // the same for a record of any table
// 1 when a file of the map is controlled by a partner other than the given one (and not -1).
i32 IsMapThematicByOther(i32 mapIndex, i32 partner);
