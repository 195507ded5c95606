/*
 * Finds the folder and volume for saved views by the private flag: non-zero gives the ones held in
 * CurrentUser, and zero looks up the VIEWS folder below the program folder anew on each call.
 */
#include "store/tables/views_folder.h"

#include <cstring>

#include "store/tables/current_user.h"
#include "toolbox/files/directory_table.h"
#include "toolbox/files/paths.h"

DirRef ProgramViewsFolder() {
  char path[kMaxFolderPath + 8] = "";
  if (!GetDirectoryFromID(ProgramFolder(), path)) return kNoDirRef;
  strncat(path, "VIEWS", sizeof path - strlen(path) - 1);
  return GetFolderID(ProgramVolume(), kNoDirRef, path);
}

DirRef UserViewsFolder() { return CurrentUser.viewsFolder; }

DirRef ViewsFolderFor(i32 inUserFolder) { return inUserFolder ? UserViewsFolder() : ProgramViewsFolder(); }

VolumeIndex ViewsVolumeFor(i32 inUserFolder) { return inUserFolder ? CurrentUser.volume : ProgramVolume(); }
