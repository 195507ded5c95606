// The state of the one hit-test that runs at a time: the shape (a click
// point, a rubber-band rectangle or oval, or a reference object of a
// distance selection), the mode, the allowances, the layer file being
// walked with its control state, the ranking slots of a single-hit click
// and the collect-mode fields of a distance selection. Filled at the start
// of a run and cleared at its end; not reentrant.
#pragma once
#include "geometry/world_coords.h"
#include "store/records/object_types.h"
#include "toolbox/files/buffered_file.h"
#include "toolbox/memory/memory.h"
#include "toolbox/memory/status.h"

enum : i16 {
  kHitCollectMode = 1,  // distance selection: hits go to the new collection
  kHitSelectMode = 2,   // clicks and drawn shapes
};

enum : i16 {
  kFillOutline = 1,
  kFillSolid = 2,
  kFillOther = 3,
};

enum : i32 {
  kHitWithin = 4,      // the operation that keeps objects near a reference
  kRefFocusPoint = 1,  // reference kinds of the distance selection
  kRefMarkedPoint = 2,
  kRefSelected = 3,
  kRefCollected = 4,
};

// One ranking slot of a click: (map ID, layer ID, position), -1 when empty,
// with the area of the object's world rectangle (how much of the map it
// covers, for choosing among the areas around a click).
struct HitSlot {
  i32 mapID;
  i32 layerID;
  i32 position;
  u8 type;
  double area;
  i32 walkOrder;  // which layer file of the walk gave it (1 the first)
};

struct HitTestContextRec {
  // The shape.
  WRect shapeRect;   // what the tests use (the caller's rectangle)
  WRect callerRect;  // unchanged copy of the caller's rectangle
  WRect grownRect;   // the working copy, grown by the slops for a point click
  i16 shapeKind;     // an ObjectType; 3 is a click at (x min, y min)
  Handle shapeSegs;  // POLYLINE and POLYGON shapes
  i32 shapeSegCount;
  i16 shapeAllRings;
  i16 shapeIsVector;
  // The mode.
  i16 mode;
  i16 singleHit;
  i16 hitFound;
  i16 prePass;
  i16 editableOnly;
  i16 outlineOnly;
  i16 pointClick;
  // Allowances: the caller's slops, the ones of the current layer file
  // (three times as far below its dot scale limit) and the tolerance.
  i32 slopX, slopY;
  i32 fileSlopX, fileSlopY;
  float tolerance;
  // The current layer file and object.
  i32 mapID, layerID;
  i32 walkOrder;  // layer files visited so far by the main pass
  i32 position;
  WRect objectRect;
  // Control of the current layer file.
  i32 controlNumber;
  WRect controlRect;
  BufferedFile controlFile;
  i32 slotIndex;
  i32 slotCursor;
  i16 hideUncollected;
  // Ranking slots of a single-hit click.
  HitSlot solidHit, fillHit, outlineHit, enclosingHit;
  // The smallest unfilled polygon around the click whose outline the click
  // does not touch: on its own no hit, but it stands over what is filled
  // beneath it.
  HitSlot aroundHit;
  // Hits of a multiple selection waiting until the walk has ended well
  // (ObjectRefs), so that a stop or a damaged layer file adds nothing.
  Handle pendingHits;
  i16 userStopped;
  i16 listFailed;  // a selection or collection could not grow: the walk ends
  i16 readFailed;  // an object of the layer file could not be read: the file is skipped
  // Collect mode.
  i32 operation;
  i32 referenceKind;
  Handle keptCollection;  // the collection kept aside while the new one fills
  Handle referenceRects;  // one WRect per reference object, in reference order
  WRect referenceUnion;
  Handle nearReferences;  // the references near the current candidate, or null for all
  i32 candidateMapID, candidateLayerID, candidatePosition;
  WRect candidateRect;
  u8 candidateType;
};

// The context is owned by select_in_shape.cpp, which fills and clears it
// around a run; readers see it through this name, and the steps of the
// walk in the hit-test files change it through EditHitTestContext.
extern const HitTestContextRec& HitTestContext;
HitTestContextRec& EditHitTestContext();

// The empty ranking slot.
HitSlot EmptyHitSlot();
// Forgets the ranking slots.
void EmptyHitSlots();
// The slop times the factor, held inside the 32-bit range.
i32 ScaleSlopClamped(i32 slop, i32 factor);
