/*
 * Creates objects, writes attributes into existing ones and rewrites those that outgrow their
 * record. CreateObject makes an empty record and fills it through WriteAttributesInPlace;
 * WriteObjectAttributes wraps the same writer in a snapshot, so that a failure puts the old bytes
 * back. RewriteObject goes through WriteObjectAttributes, on the record itself or on a larger
 * copy. The field calls work on whichever object file is current, so SelectObj has to come before
 * CurrentObjFile().
 */
#include "store/edits/object_create.h"

#include <cstring>

#include "store/edits/edit_hooks.h"
#include "store/edits/object_snapshot.h"
#include "store/records/object_copy.h"
#include "store/records/object_delete.h"
#include "store/records/object_file.h"
#include "store/records/summary_file.h"
#include "store/records/vertex_file.h"
#include "store/tables/bounds_change.h"
#include "store/tables/current_user.h"
#include "store/tables/file_cache.h"
#include "store/tables/layer_file_batch.h"
#include "store/tables/layer_table.h"
#include "store/tables/map_list.h"
#include "store/tables/map_table.h"
#include "store/tables/new_layer_files_journal.h"
#include "store/tables/object_lists.h"
#include "store/tables/store_hooks.h"
#include "toolbox/glue/system_glue.h"
#include "toolbox/memory/tech_error.h"
#include "toolbox/text/program_time.h"

namespace {

i32 SelectObj(i32 mapID, i32 layerID) {
  i32 mi, fi;
  return AllocateSpaceForFile(mapID, layerID, kObjFileType, 1024, &mi, &fi);
}

bool BeginsWithV(const u8* cfcc) { return cfcc[0] == 'V'; }

struct PlaceCopy {
  i32 mapID, layerID, place;
};

// Callback of the alias walk in WriteAttributesInPlace: gives one alias the place its target has
// just been given.
i32 GiveAliasPlace(BufferedFile* objectFile, i32 position, const SummaryRecord&, const ObjectID&, i32, void* data) {
  return FSSetObjectPlace(objectFile, position, ((PlaceCopy*)data)->place);
}

// Writes the object record first, then the summary's name key, the bounds and the aliases, and
// stops at the first error. What was written by then stays written: undoing it is the caller's
// work, through a snapshot in WriteObjectAttributes and through the cut back or discard in
// CreateObject.
i32 WriteAttributesInPlace(i32 mapID, i32 layerID, i32 position, const ObjectAttributes& a) {
  SetWatchCursor();
  i32 err = SelectObj(mapID, layerID);
  if (err) return err;
  BufferedFile* f = CurrentObjFile();
  u8 type;
  err = FSGetObjectType(f, position, &type);
  if (err) return err;
  bool naming = a.prefix && a.name;
  if (naming) err = FSSetObjectName(f, position, a.prefix, a.name, 0);
  u32 now;
  GetDateTime(&now);
  // Not conditional like the writes below: even a call that gives no attributes stamps the current
  // user's code and the time.
  if (!err) err = FSSetObjectKeys(f, position, a.key1, CurrentUser.header.code, a.key3, now);
  if (!err && a.graphics) err = FSSetObjectGraphics(f, position, *a.graphics);
  if (!err && a.cfcc) {
    u8 old[4];
    // The stored code has to be read before it is overwritten. Only a change across the V boundary
    // resets the scale: A41 to V10 does, A41 to A50 does not.
    err = FSGetObjectCFCC(f, position, old);
    // A vector (CFCC V..) measures in other units than any other line.
    if (!err && BeginsWithV(old) != BeginsWithV(a.cfcc)) err = FSSetObjectDigitizationScale(f, position, 1000000);
    if (!err) err = FSSetObjectCFCC(f, position, a.cfcc);
  }
  // Remembered for the alias walk near the end, which is skipped when the place stays what it was.
  bool placeChanged = false;
  if (!err && a.place) {
    i32 old;
    err = FSGetObjectPlace(f, position, &old);
    placeChanged = !err && old != *a.place;
    if (placeChanged) err = FSSetObjectPlace(f, position, *a.place);
  }
  if (!err && a.colourWord) {
    i32 old;
    err = FSGetObjectNoLongerStateCounty(f, position, &old);
    if (!err && old != *a.colourWord) err = FSSetObjectNoLongerStateCounty(f, position, *a.colourWord);
  }
  if (!err && a.text) {
    if (type == kObjectPicture) err = FSSetObjectPICTFile(f, position, a.text);
    if (type == kObjectText) {
      // Longer text is cut to the buffer. strncpy writes no terminator when the text fills the
      // space, so the last byte is set by hand.
      char copy[kObjectTextBufferSize];
      strncpy(copy, a.text, sizeof copy - 1);
      copy[sizeof copy - 1] = 0;
      err = FSSetObjectText(f, position, copy, 0);
    }
  }
  if (!err && a.points && (type == kObjectPolyline || type == kObjectPolygon))
    err = FSInitObjectSegments(f, position, a.points);
  if (err) return err;
  // The summary's name key changes exactly when the name does.
  if (naming) {
    FoundSummaryRecord found;
    err = FindSummaryRecord(mapID, layerID, position, &found, 0);
    if (err) return err;
    MakeNameKey(a.name, found.rec.nameKey);
    err = FSSetSummaryRecord(CurrentSumFile(), found.offset, found.rec);
    if (err) return err;
  }
  if (a.rect || a.dx || a.dy) {
    err = ChangeObjectWRect(mapID, layerID, position, a.rect, a.dx, a.dy);
    if (err) return err;
  }
  if (placeChanged) {
    PlaceCopy copy = {mapID, layerID, *a.place};
    err = ForEachAlias(mapID, layerID, position, &GiveAliasPlace, &copy, 0);
    if (err) return err;
  }
  if (gEditHooks.forgetMenuObject) gEditHooks.forgetMenuObject();
  return noErr;
}

i32 TextLength(const char* s) { return s ? (i32)strlen(s) : 0; }

// A creation changes its layer file's count and then its bounds: the .LYR
// takes both in one image once the object is complete, not one image for
// each. Hold returns what to give back to Release (already held by an
// import, which recounts at its end).
i32 HoldLayerFileImages() {
  i32 held = DeferLayerFileImages;
  SetDeferLayerFileImages(1);
  return held;
}

void ReleaseLayerFileImages(i32 held) { SetDeferLayerFileImages(held); }

// The one image of a creation; nothing while an outer hold is on.
i32 WriteCreatedObjectImage(i32 mapID, i32 layerID, i32 held) {
  if (held) return noErr;
  i32 mi = MapIDToIndex(mapID);
  i32 fi = mi < 0 ? -1 : LayerIDToFileIndex(mi, layerID);
  if (fi < 0) {
    ReportTechError("WriteCreatedObjectImage()", "LayerIDToFileIndex()", kFailed);
    return kFailed;
  }
  return WriteLayerFileImage(*LayerFileAt(mi, fi));
}

}  // namespace

