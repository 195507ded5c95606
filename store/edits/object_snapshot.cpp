/*
 * Gives failed writes three ways back. A snapshot holds the bytes, summary record and layer
 * figures of an existing object; DiscardNewObject retires a new object through its summary record;
 * CutBackToLayerFileEnds shortens the .OBJ and .SUM to lengths noted earlier. Whatever is to be
 * put back must be taken before the first write, and a snapshot's handle is freed with
 * DisposeObjectSnapshot.
 */
#include "store/edits/object_snapshot.h"

#include "store/records/object_field_io.h"
#include "store/records/object_file.h"
#include "store/records/summary_file.h"
#include "store/tables/bounds_change.h"
#include "store/tables/file_cache.h"
#include "store/tables/map_list.h"
#include "store/tables/map_table.h"
#include "toolbox/files/file_access.h"
#include "toolbox/files/paths.h"
#include "toolbox/memory/tech_error.h"

#include <cstdio>

namespace {

constexpr i32 kChunk = 4096;
const char* kMe = "RestoreObjectSnapshot()";

i32 SelectFile(i32 mapID, i32 layerID, u32 type) {
  i32 mi, fi;
  return AllocateSpaceForFile(mapID, layerID, type, 1024, &mi, &fi);
}

}  // namespace

// Doubles as a test for whether the layer file exists: an unknown map or a missing file gives
// kFailed and a fileIndex of -1, with bounds and count left as they were. Nothing is reported.
i32 SaveLayerFileFigures(i32 mapID, i32 layerID, LayerFileFigures* figures) {
  figures->mapIndex = MapIDToIndex(mapID);
  figures->fileIndex = figures->mapIndex < 0 ? -1 : LayerIDToFileIndex(figures->mapIndex, layerID);
  if (figures->fileIndex < 0) return kFailed;
  const LayerFileRecord* lf = LayerFileAt(figures->mapIndex, figures->fileIndex);
  figures->bounds = lf->bounds;
  figures->count = lf->objectCount;
  return noErr;
}

void RestoreLayerFileFigures(const LayerFileFigures& figures) {
  // The indexes were taken earlier, so they are tested against the tables as they are now. Figures
  // from a failed save, with fileIndex -1, end here too.
  if (figures.mapIndex < 0 || figures.mapIndex >= MapCount || figures.fileIndex < 0 ||
      figures.fileIndex >= MapAt(figures.mapIndex)->layerFileCount)
    return;
  LayerFileRecord* lf = EditLayerFileAt(figures.mapIndex, figures.fileIndex);
  // Without a change, no new image is written.
  if (lf->objectCount == figures.count && EqualWRects(lf->bounds, figures.bounds)) return;
  lf->objectCount = figures.count;
  lf->bounds = figures.bounds;
  WriteLayerFileImage(*lf);
}

i32 TakeObjectSnapshot(i32 mapID, i32 layerID, i32 position, ObjectSnapshot* snap) {
  *snap = ObjectSnapshot{};
  snap->mapID = mapID;
  snap->layerID = layerID;
  snap->position = position;
  LayerFileFigures figures;
  if (SaveLayerFileFigures(mapID, layerID, &figures)) return kFailed;
  snap->layerFileBounds = figures.bounds;
  snap->layerFileCount = figures.count;
  FoundSummaryRecord found;
  i32 err = FindSummaryRecord(mapID, layerID, position, &found, 0);
  if (!err) {
    snap->summaryOffset = found.offset;
    snap->summary = found.rec;
    err = SelectFile(mapID, layerID, kObjFileType);
  }
  i32 length = 0;
  if (!err) err = FSGetObjectLength(CurrentObjFile(), position, &length);
  if (err) return err;
  // A negative length must not reach the allocation and the loop below.
  if (length < 0) return ReportDamagedObjectRecord();
  snap->bytes = MyNewHandle(length + 4);
  if (!snap->bytes) return memFullErr;
  // Reads in pieces: a length of 9000 means 9004 bytes, read as 4096, 4096 and 812. The handle is
  // dereferenced anew for each piece, so it may move between reads.
  for (i32 done = 0; done < length + 4 && !err; done += kChunk) {
    i32 n = length + 4 - done < kChunk ? length + 4 - done : kChunk;
    err = ReadFieldBytes(CurrentObjFile(), position + done, n, *snap->bytes + done, "TakeObjectSnapshot()");
  }
  if (err) DisposeObjectSnapshot(snap);
  return err;
}

