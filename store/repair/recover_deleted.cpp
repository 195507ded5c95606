/*
 * Brings back the deleted objects of one layer by copying them to a second layer named after it
 * with a suffix. RecoverDeletedObjects picks the source, prepares an empty target, writes a
 * journal and walks the layer files; for each one RecoverDeletedObjectsInLayerFile sorts the
 * summary records and passes the deleted ones to CopyDeletedObject. Source, target and running
 * count are shared through file-level variables that must be set before the walk. A failure takes
 * the target layer away again, so the recovery is kept whole or not at all.
 */
#include "store/repair/recover_deleted.h"
#include "toolbox/glue/hook_records.h"
#include "store/repair/recovery_journal.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cstdlib>

#include "store/compaction/compact_maps.h"
#include "store/edits/object_remove.h"
#include "store/records/object_copy.h"
#include "store/records/object_file.h"
#include "store/records/summary_record.h"
#include "store/records/typed_io.h"
#include "store/records/vertex_file.h"
#include "store/tables/file_cache.h"
#include "store/tables/layer_file_batch.h"
#include "store/tables/layer_lists.h"
#include "store/tables/layer_table.h"
#include "store/tables/summary_walks.h"
#include "store/tables/map_table.h"
#include "toolbox/files/paths.h"
#include "toolbox/memory/alerts.h"
#include "toolbox/memory/memory.h"
#include "toolbox/memory/status.h"
#include "toolbox/memory/tech_error.h"
#include "toolbox/text/collation.h"

const char kUndeletedSuffix[] = " (undeleted)";

namespace {

PickLayerProc gPickLayer = nullptr;
i32 gSourceLayer = -1;
i32 gTargetLayer = -1;
i32 gUndeleted = 0;

bool ByIDThenFilePosition(const SummaryRecord& a, const SummaryRecord& b) {
  if (a.id.word0 != b.id.word0) return (int32_t)a.id.word0 < (int32_t)b.id.word0;
  if (a.id.word1 != b.id.word1) return (int32_t)a.id.word1 < (int32_t)b.id.word1;
  // By now the live records are the negative ones, so the size of the number is compared, not its
  // sign. Widening to 64 bits keeps abs defined for the lowest i32.
  return std::abs((long long)a.position) < std::abs((long long)b.position);
}

i32 CopyDeletedObject(const LayerFileRecord& file, i32 position) {
  i32 mapIndex = -1, fileIndex = -1;
  i32 status = AllocateSpaceForFile(file.mapID, file.layerID, kObjFileType, 0, &mapIndex, &fileIndex);
  if (status != 0) return status;
  BufferedFile* f = CurrentObjFile();
  u8 type = 0;
  char prefix[kObjectNameBufferSize], name[kObjectNameBufferSize], text[kObjectTextBufferSize] = "";
  status = FSGetObjectType(f, position, &type);
  if (status == 0) status = FSGetObjectName(f, position, prefix, name, nullptr);
  if (status == 0 && type == kObjectText) status = FSGetObjectText(f, position, text, nullptr);
  i32 count = 0, space = 0;
  if (status == 0 && (type == kObjectPolyline || type == kObjectPolygon)) {
    i32 first = 0;
    // The vertex count and the bytes from the first vertex to the record's end are read from the
    // old record, so the copy is given the same room for its vertices.
    status = FSGetObjectNumSegs(f, position, &count, &first);
    if (status == 0) status = FSGetObjectSegSpace(f, position, first, &space);
  }
  if (status != 0) return status;
  i32 copied = -1;
  ObjectCopy c;
  c.from = ObjectRef{file.mapID, file.layerID, position};
  c.toMapID = file.mapID;
  c.toLayerID = gTargetLayer;
  // The copy's room is cut to the texts as they are now; for an object other than a TEXT, text is
  // still empty and the room is 0.
  c.nameCapacity = (i16)(strlen(prefix) + strlen(name));
  c.textCapacity = (i16)strlen(text);
  c.vertexCount = count;
  c.vertexBytes = space;
  return FSCopyObjectWithoutAliases(c, &copied);
}

}  // namespace

void InstallPickLayerProc(PickLayerProc pick) { gPickLayer = pick; }
PickLayerProc InstalledPickLayerProc() { return gPickLayer; }
HOOK_SLOT_ENTRY(PickLayerProc, InstalledPickLayerProc(), InstallPickLayerProc(nullptr))

i32 UndeletedCount() { return gUndeleted; }

// The source gives at most 19 characters: with the 12 of the suffix and the zero that fills the 32
// bytes exactly, so the suffix is never cut. RecoverDeletedObjects needs it whole to recognise
// such a layer.
void MakeUndeletedLayerName(const char* source, char* out) { snprintf(out, 32, "%.19s%s", source, kUndeletedSuffix); }

