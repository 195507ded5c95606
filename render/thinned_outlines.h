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

// The copy's vertices in runs of kThinnedRun from its first: a run's bounds,
// and whether the run lies wholly within one part (no vertex of it starts
// one), so that a walk may pass over it by its bounds alone.
constexpr i32 kThinnedRun = 32;
struct ThinnedRun {
  WRect bounds;
  bool withinPart;
};

struct ThinnedOutline {
  const ThinnedVertex* v = nullptr;
  i32 count = 0;
  const ThinnedRun* runs = nullptr;  // count / kThinnedRun of them, the last partial run left out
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
// As ThinnedPartSegments, but a run within the part that lies wholly beyond
// one side of clip comes as the segment into its first vertex and one from
// there to its last: a clip to the rectangle moves all of it onto that side
// alike, so the clip's area within the rectangle is the same. *whole gets
// the count ThinnedPartSegments would have given; *bounds is the part's own.
i32 ThinnedPartSegmentsNear(const ThinnedOutline& t, i32* index, Segment* segs, WRect* bounds, WRect clip,
                            i32* whole);
// The vertices the walks above have looked at one by one since the program
// started: a run passed over by its bounds counts its first and last only.
i64 ThinnedVerticesVisited();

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
