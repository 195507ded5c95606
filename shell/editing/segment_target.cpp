/*
 * Keeps the one segment being shown or edited and finds it by walking the object's vertices from
 * the first. SetSegmentTarget names the object; a find then fills in the segment, its end node,
 * the attributes in force and the dialog number, and the setters change single fields in between.
 * A find writes into this shared state as it goes, so a caller that may need the old target copies
 * it first and gives the copy to RestoreSegmentTarget.
 */
#include "shell/editing/segment_target.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "geometry/great_circle.h"
#include "geometry/proximity.h"
#include "render/view.h"
#include "resources/message_numbers.h"
#include "resources/resource.h"
#include "store/edits/object_find.h"
#include "store/records/object_file.h"
#include "store/records/vertex_file.h"
#include "store/tables/file_cache.h"
#include "toolbox/memory/alerts.h"
#include "toolbox/text/resource_strings.h"

namespace {

SegmentEditTarget gTarget = {};

}  // namespace

const SegmentEditTarget& SegmentTarget = gTarget;

namespace {

constexpr i16 kFocusSlopPixels = 4;

// A nonzero value always counts as set; a zero counts only when its mask bit is on, which is how a
// vertex clears a value that earlier vertices set.
void FoldAttributes(const AttributeRecord& a, AttributeRecord* set) {
  for (i32 v = 0; v < kAttributeCount; ++v)
    if (a.values[v] != 0 || ((u16)a.mask & (1u << v))) set->values[v] = a.values[v];
}

}  // namespace

i32 SetSegmentTarget(i32 mapID, i32 layerID, i32 position) {
  ObjectRef r;
  MakeObjectRef(&r, mapID, layerID, position);
  i32 err = ResolveAlias(&r, 1);
  if (err) return err;
  // Written only once the alias is resolved, so a failure leaves the earlier target in place.
  gTarget.ref = r;
  gTarget.requestedSegment = 0;
  return noErr;
}

// Indexes and cursors stay those of the last find.
void MoveSegmentTarget(ObjectRef r) { gTarget.ref = r; }
void RequestSegment(i32 segment) { gTarget.requestedSegment = segment; }
void SetSegmentEditable(i32 editable) { gTarget.editable = editable; }
void NoteSegmentStartFocus(WPoint focus) { gTarget.startFocus = focus; }

void SetSegmentAttribute(i32 attribute, i32 value) {
  if (attribute >= 0 && attribute < kAttributeCount) gTarget.attrs.values[attribute] = value;
}

void NoteSegmentAttributesSaved() { gTarget.loaded = gTarget.attrs; }

// The loaded copy stays that of the new find, so the kept edits still show up as changes to
// commit.
void KeepSegmentEdits(const SegmentEditTarget& kept) {
  gTarget.attrs = kept.attrs;
  gTarget.editable = kept.editable;
}

void RestoreSegmentTarget(const SegmentEditTarget& kept) { gTarget = kept; }

i32 FindFocusSegment(i32 takeStart, i32 takeEnd) { return FindSegmentAt(FocusPoint, takeStart, takeEnd); }

