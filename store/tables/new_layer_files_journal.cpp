#include "store/tables/new_layer_files_journal.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "store/tables/current_user.h"
#include "store/tables/load_mends.h"
#include "store/tables/map_list.h"
#include "store/tables/map_record.h"
#include "toolbox/files/directory_table.h"
#include "toolbox/files/folder_items.h"
#include "toolbox/files/paths.h"
#include "toolbox/files/whole_file.h"
#include "toolbox/memory/memory.h"
#include "toolbox/memory/tech_error.h"

namespace {

constexpr char kJournalFile[] = "NEWLAYER.JNL";
// A line of Insert Picture Object's starts with a mark no path can start with.
constexpr char kPictureMark[] = "<picture>";
constexpr char kImportMadeText[] =
    "An import was stopped and taken back: the layer file it had made for its objects, empty again, was removed.";
constexpr char kPictureMadeText[] =
    "Insert Picture Object was stopped before its object was written: the layer file it had made for the object, "
    "empty, was removed.";

std::vector<std::string>* gListing = nullptr;

i32 KeepName(FolderItem* item) {
  gListing->push_back(item->name);
  return 0;
}

bool EndsWith(const std::string& name, const char* extension) {
  size_t n = strlen(extension);
  return name.size() > n && _stricmp(name.c_str() + name.size() - n, extension) == 0;
}

// Whether the .SUM holds no live record (or is not there at all). A record
// pointing past the end of the .OBJ names an object that never reached it:
// the load drops it, so it counts for none.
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
    const int32_t position = (int32_t)((u32)p[at] << 24 | (u32)p[at + 1] << 16 | (u32)p[at + 2] << 8 | p[at + 3]);
    none = position < 0 || position >= objLength;
  }
  DisposeHandle(data);
  return none;
}

// The empty layer files of the layer in the folder go, each told.
void RemoveEmptyLayerFiles(const std::string& folderPath, const std::string& layerName, const char* what) {
  DirRef folder = kNoDirRef;
  const VolumeIndex volume = ProgramVolume();
  if (GetIDFromDirectory(&folder, folderPath.c_str(), 1) != 1) return;
  const std::string mapName = MapNameInFolder(folderPath);
  std::vector<std::string> names;
  gListing = &names;
  ForEachItemInFolder(volume, folder, nullptr, KeepName, nullptr);
  gListing = nullptr;
  for (const std::string& name : names) {
    if (!EndsWith(name, ".LYR")) continue;
    uint8_t disk[kLayerFileImageSize];
    LayerFileImage image = {};
    if (ReadFileContents(volume, folder, name.c_str(), disk, kLayerFileImageSize, nullptr) != 0) continue;
    LayerFileImageFromDisk(disk, &image);
    const std::string base = name.substr(0, name.size() - 4);
    if (layerName != image.name || !HoldsNoObject(volume, folder, base)) continue;
    char path[600];
    MakeFullPath(volume, folder, base.c_str(), path);
    if (hdelete(volume, folder, name.c_str()) != 0) continue;
    for (const char* extension : {".SUM", ".OBJ", ".SM2", ".FNT"}) {
      const std::string file = base + extension;
      if (ItemExists(volume, folder, file.c_str())) hdelete(volume, folder, file.c_str());
    }
    NoteLoadMend(mapName.empty() ? nullptr : mapName.c_str(), path, what);
  }
}

}  // namespace

i32 NoteLayerFileToBeMade(DirRef mapFolder, const char* layerName, LayerFileMaker maker) {
  char folderPath[600];
  if (!GetDirectoryFromID(mapFolder, folderPath)) return -1;
  const std::string line =
      std::string(maker == kMadeByInsertPicture ? kPictureMark : "") + folderPath + "|" + layerName + "\r\n";
  FileContents contents;
  contents.volume = ProgramVolume();
  contents.folder = ProgramFolder();
  contents.name = kJournalFile;
  contents.buffer = line.data();
  contents.count = (i32)line.size();
  i32 at = 0;
  i32 status = AppendFileContents(contents, &at);
  if (status != 0) {
    // The user knows the map's folder; the record is what could not be written.
    char path[600];
    std::string named = std::string(MakeFullPath(ProgramVolume(), ProgramFolder(), kJournalFile, path)) +
                        "\r\n(the record of the layer file of " + layerName + " to be made in " + folderPath + ")";
    ReportTechErrorForFile("NoteLayerFileToBeMade()", "AppendFileContents()", status, named.c_str());
  }
  return status;
}

void EndLayerFilesToBeMade() {
  if (ItemExists(ProgramVolume(), ProgramFolder(), kJournalFile))
    hdelete(ProgramVolume(), ProgramFolder(), kJournalFile);
}

void MendStoppedLayerFilesMade() {
  const VolumeIndex volume = ProgramVolume();
  const DirRef folder = ProgramFolder();
  if (!ItemExists(volume, folder, kJournalFile)) return;
  Handle data = nullptr;
  std::string text;
  if (ReadTextFileContents(volume, folder, kJournalFile, nullptr, 0, &data) == 0 && data) {
    text.assign(*data, strlen(*data));
    DisposeHandle(data);
  }
  const i32 mendsBefore = CountLoadMends();
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find("\r\n", at);
    // A line a crash cut short names nothing made yet.
    if (end == std::string::npos) break;
    const std::string line = text.substr(at, end - at);
    at = end + 2;
    const bool picture = line.rfind(kPictureMark, 0) == 0;
    const std::string entry = picture ? line.substr(strlen(kPictureMark)) : line;
    size_t bar = entry.rfind('|');
    if (bar == std::string::npos || bar == 0) continue;
    RemoveEmptyLayerFiles(entry.substr(0, bar), entry.substr(bar + 1),
                          picture ? kPictureMadeText : kImportMadeText);
  }
  char path[600];
  MakeFullPath(volume, folder, kJournalFile, path);
  if (hdelete(volume, folder, kJournalFile) == 0 && CountLoadMends() > mendsBefore)
    NoteLoadMend(nullptr, path, "The program's record of the layer files being made was removed.");
}
