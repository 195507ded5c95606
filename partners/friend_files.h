// The partner files: a viewer file (.VWR: SIGN, PSIG, NAME, PATH, DOC) and
// a menu file (.MNU: SIGN, PSIG, NAME and the Sharing-menu entries), lines
// ended by CR LF, in the program's FRIENDS folder or in a map folder.
#pragma once
#include "toolbox/files/file_types.h"

enum : i32 { kFriendFileLimit = 1000 };  // a file this long or longer is not read

// Reads every .VWR file of the folder, then every .MNU file. A file that
// cannot be read is reported and skipped. 0.
i32 AddFriends(VolumeIndex volume, DirRef folder);
// One file: adds or updates its partner; 0 (also for a skipped file) or an
// error code.
i32 AddFriendFromVWR(VolumeIndex volume, DirRef folder, const char* name);
i32 AddFriendFromMNU(VolumeIndex volume, DirRef folder, const char* name);

// 1 when the text from the name's last point on is ".VWR" / ".MNU".
i32 IsVWRFileName(const char* name);
i32 IsMNUFileName(const char* name);
// 1 for the characters kept in partner file names.
i32 IsLegalFileNameChar(char c);
// The partner's NAME cut to 8 characters, other characters '_', a point and
// the extension (out: at least 16 bytes).
void MakeFriendFileName(char* out, const char* name, const char* extension);

// Writes and reads back the sender's viewer file (HOLA, OKHI, MENU); and for
// MENU its menu file, which rebuilds its Sharing submenu. 0 or an error.
i32 SaveRunningFriendViewer(const char* message);
i32 SaveFriendMenu(const char* message);

// The FRIENDS folder of the program folder (with its trailing backslash);
// 0, or -1 when the program folder is not set.
i32 GetFriendsFolder(char* path, VolumeIndex* volume, DirRef* folder);
