#include "shell/objects/insert_picture.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "exchange/search/show_on_map.h"
#include "render/hit_test/edit_permission.h"
#include "render/map_images.h"
#include "render/object_refs.h"
#include "render/set_view.h"
#include "resources/message_numbers.h"
#include "shell/editing/new_objects.h"
#include "shell/objects/insert_picture_names.h"
#include "shell/objects/insert_picture_place.h"
#include "shell/objects/object_settings_dialog.h"
#include "shell/objects/picture_file_choice.h"
#include "shell/shell_state.h"
#include "store/edits/object_create.h"
#include "store/records/object_delete.h"
#include "store/tables/bounds_change.h"
#include "store/tables/current_user.h"
#include "store/tables/file_cache.h"
#include "store/tables/layer_lists.h"
#include "store/tables/layer_table.h"
#include "store/tables/map_create.h"
#include "store/tables/map_list.h"
#include "store/tables/map_table.h"
#include "store/tables/new_layer_files_journal.h"
#include "store/tables/object_lists.h"
#include "store/tables/settings_block.h"
#include "store/tables/undo_list.h"
#include "toolbox/dialogs/dialog_runner.h"
#include "toolbox/files/directory_table.h"
#include "toolbox/files/file_errors.h"
#include "toolbox/files/folder_items.h"
#include "toolbox/files/paths.h"
#include "toolbox/files/volumes.h"
#include "toolbox/files/whole_file.h"
#include "toolbox/memory/alerts.h"
#include "toolbox/memory/tech_error.h"
#include "toolbox/text/resource_strings.h"

