/*
 * Appends new object records to a layer's object file and copies existing objects into them.
 * CreateEmptyObject writes a zeroed record, then its summary record, then the layer's count.
 * FSCopyObject reads the source's head into a SourceObject, has the empty record made and lets
 * FinishCopy fill it, which ends by moving aliases through MoveOneAlias, and that enters
 * FSCopyObject again. Work goes through the cache's current files, and selecting one file may
 * replace another, so each step selects its file before using it. A copy that fails after creation
 * is discarded with the help of the saved layer figures.
 */
#include "store/records/object_copy.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "geometry/proximity.h"
#include "store/records/aliases.h"
#include "store/tables/bounds_change.h"
#include "store/tables/current_user.h"
#include "store/tables/file_cache.h"
#include "store/tables/layer_file_batch.h"
#include "store/tables/layer_table.h"
#include "store/tables/map_create.h"
#include "store/tables/map_list.h"
#include "store/tables/map_table.h"
#include "store/tables/new_layer_files_journal.h"
#include "store/records/object_delete.h"
#include "store/records/object_field_io.h"
#include "store/records/object_file.h"
#include "store/tables/object_lists.h"
#include "store/tables/store_hooks.h"
#include "store/records/store_messages.h"
#include "store/records/summary_file.h"
#include "store/records/vertex_file.h"
#include "toolbox/glue/system_glue.h"
#include "toolbox/memory/alerts.h"
#include "toolbox/text/resource_strings.h"
#include "toolbox/memory/tech_error.h"
#include "toolbox/files/folder_items.h"
#include "toolbox/files/whole_file.h"
#include "store/edits/object_snapshot.h"

