/*
 * Moves or replaces an object's rect and keeps its summary record in step, and widens the block
 * bounds kept in a .SM2 file. A change goes to the object file first, then the key fields, and
 * last to the summary record, which is found by its position. That search tries remembered offsets
 * before it scans the file, and the memory is shared by all callers in this module. The old and
 * new rects are handed back to the caller along with the summary offset.
 */
#include "store/records/object_bounds.h"
#include "toolbox/glue/hook_records.h"

#include <cstdio>
#include <cstring>

#include "store/records/object_file.h"
#include "store/records/store_messages.h"
#include "store/records/summary_file.h"
#include "store/records/typed_io.h"
#include "store/records/vertex_file.h"
#include "store/records/wrect_disk.h"
#include "geometry/great_circle.h"
#include "toolbox/text/program_time.h"
#include "toolbox/memory/alerts.h"
#include "toolbox/files/folder_items.h"
#include "toolbox/files/paths.h"
#include "toolbox/text/resource_strings.h"
#include "toolbox/memory/tech_error.h"
#include "toolbox/files/whole_file.h"

namespace {

// Reports name the operation the user knows, whichever of its steps failed.
constexpr const char* kChangeRectCaller = "ChangeObjectWRect()";

ObjectGeometryReadProc gGeometryRead = nullptr;

const u32 kCreatorVLD1 = ((u32)'V' << 24) | ((u32)'L' << 16) | ((u32)'D' << 8) | (u32)'1';
const u32 kTypeSM2 = ((u32)'.' << 24) | ((u32)'S' << 16) | ((u32)'M' << 8) | (u32)'2';

// A coordinate moved by an offset, kept within 32 bits whatever the offset.
i32 Moved(i32 v, i32 d) {
  // The sum is made in 64 bits so it cannot wrap before the limits apply: 0x7FFFFFF0 + 0x20 gives
  // 0x7FFFFFFF, and 10 - 25 gives 0.
  int64_t m = (int64_t)v + d;
  if (m > 0x7FFFFFFF) m = 0x7FFFFFFF;
  if (m < 0) m = 0;
  return (i32)m;
}

}  // namespace

// Hands back the previous proc so that a caller can reinstall it later; nullptr turns the call
// off.
ObjectGeometryReadProc InstallObjectGeometryReadProc(ObjectGeometryReadProc proc) {
  ObjectGeometryReadProc old = gGeometryRead;
  gGeometryRead = proc;
  return old;
}

ObjectGeometryReadProc InstalledObjectGeometryReadProc() { return gGeometryRead; }
HOOK_SLOT_ENTRY(ObjectGeometryReadProc, InstalledObjectGeometryReadProc(), InstallObjectGeometryReadProc(nullptr))

i32 OffsetObjectGeometry(BufferedFile* f, i32 pos, i32 dx, i32 dy) {
  if (dx == 0 && dy == 0) return noErr;
  u8 type;
  i32 err = FSGetObjectType(f, pos, &type);
  if (err) return err;
  WRect r;
  err = FSGetObjectWorldRect(f, pos, &r);
  if (err) return err;
  SetWRect(&r, Moved(r.xMin, dx), Moved(r.yMin, dy), Moved(r.xMax, dx), Moved(r.yMax, dy));
  err = FSSetObjectWorldRect(f, pos, r);
  if (err) return err;
  // Other types are fully moved once their rect is; these two also hold a vertex list.
  if (type != kObjectPolyline && type != kObjectPolygon) return noErr;
  i32 count = 0, cursor = 0;
  err = FSGetObjectNumSegs(f, pos, &count, &cursor);
  if (err) return err;
  for (i32 i = 0; i < count; ++i) {
    // Reading a vertex advances cursor, so its start is kept for writing the moved vertex back to
    // the same place.
    i32 at = cursor;
    u8 flag;
    i32 x, y;
    err = FSGetObjectSeg(f, &cursor, &flag, &y, &x);
    if (err) return err;
    err = FSSetObjectSeg(f, at, flag, Moved(y, dy), Moved(x, dx));
    if (err) return err;
  }
  return noErr;
}

