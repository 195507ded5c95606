#include "store/tables/new_layer_files_journal.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "store/tables/current_user.h"
#include "store/tables/file_cache.h"
#include "store/tables/layer_table.h"
#include "store/tables/load_mends.h"
#include "store/tables/map_list.h"
#include "store/tables/map_record.h"
#include "store/tables/map_table.h"
#include "store/tables/start_folders.h"
#include "toolbox/files/directory_table.h"
#include "toolbox/files/file_access.h"
#include "toolbox/files/file_errors.h"
#include "toolbox/files/folder_items.h"
#include "toolbox/files/paths.h"
#include "toolbox/files/volumes.h"
#include "toolbox/files/whole_file.h"
#include "toolbox/memory/memory.h"
#include "toolbox/memory/tech_error.h"

namespace {

constexpr char kJournalFile[] = "NEWLAYER.JNL";
// A line a creation or an edit wrote begins with one of these fields; an
// import's line begins with the folder's path, which never is such a word.
constexpr char kNewObjectField[] = "OBJECT";
constexpr char kEditField[] = "EDIT";
constexpr char kPictureField[] = "PICTURE";
// A line of a picture's copy and its layer file: the field, the map folder's
// path, the copy's name (a file name holds no bar), the layer's name.
constexpr char kPictureCopyField[] = "PICTCOPY";
// A line of a map to be made: the field, the map folder's path, the map's name.
constexpr char kNewMapField[] = "NEWMAP";

std::vector<std::string>* gListing = nullptr;

// The journals beside layer files this run noted in (an import's lies in the
// program folder): the end of the edit removes them.
std::vector<std::pair<VolumeIndex, DirRef>> gNotedJournals;
// A new map's note holds the program folder's journal until its change ends.
bool gMapNoteHeld = false;

// A journal whose first bytes name layer files a change could not take
// back: those records are the next start's, and a later change that ends
// cuts the journal back to them rather than removing it. Each later change
// only appends, so what it wrote lies past them.
struct KeptRecords {
  VolumeIndex volume;
  DirRef folder;
  i32 length;
};
std::vector<KeptRecords> gKeptRecords;

i32 KeptLength(VolumeIndex volume, DirRef folder) {
  for (const KeptRecords& k : gKeptRecords)
    if (k.volume == volume && k.folder == folder) return k.length;
  return 0;
}

// The journal as it was before this change's records: gone, or cut back to
// the records kept for the next start. A cut the disk refuses leaves this
// change's records too, naming layer files that hold their objects, which
// the next start leaves be.
void EndJournalIn(VolumeIndex volume, DirRef folder) {
  if (!ItemExists(volume, folder, kJournalFile)) return;
  const i32 kept = KeptLength(volume, folder);
  if (kept == 0) {
    hdelete(volume, folder, kJournalFile);
    return;
  }
  i32 length = 0;
  if (MyGetFileSize(volume, folder, kJournalFile, &length) != 0 || length <= kept) return;
  FileRef ref = 0;
  if (hopendf(volume, folder, kJournalFile, kOpenReadWrite, &ref) != 0) return;
  SetEOF(ref, kept);
  FSClose(ref);
}

void KeepJournalIn(VolumeIndex volume, DirRef folder) {
  i32 length = 0;
  if (!ItemExists(volume, folder, kJournalFile) || MyGetFileSize(volume, folder, kJournalFile, &length) != 0) return;
  for (KeptRecords& k : gKeptRecords)
    if (k.volume == volume && k.folder == folder) {
      if (length > k.length) k.length = length;
      return;
    }
  gKeptRecords.push_back({volume, folder, length});
}

i32 KeepName(FolderItem* item) {
  gListing->push_back(item->name);
  return 0;
}

bool EndsWith(const std::string& name, const char* extension) {
  size_t n = strlen(extension);
  return name.size() > n && _stricmp(name.c_str() + name.size() - n, extension) == 0;
}

// Whether the .SUM holds no live record of an object in the .OBJ (or is not
// there at all). A record past the .OBJ's end names an object a stop kept
// from the disk: the load drops it, so it keeps no layer file here.
bool HoldsNoObject(VolumeIndex volume, DirRef folder, const std::string& base) {
  const std::string sumName = base + ".SUM", objName = base + ".OBJ";
  Handle data = nullptr;
  if (!ItemExists(volume, folder, sumName.c_str())) return true;
  i32 objLength = 0;
  if (ItemExists(volume, folder, objName.c_str()) && MyGetFileSize(volume, folder, objName.c_str(), &objLength) != 0)
    return false;
  if (ReadFileContents(volume, folder, sumName.c_str(), nullptr, 0, &data) != 0 || !data) return false;
  const uint8_t* p = reinterpret_cast<const uint8_t*>(*data);
  const i32 size = GetHandleSize(data);
  bool none = true;
  for (i32 at = 0; at + 32 <= size && none; at += 32) {
    const i32 position = (i32)(((u32)p[at] << 24) | ((u32)p[at + 1] << 16) | ((u32)p[at + 2] << 8) | p[at + 3]);
    none = position < 0 || position >= objLength;
  }
  DisposeHandle(data);
  return none;
}

// The base names of the folder's layer files whose .LYR names the layer.
std::vector<std::string> LayerFilesOf(VolumeIndex volume, DirRef folder, const std::string& layerName) {
  std::vector<std::string> names, bases;
  gListing = &names;
  ForEachItemInFolder(volume, folder, nullptr, KeepName, nullptr);
  gListing = nullptr;
  for (const std::string& name : names) {
    if (!EndsWith(name, ".LYR")) continue;
    uint8_t disk[kLayerFileImageSize];
    LayerFileImage image = {};
    if (ReadFileContents(volume, folder, name.c_str(), disk, kLayerFileImageSize, nullptr) != 0) continue;
    LayerFileImageFromDisk(disk, &image);
    if (layerName == image.name) bases.push_back(name.substr(0, name.size() - 4));
  }
  return bases;
}

// The empty layer files of the layer in the folder go, each told.
void RemoveEmptyLayerFiles(const std::string& folderPath, const std::string& layerName, LayerFileMaker maker) {
  DirRef folder = kNoDirRef;
  const VolumeIndex volume = ProgramVolume();
  if (GetIDFromDirectory(&folder, folderPath.c_str(), 1) != 1) return;
  const std::string mapName = MapNameInFolder(folderPath);
  for (const std::string& base : LayerFilesOf(volume, folder, layerName)) {
    if (!HoldsNoObject(volume, folder, base)) continue;
    char path[600];
    MakeFullPath(volume, folder, base.c_str(), path);
    if (hdelete(volume, folder, (base + ".LYR").c_str()) != 0) continue;
    for (const char* extension : {".SUM", ".OBJ", ".SM2", ".FNT"}) {
      const std::string file = base + extension;
      if (ItemExists(volume, folder, file.c_str())) hdelete(volume, folder, file.c_str());
    }
    NoteLoadMend(mapName.empty() ? nullptr : mapName.c_str(), path,
                 maker == kMadeForNewObject
                     ? "A new object was stopped before it was whole: the layer file made for it, holding no "
                       "object, was removed."
                 : maker == kMadeByEdit
                     ? "An edit of objects was stopped and taken back: the layer file it had made for them, holding "
                       "no object, was removed."
                 : maker == kMadeByInsertPicture
                     ? "Insert Picture Object was stopped before its object was written: the layer file it had made "
                       "for the object, empty, was removed."
                     : "An import was stopped and taken back: the layer file it had made for its objects, empty "
                       "again, was removed.");
  }
}

// The copy of a picture noted with the layer file its object was to need:
// with no object in a layer file of the layer, no object names the copy,
// and it goes with the layer file (removed before this), told.
void RemoveUnnamedPictureCopy(const std::string& folderPath, const std::string& copyName,
                              const std::string& layerName) {
  DirRef folder = kNoDirRef;
  if (GetIDFromDirectory(&folder, folderPath.c_str(), 1) != 1) return;
  const VolumeIndex volume = GetPathVolume(folderPath.c_str());
  if (!ItemExists(volume, folder, copyName.c_str())) return;
  for (const std::string& base : LayerFilesOf(volume, folder, layerName))
    if (!HoldsNoObject(volume, folder, base)) return;
  char path[600];
  MakeFullPath(volume, folder, copyName.c_str(), path);
  const std::string mapName = MapNameInFolder(folderPath);
  const i32 status = hdelete(volume, folder, copyName.c_str());
  std::string what = "Insert Picture Object was stopped before its object was written: the copy of the picture it "
                     "had made for the object, which no object names, ";
  what += status == 0 ? std::string("was removed.")
                      : std::string("could not be removed: ") + FileErrorReason(LastNotedFileError());
  NoteLoadMend(mapName.empty() ? nullptr : mapName.c_str(), path, what.c_str());
}

// The folder of a map noted as to be made: a whole map holding an object
// stays, the change having put it there; anything else of it goes, NAME.MAP
// first, so that what a failure leaves is no map, and the start says so.
// False when something could not go (told), for the next start to finish.
bool RemoveStoppedNewMap(const std::string& folderPath, const std::string& mapName) {
  DirRef folder = kNoDirRef;
  if (GetIDFromDirectory(&folder, folderPath.c_str(), 1) != 1) return true;
  const VolumeIndex volume = GetPathVolume(folderPath.c_str());
  std::vector<std::string> names;
  gListing = &names;
  ForEachItemInFolder(volume, folder, nullptr, KeepName, nullptr);
  gListing = nullptr;
  if (ItemExists(volume, folder, kNameDotMapFile))
    for (const std::string& name : names)
      if (EndsWith(name, ".LYR") && !HoldsNoObject(volume, folder, name.substr(0, name.size() - 4))) return true;
  std::vector<std::string> order;
  for (const std::string& name : names)
    if (_stricmp(name.c_str(), kNameDotMapFile) == 0) order.insert(order.begin(), name);
    else order.push_back(name);
  std::string removed, kept;
  u32 why = 0;
  for (const std::string& name : order) {
    const bool deleted = hdelete(volume, folder, name.c_str()) == 0;
    if (!deleted && why == 0) why = LastNotedFileError();
    std::string& list = deleted ? removed : kept;
    list += (list.empty() ? "" : ", ") + name;
  }
  char path[600];
  snprintf(path, sizeof path, "%s", folderPath.c_str());
  const size_t length = strlen(path);
  if (length > 0 && path[length - 1] == '\\') path[length - 1] = 0;
  const bool gone = kept.empty() && hdelete(0, 0, path) == 0;
  if (!gone && why == 0) why = LastNotedFileError();
  std::string what =
      "Insert Picture Object was stopped before its picture was whole on the map made for it: the map";
  if (gone) {
    what += ", holding no object, was removed with its folder";
    if (!removed.empty()) what += " and the files in it (" + removed + ")";
    what += ".";
  } else {
    what += " holds no object; it could not be removed";
    if (!kept.empty()) what += " (" + kept + " " + (kept.find(',') == std::string::npos ? "is" : "are") + " left)";
    what += std::string(": ") + FileErrorReason(why) + " The next start tries again.";
  }
  NoteLoadMend(mapName.c_str(), path, what.c_str());
  return gone;
}

// Appends the line to the journal in the folder; 0, or the status after the
// report naming the journal and what it was to record.
i32 AppendJournalLine(const char* caller, VolumeIndex volume, DirRef folder, const std::string& line,
                      const std::string& what) {
  FileContents contents;
  contents.volume = volume;
  contents.folder = folder;
  contents.name = kJournalFile;
  contents.buffer = line.data();
  contents.count = (i32)line.size();
  const bool existed = ItemExists(volume, folder, kJournalFile);
  i32 at = 0;
  i32 status = AppendFileContents(contents, &at);
  if (status == 0) return 0;
  // A journal this note made and could not fill names nothing: it goes.
  if (!existed && ItemExists(volume, folder, kJournalFile)) hdelete(volume, folder, kJournalFile);
  // The user knows the map's folder; the record is what could not be written.
  char path[600];
  std::string named = std::string(MakeFullPath(volume, folder, kJournalFile, path)) + "\r\n(" + what + ")";
  ReportTechErrorForFile(caller, "AppendFileContents()", status, named.c_str());
  return status;
}

}  // namespace