namespace {

// Reports name the operation the user knows, whichever of its steps failed.
constexpr const char* kCopyObjectCaller = "FSCopyObject()";
constexpr i32 kCopyChunk = 256;
constexpr i32 kObjectHeadSize = kObjectNameFieldBase;  // 69: the fixed head and both length bytes

// The record size at creation, or -1 for an unknown type or a size no file
// position can hold.
int64_t CreationSize(u8 type, i32 nameCapacity, i32 textCapacity, i32 vertexBytes) {
  // Summed in 64 bits, so a huge vertexBytes reaches the INT32_MAX test instead of wrapping. A
  // TEXT with room for 10 name bytes and 20 text bytes takes 69 + 10 + 26 = 105 bytes.
  int64_t part;
  switch (type) {
    case kObjectRect:
    case kObjectCircle:
    case kObjectPoint: part = 2; break;
    case kObjectPolyline:
    case kObjectPolygon: part = 6 + (int64_t)vertexBytes; break;
    case kObjectText: part = 6 + (int64_t)textCapacity; break;
    case kObjectPicture: part = 33; break;
    case kObjectAlias: part = 0; break;
    default: return -1;
  }
  int64_t size = kObjectHeadSize + (int64_t)nameCapacity + part;
  return size > INT32_MAX ? -1 : size;
}

// Makes the layer's object file the one CurrentObjFile() returns; count on that only until the
// next selection, which may reuse the slot.
i32 SelectObj(i32 mapID, i32 layerID) {
  i32 mi, fi;
  return AllocateSpaceForFile(mapID, layerID, kObjFileType, 1024, &mi, &fi);
}

// Fills in pieces of at most 256 bytes, so 600 bytes go out as 256, 256 and 88. CreateEmptyObject
// calls it at the end of the file, where the zeros make the room that the field setters then write
// into.
i32 WriteZeros(BufferedFile* f, i32 pos, i32 size, const char* me) {
  i32 err = SetFPosBuf(f, pos);
  if (err) {
    ReportTechError(me, "SetFPosBuf()", err);
    return err;
  }
  static const u8 zeros[kCopyChunk] = {};
  for (i32 done = 0; done < size;) {
    i32 n = size - done < kCopyChunk ? size - done : kCopyChunk;
    err = FSWriteBuf(f, &n, zeros);
    if (err) {
      ReportTechError(me, "FSWriteBuf()", err);
      return err;
    }
    done += n;
  }
  return noErr;
}

// Everything FSCopyObject reads of the source before the copy exists.
struct SourceObject {
  char key1[5], key2[5], key3[6];
  u32 time;
  i32 version;
  u8 type;
  i32 reserved;
  ObjectID id;
  WRect rect;
  i32 scale;
  u8 cfcc[4];
  i32 place;
  i32 colour;
  u8 aliasCount;
  char prefix[kObjectNameBufferSize], name[kObjectNameBufferSize];
  ObjectGraphics graphics;
};

// Stops at the first failing read and returns its error. Graphics are skipped for an alias, since
// CreationSize gives it no bytes after the name.
i32 ReadSource(BufferedFile* f, i32 pos, SourceObject* s) {
  i32 err = FSGetObjectKeys(f, pos, s->key1, s->key2, s->key3, &s->time);
  if (!err) err = FSGetObjectVersionFlags(f, pos, &s->version);
  if (!err) err = FSGetObjectType(f, pos, &s->type);
  if (!err) err = FSGetObjectReserved(f, pos, &s->reserved);
  if (!err) err = FSGetObjectID(f, pos, &s->id);
  if (!err) err = FSGetObjectWorldRect(f, pos, &s->rect);
  if (!err) err = FSGetObjectDigitizationScale(f, pos, &s->scale);
  if (!err) err = FSGetObjectCFCC(f, pos, s->cfcc);
  if (!err) err = FSGetObjectPlace(f, pos, &s->place);
  if (!err) err = FSGetObjectNoLongerStateCounty(f, pos, &s->colour);
  if (!err) err = FSGetObjectAliasCount(f, pos, &s->aliasCount);
  if (!err) err = FSGetObjectName(f, pos, s->prefix, s->name, nullptr);
  if (!err && s->type != kObjectAlias) err = FSGetObjectGraphics(f, pos, &s->graphics);
  return err;
}

// Key 2 becomes the current user's code while key 1 and the time stay the source's; key 3 comes
// from the caller because it depends on the destination map. The source's version flags replace
// those set at creation.
i32 WriteHead(BufferedFile* f, i32 pos, const SourceObject& s, const char* key3) {
  i32 err = FSSetObjectKeys(f, pos, s.key1, CurrentUser.header.code, key3, s.time);
  if (!err) err = FSSetObjectVersionFlags(f, pos, s.version);
  if (!err) err = FSSetObjectType(f, pos, s.type);
  if (!err) err = FSSetObjectReserved(f, pos, s.reserved);
  if (!err) err = FSSetObjectID(f, pos, s.id);
  if (!err) err = FSSetObjectWorldRect(f, pos, s.rect);
  if (!err) err = FSSetObjectDigitizationScale(f, pos, s.scale);
  if (!err) err = FSSetObjectCFCC(f, pos, s.cfcc);
  if (!err) err = FSSetObjectPlace(f, pos, s.place);
  if (!err) err = FSSetObjectNoLongerStateCounty(f, pos, s.colour);
  if (!err) err = FSSetObjectAliasCount(f, pos, s.aliasCount);
  return err;
}

// Copies bytes of stored vertices between the copy's two records, which may
// share one cache slot, so each chunk reselects its file.
i32 CopyVertexBytes(const ObjectCopy& c, i32 from, i32 to, i32 count) {
  u8 chunk[kCopyChunk];
  for (i32 done = 0; done < count;) {
    i32 n = count - done < kCopyChunk ? count - done : kCopyChunk;
    i32 err = SelectObj(c.from.mapID, c.from.layerID);
    if (!err) err = ReadFieldBytes(CurrentObjFile(), from + done, n, chunk, kCopyObjectCaller);
    if (!err) err = SelectObj(c.toMapID, c.toLayerID);
    if (!err) err = WriteFieldBytes(CurrentObjFile(), to + done, n, chunk, kCopyObjectCaller);
    if (err) return err;
    done += n;
  }
  return noErr;
}

// 1 when both files hold the same bytes.
bool SameFileContents(VolumeIndex v1, DirRef d1, VolumeIndex v2, DirRef d2, const char* name1, const char* name2) {
  // A file that cannot be read counts as different, so CopyPictureFile tries another name rather
  // than relying on it. Sizes are compared first, which keeps memcmp within both blocks, and
  // either handle is disposed of even when the other read failed.
  Handle a = nullptr, b = nullptr;
  bool same = ReadFileContents(v1, d1, name1, nullptr, 0, &a) == noErr &&
              ReadFileContents(v2, d2, name2, nullptr, 0, &b) == noErr && GetHandleSize(a) == GetHandleSize(b) &&
              memcmp(*a, *b, (size_t)GetHandleSize(a)) == 0;
  if (a) DisposeHandle(a);
  if (b) DisposeHandle(b);
  return same;
}

// The picture goes along to the new map's folder. A different picture of
// the same name there is never replaced: the copy takes a free name
// ("name~2.bmp" ...), which *file receives.
i32 CopyPictureFile(i32 srcMapID, i32 dstMapID, char* file) {
  i32 si = MapIDToIndex(srcMapID), di = MapIDToIndex(dstMapID);
  if (si < 0 || di < 0) {
    ReportTechError("CopyPictureFile()", "MapIDToIndex()", kFailed);
    return kFailed;
  }
  const MapRecord* src = MapAt(si);
  const MapRecord* dst = MapAt(di);
  char target[kPictFileFieldSize];
  snprintf(target, sizeof target, "%s", file);
  // Tries the plain name, then ~2 up to ~99, and fails when other pictures hold them all. An
  // existing file with the same bytes is reused, so several objects sharing one picture do not
  // multiply it.
  for (i32 n = 2; ItemExists(dst->volume, dst->folder, target); ++n) {
    if (SameFileContents(src->volume, src->folder, dst->volume, dst->folder, file, target)) {
      snprintf(file, kPictFileFieldSize, "%s", target);
      return noErr;
    }
    if (n > 99) {
      ReportTechError(kCopyObjectCaller, "CopyFile()", kFailed);
      return kFailed;
    }
    // The suffix goes before the last dot and is built from the source name each time, so suffixes
    // do not pile up: "map.v2.bmp" gives "map.v2~2.bmp", then "map.v2~3.bmp".
    const char* dot = strrchr(file, '.');
    i32 baseLength = dot ? (i32)(dot - file) : (i32)strlen(file);
    char suffix[16];
    snprintf(suffix, sizeof suffix, "~%ld%s", (long)n, dot ? dot : "");
    // A long base name is cut so that suffix and terminator still fit the field; otherwise
    // snprintf would cut off the number or extension and the name might never change.
    i32 room = kPictFileFieldSize - 1 - (i32)strlen(suffix);
    if (baseLength > room) baseLength = room < 0 ? 0 : room;
    snprintf(target, sizeof target, "%.*s%s", (int)baseLength, file, suffix);
  }
  i32 err = CopyFile(src->volume, src->folder, file, dst->volume, dst->folder, target);
  if (err) {
    ReportTechError(kCopyObjectCaller, "CopyFile()", err);
    return err;
  }
  snprintf(file, kPictFileFieldSize, "%s", target);
  return noErr;
}

// Copies what follows the shared fields, by type. TEXT and PICTURE read the source into a local
// buffer before selecting the destination; the types of the default case need nothing beyond what
// FinishCopy has written.
i32 CopyTypePart(const SourceObject& s, const ObjectCopy& c, i32 dstPos) {
  const i32 srcMapID = c.from.mapID, srcLayerID = c.from.layerID, srcPos = c.from.position;
  const i32 dstMapID = c.toMapID, dstLayerID = c.toLayerID;
  i32 err;
  switch (s.type) {
    case kObjectText: {
      char text[kObjectTextBufferSize];
      err = SelectObj(srcMapID, srcLayerID);
      if (!err) err = FSGetObjectText(CurrentObjFile(), srcPos, text, nullptr);
      if (err) return err;
      if ((i32)strlen(text) > c.textCapacity) text[0] = 0;
      err = SelectObj(dstMapID, dstLayerID);
      if (!err) err = FSSetObjectText(CurrentObjFile(), dstPos, text, 0);
      return err;
    }
    case kObjectPicture: {
      char file[kPictFileFieldSize];
      err = SelectObj(srcMapID, srcLayerID);
      if (!err) err = FSGetObjectPICTFile(CurrentObjFile(), srcPos, file);
      if (err) return err;
      if (srcMapID != dstMapID && file[0] != 0) {
        err = CopyPictureFile(srcMapID, dstMapID, file);
        if (err) return err;
      }
      err = SelectObj(dstMapID, dstLayerID);
      if (!err) err = FSSetObjectPICTFile(CurrentObjFile(), dstPos, file);
      return err;
    }
    case kObjectPolyline:
    case kObjectPolygon: {
      i32 dstFirst, srcCount, srcFirst, srcSpace;
      err = SelectObj(dstMapID, dstLayerID);
      if (!err) err = FSSetObjectNumSegs(CurrentObjFile(), dstPos, c.vertexCount, &dstFirst);
      if (!err) err = SelectObj(srcMapID, srcLayerID);
      if (!err) err = FSGetObjectNumSegs(CurrentObjFile(), srcPos, &srcCount, &srcFirst);
      if (!err) err = FSGetObjectSegSpace(CurrentObjFile(), srcPos, srcFirst, &srcSpace);
      if (err) return err;
      // The smaller of the two rooms, so the copy neither reads past the source's vertex space nor
      // writes past its own. Asking for 200 bytes of a source with 150 copies 150; the other 50
      // stay zero from creation.
      i32 n = c.vertexBytes < srcSpace ? c.vertexBytes : srcSpace;
      // The first vertex follows the count at N + 2.
      return CopyVertexBytes(c, srcFirst + 6, dstFirst + 6, n);
    }
    default: return noErr;
  }
}

// Data for MoveOneAlias, handed through ForEachAlias: the layer files the aliases leave and enter.
struct AliasMove {
  i32 srcMapID, srcLayerID;
  i32 dstMapID, dstLayerID;
};

// ForEachAlias callback that moves one alias: copy, then renumber, then delete the old record.
// Deleting last means a failed copy leaves the alias where it was.
i32 MoveOneAlias(BufferedFile* objectFile, i32 position, const SummaryRecord&, const ObjectID&, i32, void* data) {
  AliasMove* m = (AliasMove*)data;
  char prefix[kObjectNameBufferSize], name[kObjectNameBufferSize];
  i32 err = FSGetObjectName(objectFile, position, prefix, name, nullptr);
  if (err) return err;
  i32 moved = -1;
  ObjectCopy copy;
  copy.from = ObjectRef{m->srcMapID, m->srcLayerID, position};
  copy.toMapID = m->dstMapID;
  copy.toLayerID = m->dstLayerID;
  // Exactly the room needed, so FinishCopy will not empty the name: prefix "N" and name "Main"
  // need 5.
  copy.nameCapacity = (i16)(strlen(prefix) + strlen(name));
  copy.warn = 1;
  err = FSCopyObjectAndAliases(copy, &moved);
  if (err) return err;
  // Comes before the deletion, because MarkObjectDeleted drops the old position from the collected
  // objects if it is still found there.
  err = RenumberCollectedObject(m->srcMapID, m->srcLayerID, position, m->dstMapID, m->dstLayerID, moved);
  if (err) return err;
  // No aliases of its own to delete here: the copy above ran with aliases and has already moved
  // them.
  return MarkObjectDeleted(m->srcMapID, m->srcLayerID, position, 0, 0, 0);
}

i32 FinishCopy(SourceObject& s, const ObjectCopy& c, i32 newPos, i32 withAliases);

}  // namespace

