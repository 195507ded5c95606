// Administration of a multi-user installation: entering and leaving
// multi-user mode (USERS and USERSX), the administrator dialog with its
// user settings, and the standard folders of the user and the program.
#pragma once
#include <windows.h>

#include "resources/resource.h"
#include "store/tables/current_user.h"
#include "store/users/mode_switch.h"
#include "store/users/user_rename.h"
#include "toolbox/dialogs/vlist.h"
#include "toolbox/memory/memory.h"

// File > Administrator...: for the administrator, or in single-user mode,
// which it turns into multi-user mode first. 0, or a status after a report.
i32 Administrate();

// Sets up multi-user mode: the administrator's USER.VDN, USERS, GUEST.
i32 BeginAdministration();

// The item handler of the administrator dialog; 1 ends the dialog.
i32 AdminClick(HWND dialog, VListRec* list, i16 item, i32* selectedRow, i32 doubleClick);

// The user's settings: 1 when OK closed the dialog (the record changed).
i32 UserSettingsDialog(UserRecord* user, HWND parent, Handle users);

// Adds a user: a new folder under USERS named after the user, holding the
// record's USER.VDN; the record gets the folder. A USER.VDN that cannot be
// written takes the folder away again. 0, or the status after a report.
i32 AddUser(UserRecord* user);

// Renames the user's own map and its folder, then saves the maps.
i32 RenameUserMap(const char* mapName, const char* folderName);

// The administrator's record before the administrator's USER.VDN exists.
void MakeDefaultAdministrator(UserRecord* user);

// The named subfolder of the user's folder when *ref is still 0, created
// when missing; for the map folder with its NAME.MAP. 0 or a status.
i32 AddUserFolderIfMissing(const char* name, DirRef* ref);
// The named subfolder of the program folder, created when missing; 0 or -1.
i32 AddVELDRANFolderIfMissing(const char* name, DirRef* ref);
