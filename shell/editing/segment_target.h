// The segment of the one selected polyline or polygon that lies at the
// focus point: what Segment Settings shows and edits and what the vertex
// commands act on. Each vertex after the first of a part ends a segment;
// an attribute set on a vertex holds along the following segments until
// another vertex sets it again.
#pragma once
#include "geometry/world_coords.h"
#include "store/records/object_id.h"
#include "store/records/seg_record.h"
#include "toolbox/memory/status.h"

struct SegmentEditTarget {
  ObjectRef ref;  // an alias's live object, never the alias
  u8 type;
  u8 cfcc[4];
  WRect rect;
  i32 requestedSegment;  // 0: found by the focus point
  i32 foundSegment;      // 1-based
  i32 segmentCount;
  i32 foundIndex;  // the segment's end vertex
  i32 foundCursor;
  WPoint endNode;  // the vertex chosen of the segment's two
  i32 endNodeIndex;
  i32 endNodeCursor;
  WPoint start, end;  // the segment's two vertices
  WPoint midpoint;
  WPoint startFocus;  // the focus point when the dialog began
  i32 shapeSegment;   // -1 none
  i32 editable;
  i32 reversed;
  i16 dialogNumber;        // 5000-5003
  AttributeRecord attrs;   // the attributes in force at the segment
  AttributeRecord loaded;  // as loaded, for telling changes
};

// The one target of the run, owned by segment_target.cpp: the finders
// below fill it and the named setters change single fields.
extern const SegmentEditTarget& SegmentTarget;

// Makes the target the live object of (map, layer, position): an alias
// stands for its original. The segment is found by the focus point again.
// 0, or the status.
i32 SetSegmentTarget(i32 mapID, i32 layerID, i32 position);
// An edit moved the target's object (a copy into full form): it now lives at r.
void MoveSegmentTarget(ObjectRef r);
// The segment the next find takes (1-based), 0 for the one by the focus point.
void RequestSegment(i32 segment);
// Whether the dialog may change the segment's attributes.
void SetSegmentEditable(i32 editable);
// The focus point the dialog started from, to go back to on Cancel.
void NoteSegmentStartFocus(WPoint focus);
// One attribute of the segment as the user set it.
void SetSegmentAttribute(i32 attribute, i32 value);
// The attributes shown are the ones stored: no change left to commit.
void NoteSegmentAttributesSaved();
// After the target was found again: the edits and the editable flag kept.
void KeepSegmentEdits(const SegmentEditTarget& kept);
// The whole target back as kept before a find that failed.
void RestoreSegmentTarget(const SegmentEditTarget& kept);
// Finds the segment (the requested one, else the one near the focus point)
// and which end is the end node: the start vertex when not takeEnd and
// (takeStart or the focus point is nearer the start), else the end vertex.
// Not found: stop alert 123 and -1.
i32 FindFocusSegment(i32 takeStart, i32 takeEnd);
// The same at an explicit point, with the slops of the view (for tests
// and the commands).
i32 FindSegmentAt(WPoint focus, i32 takeStart, i32 takeEnd);
