#include "store/compaction/compact_maps.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>

#include "resources/message_numbers.h"
#include "store/compaction/block_bounds.h"
#include "store/edits/edit_refusals.h"
#include "store/compaction/compact_files.h"
#include "store/records/object_file.h"
#include "store/records/object_types.h"
#include "store/tables/file_cache.h"
#include "store/tables/layer_lists.h"
#include "store/tables/layer_table.h"
#include "store/tables/object_lists.h"
#include "store/tables/settings_block.h"
#include "store/tables/store_hooks.h"
#include "store/tables/summary_walks.h"
#include "toolbox/dialogs/dialog_items.h"
#include "toolbox/dialogs/dialog_runner.h"
#include "toolbox/dialogs/progress_dialog.h"
#include "toolbox/files/folder_items.h"
#include "toolbox/memory/failed_files.h"
#include "toolbox/files/paths.h"
#include "toolbox/files/safe_file_name.h"
#include "toolbox/files/volumes.h"
#include "toolbox/files/whole_file.h"
#include "toolbox/glue/system_glue.h"
#include "toolbox/memory/alerts.h"
#include "toolbox/memory/tech_error.h"
#include "toolbox/text/resource_strings.h"

namespace {

constexpr double kLowMemory = 100000;

CompactionHooks gHooks = {};
i32 gLowSpace = 0;
// The maps a compaction left out because they are locked: on a CD or a
// volume that cannot be written, or locked by the user.
std::set<i32> gLockedMapsLeft;
i32 gSM2MapIndex = -1;

// File names compare without case, as the volume does: "PIER.BMP" and
// "pier.bmp" are one file.
struct NoCaseLess {
  bool operator()(const std::string& a, const std::string& b) const {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
      return std::toupper((unsigned char)x) < std::toupper((unsigned char)y);
    });
  }
};
typedef std::set<std::string, NoCaseLess> PictureNameSet;

struct PictureNames {
  i32 mapID;
  i32 wantDeleted;  // 1: names of deleted PICTUREs, 0: of live ones
  PictureNameSet names;
};

i32 NotePictureName(const SummaryRecord& rec, i32, void* data) {
  PictureNames* p = (PictureNames*)data;
  if ((rec.position < 0) != (p->wantDeleted != 0) || EqualWRects(rec.rect, ZeroWRect)) return 0;
  i32 position = rec.position < 0 ? ~rec.position : rec.position;
  u8 type = 0;
  char name[kPictFileFieldSize + 1] = "";
  if (FSGetObjectType(CurrentObjFile(), position, &type) != 0 || type != kObjectPicture) return 0;
  // Keyed as the system opens the name: "a.bmp." and "a.bmp" are one file.
  if (FSGetObjectPICTFile(CurrentObjFile(), position, name) == 0 && IsBareFileName(name))
    p->names.insert(TrimOpenedFileName(name));
  return 0;
}

void CollectPictureNames(i32 mapID, i32 layerID, PictureNames* names) {
  i32 mapIndex = -1, fileIndex = -1;
  if (AllocateSpaceForFile(mapID, layerID, kObjFileType, kShrunkCacheBuffer, &mapIndex, &fileIndex) != 0) return;
  ForEachSummaryRecordAll(mapID, layerID, NotePictureName, names, &mapIndex, &fileIndex);
}

i32 CollectLivePictures(LayerFileRecord file, void* data) {
  PictureNames* names = (PictureNames*)data;
  if (file.mapID == names->mapID) CollectPictureNames(file.mapID, file.layerID, names);
  return 0;
}

// The picture files of the layer file's deleted PICTUREs that no live
// object of the map still names.
PictureNameSet UnusedPictureFiles(const LayerFileRecord& file) {
  PictureNames deleted = {file.mapID, 1, {}};
  CollectPictureNames(file.mapID, file.layerID, &deleted);
  if (deleted.names.empty()) return {};
  PictureNames live = {file.mapID, 0, {}};
  ForEachLayerFile(CollectLivePictures, &live, 2, 0, 0);
  for (const std::string& name : live.names) deleted.names.erase(name);
  return deleted.names;
}

// A volume that takes no new file (a CD, or a share or mount the user may
// only read) can report little or no free space: without this test its
// layer files would be skipped as for low disk space, and a compaction
// that wrote nothing would pass for done. The compaction's own first
// temporary is made and removed; a refusal is told naming the layer file
// with the system's reason. 0, or the failure (reported).
i32 CheckLayerFolderTakesFiles(const LayerFileRecord& file) {
  char probe[40], sum[40], probePath[600], sumPath[600];
  snprintf(probe, sizeof probe, "%s.CM1", file.baseName);
  snprintf(sum, sizeof sum, "%s.SUM", file.baseName);
  if (ItemExists(file.volume, file.folder, probe)) hdelete(file.volume, file.folder, probe);  // a left-over
  i32 status = hcreate(file.volume, file.folder, probe, kVeldranCreator, kSumFileType);
  if (status == 0) {
    hdelete(file.volume, file.folder, probe);
    return 0;
  }
  MakeFullPath(file.volume, file.folder, probe, probePath);
  MakeFullPath(file.volume, file.folder, sum, sumPath);
  FailedFile failed;
  if (FindFailedFileAt(probePath, &failed)) NoteFailedFile("hcreate()", sumPath, failed.reason);
  ReportTechErrorForFile("CheckLayerFolderTakesFiles()", "hcreate()", status, sumPath);
  return status;
}

