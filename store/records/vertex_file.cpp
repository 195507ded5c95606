/*
 * Reads and writes the vertex list inside an object record: a count, then vertices whose attribute
 * mask gives their length. As a vertex is found by stepping over those before it, a walk takes its
 * first cursor from FSGetObjectNumSegs or FSSetObjectNumSegs, and the readers move it on. Those
 * two also note the record's extent in a shared table, which later vertex calls check their bytes
 * against. On top of this, whole lists are read as points, line segments or bounds, and written
 * from points or attribute records, with the count stored last.
 */
#include "store/records/vertex_file.h"

#include <cstring>

#include "store/records/big_endian.h"
#include "store/records/object_field_io.h"
#include "store/records/object_file.h"
#include "store/records/store_messages.h"
#include "toolbox/memory/alerts.h"
#include "toolbox/text/resource_strings.h"
#include "toolbox/memory/handle_resize.h"
#include "toolbox/memory/tech_error.h"

namespace {

// The record's room for vertices after a count at N + 2.
i32 VertexSpace(BufferedFile* f, i32 pos, i32 after, const char* caller, i32* space) {
  // The 4-byte count sits at after + 2, so the vertices begin at after + 6. With after 100 and the
  // record's end at 316 the space is 210 bytes, three vertices of 70.
  i32 end;
  i32 err = ReadObjectRecordEnd(f, pos, &end, caller);
  if (err) return err;
  *space = end - 4 - after - 2;
  return noErr;
}

// The vertex accessors get only a cursor, yet a vertex whose mask makes it
// longer than the count check assumed would reach into the next record. So
// every vertex walk, which starts at FSGetObjectNumSegs or
// FSSetObjectNumSegs, leaves the extent of its record's vertices here, and
// each vertex read or write is checked against the walk it belongs to. A
// few walks are kept, because a copy walks two records of one file at once.
struct VertexRun {
  FileRef ref;
  i32 first;  // the first cursor (N)
  i32 end;    // the record's end
};
constexpr int kVertexRuns = 4;
// Newest first; only the first gRunCount entries are in use. When the table is full, a new run
// pushes out the oldest.
VertexRun gRuns[kVertexRuns];
int gRunCount = 0;

void NoteVertexRun(const BufferedFile* f, i32 first, i32 end) {
  // Records never overlap, so a kept run that overlaps this one is left
  // from a file that has since changed or been closed.
  int kept = 0;
  // Built in a copy, because the loop still reads gRuns while the new order is put together.
  VertexRun runs[kVertexRuns];
  runs[kept++] = {f->ref, first, end};
  for (int i = 0; i < gRunCount && kept < kVertexRuns; ++i) {
    const VertexRun& r = gRuns[i];
    // Ends are exclusive: runs from 100 to 316 and from 316 to 500 do not overlap. Noting a record
    // again replaces its former run.
    if (r.ref == f->ref && r.first < end && first < r.end) continue;
    runs[kept++] = r;
  }
  memcpy(gRuns, runs, sizeof(VertexRun) * (size_t)kept);
  gRunCount = kept;
}

// Damage unless the n bytes of the vertex at the cursor lie inside the
// record whose walk the cursor belongs to (the nearest run starting at or
// before it).
const VertexRun* FindVertexRun(const BufferedFile* f, i32 cursor) {
  const VertexRun* run = nullptr;
  for (int i = 0; i < gRunCount; ++i) {
    const VertexRun& r = gRuns[i];
    if (r.ref == f->ref && r.first <= cursor && (!run || r.first > run->first)) run = &r;
  }
  return run;
}

i32 CheckVertexExtentOf(const VertexRun* run, i32 cursor, i32 n) {
  // A cursor counts from N, so the bytes of its vertex begin 6 further on, as the first vertex
  // does after the count.
  return run ? CheckFieldBeforeEnd(cursor + 6, n, run->end) : noErr;
}

i32 CheckVertexExtent(const BufferedFile* f, i32 cursor, i32 n) {
  return CheckVertexExtentOf(FindVertexRun(f, cursor), cursor, n);
}

bool CountFitsSpace(i32 count, i32 space) {
  // Reckons with the shortest vertex, 10 bytes of coordinates and mask, so 210 bytes admit a count
  // of 21 and refuse 22. Longer vertices can pass here; their extent is checked one by one during
  // the walk.
  return count >= 0 && (int64_t)count * kSegRecordBaseSize <= (int64_t)space;
}

// Failures name the reader callers know.
i32 ReadSegHead(BufferedFile* f, i32 cursor, u8* flag, i32* y, i32* x, i16* mask) {
  uint8_t copy[kSegRecordBaseSize];
  const uint8_t* b = (const uint8_t*)FSPeekBuf(f, cursor + 6, kSegRecordBaseSize);
  if (!b) {
    i32 err = ReadFieldBytes(f, cursor + 6, kSegRecordBaseSize, copy, "FSGetObjectSeg()");
    if (err) return err;
    b = copy;
  }
  u32 sx = (u32)GetBE32(b);
  *flag = (sx & kPartStartBit) ? 1 : 0;
  *x = (i32)(sx & ~kPartStartBit);
  *y = GetBE32(b + 4);
  *mask = GetBE16(b + 8);
  return noErr;
}

Segment* SegAt(Handle h, i32 s) { return (Segment*)*h + (s - 1); }  // s counts from 1

// The record's vertices, from after its name, must have room for count of
// them; the run is noted for the walks that follow. A count that does not
// fit is a damaged record.
i32 CheckVertexRun(BufferedFile* f, i32 pos, i32 after, i32 count, const char* me) {
  i32 space;
  i32 err = VertexSpace(f, pos, after, me, &space);
  if (err) return err;
  if (!CountFitsSpace(count, space)) return ReportDamagedObjectRecord();
  NoteVertexRun(f, after, after + 6 + space);
  return noErr;
}

}  // namespace