i32 NoteLayerFileToBeMade(DirRef mapFolder, const char* layerName, LayerFileMaker maker) {
  char folderPath[600];
  if (!GetDirectoryFromID(mapFolder, folderPath)) return -1;
  const char* field = maker == kMadeForNewObject  ? kNewObjectField
                      : maker == kMadeByEdit        ? kEditField
                      : maker == kMadeByInsertPicture ? kPictureField
                                                      : nullptr;
  const std::string line =
      (field ? std::string(field) + "|" : std::string()) + folderPath + "|" + layerName + "\r\n";
  // An import's journal lies in the program folder, which it writes anyway;
  // an edit's beside the layer file it makes, as its batch log does: the
  // program folder may be one the user can only read.
  const VolumeIndex volume = maker == kMadeByImport ? ProgramVolume() : GetPathVolume(folderPath);
  const DirRef folder = maker == kMadeByImport ? ProgramFolder() : mapFolder;
  i32 status = AppendJournalLine("NoteLayerFileToBeMade()", volume, folder, line,
                                 std::string("the record of the layer file of ") + layerName + " to be made in " +
                                     folderPath);
  if (status != 0) return status;
  if (maker != kMadeByImport) {
    bool known = false;
    for (const auto& j : gNotedJournals) known |= j.first == volume && j.second == folder;
    if (!known) gNotedJournals.emplace_back(volume, folder);
  }
  return status;
}