namespace {

constexpr const char* kCaller = "InsertPICTDialog()";

// What the insertion has made so far, so that a failure or Cancel after a
// new map can take it all back.
struct PictureInsertion {
  i32 mapID = 0;
  i32 layerID = 0;
  VolumeIndex volume = kNoVolume;
  DirRef folder = kNoDirRef;
  bool newMap = false;    // a new map is to hold the picture
  bool newLayer = false;  // and a new layer (there was no map at all)
  bool mapMade = false, layerMade = false;
  bool mapNoted = false;       // the new map is in the journal of maps being made
  bool copyNoted = false;      // the copy and the layer file it needs are in the journal
  bool takeBackFailed = false;  // and something of it could not be taken back
  i32 position = -1;  // the new object's record, -1 none yet
};

i16 EndOnChoice(HWND, i32 itemWord, i32, void*) {
  i16 item = (i16)LOWORD(itemWord);
  return item == kInsertPictureUseExistingMap || item == kInsertPictureMakeNewMap || item == kInsertPictureCancel ? item
                                                                                                                  : 0;
}

// Removes the map folder and every file in it (the new map's only), its
// NAME.MAP first: a folder a failure leaves half-emptied is then no map.
i32 DeleteMapFolder(DirRef folder) {
  char path[MAX_PATH + 2], failed[MAX_PATH + 16];
  if (!GetDirectoryFromID(folder, path)) return kFailed;
  const VolumeIndex volume = GetPathVolume(path);
  MakeFullPath(volume, folder, kNameDotMapFile, failed);
  i32 err = ItemExists(volume, folder, kNameDotMapFile) ? hdelete(volume, folder, kNameDotMapFile) : noErr;
  if (!err) {
    snprintf(failed, sizeof failed, "%s", path);
    err = DeleteFilesInFolder(0, folder, path);
  }
  size_t length = strlen(path);
  if (length > 0 && path[length - 1] == '\\') path[length - 1] = 0;
  if (!err) {
    snprintf(failed, sizeof failed, "%s", path);
    err = hdelete(0, 0, path);
  }
  if (err) ReportFileNotWritten(kCaller, "hdelete()", err, failed, LastNotedFileError());
  return err;
}

// The new layer's record leaves the layer table.
i32 DeleteNewLayer(i32 layerID) {
  i32 index = LayerIDToIndex(layerID);
  if (index < 0) return noErr;
  i32 err = DeleteLayer(LayerList, index, -1, 0);
  if (err) return err;
  RebuildLayerIDCache();
  return noErr;
}

// Takes back the new object and, when they were made for it, the new map
// with its folder and the new layer; the first failure is returned.
i32 TakeBackInsertion(PictureInsertion* made) {
  const PictureInsertion& ins = *made;
  i32 result = noErr;
  // On a new map too the object is deleted first: should its folder then
  // not go wholly, the next start finds a map holding no object, which its
  // note has it remove.
  if (ins.position >= 0) result = MarkObjectDeleted(ins.mapID, ins.layerID, ins.position, 0, 0, 1);
  if (ins.mapMade) {
    i32 index = MapIDToIndex(ins.mapID);
    i32 err = index >= 0 ? RemoveMap(index, 1) : noErr;
    if (!err) err = CloseBufferedFiles();
    if (!err) err = DeleteMapFolder(ins.folder);
    if (err && !result) result = err;
  }
  if (ins.layerMade) {
    i32 err = DeleteNewLayer(ins.layerID);
    if (err && !result) result = err;
  }
  made->takeBackFailed = result != noErr;
  return result;
}

// The status of a failed step after a new map was made, once everything
// made for the picture is gone again.
i32 FailAfter(PictureInsertion* ins, i32 status) {
  if (ins->mapMade || ins->layerMade) TakeBackInsertion(ins);
  return status;
}

// Decides map and layer: 1 to go on, else the command's result (0 or -1).
i32 ChooseTarget(PictureInsertion* ins) {
  i32 layerIndex = -1;
  ins->newMap = MapCount == 0;
  ins->newLayer = ins->newMap;
  if (!ins->newMap) {
    layerIndex = ChooseEditLayer();
    if (layerIndex < 0) return kFailed;
    ins->layerID = LayerAt(layerIndex)->layerID;
    if (gSettings.EditPermission) {
      i16 choice = RunModalDialog(kInsertPictureDialog, MainWindow, nullptr, nullptr, &EndOnChoice);
      if (choice == kInsertPictureCancel) return 0;
      if (choice != kInsertPictureUseExistingMap && choice != kInsertPictureMakeNewMap) return kFailed;
      ins->newMap = choice == kInsertPictureMakeNewMap;
    }
  }
  if (ins->newMap) {
    // A new map is an ordinary map: only a user with edit permission may
    // add one (a browsing user adds to the own map only).
    if (!gSettings.EditPermission) {
      StopAlert(GetMessageString(kMsgNoEditPermission, nullptr));
      return kFailed;
    }
    return 1;
  }
  i32 mapIndex = ChooseEditMap();
  if (mapIndex < 0) return kFailed;
  const MapRecord* map = MapAt(mapIndex);
  if (!CanEditLayer(map->mapID, ins->layerID, 1)) return kFailed;
  ins->mapID = map->mapID;
  ins->volume = map->volume;
  ins->folder = map->folder;
  return 1;
}

// The new map and, when there was no map at all, the new layer, both
// named after the picture.
i32 MakeNewMapAndLayer(const char* baseName, PictureInsertion* ins) {
  char mapName[64], folderName[256], parentPath[MAX_PATH + 2];
  snprintf(mapName, sizeof mapName, "%s", baseName);
  i32 err = NewMapFolderName(ProgramVolume(), ProgramFolder(), mapName, folderName);
  if (err) return err;
  if (!GetDirectoryFromID(ProgramFolder(), parentPath)) {
    ReportTechError(kCaller, "GetDirectoryFromID()", kFailed);
    return kFailed;
  }
  // Until the object is written the map holds nothing the user made: a stop
  // before then has the next start remove its folder, the picture's copy
  // and its layer file with it, and the new layer, never saved, is gone.
  const std::string folderPath = std::string(parentPath) + folderName + "\\";
  err = NoteMapToBeMade(folderPath.c_str(), mapName);
  if (err) return err;
  ins->mapNoted = true;
  i32 mapIndex = -1;
  err = CreateMap(ProgramVolume(), ProgramFolder(), mapName, folderName, "00000", &mapIndex);
  if (err) {
    // A folder CreateMap could not take back again is the next start's.
    ins->takeBackFailed = FolderExists(ProgramVolume(), ProgramFolder(), folderName) != 0;
    return err;
  }
  const MapRecord* map = MapAt(mapIndex);
  ins->mapMade = true;
  ins->mapID = map->mapID;
  ins->volume = map->volume;
  ins->folder = map->folder;
  if (!ins->newLayer) return noErr;
  char layerName[64];
  snprintf(layerName, sizeof layerName, "%s", baseName);
  i32 layerIndex = -1;
  err = AddLayer(layerName, 0, 0, 0, 0, &layerIndex);
  RebuildLayerIDCache();
  if (err) return err;
  ins->layerMade = true;
  ins->layerID = LayerAt(layerIndex)->layerID;
  return noErr;
}

i32 MakePictureObject(const char* name, WRect rect, PictureInsertion* ins);

bool SameFolder(const FSSpec& file, const PictureInsertion& ins) {
  if (file.vRefNum == ins.volume && file.parID == ins.folder) return true;
  char a[MAX_PATH + 2], b[MAX_PATH + 2];
  return GetDirectoryFromID(file.parID, a) && GetDirectoryFromID(ins.folder, b) && _stricmp(a, b) == 0;
}

// A layer file made for the object on an existing map stays empty, and the
// copy of the picture is named by nothing, when a crash stops the object's
// writes: both are noted before the copy is made, so that the next start
// removes them and says so; the note goes once the object's files are on
// the disk.
i32 NoteCopyAndLayerFile(const char* copyName, PictureInsertion* ins) {
  const i32 mapIndex = MapIDToIndex(ins->mapID);
  if (ins->mapMade || mapIndex < 0 || LayerIDToFileIndex(mapIndex, ins->layerID) >= 0) return noErr;
  i32 err = NotePictureToBeCopied(ins->folder, LayerAt(LayerIDToIndex(ins->layerID))->name, copyName);
  if (!err) ins->copyNoted = true;
  return err;
}

i32 CreatePictureObject(const char* name, WRect rect, PictureInsertion* ins) {
  i32 err = MakePictureObject(name, rect, ins);
  if (!err) err = FlushBufferedFiles();
  if (ins->copyNoted) {
    ins->copyNoted = false;
    EndLayerFilesToBeMade();
  }
  return err;
}

i32 MakePictureObject(const char* name, WRect rect, PictureInsertion* ins) {
  ObjectParams p;
  InitNewObjectParams(&p, ins->mapID, ins->layerID);
  p.type = kObjectPicture;
  p.name = name;
  p.text = name;
  p.graphics = LayerAt(LayerIDToIndex(ins->layerID))->defaultGraphics;
  p.rect = rect;
  p.outPosition = &ins->position;
  SetExtendMapWarned(1);
  i32 err = CreateObject(p);
  if (err) ins->position = -1;
  return err;
}

// After OK: a new map comes into view with nothing to undo; an object on
// an existing map can be undone as a new object. Either way the next idle
// step selects and shows it.
void FinishInsertion(const PictureInsertion& ins, const ObjectRef& ref) {
  if (ins.newMap) {
    SetUndoNothing();
    i32 index = MapIDToIndex(ref.mapID);
    if (index >= 0) SetViewWRect(GetMapWRect(index), 1, 1, 0);
  } else {
    EditSettings().Undo.ref = ref;
    EditSettings().Undo.previousRef = ref;
    EditSettings().UndoKind = kUndoNewObject;
    InvalidateObject(ref.mapID, ref.layerID, ref.position);
  }
  ShowRequest show;
  show.object = ref;
  show.selectMode = kSelectReplace;
  show.zoomMode = kZoomShow;
  const i32 batch[] = {kShowClear, kShowAdd, kShowEndBatch};
  for (i32 operation : batch) {
    show.operation = operation;
    ShowOnMap(show);
  }
}

i32 InsertPicture(PictureInsertion& ins);

}  // namespace

