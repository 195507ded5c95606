// The map drawing engine: one world rectangle drawn into one screen
// rectangle of a port, layer file by layer file from the last layer to the
// first, each live object in view through DrawObject, with the background,
// the grid, partner layer control, abort polls and the stop point.
#pragma once
#include "store/tables/object_lists.h"  // HideUncollectedObjects
#include "render/draw_state.h"
#include "store/records/summary_record.h"
#include "store/tables/map_table.h"
#include "toolbox/drawing/drawing_port.h"

// What DrawMap returns.
enum : i32 {
  kMapDrawn = 0,         // drawn (in a normal drawing possibly up to the stop point)
  kMapStoppedEarly = 1,  // straight into a port: the stop point changed while drawing
  kMapNotDrawn = 2       // nothing drawn: no port, drawing held, or stopped before the first object
};

// 1 when the search collection holds objects of the layer: by default the
// store's collection (FindCollectedLayerCached); null restores it. Returns
// the test it replaces.
typedef i32 (*LayerCollectedProc)(i32 layerID);
LayerCollectedProc InstallLayerCollectedTest(LayerCollectedProc proc);

i32 DrawMap(GrafPtr port, Rect screen, WRect world, const DrawFlags& flags);
// 0 ready, 1 the layer is not drawn at this scale, -1 failure (reported).
i32 PrepareLayerDrawGlobals(i32 mapID, i32 layerID, i32* outIndex, i32 noNames);
// 0 to go on; non-zero ends the layer loop (a stop of the user).
i32 DrawLayerFile(LayerFileRecord file);
// 0 to go on; non-zero ends the layer file.
i32 DrawSummaryRecord(const SummaryRecord& rec);
