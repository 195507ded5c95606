/*
 * Edits single vertices of stored polylines and polygons. Each edit first selects the layer's
 * object file and checks the type and index. All but the point move then call ExpandObjectSegs,
 * which may copy the object to a new record and change the ref, so the file is selected again and
 * the position read from the ref afterwards. Edits that can change the outline end by recomputing
 * the object's bounds.
 */
#include "store/records/object_vertex_edit.h"

#include <cstdint>
#include <cstring>

#include "store/tables/bounds_change.h"
#include "store/tables/file_cache.h"
#include "store/tables/map_list.h"
#include "store/tables/map_table.h"
#include "store/records/object_copy.h"
#include "store/records/object_delete.h"
#include "store/records/object_file.h"
#include "store/tables/object_lists.h"
#include "store/records/store_messages.h"
#include "store/records/vertex_edit.h"
#include "store/records/vertex_file.h"
#include "toolbox/memory/alerts.h"
#include "toolbox/text/resource_strings.h"
#include "toolbox/memory/tech_error.h"

namespace {

constexpr i32 kSpareVertexBytes = 1000;  // a run of insertions need not copy every time

// Makes the layer's object file the one CurrentObjFile() returns; the two table indexes that come
// back are not needed here.
i32 SelectObj(const ObjectRef& ref) {
  i32 mi, fi;
  return AllocateSpaceForFile(ref.mapID, ref.layerID, kObjFileType, 1024, &mi, &fi);
}

// Selects the object's file and reads its type and vertex count; an object
// without vertices is refused.
i32 ReadVertexObject(const ObjectRef& ref, const char* caller, u8* type, i32* count, i32* first) {
  i32 err = SelectObj(ref);
  if (!err) err = FSGetObjectType(CurrentObjFile(), ref.position, type);
  if (err) return err;
  if (*type != kObjectPolyline && *type != kObjectPolygon) {
    ReportTechError(caller, "FSGetObjectType()", kFailed);
    return kFailed;
  }
  // On success first is the file offset of the first vertex, which callers use as the cursor for
  // walking the vertices.
  return FSGetObjectNumSegs(CurrentObjFile(), ref.position, count, first);
}

// The index of an existing vertex, or -1 without a change.
i32 CheckVertexIndex(const ObjectRef& ref, const char* caller, i32 index) {
  u8 type;
  i32 count, first;
  i32 err = ReadVertexObject(ref, caller, &type, &count, &first);
  if (err) return err;
  // The result is a status, not the index: with 5 vertices, index 4 gives noErr and 5 gives
  // kFailed.
  return index >= 0 && index < count ? noErr : kFailed;
}

// The copy gained one object in the layer file; the deletion of the old
// record from the lists only took none off.
i32 UncountOldRecord(const ObjectRef& ref) {
  i32 mapIndex = MapIDToIndex(ref.mapID);
  i32 fileIndex = mapIndex < 0 ? -1 : LayerIDToFileIndex(mapIndex, ref.layerID);
  // A file that is not in the tables has no count to correct, so this is no error.
  if (fileIndex < 0) return noErr;
  LayerFileRecord* lf = EditLayerFileAt(mapIndex, fileIndex);
  if (lf->objectCount > 0) lf->objectCount -= 1;
  return WriteLayerFileImage(*lf);
}

}  // namespace

i32 ExpandObjectSegs(ObjectRef* ref, i16 extra) {
  const char* me = "ExpandObjectSegs()";
  u8 type;
  i32 count, first;
  i32 err = ReadVertexObject(*ref, me, &type, &count, &first);
  if (err) return err;
  BufferedFile* f = CurrentObjFile();
  i32 ready = 0;
  err = IsObjectInFullForm(f, ref->position, extra, &ready);
  // When the record is already in full form with enough room, the ref stays as it is and no copy
  // is made.
  if (err || ready) return err;

  char prefix[kObjectNameBufferSize], name[kObjectNameBufferSize];
  err = FSGetObjectName(f, ref->position, prefix, name, nullptr);
  if (err) return err;
  // One extra vertex needs 70 bytes and is raised to 1000; 20 need 1400 and keep that. A negative
  // extra counts as 0.
  int64_t spare = (int64_t)kFullSegRecordSize * (extra > 0 ? extra : 0);
  if (spare < kSpareVertexBytes) spare = kSpareVertexBytes;
  int64_t room = (int64_t)kFullSegRecordSize * count + spare;
  // The sum is made in 64 bits so that a large count cannot wrap before this test; after it, room
  // fits the i32 field. Ten vertices and the least spare give 1700.
  if (room > INT32_MAX / 2) {
    ReportTechError(me, "FSCopyObjectAndAliases()", kFailed);
    return kFailed;
  }
  i32 newPos = -1;
  ObjectCopy c;
  c.from = *ref;
  c.toMapID = ref->mapID;
  c.toLayerID = ref->layerID;
  c.nameCapacity = (i16)(strlen(prefix) + strlen(name));
  c.vertexCount = count;
  c.vertexBytes = (i32)room;
  err = FSCopyObjectAndAliases(c, &newPos);
  if (err) return err;

  // The vertices go into full form before the old record is given up, so a
  // failed conversion leaves the object as it was.
  ObjectRef copy = *ref;
  copy.position = newPos;
  // Selected afresh, so the conversion does not depend on which file the copy call left current.
  err = SelectObj(copy);
  if (!err) err = CopyVerticesToFullForm(CurrentObjFile(), ref->position, newPos);
  if (err) {
    // Only the new record is dropped; the ref still names the old one, and the caller gets the
    // conversion error.
    MarkObjectDeleted(copy.mapID, copy.layerID, copy.position, 0, 0, 0);
    return err;
  }

  // Selection and collection entries are moved to the new position while the old record still
  // exists; deleting it first would leave them naming a deleted record.
  err = RenumberSelectedObject(ref->mapID, ref->layerID, ref->position, copy.mapID, copy.layerID, copy.position);
  if (!err)
    err = RenumberCollectedObject(ref->mapID, ref->layerID, ref->position, copy.mapID, copy.layerID, copy.position);
  if (err) return err;
  err = MarkObjectDeleted(ref->mapID, ref->layerID, ref->position, 0, 1, 0);
  if (err) return err;
  *ref = copy;
  // The copy lies in the same map and layer, so the new ref leads to the same file count. The ref
  // is already updated here and is right even if writing the count fails.
  return UncountOldRecord(*ref);
}

