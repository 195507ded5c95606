/*
 * Switches multi-user administration on and off and runs the dialogs that list, add and edit
 * users. Administrate settles who may enter, has BeginAdministration make what the set-up lacks
 * when it comes from single-user mode, and then opens the list dialog. The user list travels with
 * that dialog as AdminData, and the row callbacks fetch it from there. Edits are made on copies of
 * a record, and a copy enters the list only after it has been saved to disk.
 */
#include "store/users/administration.h"

#include <cstdio>
#include <cstring>

#include "resources/message_numbers.h"
#include "store/records/user_header.h"
#include "store/tables/layer_lists.h"
#include "store/tables/map_list.h"
#include "store/tables/map_record.h"
#include "store/users/login.h"
#include "store/users/multi_user_setup.h"
#include "store/users/user_file.h"
#include "store/users/user_list.h"
#include "toolbox/dialogs/dialog_items.h"
#include "toolbox/dialogs/dialog_runner.h"
#include "toolbox/dialogs/list_dialog.h"
#include "toolbox/drawing/draw_shapes.h"
#include "toolbox/drawing/draw_text.h"
#include "toolbox/drawing/port_fonts.h"
#include "toolbox/files/directory_table.h"
#include "toolbox/files/folder_items.h"
#include "toolbox/files/paths.h"
#include "toolbox/files/safe_file_name.h"
#include "toolbox/files/volumes.h"
#include "toolbox/files/whole_file.h"
#include "toolbox/memory/alerts.h"
#include "toolbox/memory/tech_error.h"
#include "toolbox/text/collation.h"
#include "toolbox/text/resource_strings.h"