i32 RecoverDeletedObjectsInLayerFile(LayerFileRecord file, void*) {
  if (file.layerID != gSourceLayer) return 0;
  // The same rules as compaction: a map the user may not change, a locked
  // map and a partner's layer file are left alone.
  if (!MayRewriteLayerFile(file) || IsPartnerControlledLayerFile(file)) return 0;
  i32 mapIndex = -1, fileIndex = -1;
  i32 status = AllocateSpaceForFile(file.mapID, file.layerID, kSumFileType, 0, &mapIndex, &fileIndex);
  if (status != 0) return status;
  const i32 n = CurrentSumFile()->fileLength / kSummaryRecordSize;
  if (n <= 0) return 0;
  Handle records = MyNewHandleClear(n * (i32)sizeof(SummaryRecord));
  if (!records) {
    ReportTechError("RecoverDeletedObjectsInLayerFile()", "MyNewHandleClear()", memFullErr);
    return memFullErr;
  }
  SummaryRecord* recs = (SummaryRecord*)*records;
  status = SetFPosBuf(CurrentSumFile(), 0);
  if (status != 0) ReportTechError("RecoverDeletedObjectsInLayerFile()", "SetFPosBuf()", status);
  i32 read = 0;
  for (; status == 0 && read < n; ++read) {
    if (FSReadSummaryRecordBuf(CurrentSumFile(), &recs[read]) != 0) {
      ReportTechError("RecoverDeletedObjectsInLayerFile()", "FSReadBuf()", -1);
      break;
    }
    recs[read].position = ~recs[read].position;  // deleted objects now carry their real position
  }
  // Sorts just the records that were read; after a failed read those before it are still
  // recovered.
  if (read > 1) std::sort(recs, recs + read, ByIDThenFilePosition);
  i32 failure = 0;
  for (i32 i = 0; i < read && failure == 0; ++i) {
    // The complement turned the signs round: a live object at 500 is now -501, while a deleted one
    // stored as -101 is 100.
    if (recs[i].position < 0) continue;  // a live object
    // Only the last record of an ID may be copied. With a deleted record at 100 and a live one at
    // 500, the first is passed over here and the second above, so nothing is brought back for an
    // object that still exists.
    if (i + 1 < read && recs[i + 1].id.word0 == recs[i].id.word0 && recs[i + 1].id.word1 == recs[i].id.word1)
      continue;  // an older record of an object rewritten since
    failure = CopyDeletedObject(file, recs[i].position);
    if (failure == 0) ++gUndeleted;
  }
  DisposeHandle(records);
  return failure;
}

i32 RecoverDeletedObjects() {
  i32 source = -1;
  if (!gPickLayer || gPickLayer(&source) != 0) return 0;
  const LayerRecord* layer = LayerAt(LayerIDToIndex(source));
  if (!layer) return 0;
  char sourceName[32], target[32], text[600];
  snprintf(sourceName, sizeof sourceName, "%s", layer->name);
  // A layer that holds recovered objects cannot be a source itself.
  if (strstr(sourceName, kUndeletedSuffix)) {
    snprintf(text, sizeof text, "You cannot recover deleted objects from the \"%s\" layer.", sourceName);
    NoteAlert(text);
    return 0;
  }
  MakeUndeletedLayerName(sourceName, target);
  i32 targetIndex = LayerNameToIndex(target);
  if (targetIndex >= 0) {
    i32 objects = 0, files = 0;
    // An existing target is accepted only when it is empty, because the failure paths below delete
    // the whole layer and must not take the user's objects with it.
    CountLayerObjects(LayerAt(targetIndex)->layerID, 0, &objects, &files);
    if (objects > 0) {
      snprintf(text, sizeof text,
               "You must delete the objects on the \"%s\" layer before you can recover deleted objects from the \"%s\" "
               "layer.",
               target, sourceName);
      NoteAlert(text);
      return 0;
    }
  } else if (AddLayer(target, 1, 0, 0, 0, &targetIndex) != 0) {
    return 0;
  }
  gSourceLayer = source;
  gTargetLayer = LayerAt(targetIndex)->layerID;
  gUndeleted = 0;
  // A crash from here on leaves the journal that has the next start take the recovery back.
  char sourcePath[600] = "";
  // Takes the .SUM path from the first map that has a file for the source layer; with none, the
  // journal gets an empty path.
  for (i32 m = 0; m < MapCount && !sourcePath[0]; ++m) {
    i32 f = LayerIDToFileIndex(m, source);
    if (f < 0) continue;
    char sum[48];
    snprintf(sum, sizeof sum, "%s.SUM", LayerFileAt(m, f)->baseName);
    MakeFullPath(LayerFileAt(m, f)->volume, LayerFileAt(m, f)->folder, sum, sourcePath);
  }
  // The journal must exist before the first copy. If it cannot be written, the still empty target
  // is removed and nothing is recovered.
  if (WriteRecoveryJournal(target, sourcePath) != 0) {
    DeleteLayerFromMap(-1, gTargetLayer, 1);
    return -1;
  }
  // The copies are one edit: each layer file's .LYR is written once for all of them.
  BeginLayerFileBatch();
  i32 status = ForEachLayerFile(RecoverDeletedObjectsInLayerFile, nullptr, 2, 1, 1);
  // The copies reach the disk before the .LYR files count them.
  if (status == 0) status = FlushBufferedFiles();
  // Called whether or not the walk succeeded, so the batch is always closed; its own status counts
  // only if nothing failed before.
  i32 closed = EndLayerFileBatch();
  if (status == 0) status = closed;
  if (status != 0) {
    // The recovery is one step: the copies made before the failure go with
    // the layer made for them, so no count alert passes a half recovery off
    // as done. The failure has been told where it happened.
    if (DeleteLayerFromMap(-1, gTargetLayer, 1) == 0) DeleteRecoveryJournal();
    gUndeleted = 0;
    return status;
  }
  // From here the recovery stands: without the journal the next start will not take it back.
  DeleteRecoveryJournal();
  if (gUndeleted <= 0) {
    // Nothing was copied, so the empty target layer is not left behind.
    DeleteLayerFromMap(-1, gTargetLayer, 1);
    snprintf(text, sizeof text, "No objects were recovered.");
  } else {
    snprintf(text, sizeof text,
             "%ld objects were recovered.%s%sRecovered objects are on the%s\"%s\" layer.%sMove the objects you wish to "
             "keep and delete those you do not wish to keep.",
             (long)gUndeleted, "\r\n", "\r\n", "\r\n", target, "\r\n");
  }
  SetUseAlertBox(1);
  NoteAlert(text);
  return 0;
}
