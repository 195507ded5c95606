// Vertices of POLYLINE and POLYGON records in the object file. A vertex
// cursor is a file position: the first is the object's N, the vertex at
// cursor c starts at c + 6, and reading a vertex advances the cursor by its
// size. Counts read from a file are checked against the record's room
// before anything is sized by them.
#pragma once
#include "geometry/world_coords.h"
#include "store/records/seg_record.h"
#include "toolbox/files/buffered_file.h"
#include "toolbox/memory/memory.h"

// The vertex count at N + 2 and N as the first cursor; a count that is
// negative or cannot fit the record is refused as damage.
i32 FSGetObjectNumSegs(BufferedFile* f, i32 pos, i32* count, i32* cursor);
// Writes the count at N + 2 and passes back N; a count the record cannot hold is refused.
i32 FSSetObjectNumSegs(BufferedFile* f, i32 pos, i32 count, i32* cursor);
// One vertex: part flag, y, x (bit 31 cleared); advances the cursor.
i32 FSGetObjectSeg(BufferedFile* f, i32* cursor, u8* flag, i32* y, i32* x);
// The same, also passing back the attribute mask.
i32 FSGetObjectSegWithMask(BufferedFile* f, i32* cursor, u8* flag, i32* y, i32* x, i16* mask);
// One vertex with all its attribute values; advances the cursor.
i32 FSGetObjectSegA(BufferedFile* f, i32* cursor, AttributeRecord* rec);
// Writes x (bit 31 = flag 1) and y, clamped, at the cursor; mask and values untouched.
i32 FSSetObjectSeg(BufferedFile* f, i32 cursor, u8 flag, i32 y, i32 x);
// Writes the vertex in full form (70 bytes) and advances the cursor by 70.
i32 FSSetObjectSegA(BufferedFile* f, i32* cursor, AttributeRecord rec);
// Bytes from the first vertex to the record's end.
i32 FSGetObjectSegSpace(BufferedFile* f, i32 pos, i32 cursor, i32* space);

// A new handle of every vertex as a WPoint (part flags dropped), or null.
Handle FSGetObjectPoints(BufferedFile* f, i32 pos);
// A read of a record's vertices as segments, part by part: where it
// stands (each call moves cursor and index on) and how it reads.
struct SegmentRead {
  i32 cursor = 0;    // the next vertex's place: FSGetObjectNumSegs' cursor to begin with
  i32 index = 0;     // the next vertex's number
  i32 endIndex = 0;  // the read ends before this vertex
  i32 stopAtNextPart = 0;  // stop before the next part's first vertex
  i32 closeParts = 0;      // each part gets a segment back to its first vertex
  WRect* bounds = nullptr;  // receives the bounds of the vertices read (may be null)
  Handle reuse = nullptr;   // filled instead of a new handle: must hold a segment per vertex to be read
  i32 segCount = 0;         // out: the segments in the handle returned
};

// Segments of the vertices from read->index up to its endIndex. Null on
// failure.
Handle FSGetObjectSegmentsPartial(BufferedFile* f, SegmentRead* read);
// Segments of all vertices.
Handle FSGetObjectSegments(BufferedFile* f, i32 pos, i32* segCount, i32 closeParts);
// Writes a point list (bit 31 of x marks a part start) as the object's
// vertices without attributes, overwrites any old vertices beyond it, and
// sets the count.
i32 FSInitObjectSegments(BufferedFile* f, i32 pos, Handle points);

// Writes the vertices in their short form (each with the values of its
// own mask) from the first vertex on and sets the count; refused when the
// record has no room for them.
i32 FSInitObjectSegsA(BufferedFile* f, i32 pos, const AttributeRecord* recs, i32 count);
// The bounds of every vertex, starting from EmptyWRect.
i32 ComputeVertexBounds(BufferedFile* f, i32 pos, WRect* bounds);
