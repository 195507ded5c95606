/*
 * Carries out the vertex commands on the first selected object, at the segment the focus point
 * picks. The three editing commands go through BeginVertexEdit, change the object file, then
 * record Undo and select the object again; marking changes only settings and needs no edit
 * permission. Inserting and deleting can move the object to a new place, so the shared target
 * takes the new reference before Undo and the selection read it. In a closed polygon ring the
 * first and closing vertices are one corner, and moving or deleting treats them together.
 */
#include "shell/editing/vertex_commands.h"

#include <cstring>

#include "render/hit_test/edit_permission.h"
#include "render/overlays.h"
#include "render/view.h"
#include "shell/editing/segment_target.h"
#include "shell/message_bar.h"
#include "store/records/object_file.h"
#include "store/records/object_vertex_edit.h"
#include "store/records/vertex_file.h"
#include "store/edits/undo.h"
#include "store/tables/bounds_change.h"
#include "store/tables/file_cache.h"
#include "store/tables/object_lists.h"
#include "store/tables/settings_block.h"
#include "store/tables/undo_list.h"
#include "store/records/store_messages.h"
#include "toolbox/glue/system_glue.h"
#include "toolbox/memory/alerts.h"
#include "toolbox/text/resource_strings.h"

namespace {

// The target is the first selected object (its alias's original).
i32 TargetFirstSelected() {
  // An empty selection fails before the list is read.
  if (CountSelectedObjects() == 0) return kFailed;
  const ObjectRef first = *(const ObjectRef*)*SelectionList;
  return SetSegmentTarget(first.mapID, first.layerID, first.position);
}

// Makes the target's object file the current one and returns it, or nullptr when that fails.
BufferedFile* TargetFile() {
  i32 mi, fi;
  const ObjectRef& r = SegmentTarget.ref;
  if (AllocateSpaceForFile(r.mapID, r.layerID, kObjFileType, 1024, &mi, &fi)) return nullptr;
  return CurrentObjFile();
}

// The cursor is where the vertex starts in the file, the place a later write needs to overwrite
// it.
struct VertexAt {
  i32 cursor;
  AttributeRecord rec;
};

// Every vertex of the target with its cursor, and the target's file.
i32 ReadTargetVertices(Handle* out, i32* count, BufferedFile** file) {
  BufferedFile* f = TargetFile();
  if (!f) return kFailed;
  i32 cursor;
  i32 err = FSGetObjectNumSegs(f, SegmentTarget.ref.position, count, &cursor);
  if (err) return err;
  // Room for at least one entry, so an object without vertices does not ask for an empty block.
  Handle h = MyNewHandle((*count > 0 ? *count : 1) * (i32)sizeof(VertexAt));
  if (!h) return memFullErr;
  VertexAt* v = (VertexAt*)*h;
  for (i32 i = 0; i < *count && !err; ++i) {
    // Saved before the read, which moves the cursor on to the next vertex.
    v[i].cursor = cursor;
    err = FSGetObjectSegA(f, &cursor, &v[i].rec);
  }
  // On failure the list is freed here; on success the caller owns it and must dispose of it.
  if (err) {
    DisposeHandle(h);
    return err;
  }
  *out = h;
  if (file) *file = f;
  return noErr;
}

// The common start of the edits: the target, its permission (alert) and
// its focus segment. 1 to go on; 0 with *err the result to give.
bool BeginVertexEdit(i32 takeEnd, i32* err) {
  *err = TargetFirstSelected();
  if (*err) return false;
  // A refused permission leaves *err at 0, so the command ends quietly with 0 and no edit.
  if (!CanEditLayer(SegmentTarget.ref.mapID, SegmentTarget.ref.layerID, 1)) return false;
  *err = FindFocusSegment(0, takeEnd);
  return *err == noErr;
}

// The ring around vertex index of a polygon: its first and last vertex.
void RingOf(const VertexAt* v, i32 count, i32 index, i32* first, i32* last) {
  *first = index;
  while (*first > 0 && !v[*first].rec.partStart) --*first;
  *last = index;
  while (*last + 1 < count && !v[*last + 1].rec.partStart) ++*last;
}

bool SameVertexPoint(const AttributeRecord& a, const AttributeRecord& b) { return a.x == b.x && a.y == b.y; }

// The other end of the same ring when index is its first or closing
// vertex and the ring is closed; else -1.
i32 RingTwin(const VertexAt* v, i32 count, i32 index) {
  i32 first, last;
  RingOf(v, count, index, &first, &last);
  // For vertices 0 to 4 with 0 and 4 at the same point, index 0 gives 4, index 4 gives 0 and index
  // 2 gives -1. A ring of one vertex has no twin.
  if (last == first || !SameVertexPoint(v[first].rec, v[last].rec)) return -1;
  if (index == first) return last;
  if (index == last) return first;
  return -1;
}

// Fills the part of Undo that all three edits share; each command adds its own details. It copies
// the reference from the target, so an edit that moved the object must call MoveSegmentTarget
// first. The rect is the one read by the find, from before the edit.
void RecordUndoTarget(i16 kind) {
  UndoRecord& u = EditSettings().Undo;
  u.ref = SegmentTarget.ref;
  u.previousRef = SegmentTarget.ref;
  u.type = SegmentTarget.type;
  std::memcpy(u.cfcc, SegmentTarget.cfcc, 3);
  u.cfcc[3] = 0;
  u.rect = SegmentTarget.rect;
  EditSettings().UndoKind = kind;
}

// Replaces the whole selection with the target at its present reference, since the old entry may
// name a place the object has left.
void SelectTargetAgain() {
  const ObjectRef& r = SegmentTarget.ref;
  RemoveAllSelectedObjects();
  AddSelectedObject(r.mapID, r.layerID, r.position);
  InvalidateObjectArea(r.mapID, r.layerID, r.position);
}

}  // namespace