// Capacities, type and vertex room are checked before anything is written. The object record comes
// first, the summary record that points to it second and the count last; outPosition is set only
// when all three are written.
i32 CreateEmptyObject(const NewObject& object, i32* outPosition) {
  const char* me = "CreateEmptyObject()";
  const i32 mapID = object.mapID, layerID = object.layerID;
  const u8 type = object.type;
  const ObjectID& id = object.id;
  const i16 nameCapacity = object.nameCapacity, textCapacity = object.textCapacity;
  const i32 vertexCount = object.vertexCount;
  i32 vertexBytes = object.vertexBytes;
  SetWatchCursor();
  // Capacities the stored signed lengths cannot hold would make the record unreadable.
  if (nameCapacity < 0 || nameCapacity > kMaxNameCapacity) {
    StopAlert(GetMessageString(kMsgNameTooLong, nullptr));
    return kFailed;
  }
  if (textCapacity < 0 || textCapacity > kMaxTextCapacity) {
    StopAlert(GetMessageString(kMsgTextTooLong, nullptr));
    return kFailed;
  }
  bool vertices = type == kObjectPolyline || type == kObjectPolygon;
  if (!vertices) vertexBytes = 0;
  // Three vertices need at least 30 bytes, so 25 are refused; the product is taken in 64 bits so
  // that a large count cannot wrap past the test. Zero vertices in zero bytes are accepted.
  if (vertices &&
      (vertexCount < 0 || vertexBytes < 0 || (int64_t)vertexCount * kSegRecordBaseSize > (int64_t)vertexBytes)) {
    ReportTechError(me, "FSSetObjectNumSegs()", kFailed);  // more vertices than their bytes can hold
    return kFailed;
  }
  int64_t size = CreationSize(type, nameCapacity, textCapacity, vertexBytes);
  if (size < 0) {
    ReportTechError(me, "CreationSize()", kFailed);
    return kFailed;
  }

  i32 mapIndex = MapIDToIndex(mapID);
  if (mapIndex < 0) {
    ReportTechError(me, "MapIDToIndex()", kFailed);
    return kFailed;
  }
  if (LayerIDToFileIndex(mapIndex, layerID) < 0) {
    char layerName[64];
    if (LayerIDToName(layerID, layerName)[0] == 0) {
      ReportTechError(me, "LayerIDToName()", kFailed);
      return kFailed;
    }
    // In a batch (a move, a copy) the file is noted first: a stop takes the
    // batch back, and the next start removes the file, empty again. The
    // batch's close lets it go with the journal, or takes it back.
    const bool batch = IsLayerFileBatchOpen() != 0;
    if (batch) {
      i32 noted = NoteLayerFileToBeMade(MapAt(mapIndex)->folder, layerName, kMadeByEdit);
      if (noted) return noted;
      NoteBatchMadeLayerFile(mapID, layerID);
    }
    i32 fi;
    i32 err = CreateLayerFile(mapIndex, layerName, &fi);
    if (err) return err;
  }

  i32 mi, fi;
  i32 err = AllocateSpaceForFile(mapID, layerID, kObjFileType, 1024, &mi, &fi);
  if (err) return err;
  BufferedFile* f = CurrentObjFile();
  i32 pos = f->fileLength;
  if ((int64_t)pos + size > INT32_MAX) {
    ReportTechError(me, "SetFPosBuf()", kFailed);  // the object file cannot grow that far
    return kFailed;
  }
  err = WriteZeros(f, pos, (i32)size, me);
  // The stored length is 4 less than the record's size: 105 bytes are entered as 101.
  if (!err) err = FSSetObjectLength(f, pos, (i32)size - 4);
  if (!err) err = FSSetObjectVersionFlags(f, pos, kObjectVersionReadable | kObjectVersionEditable);
  if (!err) err = FSSetObjectType(f, pos, type);
  if (!err && nameCapacity > 0) err = FSSetObjectName(f, pos, "", "", nameCapacity);
  if (!err) err = FSSetObjectID(f, pos, id);
  if (!err) err = FSSetObjectDigitizationScale(f, pos, object.digitizationScale);
  if (!err && vertices) {
    i32 first;
    err = FSSetObjectNumSegs(f, pos, vertexCount, &first);
  }
  if (!err && type == kObjectText && textCapacity > 0) {
    char none[1] = {0};
    err = FSSetObjectText(f, pos, none, textCapacity);
  }
  if (err) return err;

  err = AllocateSpaceForFile(mapID, layerID, kSumFileType, 1024, &mi, &fi);
  if (err) return err;
  SummaryRecord rec = {};
  rec.position = pos;
  // ZeroWRect marks the object as unplaced, so it has no part in the layer bounds until FinishCopy
  // or a later bounds change gives it a rect.
  rec.rect = ZeroWRect;
  rec.id = id;
  err = FSSetSummaryRecord(CurrentSumFile(), CurrentSumFile()->fileLength, rec);
  if (err) return err;

  LayerFileRecord* lf = EditLayerFileAt(mi, fi);
  lf->objectCount += 1;
  err = WriteLayerFileImage(*lf);
  if (err) {
    // The .LYR does not count it: neither does the table, and the record is not live.
    EditLayerFileAt(mi, fi)->objectCount -= 1;
    // The complement marks the record deleted; unlike negation it also works for position 0, which
    // becomes -1. The record appended above is the last one, hence the offset one record size
    // before the end.
    rec.position = ~pos;
    if (AllocateSpaceForFile(mapID, layerID, kSumFileType, 1024, &mi, &fi) == noErr)
      FSSetSummaryRecord(CurrentSumFile(), CurrentSumFile()->fileLength - kSummaryRecordSize, rec);
    return err;
  }
  *outPosition = pos;
  return noErr;
}

