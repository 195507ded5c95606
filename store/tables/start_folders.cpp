/*
 * Gathers the folders a start reads maps from into one list of full paths without duplicates.
 * Paths keep their closing backslash, since subfolder names and the search pattern are appended
 * directly. A folder whose path cannot be had comes back empty and is passed over.
 */
#include "store/tables/start_folders.h"

#include <windows.h>

#include <cstring>

#include "store/tables/current_user.h"
#include "store/tables/extra_maps.h"
#include "store/tables/map_list.h"
#include "store/users/user_list.h"
#include "toolbox/files/paths.h"

namespace {

struct StartFolders {
  std::vector<std::string> folders;
  void Add(const std::string& folder) {
    if (folder.empty()) return;
    for (const std::string& f : folders)
      if (_stricmp(f.c_str(), folder.c_str()) == 0) return;
    folders.push_back(folder);
  }
  // One level deep only: the subfolders found go through Add, which does not search them.
  void AddWithSubfolders(const std::string& folder) {
    if (folder.empty()) return;
    Add(folder);
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA((folder + "*").c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE) return;
    do {
      if ((fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && strcmp(fd.cFileName, ".") != 0 &&
          strcmp(fd.cFileName, "..") != 0)
        Add(folder + fd.cFileName + "\\");
    } while (FindNextFileA(h, &fd));
    FindClose(h);
  }
};

i32 AddExtraMapFolder(const uint8_t* record, void* data) {
  char path[256];
  // Terminated by hand, as the 255 bytes copied may hold no zero.
  memcpy(path, record, 255);
  path[255] = 0;
  static_cast<StartFolders*>(data)->Add(FolderOfPath(path));
  return 0;
}

}  // namespace

std::string FolderOfPath(const char* path) {
  const char* slash = path ? strrchr(path, '\\') : nullptr;
  return slash ? std::string(path, (size_t)(slash - path) + 1) : std::string();
}

std::string FolderPath(VolumeIndex volume, DirRef folder) {
  char probe[MAX_PATH + 1];
  if (!ResolveFullPath(volume, folder, "x", probe)) return "";
  return FolderOfPath(probe);
}

std::vector<std::string> FoldersTheStartReads() {
  StartFolders where;
  where.AddWithSubfolders(FolderPath(ProgramVolume(), ProgramFolder()));
  if (CurrentUser.folder != 0 && CurrentUser.folder != kNoDirRef)
    where.AddWithSubfolders(FolderPath(CurrentUser.volume, CurrentUser.folder));
  // The mode belongs to the whole process, so the old one is put back after the walk.
  UINT oldMode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  ForEachExtraMapEverywhere(AddExtraMapFolder, &where);
  SetErrorMode(oldMode);
  // The users' own maps, which the administrator's start loads, lie in
  // their folders under USERS.
  VolumeIndex usersVolume;
  DirRef users;
  if (UserAccess() == 3 && GetUserFolderInfo(&usersVolume, &users, 0) == 0) {
    StartFolders userFolders;
    userFolders.AddWithSubfolders(FolderPath(usersVolume, users));
    // Entry 0 is USERS itself and is skipped; each folder below it is searched in turn for its own
    // subfolders.
    for (size_t i = 1; i < userFolders.folders.size(); ++i) where.AddWithSubfolders(userFolders.folders[i]);
  }
  return where.folders;
}