i32 InsertPICTDialog() {
  PictureInsertion ins;
  i32 result = InsertPicture(ins);
  // The new map is whole with its object, or taken back: its note goes;
  // so does the note of a copy that failed before its object was made.
  if (ins.mapNoted) EndMapToBeMade(ins.takeBackFailed);
  if (ins.copyNoted) EndLayerFilesToBeMade();
  return result;
}

namespace {

i32 InsertPicture(PictureInsertion& ins) {
  RemoveAllSelectedObjects();
  ValidateMapImage();
  i32 go = ChooseTarget(&ins);
  if (go != 1) return go;

  SFReply reply;
  if (!ChoosePictureFile(&reply)) return kFailed;
  FSSpec chosen;
  i32 err = FSMakeFSSpec(0, 0, reply.fName, &chosen);
  if (err) {
    ReportTechError(kCaller, "FSMakeFSSpec()", err);
    return err;
  }
  char chosenName[256], chosenPath[256], baseName[256];
  snprintf(chosenName, sizeof chosenName, "%.*s", (int)chosen.name[0], (const char*)chosen.name + 1);
  snprintf(chosenPath, sizeof chosenPath, "%.*s", (int)reply.fName[0], (const char*)reply.fName + 1);
  PictureBaseName(chosenName, baseName, sizeof baseName);

  if (ins.newMap) {
    err = MakeNewMapAndLayer(baseName, &ins);
    if (err) return FailAfter(&ins, err);
  }
  Rect pixels = GetPictureImportSize(chosenPath);
  if (!ins.newMap && SameFolder(chosen, ins)) {
    StopAlert(GetMessageString(kMsgPictureInFolder, nullptr));
    return kFailed;
  }
  char copyName[kPictFileFieldSize], targetName[kPictFileFieldSize];
  if (MakePictureCopyName(chosenName, copyName) != 0) {
    ReportTechError(kCaller, "MakeSafeFileName()", kFailed);
    return FailAfter(&ins, kFailed);
  }
  if (FindFreePictureName(ins.volume, ins.folder, copyName, targetName) != 0) {
    StopAlert(GetMessageString(kMsgTooManyPictures, nullptr));
    return FailAfter(&ins, kFailed);
  }
  err = NoteCopyAndLayerFile(targetName, &ins);
  if (err) return FailAfter(&ins, err);
  err = CopyFile(chosen.vRefNum, chosen.parID, chosenName, ins.volume, ins.folder, targetName);
  if (err) {
    ReportTechError(kCaller, "WriteFileContents()", err);
    return FailAfter(&ins, err);
  }
  err = CreatePictureObject(targetName, PictureWorldRect(pixels), &ins);
  if (err) return FailAfter(&ins, err);

  ObjectRef ref;
  MakeObjectRef(&ref, ins.mapID, ins.layerID, ins.position);
  Rect none = {0, 0, 0, 0};
  i16 result = ObjectSettingsDialog(&ref, false, 0, none, 0, true);
  if (result < 0) return FailAfter(&ins, result);
  if (result != 3) {
    FinishInsertion(ins, ref);
    return noErr;
  }
  return TakeBackInsertion(&ins);
}

}  // namespace
