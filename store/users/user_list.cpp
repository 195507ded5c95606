/*
 * Turns each folder under USERS, and then the program folder, into a UserRecord and hands it to a
 * visitor; the user list is a handle that one such visitor fills, sorted afterwards by collated
 * name. The folder enumeration's callbacks receive only the item, so the rest of their state
 * passes through file-level pointers that hold good only while an enumeration runs.
 * MendHalfMadeUsers goes over the same USERS folders and deletes those whose user file never
 * arrived. MakeUserFolderName picks the folder name for a user by testing candidates against what
 * is already there.
 */
#include "store/users/user_list.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "resources/message_numbers.h"
#include "store/tables/load_mends.h"
#include "store/users/user_file.h"
#include "store/users/user_rename.h"
#include "toolbox/files/directory_table.h"
#include "toolbox/files/folder_items.h"
#include "toolbox/files/paths.h"
#include "toolbox/files/safe_file_name.h"
#include "toolbox/files/volumes.h"
#include "toolbox/memory/status.h"
#include "toolbox/memory/tech_error.h"
#include "toolbox/text/collation.h"
#include "toolbox/text/resource_strings.h"

namespace {

struct UserWalk {
  UserVisitor visitor;
  void* data;
};

// Points at a local of ProcessUserFolder while that function enumerates a folder;
// NoteUserSubfolder writes through it unchecked, so it must not run at any other time.
UserRecord* gUserBeingBuilt = nullptr;

// The last component of a folder item's path, without its trailing backslash.
void LastComponent(const char* path, char* out) {
  char copy[520];
  snprintf(copy, sizeof copy, "%s", path);
  size_t len = strlen(copy);
  // The trailing backslash goes first, or strrchr would find it and the result would be empty:
  // "USERS\ANN\" becomes "USERS\ANN" and then "ANN".
  if (len && copy[len - 1] == '\\') copy[--len] = 0;
  const char* slash = strrchr(copy, '\\');
  snprintf(out, 256, "%s", slash ? slash + 1 : copy);
}

i32 AcceptAnyFolderItem(FolderItem*) { return 1; }

i32 NoteUserSubfolder(FolderItem* item) {
  size_t len = strlen(item->name);
  if (len == 0 || item->name[len - 1] != '\\') return 0;  // files are not subfolders
  char last[256], name[256];
  LastComponent(item->name, last);
  // Two of these names fill the same mapFolder field, so in a folder holding both, the one
  // enumerated last is kept.
  const struct {
    i16 message;
    DirRef UserRecord::*field;
  } kNames[] = {{kViewsFolderMessage, &UserRecord::viewsFolder},
                {kSearchesFolderMessage, &UserRecord::searchesFolder},
                {kMsgUserMapFolder, &UserRecord::mapFolder},
                {kAdminMapFolderMessage, &UserRecord::mapFolder}};
  for (const auto& n : kNames)
    if (CompareCollated(last, GetMessageString(n.message, name), -1, 0) == 0) gUserBeingBuilt->*n.field = item->folder;
  return 0;
}

UserWalk* gWalk = nullptr;

i32 UserFolderItem(FolderItem* item) {
  size_t len = strlen(item->name);
  if (len == 0 || item->name[len - 1] != '\\') return 0;
  return ProcessUserFolder(item->volume, item->folder, gWalk->visitor, gWalk->data);
}

int CompareUsers(const UserRecord& a, const UserRecord& b) {
  // Must be a strict "less than" for std::stable_sort: two equal names give false both ways round.
  return CompareCollated(a.header.name, b.header.name, -1, 0) < 0;
}

i32 AddListVisitor(UserRecord* user, void* list) { return AddToUserList((Handle)list, *user); }

}  // namespace

