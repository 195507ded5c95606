// Segment lists: a Handle of packed Segment records, count = size / 16.
// Operations that change a list take the handle and its count by address and
// update both together; every memory failure is reported where it happens
// and leaves the list as it was.
#pragma once

#include "toolbox/memory/status.h"

#include "geometry/world_coords.h"
#include "toolbox/memory/memory.h"

i32 SegmentCount(Handle list);     // size / 16, 0 for no list
Segment* SegmentsIn(Handle list);  // the records, null for no list

// New point list of the segments: each part starts with bit 31 of x set and a
// closed part repeats its first point at the end; bounds of the points (x
// without bit 31). Null after a report.
Handle SegmentsToWPoints(Handle list, i32 count, WRect* bounds);

// Appends a segment (making the list when *list is null); 0, or -1 after a report.
i32 AddSegment(Handle* list, i32* count, i32 x1, i32 y1, i32 x2, i32 y2);

// Splits segment index at (x, y) into (start, (x, y)) and ((x, y), end) unless
// (x, y) is one of its ends; 0, or -1 after a report.
i32 SplitSegment(Handle* list, i32* count, i32 index, i32 x, i32 y);

// Moves the source segment to the target index (target <= source), shifting
// the segments in between up by one.
void MoveSegment(Handle list, i32 target, i32 source);

// Appends all of *source's segments behind *destination's; 0, or -1 after a report.
i32 AppendPolygons(Handle* destination, Handle* source);

// Reorders and reverses segments in place into head-to-tail runs, each run
// starting at a free end when one exists.
void ChainSegments(Handle list, i32 count);