i32 FSGetObjectNumSegs(BufferedFile* f, i32 pos, i32* count, i32* cursor) {
  const char* me = "FSGetObjectNumSegs()";
  i32 after = 0;
  i32 err = FSGetObjectAfterNameOffset(f, pos, &after);
  if (err) return err;
  i32 n;
  err = ReadFieldLong(f, after + 2, &n, me);
  // The outputs are set only once the count is known to fit, so a damaged record leaves them as
  // they were.
  if (!err) err = CheckVertexRun(f, pos, after, n, me);
  if (err) return err;
  *count = n;
  *cursor = after;
  return noErr;
}

i32 FSSetObjectNumSegs(BufferedFile* f, i32 pos, i32 count, i32* cursor) {
  const char* me = "FSSetObjectNumSegs()";
  i32 after = 0;
  i32 err = FSGetObjectAfterNameOffset(f, pos, &after);
  if (err) return err;
  err = CheckVertexRun(f, pos, after, count, me);
  if (err) return err;
  err = WriteFieldLong(f, after + 2, count, me);
  if (err == 0) *cursor = after;
  return err;
}

i32 FSGetObjectSegWithMask(BufferedFile* f, i32* cursor, u8* flag, i32* y, i32* x, i16* mask) {
  const VertexRun* run = FindVertexRun(f, *cursor);
  // The length is known only after the mask is read, so the extent is checked twice: for the fixed
  // bytes before reading them, then for the full vertex before the cursor moves.
  i32 err = CheckVertexExtentOf(run, *cursor, kSegRecordBaseSize);
  if (!err) err = ReadSegHead(f, *cursor, flag, y, x, mask);
  if (!err) err = CheckVertexExtentOf(run, *cursor, SegRecordSize(*mask));
  if (err == 0) *cursor += SegRecordSize(*mask);
  return err;
}

i32 FSGetObjectSeg(BufferedFile* f, i32* cursor, u8* flag, i32* y, i32* x) {
  i16 mask;
  return FSGetObjectSegWithMask(f, cursor, flag, y, x, &mask);
}

