/*
 * Searches a folder tree depth first and hands each map folder to a callback, gathering the
 * subfolders of one level through gFound before it goes down.
 */
#include "store/cdmaps/map_folder_walk.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "toolbox/files/folder_items.h"

namespace {

// The folder scan takes plain callbacks: the subfolders of one folder are
// gathered first, then walked, so no state outlives a level.
std::vector<std::string>* gFound = nullptr;

i32 IsFolderWithoutDot(FolderItem* item) {
  size_t n = strlen(item->name);
  if (n == 0 || item->name[n - 1] != '\\') return 0;
  // Only the last part of the path is tested for a dot: "D:\a.b\MA\" passes, since just "MA" is
  // looked at.
  size_t start = n - 1;
  while (start > 0 && item->name[start - 1] != '\\') --start;
  for (size_t i = start; i < n - 1; ++i)
    if (item->name[i] == '.') return 0;
  return 1;
}

i32 GatherFolder(FolderItem* item) {
  gFound->push_back(item->name);
  return 0;
}

}  // namespace

i32 WalkMapFolders(const char* path, MapFolderProc proc) {
  std::string root = path;
  if (root.empty() || root.back() != '\\') root += '\\';
  std::vector<std::string> folders;
  std::vector<std::string>* outer = gFound;
  gFound = &folders;
  ForEachItemInFolder(0, 0, root.c_str(), GatherFolder, IsFolderWithoutDot);
  // Put back before the loop, so that a nested walk, or one started by proc, gathers into its own
  // list.
  gFound = outer;
  for (const std::string& folder : folders) {
    i32 status =
        ItemExists(0, 0, (folder + "name.map").c_str()) ? proc(folder.c_str()) : WalkMapFolders(folder.c_str(), proc);
    if (status != 0) return status;
  }
  return 0;
}