namespace {

// Reports name the operation the user knows, whichever of its steps failed.
constexpr const char* kAdminClickCaller = "AdminClick()";

char* Message(i16 n, char* buffer) { return GetMessageString(n, buffer); }

// Gives the record the default code and no password. Volume and folder stay zero, so the caller
// must set them before the record is saved.
void FillUserRecord(UserRecord* user, const char* name, i16 access) {
  memset(user, 0, sizeof *user);
  char code[256];
  snprintf(user->header.name, sizeof user->header.name, "%s", name);
  snprintf(user->header.code, sizeof user->header.code, "%s", Message(kUserCodeMessage, code));
  user->header.access = access;
}

// The named folder of the program folder: 1 and its ref when it exists.
i32 ProgramSubfolder(i16 message, DirRef* ref) {
  char name[256], path[MAX_PATH + 2];
  Message(message, name);
  if (!FolderExists(ProgramVolume(), ProgramFolder(), name) || !GetDirectoryFromID(ProgramFolder(), path)) return 0;
  snprintf(path + strlen(path), sizeof path - strlen(path), "%s\\", name);
  return GetIDFromDirectory(ref, path, 1);
}

// The subfolder, created; one that exists already will do unless mustBeNew.
i32 CreateSubfolder(VolumeIndex volume, DirRef parent, const char* name, DirRef* made, const char* caller,
                    i32 mustBeNew = 0) {
  char copy[256];
  snprintf(copy, sizeof copy, "%s", name);
  *made = kNoDirRef;
  i32 status = dircreate(volume, parent, copy, made);  // -1 also when it exists: the ref says
  // A failed status with a usable ref means that the folder was there before. With mustBeNew the
  // failure stands, so AddUser cannot take over a folder that belongs to another user.
  if (!mustBeNew && *made != kNoDirRef && *made != 0) status = 0;
  // Both 0 and kNoDirRef mean no folder. A zero status without a usable ref is turned into -1, so
  // callers that test only the status do not go on without a folder.
  if (status != 0 || *made == kNoDirRef || *made == 0) {
    ReportTechError(caller, "dircreate()", status ? status : -1);
    return status ? status : -1;
  }
  return 0;
}

// --- the user settings dialog ---

struct SettingsState {
  // The caller's record, written only when SettingsHit accepts OK.
  UserRecord* user;
  // Used to check that a changed name is free; the caller owns it.
  Handle users;
  // The choice shown by the two buttons, kept out of the record until OK. It starts as the
  // record's own access, which is 3 for the administrator.
  i16 access;
};

// Each access other than 1 shows as edit, the administrator's 3 included.
void ShowAccess(HWND dialog, i16 access) {
  SetItemValue(dialog, kUserSettingsBrowse, access == 1);
  SetItemValue(dialog, kUserSettingsEdit, access != 1);
}

// Runs at the start and again on each item message, so the button follows the name field as it is
// typed in or emptied.
void EnableSettingsOK(HWND dialog) {
  char name[256] = "";
  GetItemText(dialog, kUserSettingsName, name, sizeof name);
  EnableDialogItem(dialog, kUserSettingsOK, name[0] != 0);
}

i16 SettingsInit(HWND dialog, void* data) {
  SettingsState* state = (SettingsState*)data;
  SetDialogItemCString(dialog, kUserSettingsName, state->user->header.name);
  SetDialogItemCString(dialog, kUserSettingsCode, state->user->header.code);
  SetDialogItemCString(dialog, kUserSettingsPassword, "");  // a stored password is never shown
  // These limits agree with SettingsHit, which cuts the name at 31 characters and the code at 4,
  // and reads the password into 16 bytes with its NUL.
  SendMessageA(GetItemWindow(dialog, kUserSettingsName), EM_LIMITTEXT, 31, 0);
  SendMessageA(GetItemWindow(dialog, kUserSettingsPassword), EM_LIMITTEXT, 15, 0);
  SendMessageA(GetItemWindow(dialog, kUserSettingsCode), EM_LIMITTEXT, 4, 0);
  ShowAccess(dialog, state->access);
  EnableSettingsOK(dialog);
  // The record in the program folder starts in the password field and the others in the name
  // field; the range selects all of the text.
  SelIText(dialog, IsProgramFolderUser(*state->user) ? kUserSettingsPassword : kUserSettingsName, 0, 32767);
  return 0;
}

i16 SettingsHit(HWND dialog, i32 itemWord, i32, void* data) {
  SettingsState* state = (SettingsState*)data;
  i16 item = (i16)LOWORD(itemWord);
  // The high word is the notification code. A button click has code 0, while edit fields send
  // non-zero codes, for example when their text changes.
  WORD code = HIWORD(itemWord);
  if (item == kUserSettingsBrowse || item == kUserSettingsEdit) {
    if (code != 0) return 0;
    state->access = item == kUserSettingsBrowse ? 1 : 2;
    ShowAccess(dialog, state->access);
  }
  // Comes before the code test below, because typing in the name field arrives with a non-zero
  // code and would not get past it.
  EnableSettingsOK(dialog);
  if (code != 0) return 0;
  if (item == kUserSettingsCancel) return kUserSettingsCancel;
  if (item != kUserSettingsOK) return 0;
  char name[256] = "", password[16] = "", userCode[256] = "", text[256];
  GetItemText(dialog, kUserSettingsName, name, sizeof name);
  name[31] = 0;
  GetWindowTextA(GetItemWindow(dialog, kUserSettingsPassword), password, sizeof password);
  GetItemText(dialog, kUserSettingsCode, userCode, sizeof userCode);
  userCode[4] = 0;
  UserRecord* user = state->user;
  // An unchanged name is not looked up, because the user's own row in the list would make it count
  // as taken.
  if (CompareCollated(name, user->header.name, -1, 0) != 0 && IsUserNameTaken(state->users, name)) {
    SetUseAlertBox(1);
    StopAlert(Message(kNameTakenMessage, text));
    SetUseAlertBox(1);
    SelIText(dialog, kUserSettingsName, 0, 32767);
    return 0;
  }
  // The folder follows a new name when the record is saved (SaveUserSettings).
  UserRecord edited = *user;
  // The edits go into a copy, so a password that cannot be hashed leaves the caller's record as it
  // was and the dialog open.
  snprintf(edited.header.name, sizeof edited.header.name, "%s", name);
  snprintf(edited.header.code, sizeof edited.header.code, "%s", userCode);
  // The administrator's access stays 3, whatever the browse and edit buttons hold.
  if (user->header.access != 3) edited.header.access = state->access;
  // An empty field keeps the present password. The field opens empty for every user, so emptiness
  // cannot mean that the password is to be removed.
  if (password[0] && SetUserPassword(&edited, password) != 0) {
    SecureZeroMemory(password, sizeof password);
    ReportTechError("SettingsHit()", "HashPassword()", -1);
    return 0;
  }
  // A plain memset of a buffer that is not read again may be optimised away; SecureZeroMemory is
  // not.
  SecureZeroMemory(password, sizeof password);
  *user = edited;
  return kUserSettingsOK;
}

// --- the administrator dialog ---

// One opening of the administrator dialog; it travels on the dialog window.
struct AdminData {
  Handle users;  // the list the rows show, freed when the dialog closes
};

// The opening's user list; null for a window that is not the administrator dialog.
Handle UsersOf(HWND dialog) {
  const AdminData* data = static_cast<const AdminData*>(GetListDialogData(dialog));
  return data ? data->users : nullptr;
}

// Looks the record up again at each draw, so after a sort the rows only need to be redrawn.
void DrawAdminRow(HWND dialog, const Rect* row, i32 rowNumber) {
  Handle users = UsersOf(dialog);
  if (!users || rowNumber < 0 || rowNumber >= UserListCount(users)) return;
  const UserRecord* user = UserListAt(users, rowNumber);
  Rect nameColumn = GetItemRect(dialog, kAdministratorNameColumn);
  Rect accessColumn = GetItemRect(dialog, kAdministratorAccessColumn);
  Rect list = GetItemRect(dialog, kAdministratorList);
  char access[256];
  if (user->header.access == 1)
    Message(kBrowseMessage, access);
  else if (user->header.access == 2 || user->header.access == 3)
    Message(kEditMessage, access);
  else
    snprintf(access, sizeof access, "???");
  QDTextFont(3);
  QDTextSize(9);
  // The column items are placed in the dialog, so the list's left edge is taken off to get an
  // offset within the row. A column at 120 in a list at 20 is drawn 100 to the right of the row's
  // left edge.
  QDMoveTo((i16)(row->left + nameColumn.left - list.left), (i16)(row->bottom - 5));
  QDDrawString(user->header.name);
  QDMoveTo((i16)(row->left + accessColumn.left - list.left), (i16)(row->bottom - 5));
  QDDrawString(access);
  // Goes back to font 0 and size 12, so the row's font does not carry over to what is drawn next.
  QDTextFont(0);
  QDTextSize(12);
}

// text must hold 256 bytes; a row outside the list gives an empty string.
void AdminRowText(HWND dialog, i32 row, char* text) {
  Handle users = UsersOf(dialog);
  snprintf(text, 256, "%s", users && row >= 0 && row < UserListCount(users) ? UserListAt(users, row)->header.name : "");
}

// No row is chosen yet, and AdminClick enables the button when one is selected.
void AdminInit(HWND dialog, VListRec*) { EnableDialogItem(dialog, kAdministratorSettings, 0); }

// The row of the record after the list was sorted again.
i32 FindUserRow(Handle users, const UserRecord& user) {
  for (i32 i = 0; i < UserListCount(users); ++i) {
    const UserRecord* u = UserListAt(users, i);
    // Volume and folder identify a user here, since the name may be the very thing that was just
    // edited.
    if (u->volume == user.volume && u->folder == user.folder) return i;
  }
  return 0;
}

// Sorting can move the record, so its row is searched for again before it is selected and scrolled
// into view.
void ResortAdminList(Handle users, VListRec* list, const UserRecord& user) {
  SortUserList(users);
  VLSetSelect(FindUserRow(users, user), list);
  VLAutoScroll(list);
  VLUpdate(list);
}

i32 AdminSettings(HWND dialog, VListRec* list, i32 row) {
  Handle users = UsersOf(dialog);
  if (!users || row < 0 || row >= UserListCount(users)) return 0;
  // Working on a copy means that Cancel or a failed save leaves the listed record as it was.
  UserRecord user = *UserListAt(users, row);
  if (!UserSettingsDialog(&user, dialog, users)) return 0;
  // The save gets the listed record and the edited one side by side, so the listed one must not be
  // overwritten before this returns 0. The edited one goes in by pointer and is stored in the list
  // only afterwards, with whatever the save set in it.
  if (SaveUserSettings(*UserListAt(users, row), &user) != 0) return 0;
  *UserListAt(users, row) = user;
  // The administrator's own record is also the current user's, so the new name, code and hash must
  // reach CurrentUser at once. Copying the header replaces the access as well, which is why it is
  // set to 3 last.
  if (IsProgramFolderUser(user)) {
    EditCurrentUser().header = user.header;
    EditCurrentUser().hash = user.hash;
    EditCurrentUser().header.access = 3;
  }
  ResortAdminList(users, list, user);
  return 0;
}

i32 AdminNewUser(HWND dialog, VListRec* list) {
  Handle listed = UsersOf(dialog);
  if (!listed) return 0;
  UserRecord user;
  // Starts with browse access and an empty name, which keeps OK disabled until something is typed.
  FillUserRecord(&user, "", 1);
  if (!UserSettingsDialog(&user, dialog, listed)) return 0;
  // The folder and its user file are made first, so a user who could not be created does not
  // appear in the list.
  if (AddUser(&user) != 0) return 0;
  if (AddToUserList(listed, user) != 0) return 0;
  // The list gets its extra row before the sort, so that the new user's row number exists when it
  // is selected.
  VLAddRow(0, list);
  ResortAdminList(listed, list, user);
  return 0;
}

// The 1 goes back through AdminClick and closes the dialog; Cancel or a failed EndAdministration
// returns 0 and keeps it open. Access drops from 3 to 2 only once administration has really ended.
i32 AdminStop() {
  if (ShowAlert(kStopAdministrationAlert, nullptr)) return 0;  // item 1 is Cancel here
  if (EndAdministration() != 0) return 0;
  EditCurrentUser().header.access = 2;
  return 1;
}

}  // namespace