i32 FSGetObjectSegA(BufferedFile* f, i32* cursor, AttributeRecord* rec) {
  const char* me = "FSGetObjectSegA()";
  uint8_t b[kFullSegRecordSize];
  i32 err = CheckVertexExtent(f, *cursor, kSegRecordBaseSize);
  if (!err) err = ReadFieldBytes(f, *cursor + 6, kSegRecordBaseSize, b, me);
  if (err) return err;
  i32 size = SegRecordSize(GetBE16(b + 8));
  err = CheckVertexExtent(f, *cursor, size);
  if (err) return err;
  if (size > kSegRecordBaseSize) {
    i32 count = size - kSegRecordBaseSize;
    // Continues where the first read ended, so nothing may move the file position between the two.
    err = FSReadBuf(f, &count, b + kSegRecordBaseSize);
    if (err) {
      ReportTechError(me, "FSReadBuf()", err);
      return err;
    }
  }
  SegRecordFromDisk(b, size, rec);
  *cursor += size;
  return noErr;
}

i32 FSSetObjectSeg(BufferedFile* f, i32 cursor, u8 flag, i32 y, i32 x) {
  ClampSegPoint(&x, &y);
  u32 sx = (u32)x | (flag == 1 ? kPartStartBit : 0u);
  uint8_t b[8];
  PutBE32(b, (i32)sx);
  PutBE32(b + 4, y);
  i32 err = CheckVertexExtent(f, cursor, kSegRecordBaseSize);
  if (err) return err;
  // Writes the 8 coordinate bytes only: the mask and any values behind it stay, so the vertex
  // keeps its length.
  return WriteFieldBytes(f, cursor + 6, 8, b, "FSSetObjectSeg()");
}

i32 FSSetObjectSegA(BufferedFile* f, i32* cursor, AttributeRecord rec) {
  uint8_t b[kFullSegRecordSize];
  SegRecordToDisk(rec, b);
  // The vertex goes out at full length whatever its mask, so the slot it replaces must be 70 bytes
  // too, or the next vertex is overwritten.
  i32 err = CheckVertexExtent(f, *cursor, kFullSegRecordSize);
  if (err) return err;
  err = WriteFieldBytes(f, *cursor + 6, kFullSegRecordSize, b, "FSSetObjectSegA()");
  if (err == 0) *cursor += kFullSegRecordSize;
  return err;
}

i32 FSGetObjectSegSpace(BufferedFile* f, i32 pos, i32 cursor, i32* space) {
  return VertexSpace(f, pos, cursor, "FSGetObjectSegSpace()", space);
}

// The caller owns the returned handle. Part starts are dropped, so the points of several parts
// follow each other without a mark.
Handle FSGetObjectPoints(BufferedFile* f, i32 pos) {
  i32 count = 0, cursor = 0;
  if (FSGetObjectNumSegs(f, pos, &count, &cursor)) return nullptr;
  // The count was checked against the record's room, so the size cannot overflow.
  Handle h = MyTempNewHandle(count * (i32)sizeof(WPoint));
  if (!h) {
    ReportTechError("FSGetObjectPoints()", "MyNewHandle()", 0);
    return nullptr;
  }
  WPoint* p = (WPoint*)*h;
  for (i32 i = 0; i < count; ++i) {
    u8 flag;
    if (FSGetObjectSeg(f, &cursor, &flag, &p[i].y, &p[i].x)) {
      DisposeHandle(h);
      return nullptr;
    }
  }
  return h;
}