i32 MarkSegmentEndNode() {
  i32 err = TargetFirstSelected();
  if (!err) err = FindFocusSegment(0, 0);
  if (err) return err;
  // Has to come before MarkedPoint changes, or the old mark would stay on the screen.
  if (gSettings.MarkedPointShown) DrawMarkedPoint();  // XOR: erases it
  EditSettings().MarkedPoint = SegmentTarget.endNode;
  EditSettings().MarkedPointShown = 1;
  DrawMarkedPoint();
  SetMessageText(nullptr);
  return noErr;
}

i32 MoveVertexToMarkedPoint() {
  if (!gSettings.MarkedPointShown) {
    SysBeep(1);
    return kFailed;
  }
  i32 err = noErr;
  if (!BeginVertexEdit(0, &err)) return err;
  const ObjectRef r = SegmentTarget.ref;
  BufferedFile* f = nullptr;
  Handle list = nullptr;
  i32 count = 0;
  err = ReadTargetVertices(&list, &count, &f);
  if (err) return err;
  const VertexAt* v = (const VertexAt*)*list;
  i32 index = SegmentTarget.endNodeIndex;
  // Polylines have no twin, even when their ends meet, so only the one vertex moves.
  i32 twin = SegmentTarget.type == kObjectPolygon ? RingTwin(v, count, index) : -1;
  const WPoint to = gSettings.MarkedPoint;
  // The part flag is written back as read; otherwise moving a part's first vertex could join it to
  // the part before.
  err = FSSetObjectSeg(f, v[index].cursor, (u8)v[index].rec.partStart, to.y, to.x);
  if (!err && twin >= 0) err = FSSetObjectSeg(f, v[twin].cursor, (u8)v[twin].rec.partStart, to.y, to.x);
  if (!err) {
    RecordUndoTarget(kUndoVertexMoved);
    // The list still holds the points as read before the writes, so it gives Undo the old place. A
    // second cursor of -1 means no twin moved.
    EditSettings().Undo.vertexCursor = v[index].cursor;
    EditSettings().Undo.secondCursor = twin >= 0 ? v[twin].cursor : -1;
    EditSettings().Undo.x = v[index].rec.x;
    EditSettings().Undo.y = v[index].rec.y;
    // The bounds are worked out anew from the moved vertices before the area is redrawn.
    err = RecomputeObjectWRect(r.mapID, r.layerID, r.position);
    SelectTargetAgain();
  }
  DisposeHandle(list);
  return err;
}