i32 NotePictureToBeCopied(DirRef mapFolder, const char* layerName, const char* copyName) {
  char folderPath[600];
  if (!GetDirectoryFromID(mapFolder, folderPath)) return -1;
  const std::string line =
      std::string(kPictureCopyField) + "|" + folderPath + "|" + copyName + "|" + layerName + "\r\n";
  const VolumeIndex volume = GetPathVolume(folderPath);
  i32 status = AppendJournalLine("NotePictureToBeCopied()", volume, mapFolder, line,
                                 std::string("the record of the picture ") + copyName + " and the layer file of " +
                                     layerName + " to be made in " + folderPath);
  if (status != 0) return status;
  bool known = false;
  for (const auto& j : gNotedJournals) known |= j.first == volume && j.second == mapFolder;
  if (!known) gNotedJournals.emplace_back(volume, mapFolder);
  return status;
}

i32 NoteMapToBeMade(const char* folderPath, const char* mapName) {
  // The map's folder is made in the program folder, which the change
  // writes anyway.
  const std::string line = std::string(kNewMapField) + "|" + folderPath + "|" + mapName + "\r\n";
  i32 status = AppendJournalLine("NoteMapToBeMade()", ProgramVolume(), ProgramFolder(), line,
                                 std::string("the record of the map ") + mapName + " to be made in " + folderPath);
  if (status == 0) gMapNoteHeld = true;
  return status;
}

