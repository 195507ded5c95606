// USER.VDN: the 55-byte header of a user folder (name, password field,
// access level, code), followed by the password hash block when the
// password is hashed.
#pragma once
#include "store/tables/current_user.h"

extern const char kUserFileName[];  // "USER.VDN"

// Reads the folder's USER.VDN into the record's header and hash; a read
// failure is reported and returned.
i32 ReadUserHeader(UserRecord* user);

// Writes the record's header (and hash block) as its folder's USER.VDN. A
// clear-text password still in the record is hashed first, so no write
// leaves one on disk. 0, or the status after a report.
i32 UpdateUserHeader(UserRecord user);

// Gives the record a new password (empty: none), hashed; 0 or -1.
i32 SetUserPassword(UserRecord* user, const char* password);

// 1 when the record has a password to ask for.
i32 UserHasPassword(const UserRecord& user);

// 1 when typed is the record's password; *wasClear is set when it matched
// a clear-text password of an older file.
i32 CheckUserPassword(const UserRecord& user, const char* typed, i32* wasClear);
