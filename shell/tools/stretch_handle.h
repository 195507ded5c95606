// The handles of the one selected object: a corner of a rectangle,
// circle, text or picture, a vertex of a polyline or polygon, or the tip
// of a vector of a vector object ("V00"), and what a drag of one needs.
#pragma once
#include "geometry/world_coords.h"
#include "store/records/object_id.h"
#include "toolbox/memory/status.h"

struct StretchVertex {
  i32 index;   // -1 none
  i32 cursor;  // the vertex cursor before it, -1 none
  u8 flag;     // its part-start flag, 255 none
};

struct ReshapeStateRec {
  ObjectRef ref;
  u8 type;
  WRect oldRect;
  i16 corner;                   // 0 north-east, 1 north-west, 2 south-west, 3 south-east
  StretchVertex first, second;  // second: a polygon's closing vertex
  WPoint vertexPoint;
  char cfcc[4];
  WPoint base;    // a vector's base (the midpoint it is drawn from)
  i32 magnitude;  // a vector object's colour word
  float paperValue;
  i32 digitizationScale;
};
// The reshape under way; stretch_handle.cpp owns it and these fill it.
extern const ReshapeStateRec& ReshapeState;
// No object, no vertices.
void ResetReshapeState();
// 1 for a vector object's reshape.
i32 IsVectorReshape();

// 1 when the click (world point) lies on a handle of the object, with
// ReshapeState filled for it.
i32 FindStretchHandle(i32 x, i32 y, ObjectRef object);

// After a click hit a vector object: remembers the components of the
// vector drawn under the click (VectorHit); 1 when there is one.
i32 RememberVectorUnderClick(i32 x, i32 y, ObjectRef object);