// The installed proc is called after the vertices are read, even when that read failed.
i32 ComputeObjectWRectInFile(BufferedFile* f, i32 pos, WRect* bounds) {
  i32 err = ComputeVertexBounds(f, pos, bounds);
  if (gGeometryRead) gGeometryRead();
  return err;
}

namespace {

// The offset where the last record was found in each recently used summary
// file (by its open file). Edits come in series on one object, or walk a
// file's objects in order, often two files in turn (a move's source and
// target), and a new object's record is the file's last, so these guesses
// spare most scans; each guess is read back and taken only when it holds the
// position.
struct LastFound {
  // 0 marks a slot not yet used.
  FileRef ref;
  i32 offset;
};
constexpr i32 kLastFoundFiles = 8;
LastFound gLastFound[kLastFoundFiles] = {};
// Slots are reused in turn: with all 8 taken, the next new file replaces the one in slot 0.
i32 gLastFoundNext = 0;

LastFound* LastFoundOf(const BufferedFile* sum) {
  for (LastFound& l : gLastFound)
    if (l.ref != 0 && l.ref == sum->ref) return &l;
  return nullptr;
}

void NoteLastFound(const BufferedFile* sum, i32 offset) {
  LastFound* l = LastFoundOf(sum);
  if (!l) {
    l = &gLastFound[gLastFoundNext];
    gLastFoundNext = (gLastFoundNext + 1) % kLastFoundFiles;
  }
  *l = LastFound{sum->ref, offset};
}

i32 TrySummaryOffset(BufferedFile* sum, i32 at, i32 position, i32* offset, SummaryRecord* rec, i32* found) {
  *found = 0;
  // An offset outside the file is no error, just not found, so callers may pass -1 or a guess past
  // the end.
  if (at < 0 || at + kSummaryRecordSize > sum->fileLength) return noErr;
  SummaryRecord s;
  i32 err = FSGetSummaryRecord(sum, at, &s);
  if (err) return err;
  // A deleted object's record holds the complement of its position, so position 100 also matches a
  // stored -101.
  if (s.position != position && s.position != ~position) return noErr;
  *offset = at;
  *rec = s;
  *found = 1;
  NoteLastFound(sum, at);
  return noErr;
}

}  // namespace

i32 FindSummaryRecordInFile(BufferedFile* sum, i32 position, i32* offset, SummaryRecord* rec) {
  // An empty file gives a negative offset here, which TrySummaryOffset turns down.
  i32 last = (sum->fileLength / kSummaryRecordSize - 1) * kSummaryRecordSize;
  const LastFound* known = LastFoundOf(sum);
  i32 before = known ? known->offset : -1;
  // The same record again, the one after it, then the file's last. With nothing remembered, the
  // first two are -1 and only the last is tried.
  const i32 guesses[3] = {before, before < 0 ? -1 : before + kSummaryRecordSize, last};
  for (i32 at : guesses) {
    i32 found = 0;
    i32 err = TrySummaryOffset(sum, at, position, offset, rec, &found);
    if (err || found) return err;
  }
  // The guesses missed, so every whole record is read from the start until one matches. When none
  // does, the user is alerted and offset and rec stay unset.
  i32 records = sum->fileLength / kSummaryRecordSize;
  for (i32 k = 0; k < records; ++k) {
    SummaryRecord s;
    i32 err = FSGetSummaryRecord(sum, k * kSummaryRecordSize, &s);
    if (err) return err;
    if (s.position == position || s.position == ~position) {
      *offset = k * kSummaryRecordSize;
      *rec = s;
      NoteLastFound(sum, *offset);
      return noErr;
    }
  }
  StopAlert(GetMessageString(kMsgSummaryNotFound, nullptr));
  return kFailed;
}

