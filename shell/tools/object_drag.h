// Dragging selected objects: moving them all by the mouse's offset, or
// reshaping the one selected object by a handle; each records its undo.
#pragma once
#include "geometry/world_coords.h"
#include "store/records/object_id.h"
#include "toolbox/drawing/qd_geometry.h"
#include "toolbox/memory/status.h"

// The drag of a vertex or vector tip in progress: the mouse drawn last and
// the press point. The record is object_drag.cpp's; the drag writes it.
struct VertexDragRec {
  i32 active;
  Point press;
  Point mouse;
  Point vertex;  // the grabbed vertex or tip on the screen
  Point base;    // a vector's base on the screen
};
extern const VertexDragRec& VertexDrag;

// A drag that began at P on a selected object, (x, y) = P in the world.
void DragStretch(Point pt, i32 x, i32 y);
// XOR-draws every editable selected object shifted by (dh, dv) pixels;
// during a vertex drag the grabbed vertex (or the vector's magnitude)
// is first written for the mouse drawn last. The first failure's status.
i32 DrawSelectionDragImage(i16 dh, i16 dv);
// The move's offset, held so that every editable selected object stays in the world.
void ClampMoveToWorld(i32* dx, i32* dy);
// Moves one object by the drag's offset and records it for undo; locked
// objects are skipped (0). -1 when the undo list cannot hold it, or the
// failure of its files (reported).
i32 MoveSelectedObject(i32 mapID, i32 layerID, i32 position);
// Moves every editable selected object by (dx, dy) world units as one step
// and records the move for undo. When a layer file refuses, every object,
// the undo list and the selection stay as they were. 0, or the failure
// (reported); nothing to move is 0 and keeps the earlier undo.
i32 MoveSelectionBy(i32 dx, i32 dy);
// Gives the object a new rect as one step: its .OBJ, .SUM and .LYR all
// change or none does. 0, or the failure (reported).
i32 ReshapeObjectTo(const ObjectRef& r, const WRect& rect);
// The magnitude a vector tip dragged to the mouse gives: the old one times
// the mouse's share of the vector on its longer screen axis, held to
// 32 bits; a vector of no screen length keeps it.
i32 DraggedMagnitude(i32 magnitude, Point base, Point tip, Point mouse);
