/*
 * Replaces a map's name in the two saved views, both in settings files on disk and in a block in
 * memory. The file functions read the image into a local block, let RenameViewAt patch each view,
 * and write the file back only when a view changed. They leave the running settings alone;
 * SaveSettings writes that block whole, so the old name would return to the user's file unless
 * RenameMapInSettingsViews is applied to it too.
 */
#include "store/tables/settings_view_maps.h"

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "store/tables/current_user.h"
#include "store/tables/layer_lists.h"
#include "store/tables/settings_block.h"
#include "store/tables/settings_file.h"
#include "store/tables/view_record.h"
#include "store/users/user_list.h"
#include "toolbox/files/directory_table.h"
#include "toolbox/files/folder_items.h"
#include "toolbox/files/paths.h"
#include "toolbox/files/volumes.h"
#include "toolbox/files/whole_file.h"
#include "toolbox/memory/tech_error.h"
#include "toolbox/text/collation.h"

namespace {

constexpr const char* kCaller = "RenameMapInSettingsFile()";
constexpr u32 kSettingsType = FourChars('S', 'E', 'T', 'S');

// The file keeps the packed image of the block: the view's place in it.
bool RenameViewAt(SettingsBlock* image, size_t viewOffset, const char* oldName, const char* newName) {
  SettingsView view;
  memcpy(&view, reinterpret_cast<const char*>(image) + viewOffset, sizeof view);
  // A field read from a file may fill all 42 bytes with no NUL, and nothing on this path ends it
  // first, so the copy has a 43rd byte for one.
  char name[sizeof view.mapName + 1];
  memcpy(name, view.mapName, sizeof view.mapName);
  name[sizeof view.mapName] = 0;
  if (view.bitmapMarker == kNoViewScale || !name[0] || CompareCollated(name, oldName, -1, 0) != 0) return false;
  // Clearing first keeps the tail of a longer old name out of the file; the new name is cut at 41
  // characters.
  memset(view.mapName, 0, sizeof view.mapName);
  snprintf(view.mapName, sizeof view.mapName, "%s", newName);
  memcpy(reinterpret_cast<char*>(image) + viewOffset, &view, sizeof view);
  return true;
}

// KeepUserFolder is handed only the item, so it reaches the list it fills through this pointer,
// which must be set before the walk.
std::vector<std::string>* gUserFolders = nullptr;
i32 KeepUserFolder(FolderItem* item) {
  size_t n = strlen(item->name);
  if (n > 0 && item->name[n - 1] == '\\') gUserFolders->push_back(item->name);
  return 0;
}

std::string FolderPath(DirRef folder) {
  char path[600] = "";
  GetDirectoryFromID(folder, path);
  return path;
}

}  // namespace

i32 RenameMapInSettingsFile(const char* oldName, const char* newName, i32* changed, char* path) {
  return RenameMapInSettingsFileOf(CurrentUser.volume, CurrentUser.folder, oldName, newName, changed, path);
}

i32 RenameMapInEverySettingsFile(const char* oldName, const char* newName, SettingsFileRewritten rewritten,
                                 void* data) {
  // The current user's folder first, then the program folder's (an
  // ordinary user without a file of their own gets that one), then every
  // user's folder under USERS.
  std::vector<std::string> folders = {FolderPath(CurrentUser.folder), FolderPath(ProgramFolder())};
  VolumeIndex usersVolume = kNoVolume;
  DirRef users = kNoDirRef;
  if (GetUserFolderInfo(&usersVolume, &users, 0) == 0) {
    // The earlier pointer is put back after the walk so that this one does not go on naming a
    // local list.
    std::vector<std::string>* outer = gUserFolders;
    gUserFolders = &folders;
    ForEachItemInFolder(usersVolume, users, nullptr, KeepUserFolder, nullptr);
    gUserFolders = outer;
  }
  std::vector<std::string> done;
  for (const std::string& folderPath : folders) {
    if (folderPath.empty()) continue;
    bool seen = false;
    // The current user's folder can also turn up under USERS; comparing without regard to case
    // handles it once.
    for (const std::string& d : done) seen = seen || _stricmp(d.c_str(), folderPath.c_str()) == 0;
    if (seen) continue;
    done.push_back(folderPath);
    DirRef folder = kNoDirRef;
    if (GetIDFromDirectory(&folder, folderPath.c_str(), 1) != 1) continue;
    i32 changed = 0;
    char path[600] = "";
    i32 status = RenameMapInSettingsFileOf(GetPathVolume(folderPath.c_str()), folder, oldName, newName, &changed, path);
    // The first failure ends the run: files already rewritten keep the new name and later folders
    // are not tried.
    if (status != 0) return status;
    if (changed && rewritten) rewritten(path, data);
  }
  return 0;
}

// The path buffer, when given, must have room for 600 bytes and is filled even when nothing
// changes. A return of 0 covers both outcomes, so changed is what tells a rewrite from a file left
// alone.
i32 RenameMapInSettingsFileOf(VolumeIndex volume, DirRef folder, const char* oldName, const char* newName,
                              i32* changed, char* path) {
  if (changed) *changed = 0;
  char full[600] = "";
  MakeFullPath(volume, folder, kSettingsFile, full);
  if (path) snprintf(path, 600, "%s", full);
  i32 size = 0;
  if (!ItemExists(volume, folder, kSettingsFile) || MyGetFileSize(volume, folder, kSettingsFile, &size) != 0 ||
      size != kSettingsBlockSize)
    return 0;  // a file the load would not use names no view
  SettingsBlock image;
  i32 status = ReadFileContents(volume, folder, kSettingsFile, &image, kSettingsBlockSize, nullptr);
  if (status != 0) {
    ReportReadFileContentsError(kCaller, status, volume, folder, kSettingsFile);
    return status;
  }
  bool renamed = RenameViewAt(&image, offsetof(SettingsBlock, EntryView), oldName, newName);
  // The call stands left of the || so that the second view is tried even after the first was
  // renamed.
  renamed = RenameViewAt(&image, offsetof(SettingsBlock, ReferenceView), oldName, newName) || renamed;
  if (!renamed) return 0;
  FileContents contents;
  contents.volume = volume;
  contents.folder = folder;
  contents.name = kSettingsFile;
  contents.creator = kVeldranCreator;
  contents.type = kSettingsType;
  contents.buffer = &image;
  contents.count = kSettingsBlockSize;
  status = WriteFileContents(contents);
  if (status != 0) {
    ReportTechErrorForFile(kCaller, "WriteFileContents()", status, full);
    return status;
  }
  if (changed) *changed = 1;
  return 0;
}

// Works on the caller's block and saves nothing; returns the number of views renamed, 0 to 2.
i32 RenameMapInSettingsViews(SettingsBlock* block, const char* oldName, const char* newName) {
  i32 renamed = RenameViewAt(block, offsetof(SettingsBlock, EntryView), oldName, newName) ? 1 : 0;
  if (RenameViewAt(block, offsetof(SettingsBlock, ReferenceView), oldName, newName)) ++renamed;
  return renamed;
}
