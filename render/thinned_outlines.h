// Copies in memory of large outlines' vertices: thinned for views where
// many of them fall on the pixel of the one before, whole where thinning
// would keep nearly all. Made on first need for a band of scales, kept
// while the layer file is the one they were made from, and dropped when the
// program changes the file or it is read anew.
#pragma once
#include "geometry/world_coords.h"
#include "render/object_draw.h"
#include "toolbox/files/buffered_file.h"

struct ThinnedVertex {
  i32 x, y;
  u8 flag;  // non-zero: the first vertex of a part
};

struct ThinnedOutline {
  const ThinnedVertex* v = nullptr;
  i32 count = 0;
};

// Whether the drawing of the object may take a thinned copy: a normal
// drawing into a bitmap at the bitmap's own resolution, without names,
// offsets or tags. Pages, pictures and vector output keep every vertex.
bool MayDrawThinned(const ObjectDrawing* d);
// The copy of the object at position for the current drawing's scale in
// *out (thinned, or whole), made now when it is wanted and missing; out->v null when
// the object is drawn from its own vertices (too few to gain, a file not
// read whole, an invisible segment or a vertex the walk would refuse). 0,
// or the failure of the read that made it (reported; the object's later
// drawings read its own vertices).
i32 FindThinnedOutline(BufferedFile* f, i32 position, ThinnedOutline* out);
// Fills segs from the part of the copy starting at *index as the file's
// part-by-part read gives it (closed back to its first vertex); moves
// *index to the next part. segs holds a segment per vertex and one more.
i32 ThinnedPartSegments(const ThinnedOutline& t, i32* index, Segment* segs, WRect* bounds);

// Forgets every copy (memory is short); the counts of copies made and
// dropped go on from where they stood.
void DropThinnedOutlines();

struct ThinningCounts {
  u64 made;     // copies made since the program started
  u64 dropped;  // copies dropped since, with their file's change, its reading anew or for memory
  u64 kept;     // copies held now
  u64 vertices;  // the vertices they hold
};
ThinningCounts CountThinnedOutlines();