void EndMapToBeMade(bool leaveForTheStart) {
  gMapNoteHeld = false;
  // A map left for the start keeps its note through any later change of
  // this run, as a layer file a creation could not take back does.
  if (leaveForTheStart)
    KeepJournalIn(ProgramVolume(), ProgramFolder());
  else
    EndJournalIn(ProgramVolume(), ProgramFolder());
}

void EndLayerFilesToBeMade() {
  // A new map's note holds the program folder's journal until its change
  // ends.
  if (!gMapNoteHeld) EndJournalIn(ProgramVolume(), ProgramFolder());
  for (const auto& j : gNotedJournals) EndJournalIn(j.first, j.second);
  gNotedJournals.clear();
}

void KeepLayerFilesToBeMade() {
  KeepJournalIn(ProgramVolume(), ProgramFolder());
  for (const auto& j : gNotedJournals) KeepJournalIn(j.first, j.second);
}

i32 TakeBackLayerFileMade(i32 mapID, i32 layerID) {
  const i32 mapIndex = MapIDToIndex(mapID);
  const i32 fileIndex = mapIndex < 0 ? -1 : LayerIDToFileIndex(mapIndex, layerID);
  if (fileIndex < 0) return 0;
  const LayerFileRecord lf = *LayerFileAt(mapIndex, fileIndex);
  // Its open files go first, with what their buffers still hold of it.
  ForgetLayerFileSlots(mapID, layerID);
  char name[48], path[600];
  snprintf(name, sizeof name, "%s.LYR", lf.baseName);
  if (ItemExists(lf.volume, lf.folder, name)) {
    i32 status = hdelete(lf.volume, lf.folder, name);
    if (status != 0) {
      ReportFileNotWritten("TakeBackLayerFileMade()", "hdelete()", status,
                           MakeFullPath(lf.volume, lf.folder, name, path), TakeLastFileError());
      KeepLayerFilesToBeMade();
      return status;
    }
  }
  // Without its .LYR no load takes the rest for a layer file; what cannot go
  // now is left to the next start with the journal.
  i32 first = 0;
  for (const char* extension : {".SUM", ".OBJ", ".SM2", ".FNT"}) {
    snprintf(name, sizeof name, "%s%s", lf.baseName, extension);
    if (!ItemExists(lf.volume, lf.folder, name)) continue;
    i32 status = hdelete(lf.volume, lf.folder, name);
    if (status != 0 && first == 0) {
      ReportFileNotWritten("TakeBackLayerFileMade()", "hdelete()", status,
                           MakeFullPath(lf.volume, lf.folder, name, path), TakeLastFileError());
      first = status;
    }
  }
  MapRecord* map = EditMapAt(mapIndex);
  if (lf.blockBounds) DisposeHandle(lf.blockBounds);
  LayerFileRecord* files = reinterpret_cast<LayerFileRecord*>(*map->layerFiles);
  BlockMove(files + fileIndex + 1, files + fileIndex,
            (map->layerFileCount - fileIndex - 1) * (i32)sizeof(LayerFileRecord));
  // The count, not the handle's size, says how many records the map has.
  map->layerFileCount -= 1;
  MySetHandleSize(map->layerFiles, map->layerFileCount * (i32)sizeof(LayerFileRecord));
  RebuildLayerIDCache();
  if (first != 0) KeepLayerFilesToBeMade();
  return first;
}