// Turns vertices into line segments from *index and *cursor on, moving both so that a later call
// can continue. In the loop s is the number of the current segment, and open means it has a start
// but no end yet. If A starts a part and B and C follow, A opens segment 1, B ends it, and C makes
// segment 2 from B; closeParts adds a third from C to A. A lone part start stays a segment of zero
// length.
Handle FSGetObjectSegmentsPartial(BufferedFile* f, SegmentRead* read) {
  const char* me = "FSGetObjectSegmentsPartial()";
  i32* const cursor = &read->cursor;
  i32* const index = &read->index;
  const i32 endIndex = read->endIndex, stopAtNextPart = read->stopAtNextPart, closeParts = read->closeParts;
  WRect* const bounds = read->bounds;
  const Handle reuse = read->reuse;
  if (*index >= endIndex) return nullptr;
  if (bounds) *bounds = EmptyWRect;
  // One segment per vertex is enough: a part of n vertices gives n - 1 segments and at most one
  // that closes it, and a part of one vertex gives one.
  int64_t need = (int64_t)(endIndex - *index) * (int64_t)sizeof(Segment);
  if (need > 0x7FFFFFFF) return nullptr;
  Handle h = reuse;
  if (h) {
    // A handle too small for the vertices would be written past its end.
    if (GetHandleSize(h) < need) {
      ReportTechError(me, "GetHandleSize()", kFailed);
      return nullptr;
    }
  } else {
    h = MyNewHandle((i32)need);
    if (!h) {
      ReportTechError(me, "MyNewHandle()", 0);
      return nullptr;
    }
  }
  i32 s = 0, open = 0, started = 0;
  i32 xs = 0, ys = 0, xp = 0, yp = 0;
  // Holds the cursor from before the vertex being read. Stopping at the next part start puts it
  // back, so that the following call reads that vertex again.
  i32 cv = *cursor;
  while (*index < endIndex) {
    u8 flag;
    i32 x, y;
    if (FSGetObjectSeg(f, cursor, &flag, &y, &x)) {
      if (!reuse) DisposeHandle(h);
      return nullptr;
    }
    if (bounds) ExtendWRect(y, x, bounds);
    if (stopAtNextPart && flag && started) {
      *cursor = cv;
      break;
    }
    cv = *cursor;
    if (flag || open == 0) s += 1;
    if (flag) {
      // Here s already counts the new part's segment. The closing segment takes that slot and the
      // new part moves one further; none is added when the old part ends where it began.
      if (closeParts && started && s >= 2) {
        Segment* last = SegAt(h, s - 1);
        if (last->x2 != xs || last->y2 != ys) {
          Segment* c = SegAt(h, s);
          c->x1 = last->x2;
          c->y1 = last->y2;
          c->x2 = xs;
          c->y2 = ys;
          s += 1;
        }
      }
      Segment* seg = SegAt(h, s);
      seg->x1 = seg->x2 = x;
      seg->y1 = seg->y2 = y;
      xs = x;
      ys = y;
      open = 1;
      started = 1;
    } else {
      Segment* seg = SegAt(h, s);
      if (open == 0) {
        seg->x1 = xp;
        seg->y1 = yp;
      }
      seg->x2 = x;
      seg->y2 = y;
      open = 0;
    }
    xp = x;
    yp = y;
    *index += 1;
  }
  // The last part read has no later part start in the loop to close it.
  if (closeParts && started && s >= 1) {
    Segment* last = SegAt(h, s);
    if (last->x2 != xs || last->y2 != ys) {
      Segment* c = SegAt(h, s + 1);
      c->x1 = last->x2;
      c->y1 = last->y2;
      c->x2 = xs;
      c->y2 = ys;
      s += 1;
    }
  }
  // A reused handle keeps its size, so only segCount tells how many of its entries are filled.
  if (!reuse) {
    if (ResizeHandleOrReport(h, s * (i32)sizeof(Segment), me) != 0) {
      DisposeHandle(h);
      return nullptr;
    }
  }
  read->segCount = s;
  return h;
}

Handle FSGetObjectSegments(BufferedFile* f, i32 pos, i32* segCount, i32 closeParts) {
  i32 count = 0, cursor = 0;
  *segCount = 0;
  if (FSGetObjectNumSegs(f, pos, &count, &cursor)) return nullptr;
  SegmentRead read;
  read.cursor = cursor;
  read.endIndex = count;
  read.closeParts = closeParts;
  Handle h = FSGetObjectSegmentsPartial(f, &read);
  if (h) *segCount = read.segCount;
  return h;
}

