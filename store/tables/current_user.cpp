/*
 * Keeps the current user's record and the program folder in file statics, and tells the user's
 * kind by comparing the two folders and the access level.
 */
#include "store/tables/current_user.h"

#include <cstring>

#include "toolbox/files/temporary_notes.h"

static UserRecord gCurrentUser;

const UserRecord& CurrentUser = gCurrentUser;
UserRecord& EditCurrentUser() { return gCurrentUser; }

static VolumeIndex gProgramVolume = kNoVolume;
static DirRef gProgramFolder = kNoDirRef;

void SetProgramFolder(VolumeIndex volume, DirRef folder) {
  gProgramVolume = volume;
  gProgramFolder = folder;
  // The record of outside temporaries is the start's to place in it.
  SetTemporaryRecordFolder("");
}

VolumeIndex ProgramVolume() { return gProgramVolume; }

DirRef ProgramFolder() { return gProgramFolder; }

void SetSingleUser() {
  UserRecord& user = gCurrentUser;
  // Zeroing also marks the views and searches folders as not found yet.
  memset(&user, 0, sizeof user);
  strcpy(user.header.name, "User");
  strcpy(user.header.code, "USER");
  user.header.access = 2;
  // These are copies, so SetProgramFolder must run first; a later call to it leaves this record
  // unchanged.
  user.volume = gProgramVolume;
  user.folder = gProgramFolder;
}

i32 UserAccess() { return CurrentUser.header.access; }

i32 IsSingleUserOrAdmin() { return CurrentUser.volume == gProgramVolume && CurrentUser.folder == gProgramFolder; }

// In the program folder, access 2 from SetSingleUser gives 1, while access 3 gives 0.
i32 IsSingleUserMode() { return IsSingleUserOrAdmin() && UserAccess() != 3; }