void MakeDefaultAdministrator(UserRecord* user) {
  char name[256], password[256];
  FillUserRecord(user, Message(kAdminNameMessage, name), 3);
  Message(kAdminPasswordMessage, password);
  // Cut to 15 characters, the most that the settings dialog accepts for a password.
  password[15] = 0;
  // Held in clear in memory only: the first write hashes it.
  snprintf(user->header.password, sizeof user->header.password, "%s", password);
  SecureZeroMemory(password, sizeof password);
  // The administrator's record lies in the program folder itself, while AddUser gives each other
  // user a subfolder.
  user->volume = ProgramVolume();
  user->folder = ProgramFolder();
}

// Access 3 selects a dialog template of its own, but both templates share the same two handlers.
// Returns 1 after an accepted OK, and 0 with the record unchanged otherwise.
i32 UserSettingsDialog(UserRecord* user, HWND parent, Handle users) {
  SettingsState state = {user, users, user->header.access};
  i16 result = RunModalDialog(user->header.access == 3 ? kAdminSettingsDialog : kUserSettingsDialog, parent, &state,
                              SettingsInit, SettingsHit);
  return result == kUserSettingsOK;
}

// Returns 1 to close the dialog and 0 to keep it open.
i32 AdminClick(HWND dialog, VListRec* list, i16 item, i32* selectedRow, i32 doubleClick) {
  SetUseAlertBox(1);
  if (item == kAdministratorList) {
    EnableDialogItem(dialog, kAdministratorSettings, *selectedRow >= 0);
    if (!doubleClick || *selectedRow < 0) return 0;
    // A double click on a row goes on as if the Settings button had been pressed, while a single
    // click only updates whether that button is enabled.
    item = kAdministratorSettings;
  }
  switch (item) {
    case kAdministratorDone: return 1;
    case kAdministratorSettings: return AdminSettings(dialog, list, *selectedRow);
    case kAdministratorNewUser: return AdminNewUser(dialog, list);
    case kAdministratorStop: return AdminStop();
    default: return 0;
  }
}

