#include "store/edits/whole_object_append.h"

#include <cstdint>
#include <vector>

#include "geometry/great_circle.h"
#include "store/edits/edit_hooks.h"
#include "store/edits/object_snapshot.h"
#include "store/records/object_bounds.h"
#include "store/records/object_file.h"
#include "store/records/object_types.h"
#include "store/records/summary_file.h"
#include "store/tables/bounds_change.h"
#include "store/tables/file_cache.h"
#include "store/tables/layer_file_batch.h"
#include "store/tables/map_list.h"
#include "store/tables/map_table.h"
#include "toolbox/glue/system_glue.h"
#include "toolbox/memory/tech_error.h"

namespace {

constexpr const char* kMe = "AppendWholeObject()";

// The buffer a record is composed in, kept between objects: an import
// composes tens of thousands.
std::vector<uint8_t>& RecordBytes() {
  static std::vector<uint8_t> bytes;
  return bytes;
}

// Writes the bytes at the file's end through its window, a window's worth
// at a time.
i32 AppendBytes(BufferedFile* f, const std::vector<uint8_t>& bytes, i32* position) {
  const i32 pos = f->fileLength;
  if ((i64)pos + (i64)bytes.size() > INT32_MAX) {
    ReportTechError(kMe, "SetFPosBuf()", kFailed);  // the object file cannot grow that far
    return kFailed;
  }
  i32 err = SetFPosBuf(f, pos);
  if (err) {
    ReportTechError(kMe, "SetFPosBuf()", err);
    return err;
  }
  const i32 size = (i32)bytes.size();
  for (i32 done = 0; done < size;) {
    i32 n = size - done < f->bufferSize ? size - done : f->bufferSize;
    err = FSWriteBuf(f, &n, bytes.data() + done);
    if (err) {
      ReportTechError(kMe, "FSWriteBuf()", err);
      return err;
    }
    done += n;
  }
  *position = pos;
  return noErr;
}

// The bounds the summary record and the layer file take.
WRect PlacedBounds(WholeObjectFields* o) {
  if (o->type == kObjectText && o->text && gEditHooks.computeTextWRect)
    gEditHooks.computeTextWRect(o->text, o->graphics, &o->rect);
  if (o->type == kObjectCircle) o->rect = MakeGroundSquare(o->rect);
  return o->type == kObjectAlias ? ZeroWRect : o->rect;
}

// The layer file counts the object appended with its summary record at
// offset and holds its bounds (with the block of the .SM2 it falls in).
i32 CountAndBound(i32 mapID, i32 layerID, i32 mi, i32 fi, i32 offset, const WRect& bounds) {
  LayerFileRecord* lf = EditLayerFileAt(mi, fi);
  lf->objectCount += 1;
  i32 err = WriteLayerFileImage(*lf);
  if (err) return err;
  lf = EditLayerFileAt(mi, fi);
  i32 changed = 0;
  if (MayHaveBlockBoundsFile(*lf)) {
    err = WidenBlockBoundsFile(lf->volume, lf->folder, lf->baseName, offset, bounds, &changed);
    if (err) return err;
  }
  if (changed && lf->blockBounds) {
    // The next walk reads the widened entries from the file again.
    DisposeHandle(lf->blockBounds);
    lf->blockBounds = nullptr;
  }
  // A new object's ZeroWRect lay on no edge of the layer file's bounds.
  return UpdateLayerFileBounds(mapID, layerID, mi, fi, ZeroWRect, bounds);
}

}  // namespace

i32 AppendWholeObject(i32 mapID, i32 layerID, WholeObjectFields o, i32* outPosition) {
  SetWatchCursor();
  const WRect bounds = PlacedBounds(&o);
  std::vector<uint8_t>& bytes = RecordBytes();
  i32 err = ComposeObjectRecord(o, &bytes);
  if (err) return err;
  i32 mi = MapIDToIndex(mapID);
  if (mi < 0 || LayerIDToFileIndex(mi, layerID) < 0) {
    ReportTechError(kMe, "LayerIDToFileIndex()", kFailed);
    return kFailed;
  }
  i32 fi;
  err = AllocateSpaceForFile(mapID, layerID, kObjFileType, 1024, &mi, &fi);
  if (err) return err;
  i32 position = -1;
  err = AppendBytes(CurrentObjFile(), bytes, &position);
  if (err) return err;

  err = AllocateSpaceForFile(mapID, layerID, kSumFileType, 1024, &mi, &fi);
  if (err) return err;
  BufferedFile* sum = CurrentSumFile();
  const i32 offset = sum->fileLength;
  err = FSSetSummaryRecord(sum, offset, ComposeSummaryRecord(o, position, bounds));
  if (err) return err;

  LayerFileFigures before = {-1, -1, {}, 0};
  SaveLayerFileFigures(mapID, layerID, &before);
  err = CountAndBound(mapID, layerID, mi, fi, offset, bounds);
  if (err) {
    // Neither the table nor the .LYR counts it, and its record is not live.
    RestoreLayerFileFigures(before);
    if (AllocateSpaceForFile(mapID, layerID, kSumFileType, 1024, &mi, &fi) == noErr)
      FSSetSummaryRecord(CurrentSumFile(), offset, ComposeSummaryRecord(o, ~position, bounds));
    return err;
  }
  if (gEditHooks.forgetMenuObject) gEditHooks.forgetMenuObject();
  *outPosition = position;
  return noErr;
}
