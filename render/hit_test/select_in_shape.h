// The hit-test engine: which object a click hits, which objects a drawn
// rectangle or oval touches, and (in collect mode, for the distance
// selection) which objects lie near references. It walks every searchable
// layer file of every map, rejecting by layer file bounds, summary record
// bounds and object rectangle before any geometry.
#pragma once
#include "resources/message_numbers.h"
#include "geometry/world_coords.h"
#include "store/records/summary_record.h"
#include "store/tables/map_table.h"
#include "toolbox/memory/status.h"

// What one walk looks for and where its answer goes.
struct ShapeSearch {
  WRect shape = {0, 0, 0, 0};  // a click's point is (x min, y min)
  i16 kind = 0;                // an ObjectType: rectangle, oval, or point for a click
  // The single hit's place; any of them given makes the walk single-hit.
  i32* hitMapID = nullptr;
  i32* hitLayerID = nullptr;
  i32* hitPosition = nullptr;
  i16 editableOnly = 0;  // the pre-pass looks at editable selected objects only
  i16 skipPrePass = 0;   // no pre-pass over the selected objects
  i16 mode = 0;          // kHitSelectMode or kHitCollectMode
  i32 operation = 0;     // the distance selection's operation (kHitWithin...)
  i32 slopX = 0;         // how far a hit may miss, in world units
  i32 slopY = 0;
  float tolerance = 0;
  i16 allMaps = 0;  // set every map's working flag first
};

// In single-hit mode (any result address given) 1 when a hit was found and
// stored there, else 0; otherwise every hit is added to the selection
// (kHitSelectMode) or to the collection (kHitCollectMode) and the result can
// be ignored. A user stop of a multiple selection leaves the selection as
// it was.
i32 SelectObjectsInShape(const ShapeSearch& search);

// The walk's step for one layer file; 0 goes on with the next. A layer
// file whose objects cannot be read is skipped (its hits dropped) after
// the one report of the failing read.
i32 ClickLayerFile(LayerFileRecord file);
// The walk's step for one summary record of the current layer file.
i32 ClickSummaryRecord(const SummaryRecord& rec);
// The pre-pass step for one selected object.
i32 HitTestSelectedObject(i32 mapID, i32 layerID, i32 position);

// The message shown when the user stopped a selection (the selection is unchanged).
