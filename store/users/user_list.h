// The users of a multi-user installation: one folder per user under USERS
// and the administrator in the program folder, and the list of their
// records that the login and administrator dialogs show.
#pragma once
#include "resources/message_numbers.h"
#include "store/tables/current_user.h"
#include "toolbox/memory/memory.h"

typedef i32 (*UserVisitor)(UserRecord* user, void* data);

// Finds USERS in the program folder; missing: -1 (reported with the flag),
// the outputs untouched.
i32 GetUserFolderInfo(VolumeIndex* volume, DirRef* folder, i32 report);

// Every user folder of USERS, then the program folder; 0 when USERS is
// missing. A folder without a readable USER.VDN is skipped after its report.
i32 ForEachUser(UserVisitor visitor, void* data);
// At the start, before the users are read: a folder of USERS without its
// USER.VDN, holding nothing but the temporary of a USER.VDN not yet in,
// is a user whose addition was stopped; it is removed, and the mend noted
// for the start's box. A user's rename that was stopped is taken back first.
void MendHalfMadeUsers();

// One record from a user folder, with its subfolders noted; the visitor's status.
i32 ProcessUserFolder(VolumeIndex volume, DirRef folder, UserVisitor visitor, void* data);

// The user list: a handle of UserRecords.
i32 UserListCount(Handle list);
UserRecord* UserListAt(Handle list, i32 index);
i32 AddToUserList(Handle list, const UserRecord& user);  // 0, or -1 after a report
void SortUserList(Handle list);                          // by name, collated
i32 IsUserNameTaken(Handle list, const char* name);      // 1 when a user has that name (case ignored)
// A new list of every user, sorted; null after a report naming the caller.
Handle MakeUserList(const char* caller);

// 1 when the record's folder is the program folder.
i32 IsProgramFolderUser(const UserRecord& user);

// A free folder name for a new user under USERS (out: at least 32 bytes),
// made only of the confined file-name helper's output and numbered when
// taken, checked at the length the volume will create; 0, or -1 when the
// name leaves nothing usable.
i32 MakeUserFolderName(VolumeIndex volume, DirRef folder, const char* userName, char* out);