void ShowProgressStatusText(const char* text) { SetProgressText(text, 2); }
void ShowProgressPercent(i16 percent) { SetProgressPercent(percent); }
i32 PollStop(i16 percent) { return PollProgressDialog(kCompactStopAlert, percent); }

}  // namespace

void InstallCompactionHooks(const CompactionHooks* hooks) { gHooks = hooks ? *hooks : CompactionHooks{}; }
HOOK_RECORD_ENTRY(CompactionHooks, COMPACTION_HOOK_MEMBERS, gHooks, gHooks = CompactionHooks{})
CompactionHooks InstalledCompactionHooks() { return gHooks; }

i32 CompactLowSpace() { return gLowSpace; }

i32 IsPartnerControlledLayerFile(const LayerFileRecord& file) { return file.controlNumber != 0; }

i32 MayRewriteLayerFile(const LayerFileRecord& file) {
  if (LacksEditPermission(file.mapID)) return 0;
  i32 mapIndex = MapIDToIndex(file.mapID);
  return mapIndex >= 0 && !IsMapLocked(mapIndex);
}

void ForgetObjectPositions() {
  ClearAllObjectLists();
  EditSettings().DrawStopPoint = {-1, -1, -1};  // none: the stopped-at object may have moved
  if (gHooks.forgetPositionLists) gHooks.forgetPositionLists();
}

i32 CompactLayerFile(LayerFileRecord file, void*) {
  if (!MayRewriteLayerFile(file) || IsPartnerControlledLayerFile(file)) {
    i32 mapIndex = MapIDToIndex(file.mapID);
    if (mapIndex >= 0 && IsMapLocked(mapIndex) && !LacksEditPermission(file.mapID)) gLockedMapsLeft.insert(file.mapID);
    return 0;
  }
  i32 mapIndex = MapIDToIndex(file.mapID);
  char text[512], format[256], layerName[64] = "";
  const LayerRecord* layer = LayerAt(LayerIDToIndex(file.layerID));
  if (layer) snprintf(layerName, sizeof layerName, "%s", layer->name);
  snprintf(text, sizeof text, GetMessageString(kCompactingLayerMessage, format), layerName, MapAt(mapIndex)->name);
  SetProgressText(text, 1);
  // Files the user or another program made read-only are not compacted:
  // the new files would be renamed over them, which a read-only file does
  // not stop, and its .LYR could not follow.
  for (const char* ext : {".LYR", ".SUM", ".OBJ"}) {
    char name[40];
    snprintf(name, sizeof name, "%s%s", file.baseName, ext);
    if (CheckFileReplaceable(file.volume, file.folder, name) != 0) {
      ReportTechError("CompactLayerFile()", "CheckFileReplaceable()", -1);
      return -1;
    }
  }
  i32 writable = CheckLayerFolderTakesFiles(file);
  if (writable != 0) return writable;
  RecountLayerFile(file.mapID, file.layerID);
  PictureNameSet unusedPictures = UnusedPictureFiles(file);
  CloseBufferedFiles();
  char objName[40];
  snprintf(objName, sizeof objName, "%s.OBJ", file.baseName);
  double freeBytes = 0;
  i32 objSize = 0;
  i32 status = FreeBytesOnVolume(file.volume, &freeBytes, nullptr);
  if (status != 0) {
    ReportTechError("CompactLayerFile()", "FreeBytesOnVolume()", status);
    return status;
  }
  status = MyGetFileSize(file.volume, file.folder, objName, &objSize);
  if (status != 0) {
    ReportTechError("CompactLayerFile()", "GetFileSize()", status);
    return status;
  }
  if (2.0 * objSize > freeBytes) {
    gLowSpace = 1;
    return 0;
  }
  CompactProgress progress = {ShowProgressStatusText, ShowProgressPercent, PollStop};
  status = CompactLayerFileSet(file.volume, file.folder, file.baseName, &progress);
  // The decoded block bounds described the old order.
  LayerFileRecord* inTable = nullptr;
  i32 fileIndex = LayerIDToFileIndex(mapIndex, file.layerID);
  if (fileIndex >= 0) inTable = EditLayerFileAt(mapIndex, fileIndex);
  if (inTable && inTable->blockBounds) {
    DisposeHandle(inTable->blockBounds);
    inTable->blockBounds = nullptr;
  }
  if (status == 0) {
    // Only now is no record left that names these files.
    for (const std::string& name : unusedPictures) hdelete(file.volume, file.folder, name.c_str());
  } else if (status != kCompactStopped) {
    char sumName[40], path[512];
    snprintf(sumName, sizeof sumName, "%s.SUM", file.baseName);
    ReportTechErrorForFile("CompactLayerFile()", "Disk error while compacting:", status,
                           MakeFullPath(file.volume, file.folder, sumName, path));
  }
  return status;
}