i32 SetObjectSegAttributes(ObjectRef* ref, i32 index, AttributeRecord rec, AttributeRecord* previous) {
  // The index is checked before the expansion, so a bad one cannot cause a copy.
  i32 err = CheckVertexIndex(*ref, "SetObjectSegAttributes()", index);
  if (!err) err = ExpandObjectSegs(ref, 0);
  if (!err) err = SelectObj(*ref);
  if (err) return err;
  return SetObjectSegAttributesInRecord(CurrentObjFile(), ref->position, index, rec, previous);
}

// With 5 vertices, index 5 is checked as 4 when attrs is given, which allows an append. Without
// attrs it is checked as 5 and refused, since no following vertex exists to lend its values.
i32 InsertObjectSeg(ObjectRef* ref, i32 index, i32 x, i32 y, const AttributeRecord* attrs) {
  // Before any vertex, or (with values given) after the last one.
  i32 err = CheckVertexIndex(*ref, "InsertObjectSeg()", index > 0 && attrs ? index - 1 : index);
  if (!err) err = ExpandObjectSegs(ref, 1);
  if (!err) err = SelectObj(*ref);
  if (!err) err = InsertObjectSegInRecord(CurrentObjFile(), ref->position, index, x, y, attrs);
  if (err) return err;
  return RecomputeObjectWRect(ref->mapID, ref->layerID, ref->position);
}

i32 DeleteObjectSeg(ObjectRef* ref, i32 index, AttributeRecord* removed) {
  const char* me = "DeleteObjectSeg()";
  u8 type;
  i32 count, cursor;
  i32 err = ReadVertexObject(*ref, me, &type, &count, &cursor);
  if (err) return err;
  // Both refusals come before the object might be copied, so they change nothing.
  if ((type == kObjectPolyline && count <= 2) || (type == kObjectPolygon && count <= 3)) {
    StopAlert(GetMessageString(kMsgMinimumPoints, nullptr));
    return kFailed;
  }
  if (index < 0 || index >= count) return kFailed;
  BufferedFile* f = CurrentObjFile();
  // Vertices are walked one by one because a record not yet in full form can hold vertices of
  // different sizes, so the offset cannot be worked out from the index.
  for (i32 i = 0; i < index; ++i) {
    u8 flag;
    i32 x, y;
    err = FSGetObjectSeg(f, &cursor, &flag, &y, &x);
    if (err) return err;
  }
  // The vertex is read in full before the edit to see whether it starts a part; *removed is
  // therefore filled even when the deletion is refused.
  err = FSGetObjectSegA(f, &cursor, removed);
  if (err) return err;
  if (removed->partStart) {
    StopAlert(GetMessageString(kMsgAnchorPoint, nullptr));
    return kFailed;
  }
  err = ExpandObjectSegs(ref, 0);
  if (!err) err = SelectObj(*ref);
  if (!err) err = DeleteObjectSegInRecord(CurrentObjFile(), ref->position, index, removed);
  if (err) return err;
  return RecomputeObjectWRect(ref->mapID, ref->layerID, ref->position);
}

// The point lies in the fixed first bytes of a vertex whatever its mask, so it can be overwritten
// without changing the record's size.
i32 SetObjectSegPoint(const ObjectRef& ref, i32 index, i32 x, i32 y) {
  u8 type;
  i32 count, cursor;
  i32 err = ReadVertexObject(ref, "SetObjectSegPoint()", &type, &count, &cursor);
  if (err) return err;
  if (index < 0 || index >= count) return kFailed;
  BufferedFile* f = CurrentObjFile();
  for (i32 i = 0; i <= index; ++i) {
    // Reading moves the cursor on to the next vertex, so the start is kept for writing back. The
    // flag goes back unchanged, and these file calls take y before x.
    i32 here = cursor;
    u8 flag;
    i32 vx, vy;
    err = FSGetObjectSeg(f, &cursor, &flag, &vy, &vx);
    if (err) return err;
    if (i == index) err = FSSetObjectSeg(f, here, flag, y, x);
    if (err) return err;
  }
  return RecomputeObjectWRect(ref.mapID, ref.layerID, ref.position);
}