i32 FSInitObjectSegments(BufferedFile* f, i32 pos, Handle points) {
  i32 oldCount, after;
  i32 err = FSGetObjectNumSegs(f, pos, &oldCount, &after);
  if (err) return err;
  i32 space;
  err = FSGetObjectSegSpace(f, pos, after, &space);
  if (err) return err;
  i32 n = points ? GetHandleSize(points) / (i32)sizeof(WPoint) : 0;
  // Tested before any write, so too many points leave the record as it was.
  if ((int64_t)space < (int64_t)kSegRecordBaseSize * n) {
    StopAlert(GetMessageString(kMsgTooManySegments, nullptr));
    return kFailed;
  }
  // Slots of former vertices beyond the new ones are zeroed. Both counts fit the space: the old
  // one passed the count check when it was read, the new one the test above.
  i32 total = oldCount > n ? oldCount : n;
  for (i32 i = 0; i < total; ++i) {
    i32 cursor = after + kSegRecordBaseSize * i;
    if (i < n) {
      const WPoint& p = ((const WPoint*)*points)[i];
      u8 flag = (i == 0 || ((u32)p.x & kPartStartBit)) ? 1 : 0;
      err = FSSetObjectSeg(f, cursor, flag, p.y, (i32)((u32)p.x & ~kPartStartBit));
    } else {
      err = FSSetObjectSeg(f, cursor, 0, 0, 0);
    }
    if (err) return err;
    // The mask lies 8 bytes into the vertex. It is set to 0 so that a walk finds no values there
    // and steps on by the base size.
    err = WriteFieldShort(f, cursor + 14, 0, "FSInitObjectSegments()");
    if (err) return err;
  }
  i32 cursor;
  return FSSetObjectNumSegs(f, pos, n, &cursor);
}

i32 FSInitObjectSegsA(BufferedFile* f, i32 pos, const AttributeRecord* recs, i32 count) {
  i32 oldCount, after;
  i32 err = FSGetObjectNumSegs(f, pos, &oldCount, &after);
  if (err) return err;
  i32 space;
  err = FSGetObjectSegSpace(f, pos, after, &space);
  if (err) return err;
  int64_t need = 0;
  // Each vertex is stored at the length its mask asks for, so the room is the sum of the sizes and
  // not a multiple of the count.
  for (i32 i = 0; i < count; ++i) need += SegRecordSize(recs[i].mask);
  if ((int64_t)space < need) {
    StopAlert(GetMessageString(kMsgTooManySegments, nullptr));
    return kFailed;
  }
  // A file position from here on, not a cursor counted from N.
  i32 cursor = after + 6;
  for (i32 i = 0; i < count; ++i) {
    uint8_t b[kFullSegRecordSize];
    AttributeRecord rec = recs[i];
    if (i == 0) rec.partStart = 1;
    i32 size = SegRecordToDiskShort(rec, b);
    err = WriteFieldBytes(f, cursor, size, b, "FSInitObjectSegsA()");
    if (err) return err;
    cursor += size;
  }
  return FSSetObjectNumSegs(f, pos, count, &cursor);
}

// An object without vertices gives EmptyWRect. After a failed read the bounds cover only the
// vertices read so far.
i32 ComputeVertexBounds(BufferedFile* f, i32 pos, WRect* bounds) {
  *bounds = EmptyWRect;
  i32 count = 0, cursor = 0;
  i32 err = FSGetObjectNumSegs(f, pos, &count, &cursor);
  if (err) return err;
  for (i32 i = 0; i < count; ++i) {
    u8 flag;
    i32 x, y;
    err = FSGetObjectSeg(f, &cursor, &flag, &y, &x);
    if (err) return err;
    ExtendWRect(y, x, bounds);
  }
  return noErr;
}