// Without a users folder the whole job goes to SetUpMultiUserMode. Otherwise this fills gaps in
// order: the administrator's user file, the administrator's map name, and the guest's folder and
// user file. Parts that are already there are kept, so it can be run again after a set-up that
// stopped part way.
i32 BeginAdministration() {
  char usersName[256];
  // Entering multi-user mode is one step; a multi-user start only makes what is missing.
  if (!FolderExists(ProgramVolume(), ProgramFolder(), Message(kUsersFolderMessage, usersName)))
    return SetUpMultiUserMode();
  if (!ItemExists(ProgramVolume(), ProgramFolder(), kUserFileName)) {
    UserRecord admin;
    MakeDefaultAdministrator(&admin);
    i32 status = UpdateUserHeader(admin);
    if (status != 0) return status;
  }
  char name[256], folder[256];
  i32 status = RenameUserMap(Message(kAdminMapNameMessage, name), Message(kAdminMapFolderMessage, folder));
  if (status != 0) return status;
  VolumeIndex volume = ProgramVolume();
  DirRef users = kNoDirRef;
  if (!ProgramSubfolder(kUsersFolderMessage, &users)) {
    status =
        CreateSubfolder(volume, ProgramFolder(), Message(kUsersFolderMessage, name), &users, "BeginAdministration()");
    if (status != 0) return status;
  }
  Message(kGuestFolderMessage, name);
  // A GUEST folder that an earlier set-up left without its USER.VDN gets it now.
  DirRef guestFolder = kNoDirRef;
  if (!FolderExists(volume, users, name)) {
    status = CreateSubfolder(volume, users, name, &guestFolder, "BeginAdministration()");
    if (status != 0) return status;
  } else {
    char path[MAX_PATH + 2];
    if (!GetDirectoryFromID(users, path)) return 0;
    snprintf(path + strlen(path), sizeof path - strlen(path), "%s\\", name);
    // A guest folder that holds its user file is complete, so nothing remains to be done and the
    // result is 0.
    if (!GetIDFromDirectory(&guestFolder, path, 1) || ItemExists(volume, guestFolder, kUserFileName)) return 0;
  }
  {
    UserRecord guest;
    FillUserRecord(&guest, Message(kGuestNameMessage, name), 1);
    // FillUserRecord zeroed the record, so the place has to be set between that call and the
    // write.
    guest.volume = volume;
    guest.folder = guestFolder;
    status = UpdateUserHeader(guest);
    if (status != 0) return status;
  }
  return 0;
}