i32 GetUserFolderInfo(VolumeIndex* volume, DirRef* folder, i32 report) {
  char name[256], path[MAX_PATH + 2];
  GetMessageString(kUsersFolderMessage, name);
  DirRef ref = kNoDirRef;
  // The 2 counts the backslash and the NUL added below: with MAX_PATH at 260 the buffer has 262
  // bytes, so path and name may take 260 together. The name is appended directly, so the path has
  // to end in a backslash already.
  if (!GetDirectoryFromID(ProgramFolder(), path) || strlen(path) + strlen(name) + 2 > sizeof path ||
      !FolderExists(ProgramVolume(), ProgramFolder(), name)) {
    if (report) ReportTechError("GetUserFolderInfo()", "GetFolderID()", -1);
    return -1;
  }
  strcat(path, name);
  strcat(path, "\\");
  if (!GetIDFromDirectory(&ref, path, 1)) {
    if (report) ReportTechError("GetUserFolderInfo()", "GetFolderID()", -1);
    return -1;
  }
  *volume = ProgramVolume();
  *folder = ref;
  return 0;
}

i32 ForEachUser(UserVisitor visitor, void* data) {
  VolumeIndex volume = kNoVolume;
  DirRef users = kNoDirRef;
  // Without USERS the administrator is not visited either, so MakeUserList then returns an empty
  // list, not null.
  if (GetUserFolderInfo(&volume, &users, 0) != 0) return 0;
  UserWalk walk = {visitor, data};
  // Kept and put back so that a visitor may itself call ForEachUser without the outer walk losing
  // its visitor.
  UserWalk* outer = gWalk;
  gWalk = &walk;
  i32 status = ForEachItemInFolder(volume, users, nullptr, UserFolderItem, nullptr);
  gWalk = outer;
  if (status != 0) return status;
  return ProcessUserFolder(ProgramVolume(), ProgramFolder(), visitor, data);
}

namespace {

std::vector<std::string>* gNames = nullptr;
i32 KeepItemName(FolderItem* item) {
  gNames->push_back(item->name);
  return 0;
}

// The names are copied out before anything is done with them, so MendHalfMadeUsers deletes items
// only after the enumeration has ended.
std::vector<std::string> ItemsOf(VolumeIndex volume, DirRef folder) {
  std::vector<std::string> names;
  gNames = &names;
  ForEachItemInFolder(volume, folder, nullptr, KeepItemName, nullptr);
  gNames = nullptr;
  return names;
}

// A temporary the whole-file writer makes beside the file it replaces.
bool IsWriterTemporary(const std::string& name) {
  // "vw" and ".tmp" make six characters, so at least one more must stand between them: "VW1.TMP"
  // matches, "vw.tmp" does not.
  return name.size() > 6 && _strnicmp(name.c_str(), "vw", 2) == 0 &&
         _stricmp(name.c_str() + name.size() - 4, ".tmp") == 0;
}

}  // namespace

void MendHalfMadeUsers() {
  // Must come first: it can write a missing USER.VDN back from the rename's journal, and the loop
  // below could otherwise take that user's folder for a half-made one.
  MendStoppedUserRename();
  VolumeIndex volume = kNoVolume;
  DirRef users = kNoDirRef;
  if (GetUserFolderInfo(&volume, &users, 0) != 0) return;
  for (const std::string& sub : ItemsOf(volume, users)) {
    if (sub.empty() || sub.back() != '\\') continue;
    DirRef folder = kNoDirRef;
    if (GetIDFromDirectory(&folder, sub.c_str(), 1) != 1 || ItemExists(volume, folder, kUserFileName)) continue;
    std::vector<std::string> inside = ItemsOf(volume, folder);
    // Starts true, so an empty folder is removed too, while a single other item, a subfolder
    // included, keeps the folder and its contents.
    bool onlyTemporaries = true;
    for (const std::string& name : inside) onlyTemporaries = onlyTemporaries && IsWriterTemporary(name);
    if (!onlyTemporaries) continue;
    for (const std::string& name : inside) hdelete(volume, folder, name.c_str());
    // Without its final backslash "USERS\ANN\" gives the leaf "ANN"; with it the leaf would be
    // empty.
    std::string path = sub.substr(0, sub.size() - 1);
    std::string leaf = path.substr(path.rfind('\\') + 1);
    if (hdelete(volume, users, leaf.c_str()) == 0)
      NoteLoadMend(nullptr, path.c_str(),
                   "A user was being added when the program stopped, before the user's USER.VDN was written: the "
                   "empty folder was removed.");
  }
}

