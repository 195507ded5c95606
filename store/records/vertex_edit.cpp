/*
 * Edits vertices inside an object record without moving the record. A vertex is reached by
 * stepping over those before it, and changes overwrite or shift equal 70-byte slots, so each edit
 * first asks IsObjectInFullForm and gives up with kFailed if the answer is no.
 * CopyVerticesToFullForm fills another record in that form. Copy, insert and delete write the
 * vertices first and the count last.
 */
#include "store/records/vertex_edit.h"

#include "store/records/object_field_io.h"
#include "store/records/object_file.h"
#include "store/records/store_messages.h"
#include "store/records/vertex_file.h"
#include "toolbox/memory/alerts.h"
#include "toolbox/text/resource_strings.h"

namespace {

// Moves the cursor past index vertices of any size.
i32 SkipVertices(BufferedFile* f, i32* cursor, i32 index) {
  for (i32 i = 0; i < index; ++i) {
    u8 flag;
    i32 x, y;
    i32 err = FSGetObjectSeg(f, cursor, &flag, &y, &x);
    if (err) return err;
  }
  return noErr;
}

}  // namespace

i32 IsObjectInFullForm(BufferedFile* f, i32 pos, i32 extra, i32* ready) {
  *ready = 0;
  i32 count = 0, after = 0;
  i32 err = FSGetObjectNumSegs(f, pos, &count, &after);
  if (err) return err;
  i32 space;
  err = FSGetObjectSegSpace(f, pos, after, &space);
  if (err) return err;
  i32 cursor = after;
  err = SkipVertices(f, &cursor, count);
  if (err) return err;
  // Three vertices with extra 1 are ready when they take exactly 210 bytes and the space is at
  // least 280. The products are 64-bit, so a large count cannot overflow them.
  int64_t used = cursor - after;
  *ready = used == (int64_t)kFullSegRecordSize * count && used + (int64_t)kFullSegRecordSize * extra <= space;
  return noErr;
}

i32 CopyVerticesToFullForm(BufferedFile* f, i32 fromPos, i32 toPos) {
  i32 count, readCursor;
  i32 err = FSGetObjectNumSegs(f, fromPos, &count, &readCursor);
  if (err) return err;
  i32 newCount, writeCursor;
  err = FSGetObjectNumSegs(f, toPos, &newCount, &writeCursor);
  if (err) return err;
  i32 space;
  err = FSGetObjectSegSpace(f, toPos, writeCursor, &space);
  if (err) return err;
  // Checked before the first write, so a target record that is too small is not touched.
  if ((int64_t)kFullSegRecordSize * count > space) return ReportDamagedObjectRecord();
  i32 first = writeCursor;
  int32_t carried[kAttributeCount] = {};
  for (i32 i = 0; i < count; ++i) {
    AttributeRecord rec;
    err = FSGetObjectSegA(f, &readCursor, &rec);
    if (err) return err;
    CarryAttributesForward(&rec, carried);
    err = FSSetObjectSegA(f, &writeCursor, rec);
    if (err) return err;
  }
  // Written after the vertices: the count check needs no room it has not got.
  return FSSetObjectNumSegs(f, toPos, count, &first);
}

i32 SetObjectSegAttributesInRecord(BufferedFile* f, i32 pos, i32 index, const AttributeRecord& rec,
                                   AttributeRecord* previous) {
  i32 ready;
  i32 err = IsObjectInFullForm(f, pos, 0, &ready);
  if (err) return err;
  if (!ready) return kFailed;  // a 70-byte write would run into the next vertex
  i32 count = 0, cursor = 0;
  err = FSGetObjectNumSegs(f, pos, &count, &cursor);
  if (err) return err;
  if (index < 0 || index >= count) return kFailed;
  err = SkipVertices(f, &cursor, index);
  if (err) return err;
  // Reading moves the cursor on, so the vertex's own position is kept for writing it back.
  i32 at = cursor;
  AttributeRecord stored;
  err = FSGetObjectSegA(f, &cursor, &stored);
  if (err) return err;
  *previous = stored;
  // Only the values are replaced; the point and the part start go back as they were read.
  for (int k = 0; k < kAttributeCount; ++k) stored.values[k] = rec.values[k];
  return FSSetObjectSegA(f, &at, stored);
}