namespace {

// The journal in the folder, if there is one: each layer file it names that
// holds no object goes, then the journal.
void MendJournalIn(VolumeIndex volume, DirRef folder) {
  if (!ItemExists(volume, folder, kJournalFile)) return;
  Handle data = nullptr;
  std::string text;
  if (ReadTextFileContents(volume, folder, kJournalFile, nullptr, 0, &data) == 0 && data) {
    text.assign(*data, strlen(*data));
    DisposeHandle(data);
  }
  const i32 mendsBefore = CountLoadMends();
  bool left = false;  // a map the next start is to finish removing
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find("\r\n", at);
    // A line a crash cut short names nothing made yet.
    if (end == std::string::npos) break;
    std::string line = text.substr(at, end - at);
    at = end + 2;
    const std::string mapField = std::string(kNewMapField) + "|";
    if (line.compare(0, mapField.size(), mapField) == 0) {
      // A folder's path holds no bar; a map's name may.
      const size_t bar = line.find('|', mapField.size());
      if (bar != std::string::npos && bar > mapField.size())
        left |= !RemoveStoppedNewMap(line.substr(mapField.size(), bar - mapField.size()), line.substr(bar + 1));
      continue;
    }
    const std::string copyField = std::string(kPictureCopyField) + "|";
    if (line.compare(0, copyField.size(), copyField) == 0) {
      const size_t first = line.find('|', copyField.size());
      const size_t second = first == std::string::npos ? first : line.find('|', first + 1);
      if (second == std::string::npos || first == copyField.size() || second == first + 1) continue;
      const std::string folderPath = line.substr(copyField.size(), first - copyField.size());
      const std::string layerName = line.substr(second + 1);
      RemoveEmptyLayerFiles(folderPath, layerName, kMadeByInsertPicture);
      RemoveUnnamedPictureCopy(folderPath, line.substr(first + 1, second - first - 1), layerName);
      continue;
    }
    LayerFileMaker maker = kMadeByImport;
    for (const auto& f : {std::make_pair(kNewObjectField, kMadeForNewObject), std::make_pair(kEditField, kMadeByEdit),
                          std::make_pair(kPictureField, kMadeByInsertPicture)}) {
      const std::string field = std::string(f.first) + "|";
      if (line.compare(0, field.size(), field) != 0) continue;
      maker = f.second;
      line.erase(0, field.size());
      break;
    }
    // A folder's path holds no bar; a layer's name may.
    size_t bar = line.find('|');
    if (bar == std::string::npos || bar == 0) continue;
    RemoveEmptyLayerFiles(line.substr(0, bar), line.substr(bar + 1), maker);
  }
  char path[600];
  MakeFullPath(volume, folder, kJournalFile, path);
  if (left) return;
  if (hdelete(volume, folder, kJournalFile) == 0 && CountLoadMends() > mendsBefore)
    NoteLoadMend(nullptr, path, "The program's record of the layer files being made was removed.");
}

}  // namespace

void MendStoppedLayerFilesMade() {
  // What an earlier run kept for a start is this start's now.
  gKeptRecords.clear();
  gNotedJournals.clear();
  MendJournalIn(ProgramVolume(), ProgramFolder());
  for (const std::string& path : FoldersTheStartReads()) {
    DirRef folder = kNoDirRef;
    if (GetIDFromDirectory(&folder, path.c_str(), 1) != 1) continue;
    MendJournalIn(GetPathVolume(path.c_str()), folder);
  }
}
