#include "store/tables/current_user.h"

#include <cstring>

UserRecord CurrentUser;

static VolumeIndex gProgramVolume = kNoVolume;
static DirRef gProgramFolder = kNoDirRef;

void SetProgramFolder(VolumeIndex volume, DirRef folder) {
  gProgramVolume = volume;
  gProgramFolder = folder;
}

VolumeIndex ProgramVolume() { return gProgramVolume; }

DirRef ProgramFolder() { return gProgramFolder; }

void SetSingleUser() {
  memset(&CurrentUser, 0, sizeof CurrentUser);
  strcpy(CurrentUser.header.name, "User");
  strcpy(CurrentUser.header.code, "USER");
  CurrentUser.header.access = 2;
  CurrentUser.volume = gProgramVolume;
  CurrentUser.folder = gProgramFolder;
}

i32 UserAccess() { return CurrentUser.header.access; }

i32 IsSingleUserOrAdmin() { return CurrentUser.volume == gProgramVolume && CurrentUser.folder == gProgramFolder; }

i32 IsSingleUserMode() { return IsSingleUserOrAdmin() && UserAccess() != 3; }