i32 InsertObjectSegInRecord(BufferedFile* f, i32 pos, i32 index, i32 x, i32 y, const AttributeRecord* attrs) {
  i32 ready;
  i32 err = IsObjectInFullForm(f, pos, 1, &ready);
  if (err) return err;
  if (!ready) return kFailed;
  i32 count = 0, cursor = 0;
  err = FSGetObjectNumSegs(f, pos, &count, &cursor);
  if (err) return err;
  // index == count appends, with the values given (there is no vertex to
  // take them from): Undo puts back a deleted last vertex so.
  if (index < 0 || index > count || (index == count && !attrs)) return kFailed;

  AttributeRecord pending = {};
  pending.x = x;
  pending.y = y;
  if (attrs)
    for (int k = 0; k < kAttributeCount; ++k) pending.values[k] = attrs->values[k];

  err = SkipVertices(f, &cursor, index);
  if (err) return err;
  // Shifts the tail by one slot in a single pass: each vertex is read before its slot is
  // overwritten and waits in pending for the next slot. Inserting N at 1 into A B C writes N over
  // B, B over C and, after the loop, C into the free slot.
  for (i32 i = index; i < count; ++i) {
    i32 writeCursor = cursor;
    AttributeRecord read;
    err = FSGetObjectSegA(f, &cursor, &read);
    if (err) return err;
    if (i == index) {
      if (!attrs)
        for (int k = 0; k < kAttributeCount; ++k) pending.values[k] = read.values[k];
      if (index == 0) {
        pending.partStart = 1;
        read.partStart = 0;
      }
    }
    err = FSSetObjectSegA(f, &writeCursor, pending);
    if (err) return err;
    pending = read;
  }
  // This slot lies past the old last vertex but passes the extent check, since the extent noted
  // for a record covers its whole space, not only the counted vertices.
  i32 writeCursor = cursor;
  err = FSSetObjectSegA(f, &writeCursor, pending);
  if (err) return err;
  return FSSetObjectNumSegs(f, pos, count + 1, &cursor);
}

i32 DeleteObjectSegInRecord(BufferedFile* f, i32 pos, i32 index, AttributeRecord* removed) {
  i32 ready;
  i32 err = IsObjectInFullForm(f, pos, 0, &ready);
  if (err) return err;
  if (!ready) return kFailed;
  u8 type;
  err = FSGetObjectType(f, pos, &type);
  if (err) return err;
  i32 count = 0, cursor = 0;
  err = FSGetObjectNumSegs(f, pos, &count, &cursor);
  if (err) return err;
  if ((type == kObjectPolyline && count <= 2) || (type == kObjectPolygon && count <= 3)) {
    StopAlert(GetMessageString(kMsgMinimumPoints, nullptr));
    return kFailed;
  }
  if (index < 0 || index >= count) return kFailed;
  err = SkipVertices(f, &cursor, index);
  if (err) return err;
  i32 writeCursor = cursor;
  // Filled before the part-start test, so only the return value tells the caller whether the
  // vertex was deleted.
  err = FSGetObjectSegA(f, &cursor, removed);
  if (err) return err;
  if (removed->partStart) {
    StopAlert(GetMessageString(kMsgAnchorPoint, nullptr));
    return kFailed;
  }
  // The write cursor trails the read cursor by one slot, so a vertex is read before it is
  // overwritten. The last slot keeps its old bytes; the smaller count leaves it out.
  for (i32 i = index + 1; i < count; ++i) {
    AttributeRecord next;
    err = FSGetObjectSegA(f, &cursor, &next);
    if (err) return err;
    err = FSSetObjectSegA(f, &writeCursor, next);
    if (err) return err;
  }
  return FSSetObjectNumSegs(f, pos, count - 1, &cursor);
}