i32 Administrate() {
  if (IsSingleUserMode()) {
    UserRecord admin;
    MakeDefaultAdministrator(&admin);
    DirRef stopped = kNoDirRef;
    // A stopped users folder shows that administration was in use before, so it is resumed with
    // the users it had and not begun anew.
    if (ProgramSubfolder(kStoppedUsersFolderMessage, &stopped)) {
      if (ShowAlert(kResumeAdministrationAlert, nullptr)) return 0;  // item 1 is Cancel
      // Replaces the default record with the stored one, so that the password asked for next is
      // the administrator's own. A user file that exists but cannot be read ends the attempt.
      if (ItemExists(ProgramVolume(), ProgramFolder(), kUserFileName) && ReadUserHeader(&admin) != 0) return 0;
      admin.header.access = 3;
      // Asked before ResumeAdministration, so a wrong password or Cancel changes nothing on disk.
      if (!PasswordDialog(&admin, nullptr)) return 0;
      if (ResumeAdministration() != 0) return 0;
    } else {
      if (ShowAlert(kBeginAdministrationAlert, nullptr)) return 0;
      if (!PasswordDialog(&admin, nullptr)) return 0;
    }
    // Runs after a resume too, to add whatever the resumed set-up lacks.
    i32 status = BeginAdministration();
    if (status != 0) return status;
    // The first write of the default record turns its clear password into a hash, so the file is
    // read back to give the current user that hash.
    if (ItemExists(ProgramVolume(), ProgramFolder(), kUserFileName)) ReadUserHeader(&admin);
    EditCurrentUser().header = admin.header;
    EditCurrentUser().hash = admin.hash;
    EditCurrentUser().header.access = 3;
  } else if (!(IsProgramFolderUser(CurrentUser) && UserAccess() == 3)) {
    // The menu item is disabled for other users; a call from anywhere else is refused here too.
    StopAlert("Only the administrator can change the users.");
    return -1;
  }
  AdminData data = {MakeUserList("Administrate()")};
  if (!data.users) return -1;
  i16 out = -1;
  ListDialogSetup listDialog;
  listDialog.templateNumber = kAdministratorDialog;
  listDialog.listItem = kAdministratorList;
  listDialog.rowCount = UserListCount(data.users);
  listDialog.init = AdminInit;
  listDialog.rowText = AdminRowText;
  listDialog.drawRow = DrawAdminRow;
  listDialog.hit = AdminClick;
  listDialog.keepOK = 1;
  listDialog.outItem = &out;
  // The dialog gets the address of a local, which works because the list is in use only until
  // ListDialog returns; the handle is freed after that.
  listDialog.data = &data;
  ListDialog(listDialog);
  DisposeHandle(data.users);
  return 0;
}

i32 AddUser(UserRecord* user) {
  VolumeIndex volume = kNoVolume;
  DirRef users = kNoDirRef;
  if (GetUserFolderInfo(&volume, &users, 1) != 0) return -1;
  char folderName[32];
  if (MakeUserFolderName(volume, users, user->header.name, folderName) != 0) {
    ReportTechError(kAdminClickCaller, "dircreate()", -1);
    return -1;
  }
  DirRef made = kNoDirRef;
  i32 status = CreateSubfolder(volume, users, folderName, &made, kAdminClickCaller, 1);
  if (status != 0) return status;
  // The place goes into a copy, and the caller's record receives it only when the user file has
  // been written. A failed add leaves that record as it came in.
  UserRecord added = *user;
  added.volume = volume;
  added.folder = made;
  status = UpdateUserHeader(added);
  if (status != 0) {
    // A folder without its USER.VDN is no user: it goes, so that a retry
    // gets the same folder name.
    hdelete(volume, users, folderName);
    return status;
  }
  *user = added;
  return 0;
}