i32 FSCopyObject(const ObjectCopy& copy, i32* outPosition, i32 withAliases) {
  SetWatchCursor();
  SourceObject s = {};
  i32 err = SelectObj(copy.from.mapID, copy.from.layerID);
  if (!err) err = ReadSource(CurrentObjFile(), copy.from.position, &s);
  if (err) return err;

  // A copy never refuses a long name or text: what does not fit is emptied.
  ObjectCopy c = copy;
  if (c.nameCapacity < 0) c.nameCapacity = 0;
  if (c.nameCapacity > kMaxNameCapacity) c.nameCapacity = kMaxNameCapacity;
  if (c.textCapacity < 0) c.textCapacity = 0;
  if (c.textCapacity > kMaxTextCapacity) c.textCapacity = kMaxTextCapacity;
  const i32 dstMapID = c.toMapID, dstLayerID = c.toLayerID;
  LayerFileFigures before = {-1, -1, {}, 0};
  bool hadFile = SaveLayerFileFigures(dstMapID, dstLayerID, &before) == noErr;
  i32 newPos = -1;
  NewObject object;
  object.mapID = dstMapID;
  object.layerID = dstLayerID;
  object.type = s.type;
  object.id = s.id;
  object.digitizationScale = s.scale;
  object.nameCapacity = c.nameCapacity;
  object.textCapacity = c.textCapacity;
  object.vertexCount = c.vertexCount;
  object.vertexBytes = c.vertexBytes;
  err = CreateEmptyObject(object, &newPos);
  if (err) return err;
  // No figures could be saved before creation, which is taken to mean that the layer had no file.
  // They are saved now and the new object is subtracted: a count of 1 goes back to 0.
  if (!hadFile) {
    SaveLayerFileFigures(dstMapID, dstLayerID, &before);
    before.count -= 1;  // the file was made for the copy
  }
  err = FinishCopy(s, c, newPos, withAliases);
  if (err) {
    DiscardNewObject(dstMapID, dstLayerID, newPos, before);
    return err;
  }
  *outPosition = newPos;
  return noErr;
}