// With a rect given, only the rect field is replaced and dx and dy are ignored; without one, the
// whole geometry is moved by them. The old rect must be read before either write.
i32 ChangeObjectWRectInFiles(const ObjectBoundsChange& change, ObjectBoundsChanged* changed) {
  BufferedFile* obj = change.obj;
  BufferedFile* sum = change.sum;
  const i32 pos = change.pos, dx = change.dx, dy = change.dy;
  const WRect* rect = change.rect;
  WRect* oldRect = &changed->oldRect;
  WRect* newRect = &changed->newRect;
  i32* summaryOffset = &changed->summaryOffset;
  u8 type;
  i32 err = FSGetObjectType(obj, pos, &type);
  if (err) return err;
  err = FSGetObjectWorldRect(obj, pos, oldRect);
  if (err) return err;
  if (rect) {
    err = FSSetObjectWorldRect(obj, pos, *rect);
    if (err) return err;
    *newRect = *rect;
  } else {
    err = OffsetObjectGeometry(obj, pos, dx, dy);
    if (err) return err;
    *newRect = *oldRect;
    // Uses the same limits as OffsetObjectGeometry, so newRect equals the rect just stored even at
    // the edge of the range.
    SetWRect(newRect, Moved(oldRect->xMin, dx), Moved(oldRect->yMin, dy), Moved(oldRect->xMax, dx),
             Moved(oldRect->yMax, dy));
  }
  // A circle's rect is made round from what was stored, so newRect may differ from the rect asked
  // for; the summary record below takes this final one.
  if (type == kObjectCircle) {
    WRect stored;
    err = FSGetObjectWorldRect(obj, pos, &stored);
    if (err) return err;
    *newRect = MakeGroundSquare(stored);
    err = FSSetObjectWorldRect(obj, pos, *newRect);
    if (err) return err;
  }
  u32 now = 0;
  GetDateTime(&now);
  err = FSSetObjectKeys(obj, pos, nullptr, change.userCode, nullptr, now);
  if (err) return err;
  SummaryRecord s;
  err = FindSummaryRecordInFile(sum, pos, summaryOffset, &s);
  if (err) return err;
  // Only the rect changes; the stored position goes back as read, so a deleted record stays
  // deleted.
  s.rect = *newRect;
  return FSSetSummaryRecord(sum, *summaryOffset, s);
}

i32 WidenBlockBoundsFile(VolumeIndex volume, DirRef folder, const char* baseName, i32 offset, const WRect& rect,
                         i32* changed) {
  *changed = 0;
  char name[64];
  // snprintf returns the full length it needed, so a cut name is caught: 59 characters plus ".SM2"
  // just fit with the ending zero, 60 do not.
  if (snprintf(name, sizeof name, "%s.SM2", baseName) >= (int)sizeof name) return kFailed;
  // A layer file without a .SM2 is normal: success, with changed left at 0.
  if (!ItemExists(volume, folder, name)) return noErr;
  Handle blocks = nullptr;
  i32 err = ReadFileContents(volume, folder, name, nullptr, 0, &blocks);
  if (err) {
    char path[600];
    ReportTechErrorForFile(kChangeRectCaller, "ReadFileContents()", err, MakeFullPath(volume, folder, name, path));
    if (blocks) DisposeHandle(blocks);
    return err;
  }
  SwapWRectList(blocks);
  // The entries are in memory order only between the two swaps, and must be swapped back before
  // they are written. If nothing was widened, the file is left untouched.
  if (WidenBlockBounds(blocks, offset, rect)) {
    SwapWRectList(blocks);
    FileContents contents;
    contents.volume = volume;
    contents.folder = folder;
    contents.name = name;
    contents.creator = kCreatorVLD1;
    contents.type = kTypeSM2;
    contents.count = GetHandleSize(blocks);
    contents.handle = blocks;
    err = WriteFileContents(contents);
    if (err)
      ReportTechError(kChangeRectCaller, "WriteFileContents()", err);
    else
      *changed = 1;
  }
  // The handle stays owned here, so it is released whether or not the write succeeded.
  DisposeHandle(blocks);
  return err;
}