i32 RenameUserMap(const char* mapName, const char* folderName) {
  for (i32 i = 0; MapList && i < MapCount; ++i) {
    MapRecord* map = EditMapAt(i);
    // Only the first map with a negative ID is renamed, since the loop returns after handling it.
    // Without such a map the result is 0.
    if (map->mapID >= 0) continue;
    // The folder and its NAME.MAP change as one: a NAME.MAP that cannot be
    // written takes the folder back to its old name and the record its old map name.
    char oldName[sizeof map->name], oldFolder[MAX_PATH + 1] = "";
    snprintf(oldName, sizeof oldName, "%s", map->name);
    GetFolderName(map->volume, map->folder, 0, oldFolder);
    // A folder that has the name already (a set-up stopped after the rename)
    // keeps it rather than being numbered.
    i32 status = CompareCollated(oldFolder, folderName, -1, 0) == 0 ? 0 : RenameFolder(map->volume, map->folder, folderName);
    if (status != 0) {
      ReportTechError("RenameUserMap()", "RenameFolder()", status);
      return status;
    }
    snprintf(map->name, sizeof map->name, "%s", mapName);
    status = SaveMapRecord(i);
    if (status != 0) {
      // Fetched again, as a pointer into the map table need not stay valid across the save.
      map = EditMapAt(i);
      snprintf(map->name, sizeof map->name, "%s", oldName);
      // With an empty oldFolder there is no name to go back to. The status returned is still that
      // of the failed save.
      if (oldFolder[0]) RenameFolder(map->volume, map->folder, oldFolder);
    }
    return status;
  }
  return 0;
}

i32 AddUserFolderIfMissing(const char* name, DirRef* ref) {
  // Both 0 and kNoDirRef mean that the folder is not known yet; with another ref there is nothing
  // to do.
  if (*ref != 0 && *ref != kNoDirRef) return 0;
  i32 status = CreateSubfolder(CurrentUser.volume, CurrentUser.folder, name, ref, "AddUserFolderIfMissing()");
  if (status != 0) return status;
  char userMap[256], adminMap[256];
  Message(kMsgUserMapFolder, userMap);
  Message(kAdminMapFolderMessage, adminMap);
  // Only the user's map folder and the administrator's map folder go on to get a NAME.MAP; for
  // other names the folder alone is enough.
  if (CompareCollated(name, userMap, -1, 0) != 0 && CompareCollated(name, adminMap, -1, 0) != 0) return 0;
  if (ItemExists(CurrentUser.volume, *ref, kNameDotMapFile)) return 0;  // a map of its own already
  MapRecord map = {};
  DefaultMapRecordHead(&map);
  char text[256];
  // The map's name depends on who it is for: a fixed text in single-user mode, another for the
  // guest, and otherwise the user's name with a suffix, cut to the field's size.
  if (IsSingleUserMode()) {
    Message(kSingleUserMapMessage, map.name);
  } else if (CompareCollated(CurrentUser.header.name, Message(kGuestNameMessage, text), -1, 0) == 0) {
    Message(kGuestMapMessage, map.name);
  } else {
    snprintf(map.name, sizeof map.name, "%s%s", CurrentUser.header.name, Message(kOwnMapSuffixMessage, text));
  }
  uint8_t bytes[kNameDotMapSize];
  // The file is built from this local record because SaveMapRecord works on a row of the map
  // table, and this map has not been given one here.
  MapRecordToDisk(map, bytes);
  FileContents contents;
  contents.volume = CurrentUser.volume;
  contents.folder = *ref;
  contents.name = kNameDotMapFile;
  contents.creator = kVeldranCreator;
  contents.type = kMapFileType;
  contents.buffer = bytes;
  contents.count = kNameDotMapSize;
  status = WriteFileContents(contents);
  if (status != 0) ReportTechError("AddUserFolderIfMissing()", "WriteFileContents()", status);
  return status;
}

i32 AddVELDRANFolderIfMissing(const char* name, DirRef* ref) {
  // mustBeNew is left at 0, so a folder that exists already counts as success and ref receives it.
  return CreateSubfolder(ProgramVolume(), ProgramFolder(), name, ref, "AddVELDRANFolderIfMissing()");
}