i32 ProcessUserFolder(VolumeIndex volume, DirRef folder, UserVisitor visitor, void* data) {
  UserRecord user = {};
  user.volume = volume;
  user.folder = folder;
  if (ReadUserHeader(&user) != 0) return 0;
  UserRecord* outer = gUserBeingBuilt;
  gUserBeingBuilt = &user;
  i32 status = ForEachItemInFolder(volume, folder, nullptr, NoteUserSubfolder, AcceptAnyFolderItem);
  gUserBeingBuilt = outer;
  if (status != 0) {
    ReportTechError("ProcessUserFolder()", "ForEachItemInFolder()", status);
    return status;
  }
  // The record is a local of this function: a visitor that wants to keep it must copy it, as
  // AddToUserList does.
  return visitor(&user, data);
}

i32 UserListCount(Handle list) { return list ? GetHandleSize(list) / (i32)sizeof(UserRecord) : 0; }

// Points straight into the handle's block with no range check; don't hold it across AddToUserList,
// which resizes that block.
UserRecord* UserListAt(Handle list, i32 index) { return (UserRecord*)*list + index; }

i32 AddToUserList(Handle list, const UserRecord& user) {
  // Taken before the resize, so it is also the index of the new slot: with 3 records the handle
  // grows to 4 and index 3 is written.
  i32 count = UserListCount(list);
  MySetHandleSize(list, (count + 1) * (i32)sizeof(UserRecord));
  if (MemError() != 0) {
    ReportTechError("AddToUserList()", "MySetHandleSize()", MemError());
    return -1;
  }
  *UserListAt(list, count) = user;
  return 0;
}

void SortUserList(Handle list) {
  UserRecord* first = UserListAt(list, 0);
  // Stable, so users whose names collate as equal stay in the order of the walk.
  std::stable_sort(first, first + UserListCount(list), CompareUsers);
}

i32 IsUserNameTaken(Handle list, const char* name) {
  for (i32 i = 0; i < UserListCount(list); ++i)
    if (CompareCollated(UserListAt(list, i)->header.name, name, -1, 0) == 0) return 1;
  return 0;
}

Handle MakeUserList(const char* caller) {
  Handle list = MyNewHandle(0);
  if (!list) {
    ReportTechError(caller, "MyNewHandle()", memFullErr);
    return nullptr;
  }
  // A walk that fails part-way gives no list at all: the records gathered so far are disposed of
  // with the handle. On success the handle passes to the caller.
  if (ForEachUser(AddListVisitor, list) != 0) {
    DisposeHandle(list);
    return nullptr;
  }
  SortUserList(list);
  return list;
}

i32 IsProgramFolderUser(const UserRecord& user) {
  return user.volume == ProgramVolume() && user.folder == ProgramFolder();
}

i32 MakeUserFolderName(VolumeIndex volume, DirRef folder, const char* userName, char* out) {
  // dircreate keeps 255 characters on a volume of long names and 8 on
  // others; the name tested is the one it will create.
  const i32 limit = HasLongFileNames(volume) ? 31 : 8;
  char base[32];
  char cut[32];
  snprintf(cut, sizeof cut, "%.*s", (int)limit, userName ? userName : "");
  if (MakeSafeFileName(cut, base, sizeof base) != 0) return -1;
  base[limit] = 0;
  snprintf(out, 32, "%s", base);
  for (i32 n = 2; n <= 99 && ItemExists(volume, folder, out); ++n) {
    char number[4];
    snprintf(number, sizeof number, "%d", (int)n);
    // Two places are kept for the number even when it has one digit: at a limit of 8, a base
    // "Margaret" is cut to 6 characters and gives "Margar2" up to "Margar99", while "Ann" simply
    // becomes "Ann2".
    i32 keep = std::min<i32>((i32)strlen(base), limit - 2);
    snprintf(out, 32, "%.*s%s", (int)keep, base, number);
  }
  return 0;
}