i32 CompactAllLayerFiles(i32 ask) {
  if (ask && !ShowAlert(kCompactConfirmDialog, nullptr)) return 0;
  SetWatchCursor();
  RemoveAllSelectedObjects();
  if (gHooks.blockDrawing) gHooks.blockDrawing(1);
  char caption[256];
  OpenProgressDialog(GetMessageString(kCompactingCaptionMessage, caption), nullptr);
  gLowSpace = 0;
  gLockedMapsLeft.clear();
  TakeCompactionTemporariesLeft();
  i32 status = ForEachLayerFile(CompactLayerFile, nullptr, 2, 1, 0);
  CloseProgressDialog(nullptr);
  if (GetFreePhysicalMemory() < kLowMemory) ShrinkBufferedFiles(0);
  InitCursor();
  ForgetObjectPositions();
  StoreInvalidateMapWindow();
  if (gHooks.blockDrawing) gHooks.blockDrawing(0);
  // What was left out, in the one caution of the end: the low disk space,
  // then each locked map by name.
  std::string told;
  if (gLowSpace) {
    char text[256];
    told = GetMessageString(kLowSpaceMessage, text);
  }
  for (i32 mapID : gLockedMapsLeft) {
    i32 mapIndex = MapIDToIndex(mapID);
    if (mapIndex < 0) continue;
    char line[400];
    snprintf(line, sizeof line,
             "The map \"%s\" was not compacted: it is locked, as a map on a CD or on a volume that cannot be "
             "written is.",
             MapAt(mapIndex)->name);
    told += (told.empty() ? "" : "\r\n\r\n") + std::string(line);
  }
  gLockedMapsLeft.clear();
  const std::string left = TakeCompactionTemporariesLeft();
  if (!left.empty())
    told += (told.empty() ? "" : "\r\n\r\n") +
            std::string("These temporary files of the compaction could not be deleted; the next start removes them:\r\n") +
            left.substr(0, left.size() - 2);
  if (!told.empty()) CautionAlert(told.c_str());
  return status;
}

i32 CreateLayerFileSM2(LayerFileRecord file, void*) {
  if (MapIDToIndex(file.mapID) != gSM2MapIndex) return 0;
  if (!MayRewriteLayerFile(file) || IsPartnerControlledLayerFile(file)) return 0;
  char sm2[40], sum[40];
  snprintf(sm2, sizeof sm2, "%s.SM2", file.baseName);
  snprintf(sum, sizeof sum, "%s.SUM", file.baseName);
  if (ItemExists(file.volume, file.folder, sm2)) return 0;
  char text[512], layerName[64] = "";
  const LayerRecord* layer = LayerAt(LayerIDToIndex(file.layerID));
  if (layer) snprintf(layerName, sizeof layerName, "%s", layer->name);
  snprintf(text, sizeof text, "Creating .SM2 file for layer \"%s\" (map \"%s\").", layerName,
           MapAt(gSM2MapIndex)->name);
  StoreSetMessageText(text);
  CloseBufferedFiles();  // the .SUM is read on its own below
  BlockBoundsBuild build = {};
  i32 status = BeginBlockBounds(&build);
  if (status == 0) status = BuildBlockBoundsOfFile(file.volume, file.folder, sum, &build);
  if (status == 0) status = WriteBlockBoundsFile(file.volume, file.folder, sm2, build);
  EndBlockBounds(&build);
  return status;
}

i32 AddSM2FilesToMap() {
  i32 rows = 0;
  for (i32 i = 0; i < MapCount; ++i) {
    EditMapAt(i)->mark = MapAt(i)->inUse ? 1 : 0;
    rows += MapAt(i)->mark;
  }
  gSM2MapIndex = ChooseMapDialog(rows);
  if (gSM2MapIndex < 0) return 0;
  SetWatchCursor();
  RemoveAllSelectedObjects();
  i32 status = ForEachLayerFile(CreateLayerFileSM2, nullptr, 2, 1, 0);
  StoreSetMessageText("");
  if (GetFreePhysicalMemory() < kLowMemory) ShrinkBufferedFiles(0);
  InitCursor();
  ForgetObjectPositions();
  StoreInvalidateMapWindow();
  if (status != 0) CautionAlert("An error occured.");
  return status;
}