namespace {

// Fills the empty record at newPos, leaving the derived bounds and the aliases, which reach beyond
// the copy's own records, for last. On an error it returns at once and leaves the clean-up to
// FSCopyObject.
i32 FinishCopy(SourceObject& s, const ObjectCopy& c, i32 newPos, i32 withAliases) {
  const i32 srcMapID = c.from.mapID, srcLayerID = c.from.layerID, srcPosition = c.from.position;
  const i32 dstMapID = c.toMapID, dstLayerID = c.toLayerID;
  const i32 warn = c.warn;
  i32 err;

  FoundSummaryRecord found;
  err = FindSummaryRecord(dstMapID, dstLayerID, newPos, &found, 0);
  if (err) return err;
  // An alias keeps the ZeroWRect from creation, which MarkObjectDeleted reads as having no part in
  // the bounds.
  if (s.type != kObjectAlias) found.rec.rect = s.rect;
  MakeNameKey(s.name, found.rec.nameKey);
  i32 mi, fi;
  err = AllocateSpaceForFile(dstMapID, dstLayerID, kSumFileType, 1024, &mi, &fi);
  if (!err) err = FSSetSummaryRecord(CurrentSumFile(), found.offset, found.rec);
  if (err) return err;

  err = SelectObj(dstMapID, dstLayerID);
  if (err) return err;
  BufferedFile* f = CurrentObjFile();
  char key3[6];
  memcpy(key3, s.key3, sizeof key3);
  // Key 3 carries the map's code, so a copy in another map takes that map's: at most 5 bytes into
  // a cleared buffer of 6, which leaves it terminated. An unknown map leaves it empty.
  if (srcMapID != dstMapID) {
    i32 di = MapIDToIndex(dstMapID);
    memset(key3, 0, sizeof key3);
    if (di >= 0) memcpy(key3, MapAt(di)->code, strnlen(MapAt(di)->code, 5));
  }
  err = WriteHead(f, newPos, s, key3);
  if (err) return err;
  // Prefix and name share one capacity, so both go or both stay: 2 + 9 bytes do not fit 10, and
  // neither is kept.
  if ((i32)(strlen(s.prefix) + strlen(s.name)) > c.nameCapacity) s.prefix[0] = s.name[0] = 0;
  err = FSSetObjectName(f, newPos, s.prefix, s.name, 0);
  if (!err && s.type != kObjectAlias) err = FSSetObjectGraphics(f, newPos, s.graphics);
  if (err) return err;
  // Selects other files, so f must not be used after this call.
  err = CopyTypePart(s, c, newPos);
  if (err) return err;

  if (s.type != kObjectAlias) {
    if (warn && !WRectInWRect(s.rect, GetMapWRectByID(dstMapID))) WarnExtendMap(MapIDToIndex(dstMapID));
    // The bounds change warns on its own; without warn it must stay quiet.
    i32 warned = ExtendMapWarned;
    if (!warn) SetExtendMapWarned(1);
    err = ChangeObjectWRect(dstMapID, dstLayerID, newPos, &s.rect, 0, 0);
    // Put back before the error test, so that a failed change does not leave the warning switched
    // off.
    if (!warn) SetExtendMapWarned(warned);
    if (err) return err;
  }

  // Inside one layer file the aliases are left alone, whatever withAliases says.
  if (withAliases && (srcMapID != dstMapID || srcLayerID != dstLayerID)) {
    AliasMove m = {srcMapID, srcLayerID, dstMapID, dstLayerID};
    err = ForEachAlias(srcMapID, srcLayerID, srcPosition, &MoveOneAlias, &m, 0);
    if (err) return err;
  }
  return noErr;
}

}  // namespace

i32 FSCopyObjectAndAliases(const ObjectCopy& copy, i32* outPosition) { return FSCopyObject(copy, outPosition, 1); }

i32 FSCopyObjectWithoutAliases(const ObjectCopy& copy, i32* outPosition) { return FSCopyObject(copy, outPosition, 0); }
