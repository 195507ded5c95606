// Edit > Vertex: marking, moving, inserting and deleting the vertices of
// the first selected polyline or polygon at the focus point (23301-23304).
// Each records what Undo needs.
#pragma once
#include "toolbox/memory/status.h"

// 23301: the focus segment's nearer end becomes the marked point.
i32 MarkSegmentEndNode();
// 23302: the nearer end moves to the marked point; the closing vertex of a
// polygon's ring moves with the ring's first (and the other way round).
i32 MoveVertexToMarkedPoint();
// 23303: the focus point becomes a vertex before the focus segment's end.
i32 InsertVertexAtFocus();
// 23304: the focus segment's nearer end is deleted. At a polygon ring's
// first or closing vertex the corner goes (both of them) and the ring
// stays closed; Undo brings both back.
i32 DeleteVertexAtFocus();
