// A user's new name moves the user's folder under USERS to the new name and
// writes the new record as its USER.VDN; the record is the commit. Before
// the folder moves, its old and new names and its old USER.VDN are written
// to a file of the program's own in USERS (USERNAME.JNL): a refused change
// takes the rename back from it, and a start that finds it left before the
// new USER.VDN landed gives the folder its old name and record again and
// says so.
#pragma once
#include "store/tables/current_user.h"

// Saves the user's edited record over the listed one: a new name renames
// the user's folder (numbered when the name is another's), then USER.VDN is
// written; a failure takes the folder back to its old name. 0, or the
// status after a report naming the file.
i32 SaveUserSettings(const UserRecord& listed, UserRecord* edited);

// At the start, once USERS is there and before its users are read: takes
// back a rename that a crash stopped, noting what it put back for the
// start's box.
void MendStoppedUserRename();
