// The logged-in user and the program folder, as far as the tables need
// them: whose folder holds the settings and list files, which map folder
// is the user's own, and the access level. Login and administration fill
// these in; until then the single user owns the program folder.
#pragma once
#include "store/records/user_header.h"
#include "store/users/password_hash.h"
#include "toolbox/files/file_types.h"

struct UserRecord {
  UserHeader header;   // name, password, access level, code
  VolumeIndex volume;  // the user's folder
  DirRef folder;
  DirRef viewsFolder;  // 0 = not found yet
  DirRef searchesFolder;
  DirRef mapFolder;   // USERMAP, or ADMINMAP for the administrator
  PasswordHash hash;  // present when header.password holds the hashed marker
};

// The logged-in user, for reading. It is written only through
// EditCurrentUser, so a search for that one name finds every writer.
extern const UserRecord& CurrentUser;
UserRecord& EditCurrentUser();

// The program folder (where VELDRAN.exe, LAYERS2.VDN and GROUPS.VDN live).
void SetProgramFolder(VolumeIndex volume, DirRef folder);
VolumeIndex ProgramVolume();
DirRef ProgramFolder();

// Makes CurrentUser the single user: access 2, the program folder as folder.
void SetSingleUser();

i32 UserAccess();           // the current user's access level
i32 IsSingleUserOrAdmin();  // 1 when the user's folder is the program folder
i32 IsSingleUserMode();     // the program folder's user below access 3: no login, no administrator
