#include "store/tables/settings_view_maps.h"

#include <cstddef>
#include <cstdio>
#include <cstring>

#include "store/tables/current_user.h"
#include "store/tables/layer_lists.h"
#include "store/tables/settings_block.h"
#include "store/tables/settings_file.h"
#include "store/tables/view_record.h"
#include "toolbox/files/folder_items.h"
#include "toolbox/files/paths.h"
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
  char name[sizeof view.mapName + 1];
  memcpy(name, view.mapName, sizeof view.mapName);
  name[sizeof view.mapName] = 0;
  if (view.bitmapMarker == kNoViewScale || !name[0] || CompareCollated(name, oldName, -1, 0) != 0) return false;
  memset(view.mapName, 0, sizeof view.mapName);
  snprintf(view.mapName, sizeof view.mapName, "%s", newName);
  memcpy(reinterpret_cast<char*>(image) + viewOffset, &view, sizeof view);
  return true;
}

}  // namespace

i32 RenameMapInSettingsFile(const char* oldName, const char* newName, i32* changed, char* path) {
  if (changed) *changed = 0;
  const VolumeIndex volume = CurrentUser.volume;
  const DirRef folder = CurrentUser.folder;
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

i32 RenameMapInSettingsViews(SettingsBlock* block, const char* oldName, const char* newName) {
  i32 renamed = RenameViewAt(block, offsetof(SettingsBlock, EntryView), oldName, newName) ? 1 : 0;
  if (RenameViewAt(block, offsetof(SettingsBlock, ReferenceView), oldName, newName)) ++renamed;
  return renamed;
}