// The snapshot has to be complete before the first write, so a failure to take it ends the call
// with nothing changed. After a failed write the caller gets the write's error; the status of the
// restore is not passed on.
i32 WriteObjectAttributes(i32 mapID, i32 layerID, i32 position, const ObjectAttributes& attributes) {
  ObjectSnapshot snap;
  i32 err = TakeObjectSnapshot(mapID, layerID, position, &snap);
  if (err) return err;
  err = WriteAttributesInPlace(mapID, layerID, position, attributes);
  if (err) RestoreObjectSnapshot(snap);
  DisposeObjectSnapshot(&snap);
  return err;
}

// Settles its way back before it writes. With ends.known the layer file existed and is cut back to
// its noted lengths; with makesFile it is new and is taken back whole. With neither, as in an
// import, a failure while the attributes are written discards just this object through its summary
// record.
i32 CreateObject(ObjectParams p) {
  // A point takes 8 bytes in the handle, so a handle of 24 bytes gives n = 3.
  i32 n = p.points ? GetHandleSize(p.points) / 8 : 0;
  SetWatchCursor();
  // The bounds of a text follow from its characters and graphics. p is the function's own copy, so
  // the caller's rect is not changed.
  if (p.type == kObjectText && p.text && gEditHooks.computeTextWRect)
    gEditHooks.computeTextWRect(p.text, p.graphics, &p.rect);
  i32 position = -1;
  // Outside an import (which takes its objects back itself) a creation is
  // one step: a write that fails cuts the .OBJ and .SUM back to their ends,
  // so no record of it is left for the next command to trust.
  LayerFileEnds ends = {0, p.mapID, p.layerID, 0, 0};
  if (!DeferLayerFileImages) {
    i32 flushed = NoteLayerFileEnds(p.mapID, p.layerID, &ends);
    if (flushed) return flushed;
  }
  // A layer file the creation makes is noted before it is made: a stop
  // before the object is whole leaves it empty, and the next start removes
  // it. The buffers are written back first, so that a failure can drop what
  // they hold of the creation and nothing else.
  bool makesFile = false;
  // After a successful NoteLayerFileEnds, known is still 0 when the map has no file for this
  // layer, which is the case handled here.
  if (!DeferLayerFileImages && !ends.known && !IsLayerFileBatchOpen()) {
    const i32 mi = MapIDToIndex(p.mapID);
    char layerName[64];
    if (mi >= 0 && LayerIDToFileIndex(mi, p.layerID) < 0 && LayerIDToName(p.layerID, layerName)[0] != 0) {
      i32 err = FlushBufferedFiles();
      if (!err) err = NoteLayerFileToBeMade(MapAt(mi)->folder, layerName, kMadeForNewObject);
      if (err) return err;
      makesFile = true;
    }
  }
  // Taken once the files are open: a layer file rewritten elsewhere has had
  // its count and bounds read again by then.
  LayerFileFigures before = {-1, -1, {}, 0};
  // Fails when the layer file does not exist yet; the figures are then taken after
  // CreateEmptyObject has made it.
  bool hadFile = SaveLayerFileFigures(p.mapID, p.layerID, &before) == noErr;
  i32 held = HoldLayerFileImages();
  NewObject object;
  object.mapID = p.mapID;
  object.layerID = p.layerID;
  object.type = (u8)p.type;
  object.id = p.id;
  object.digitizationScale = p.digitizationScale;
  object.nameCapacity = (i16)(TextLength(p.name) + TextLength(p.prefix));
  object.textCapacity = (i16)TextLength(p.text);
  object.vertexCount = n;
  // Room is at least 10 bytes a point: for 3 points, a vertexBytes of 50 gives 50, while 20 or 0
  // gives 30.
  object.vertexBytes = p.points ? (p.vertexBytes > 10 * n ? p.vertexBytes : 10 * n) : 0;
  i32 err = CreateEmptyObject(object, &position);
  if (err) {
    ReleaseLayerFileImages(held);
    // The buffers are dropped first, so that nothing they hold of the creation is written later.
    // The journal's note ends last: a stop before that still leaves the next start a note to
    // remove the file by.
    if (makesFile) {
      DiscardBufferedFiles();
      TakeBackLayerFileMade(p.mapID, p.layerID);
      EndLayerFilesToBeMade();
    } else if (ends.known) {
      CutBackToLayerFileEnds(ends);
      RestoreLayerFileFigures(before);
    }
    return err;
  }
  // The new object is already counted at this point, so a count read as 1 is kept as 0, the figure
  // a failure must return to.
  if (!hadFile) {
    SaveLayerFileFigures(p.mapID, p.layerID, &before);
    before.count -= 1;  // the file was made for this object
  }
  ObjectAttributes given;
  given.prefix = p.prefix;
  given.name = p.name;
  given.key1 = p.key1;
  given.key3 = p.key3;
  given.graphics = &p.graphics;
  given.cfcc = p.cfcc;
  given.place = &p.place;
  given.colourWord = &p.colourWord;
  given.rect = &p.rect;
  given.text = p.text;
  given.points = p.points;
  err = WriteAttributesInPlace(p.mapID, p.layerID, position, given);
  // Puts back the value found on entry, not 0, so an outer import keeps its hold. The same value
  // makes WriteCreatedObjectImage do nothing during that import.
  ReleaseLayerFileImages(held);
  // The object is on the disk before the .LYR counts it.
  if (!err && (ends.known || makesFile)) err = FlushBufferedFiles();
  if (!err) err = WriteCreatedObjectImage(p.mapID, p.layerID, held);
  if (err) {
    if (makesFile) {
      DiscardBufferedFiles();
      TakeBackLayerFileMade(p.mapID, p.layerID);
      EndLayerFilesToBeMade();
    } else if (ends.known) {
      CutBackToLayerFileEnds(ends);
      RestoreLayerFileFigures(before);
    } else {
      DiscardNewObject(p.mapID, p.layerID, position, before);
    }
    return err;
  }
  // The .LYR counts the object: the layer file is the creation's for good.
  if (makesFile) EndLayerFilesToBeMade();
  // Set on success only; after a failure the caller's variable is as it was.
  if (p.outPosition) *p.outPosition = position;
  return noErr;
}

