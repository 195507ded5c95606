// The hit-test engine: which object a click hits, which objects a drawn
// rectangle or oval touches, and (in collect mode, for the distance
// selection) which objects lie near references. It walks every searchable
// layer file of every map, rejecting by layer file bounds, summary record
// bounds and object rectangle before any geometry.
#pragma once
#include "resources/message_numbers.h"
#include "store/records/summary_record.h"
#include "store/tables/map_table.h"
#include "toolbox/memory/status.h"

// In single-hit mode (any result address given) 1 when a hit was found and
// stored there, else 0; otherwise every hit is added to the selection
// (mode 2) or to the collection (mode 1) and the result can be ignored.
// kind is an ObjectType (1 rectangle, 2 oval, 3 click at (x min, y min)).
// With allMaps every map's working flag is set first. A user stop of a
// multiple selection leaves the selection as it was.
i32 SelectObjectsInShape(i32 xMin, i32 yMin, i32 xMax, i32 yMax, i16 kind, i32* hitMapID, i32* hitLayerID,
                         i32* hitPosition, i16 editableOnly, i16 skipPrePass, i16 mode, i32 operation, i32 slopX,
                         i32 slopY, float tolerance, i16 allMaps);

// The walk's step for one layer file; 0 goes on with the next. A layer
// file whose objects cannot be read is skipped (its hits dropped) after
// the one report of the failing read.
i32 ClickLayerFile(LayerFileRecord file);
// The walk's step for one summary record of the current layer file.
i32 ClickSummaryRecord(const SummaryRecord& rec);
// The pre-pass step for one selected object.
i32 HitTestSelectedObject(i32 mapID, i32 layerID, i32 position);

// The message shown when the user stopped a selection (the selection is unchanged).