// A failed part does not stop the later ones: the summary and the figures are still put back when
// the object's bytes could not be written. The first error is the one returned.
i32 RestoreObjectSnapshot(const ObjectSnapshot& snap) {
  i32 first = noErr;
  i32 size = snap.bytes ? GetHandleSize(snap.bytes) : 0;
  i32 err = SelectFile(snap.mapID, snap.layerID, kObjFileType);
  for (i32 done = 0; done < size && !err; done += kChunk) {
    i32 n = size - done < kChunk ? size - done : kChunk;
    err = WriteFieldBytes(CurrentObjFile(), snap.position + done, n, *snap.bytes + done, kMe);
  }
  if (err) first = err;
  err = SelectFile(snap.mapID, snap.layerID, kSumFileType);
  if (!err) err = FSSetSummaryRecord(CurrentSumFile(), snap.summaryOffset, snap.summary);
  if (err && !first) first = err;
  LayerFileFigures figures;
  // Called for the current indexes; the count and bounds it reads are replaced by the snapshot's.
  if (SaveLayerFileFigures(snap.mapID, snap.layerID, &figures) == noErr) {
    figures.bounds = snap.layerFileBounds;
    figures.count = snap.layerFileCount;
    RestoreLayerFileFigures(figures);
  }
  InvalidateObjectArea(snap.mapID, snap.layerID, snap.position);
  return first;
}

void DisposeObjectSnapshot(ObjectSnapshot* snap) {
  if (snap->bytes) DisposeHandle(snap->bytes);
  snap->bytes = nullptr;
}

void DiscardNewObject(i32 mapID, i32 layerID, i32 position, const LayerFileFigures& before) {
  FoundSummaryRecord found;
  if (FindSummaryRecord(mapID, layerID, position, &found, 0) == noErr && found.rec.position >= 0) {
    // The complement marks the position and can be reversed: 120 becomes -121, and 0 becomes -1,
    // where a plain minus would leave it 0. The test for >= 0 keeps a second call from turning
    // -121 back into 120.
    found.rec.position = ~found.rec.position;
    if (SelectFile(mapID, layerID, kSumFileType) == noErr) FSSetSummaryRecord(CurrentSumFile(), found.offset, found.rec);
  }
  RestoreLayerFileFigures(before);
}

i32 NoteLayerFileEnds(i32 mapID, i32 layerID, LayerFileEnds* ends) {
  *ends = LayerFileEnds{0, mapID, layerID, 0, 0};
  LayerFileFigures figures;
  // A missing layer file is no error: known stays 0, which tells CreateObject that it may have to
  // make the file.
  if (SaveLayerFileFigures(mapID, layerID, &figures)) return noErr;
  // Written back now, so that the later cut, which drops the buffers, loses only what came after
  // this point.
  i32 err = FlushBufferedFiles();
  if (err) return err;
  err = SelectFile(mapID, layerID, kObjFileType);
  if (!err) ends->objLength = CurrentObjFile()->fileLength;
  if (!err) err = SelectFile(mapID, layerID, kSumFileType);
  if (!err) ends->sumLength = CurrentSumFile()->fileLength;
  ends->known = err ? 0 : 1;
  return err;
}

// Shortens the files only. The figures are read here just to find the layer file's record;
// CreateObject restores the count and bounds itself afterwards.
void CutBackToLayerFileEnds(const LayerFileEnds& ends) {
  if (!ends.known) return;
  // Dropped before the cut, so that no buffered part of the failed step is written back
  // afterwards.
  DiscardBufferedFiles();
  LayerFileFigures figures;
  if (SaveLayerFileFigures(ends.mapID, ends.layerID, &figures)) return;
  const LayerFileRecord* lf = LayerFileAt(figures.mapIndex, figures.fileIndex);
  // The summary first: it is what names objects in the .OBJ, so a .SUM cut
  // back with its .OBJ left long is still a whole layer file. A file that
  // cannot be cut back is told by its path: it holds what the failed step
  // wrote.
  const char* const kExtensions[2] = {".SUM", ".OBJ"};
  const i32 lengths[2] = {ends.sumLength, ends.objLength};
  for (int i = 0; i < 2; ++i) {
    char name[48], path[600];
    snprintf(name, sizeof name, "%s%s", lf->baseName, kExtensions[i]);
    MakeFullPath(lf->volume, lf->folder, name, path);
    FileRef ref;
    i32 status = hopendf(lf->volume, lf->folder, name, kOpenReadWrite, &ref);
    if (status != 0) {
      ReportTechErrorForFile("CutBackToLayerFileEnds()", "hopendf()", status, path);
      // A .SUM that cannot be opened does not keep the .OBJ from being cut.
      continue;
    }
    i32 length = 0;
    // Only ever shortens: with a noted length of 4200, a file of 5000 is cut and one of 4000 is
    // left alone.
    if (GetEOF(ref, &length) == 0 && length > lengths[i]) {
      status = SetEOF(ref, lengths[i]);
      if (status) ReportTechErrorForFile("CutBackToLayerFileEnds()", "SetEOF()", status, path);
    }
    FSClose(ref);
  }
}