// Compares what the new attributes need with the room in the stored record. Too little room for
// the name, text or vertices, or a different map, leads to a copy that is filled before the old
// record is deleted; otherwise the record is written where it is. *ref changes only after that
// deletion has succeeded.
i32 RewriteObject(ObjectRef* ref, i32 newMapID, const ObjectID* newID, const ObjectAttributes& attributes) {
  const char* prefix = attributes.prefix;
  const char* name = attributes.name;
  const char* text = attributes.text;
  Handle points = attributes.points;
  SetWatchCursor();
  i32 err = SelectObj(ref->mapID, ref->layerID);
  if (err) return err;
  BufferedFile* f = CurrentObjFile();
  u8 type;
  char storedPrefix[kObjectNameBufferSize], storedName[kObjectNameBufferSize];
  i16 spare = 0;
  err = FSGetObjectType(f, ref->position, &type);
  if (!err) err = FSGetObjectName(f, ref->position, storedPrefix, storedName, &spare);
  if (err) return err;

  bool grow = false;
  const char* usePrefix = storedPrefix;
  const char* useName = storedName;
  if (prefix && name) {
    usePrefix = prefix;
    useName = name;
    // Prefix and name share one space. With 7 characters stored and 3 spare there is room for 10,
    // so a prefix of 1 and a name of 11 make the record grow.
    grow = TextLength(prefix) + TextLength(name) > TextLength(storedPrefix) + TextLength(storedName) + spare;
  }
  i32 count = 0, space = 0;
  if (type == kObjectPolyline || type == kObjectPolygon) {
    i32 first;
    err = FSGetObjectNumSegs(f, ref->position, &count, &first);
    if (!err) err = FSGetObjectSegSpace(f, ref->position, first, &space);
    if (err) return err;
    if (points) {
      i32 n = GetHandleSize(points) / 8;
      // With room for 30 bytes, 4 points need 40: the object grows and space becomes 40. With 2
      // points space stays 30, so a copy made for another reason does not lose vertex room.
      if (space < 10 * n) grow = true;
      count = n;
      space = 10 * n > space ? 10 * n : space;
    }
  }
  char storedText[kObjectTextBufferSize] = "";
  const char* useText = text;
  if (type == kObjectText) {
    i16 textSpare = 0;
    err = FSGetObjectText(f, ref->position, storedText, &textSpare);
    if (err) return err;
    if (text && TextLength(text) > TextLength(storedText) + textSpare) grow = true;
    // Only the length of useText matters: it sizes the text room of a copy when no new text is
    // given.
    if (!text) useText = storedText;
  }
  // Another map means another layer file, so the record is copied even when everything would fit.
  if (newMapID != ref->mapID) grow = true;

  ObjectRef target = *ref;
  if (grow) {
    LayerFileFigures before = {-1, -1, {}, 0};
    bool hadFile = SaveLayerFileFigures(newMapID, ref->layerID, &before) == noErr;
    i32 moved = -1;
    ObjectCopy c;
    c.from = *ref;
    c.toMapID = newMapID;
    c.toLayerID = ref->layerID;
    c.nameCapacity = (i16)(TextLength(usePrefix) + TextLength(useName));
    c.textCapacity = type == kObjectText ? (i16)TextLength(useText) : (i16)0;
    c.vertexCount = count;
    c.vertexBytes = type == kObjectPolyline || type == kObjectPolygon ? space : 0;
    err = FSCopyObjectAndAliases(c, &moved);
    if (err) return err;
    if (!hadFile) {
      SaveLayerFileFigures(newMapID, ref->layerID, &before);
      before.count -= 1;
    }
    MakeObjectRef(&target, newMapID, ref->layerID, moved);
    ObjectAttributes write = attributes;
    // Both are set even when the caller gave no name, so the copy's name and its summary name key
    // are written in either case.
    write.prefix = usePrefix;
    write.name = useName;
    write.colourWord = nullptr;
    err = WriteObjectAttributes(target.mapID, target.layerID, target.position, write);
    if (!err && newID) err = SelectObj(target.mapID, target.layerID);
    if (!err && newID) err = FSSetObjectID(CurrentObjFile(), target.position, *newID);
    if (err) {
      DiscardNewObject(target.mapID, target.layerID, target.position, before);
      return err;
    }
    // The selection and the collection move to the copy before the old record goes. If the
    // deletion fails, the same two calls with their ends swapped lead them back, and the copy is
    // discarded.
    RenumberSelectedObject(ref->mapID, ref->layerID, ref->position, target.mapID, target.layerID, target.position);
    RenumberCollectedObject(ref->mapID, ref->layerID, ref->position, target.mapID, target.layerID, target.position);
    err = MarkObjectDeleted(ref->mapID, ref->layerID, ref->position, 0, 0, 0);
    if (err) {
      RenumberSelectedObject(target.mapID, target.layerID, target.position, ref->mapID, ref->layerID, ref->position);
      RenumberCollectedObject(target.mapID, target.layerID, target.position, ref->mapID, ref->layerID, ref->position);
      DiscardNewObject(target.mapID, target.layerID, target.position, before);
      return err;
    }
    *ref = target;
  } else {
    ObjectAttributes write = attributes;
    write.colourWord = nullptr;
    err = WriteObjectAttributes(target.mapID, target.layerID, target.position, write);
    if (err) return err;
  }
  // The ID stands in the object record and again in its summary record. Searches by ID compare the
  // summary's, so both have to change.
  if (newID) {
    FoundSummaryRecord found;
    err = SelectObj(ref->mapID, ref->layerID);
    if (!err) err = FSSetObjectID(CurrentObjFile(), ref->position, *newID);
    if (!err) err = FindSummaryRecord(ref->mapID, ref->layerID, ref->position, &found, 0);
    if (!err) {
      found.rec.id = *newID;
      err = FSSetSummaryRecord(CurrentSumFile(), found.offset, found.rec);
    }
  }
  return err;
}