i32 FindSegmentAt(WPoint focus, i32 takeStart, i32 takeEnd) {
  SegmentEditTarget& t = gTarget;
  i32 mi, fi;
  i32 err = AllocateSpaceForFile(t.ref.mapID, t.ref.layerID, kObjFileType, 1024, &mi, &fi);
  BufferedFile* f = CurrentObjFile();
  if (!err) err = FSGetObjectType(f, t.ref.position, &t.type);
  if (!err) err = FSGetObjectCFCC(f, t.ref.position, t.cfcc);
  if (!err) err = FSGetObjectWorldRect(f, t.ref.position, &t.rect);
  if (err) return err;
  std::memset(&t.attrs, 0, sizeof t.attrs);
  t.reversed = 0;
  t.segmentCount = 0;
  t.shapeSegment = -1;
  i32 slopY = PixelsToWorldUnits(kFocusSlopPixels);
  double cosine = CosLatitude(focus.y);
  // A degree of longitude shrinks with the cosine of the latitude, so the same distance takes more
  // units in x: at 60 degrees the slop doubles.
  i32 slopX = cosine > 0 ? (i32)(slopY / cosine) : slopY;
  float tolerance = (float)WorldDYToDistance(slopY);

  i32 count = 0, cursor = 0;
  err = FSGetObjectNumSegs(f, t.ref.position, &count, &cursor);
  if (err) return err;
  bool found = false, shapeSeen = false;
  i32 previousCursor = cursor, previousIndex = -1;
  WPoint previous = {0, 0};
  i32 index = 0;
  for (; index < count; ++index) {
    // Reading advances the cursor, so the vertex's own place is noted first.
    i32 here = cursor;
    AttributeRecord a;
    err = FSGetObjectSegA(f, &cursor, &a);
    if (err) return err;
    // A part's first vertex ends no segment. With parts of 3 and 4 vertices, vertex index 4
    // therefore ends segment 3.
    if (!a.partStart) {
      t.segmentCount++;
      FoldAttributes(a, &t.attrs);
      if (a.values[kAttrTLID] != 0) {
        shapeSeen = true;
        t.shapeSegment = t.segmentCount;
      }
      Segment s = {previous.x, previous.y, a.x, a.y};
      bool stop = t.requestedSegment > 0 ? t.segmentCount == t.requestedSegment
                                         : PointNearSegment(focus.x, focus.y, s, slopX, slopY, tolerance) != 0;
      if (stop) {
        found = true;
        // The next find takes this segment again, wherever the focus is, until RequestSegment or
        // SetSegmentTarget changes the request.
        t.requestedSegment = t.segmentCount;
        t.foundSegment = t.segmentCount;
        t.foundIndex = index;
        t.foundCursor = here;
        t.start = previous;
        t.end = {a.x, a.y};
        t.endNodeIndex = previousIndex;
        t.endNodeCursor = previousCursor;
        break;
      }
    }
    previous = {a.x, a.y};
    previousCursor = here;
    previousIndex = index;
  }
  if (!found) {
    StopAlert(GetMessageString(kMsgNotNearSegment, nullptr));
    return kFailed;
  }
  t.loaded = t.attrs;
  double toStart = GreatCircleDistance(focus.x, focus.y, t.start.x, t.start.y);
  double toEnd = GreatCircleDistance(focus.x, focus.y, t.end.x, t.end.y);
  // takeEnd wins over takeStart, and equal distances give the end vertex.
  if (!takeEnd && (takeStart || toEnd > toStart)) {
    t.endNode = t.start;  // endNodeIndex and its cursor already name the start vertex
  } else {
    t.endNode = t.end;
    t.endNodeIndex = t.foundIndex;
    t.endNodeCursor = t.foundCursor;
  }
  // Counts the segments after the found one for the total; their attributes are not folded in, as
  // they do not hold here.
  for (++index; index < count; ++index) {
    AttributeRecord a;
    err = FSGetObjectSegA(f, &cursor, &a);
    if (err) return err;
    if (!a.partStart) t.segmentCount++;
  }
  if (!shapeSeen || t.shapeSegment == t.foundSegment) t.shapeSegment = -1;
  t.midpoint = WRectCenter(t.start.x, t.start.y, t.end.x, t.end.y);
  // The differences are taken in 64 bits, since two far apart 32-bit coordinates could overflow.
  double dy = WorldDYToDistance(std::llabs((i64)t.end.y - t.start.y));
  double dx = WorldDXToDistance(std::llabs((i64)t.end.x - t.start.x), t.midpoint.x, t.midpoint.y);
  if (dx >= dy) {
    t.dialogNumber = t.editable ? kSegmentSettingsEditNorthSouth : kSegmentSettingsNorthSouth;
    t.reversed = t.end.x < t.start.x;
  } else {
    t.dialogNumber = t.editable ? kSegmentSettingsEditDialog : kSegmentSettingsDialog;
    t.reversed = t.start.y > t.end.y;
  }
  return noErr;
}