i32 InsertVertexAtFocus() {
  i32 err = noErr;
  // The new vertex takes the index of the segment's end: in a segment from vertex 0 to 1 it
  // becomes 1 and the old end becomes 2.
  if (!BeginVertexEdit(1, &err)) return err;
  ObjectRef r = SegmentTarget.ref;
  err = InsertObjectSeg(&r, SegmentTarget.foundIndex, FocusPoint.x, FocusPoint.y, nullptr);
  if (err) return err;
  // The insert may have changed r, and RecordUndoTarget copies the reference from the target.
  MoveSegmentTarget(r);
  RecordUndoTarget(kUndoVertexInserted);
  NoteUndoVertexInserted(SegmentTarget.foundIndex);
  SelectTargetAgain();
  return noErr;
}

namespace {

// Takes out a closed ring's corner, which the ring's first and closing
// vertex both hold: the vertex after it goes and both ends move there, so
// the ring stays closed. Undo puts the vertex and the corner back.
i32 DeleteRingCorner(const VertexAt* v, i32 count, i32 index) {
  i32 first, last;
  RingOf(v, count, index, &first, &last);
  // Five entries are four corners plus the closing one, the fewest that leave a closed triangle
  // afterwards.
  if (last - first + 1 < 5) {
    StopAlert(GetMessageString(kMsgMinimumPoints, nullptr));
    return kFailed;
  }
  ObjectRef r = SegmentTarget.ref;
  AttributeRecord removed;
  // With A B C D A at 0 to 4, B goes and leaves A C D A; entries 0 and 3 then take B's point,
  // giving B C D B.
  i32 err = DeleteObjectSeg(&r, first + 1, &removed);
  if (!err) err = SetObjectSegPoint(r, first, removed.x, removed.y);
  // The closing vertex has moved down by one through the deletion.
  if (!err) err = SetObjectSegPoint(r, last - 1, removed.x, removed.y);
  // Done before the error check, because the object may have moved even when a later step failed.
  MoveSegmentTarget(r);
  if (err) return err;
  RecordUndoTarget(kUndoVertexDeleted);
  // Indexes are those of the ring before the edit, which hold again once Undo has put the vertex
  // back.
  NoteUndoRingCornerDeleted(first + 1, removed, last, WPoint{v[first].rec.x, v[first].rec.y});
  SelectTargetAgain();
  return noErr;
}

}  // namespace

i32 DeleteVertexAtFocus() {
  i32 err = noErr;
  if (!BeginVertexEdit(0, &err)) return err;
  ObjectRef r = SegmentTarget.ref;
  i32 index = SegmentTarget.endNodeIndex;
  if (SegmentTarget.type == kObjectPolygon) {
    Handle list = nullptr;
    i32 count = 0;
    err = ReadTargetVertices(&list, &count, nullptr);
    if (err) return err;
    const VertexAt* v = (const VertexAt*)*list;
    // A corner held by two vertices cannot go as a single one, or the ring would be left open.
    if (RingTwin(v, count, index) >= 0) {
      err = DeleteRingCorner(v, count, index);
      DisposeHandle(list);
      return err;
    }
    DisposeHandle(list);
  }
  AttributeRecord removed;
  err = DeleteObjectSeg(&r, index, &removed);
  if (err) return err;
  MoveSegmentTarget(r);
  RecordUndoTarget(kUndoVertexDeleted);
  NoteUndoVertexDeleted(index, removed);
  SelectTargetAgain();
  return noErr;
}
