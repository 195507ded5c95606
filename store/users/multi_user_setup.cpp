/*
 * Switches the program from single-user to multi-user mode as one journalled change, and undoes a
 * switch that failed or was cut short. SetUpMultiUserMode records the old state, writes it as the
 * journal, then makes the administrator's file, the guest's folder under the staging name and the
 * renamed map; the rename of the staging folder commits it all. A refused step leads to the
 * take-back in the same call. MendStoppedMultiUserSetUp does the same work at a start, with only
 * the journal and the disk to go by, and has to run before the maps are loaded.
 */
#include "store/users/multi_user_setup.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "resources/message_numbers.h"
#include "store/tables/current_user.h"
#include "store/tables/journal_bytes.h"
#include "store/tables/layer_lists.h"
#include "store/tables/load_mends.h"
#include "store/tables/map_list.h"
#include "store/tables/map_record.h"
#include "store/tables/map_table.h"
#include "store/tables/whole_file_bytes.h"
#include "store/users/administration.h"
#include "store/users/own_map_before.h"
#include "store/users/user_file.h"
#include "toolbox/files/directory_table.h"
#include "toolbox/files/folder_items.h"
#include "toolbox/files/paths.h"
#include "toolbox/files/volumes.h"
#include "toolbox/files/whole_file.h"
#include "toolbox/memory/memory.h"
#include "toolbox/memory/tech_error.h"
#include "toolbox/text/resource_strings.h"

namespace {

constexpr char kStagingFolder[] = "USERSNEW";
constexpr char kJournalFile[] = "USERS.JNL";
constexpr char kJournalMagic[8] = {'V', 'L', 'D', 'U', 'J', 'N', 'L', '1'};
constexpr char kBelowProgram[] = ".\\";
constexpr const char* kCaller = "BeginAdministration()";

// What the set-up changes, as it was before.
struct SetUpRecord {
  bool adminMade = false;  // the administrator's USER.VDN is the set-up's own
  OwnMapBefore map;        // the user's own map
};

std::string Message(i16 n) {
  char text[256];
  return GetMessageString(n, text);
}

std::string ProgramFolderPath() {
  char path[600] = "";
  GetDirectoryFromID(ProgramFolder(), path);
  return path;
}

std::string ProgramItemPath(const char* name) {
  char path[600] = "";
  MakeFullPath(ProgramVolume(), ProgramFolder(), name, path);
  return path;
}

// The layout is eight bytes of magic, one flag byte, three fields each led by a four-byte size
// (map folder, NAME.MAP, planned folder name) and the check value. ParseJournal reads by the same
// offsets and order, so the two must be changed together.
std::string JournalBytes(const SetUpRecord& rec) {
  std::string out(kJournalMagic, 8);
  out.push_back(rec.adminMade ? 1 : 0);
  // A folder below the program's by a path from it, so the record follows the program's folder.
  const std::string own = ProgramFolderPath();
  std::string stored = rec.map.mapFolder;
  if (!own.empty() && _strnicmp(stored.c_str(), own.c_str(), own.size()) == 0)
    stored = kBelowProgram + stored.substr(own.size());
  PutJournalU32(&out, (uint32_t)stored.size());
  out += stored;
  PutJournalU32(&out, (uint32_t)rec.map.nameDotMap.size());
  out += rec.map.nameDotMap;
  PutJournalBytes(&out, rec.map.renamedLeaf);
  // The check value is worked out before it is appended, so it covers everything in front of it
  // and not itself.
  PutJournalU32(&out, JournalCheck(out));
  return out;
}

bool ParseJournal(const std::string& in, SetUpRecord* rec) {
  // The smallest journal has 21 bytes: 8 of magic, 1 flag, two empty fields of 4 size bytes each,
  // and 4 of check value. Testing this first keeps the subtraction below from wrapping and makes
  // body[8] exist.
  if (in.size() < 8 + 1 + 12 || memcmp(in.data(), kJournalMagic, 8) != 0) return false;
  const std::string body = in.substr(0, in.size() - 4);
  if (GetJournalU32(in, in.size() - 4) != JournalCheck(body)) return false;
  rec->adminMade = body[8] != 0;
  size_t at = 9;
  std::string stored;
  if (!GetJournalBytes(body, &at, &stored) || !GetJournalBytes(body, &at, &rec->map.nameDotMap)) return false;
  // A journal of an earlier run ends there: its folder took the plain name.
  rec->map.renamedLeaf.clear();
  if (at < body.size() && !GetJournalBytes(body, &at, &rec->map.renamedLeaf)) return false;
  // Bytes beyond the last field mean another layout, and the journal is refused even though its
  // check value matched.
  if (at != body.size()) return false;
  // Undoes the shortening of JournalBytes with the program's folder as it is now, so a journal
  // moved along with that folder still points at the right map.
  rec->map.mapFolder = stored.compare(0, 2, kBelowProgram) == 0 ? ProgramFolderPath() + stored.substr(2) : stored;
  return true;
}

void DeleteJournal() {
  if (ItemExists(ProgramVolume(), ProgramFolder(), kJournalFile)) hdelete(ProgramVolume(), ProgramFolder(), kJournalFile);
}

// The folder walk hands its callback just the item, so the list to fill is reached through this
// pointer. It is set only for the length of one walk; RemoveSetUpFolder clears it before it calls
// itself, so nested walks don't mix their names.
std::vector<std::string>* gNames = nullptr;
i32 KeepItemName(FolderItem* item) {
  gNames->push_back(item->name);
  return 0;
}

// Removes the folder (a full path with its backslash) and what it holds,
// a level of subfolders deep, as the set-up makes it. 0 when it is gone.
i32 RemoveSetUpFolder(const std::string& path, int depth) {
  DirRef folder = kNoDirRef;
  if (GetIDFromDirectory(&folder, path.c_str(), 1) != 1) return -1;
  const VolumeIndex volume = GetPathVolume(path.c_str());
  // The names are gathered first and deleted afterwards, so the folder doesn't change while it is
  // being walked.
  std::vector<std::string> names;
  gNames = &names;
  ForEachItemInFolder(volume, folder, nullptr, KeepItemName, nullptr);
  gNames = nullptr;
  i32 status = 0;
  for (const std::string& name : names) {
    // A name ending in a backslash is a subfolder, and is passed on as a full path. Called with
    // depth 1, the function empties USERSNEW and the guest's folder in it; a folder deeper still
    // is left alone and makes the result -1.
    if (!name.empty() && name.back() == '\\') {
      if (depth <= 0 || RemoveSetUpFolder(name, depth - 1) != 0) status = -1;
      continue;
    }
    const std::string leaf = name.substr(name.rfind('\\') + 1);
    if (hdelete(volume, folder, leaf.c_str()) != 0) status = -1;
  }
  // One item that stays keeps the folder too, though the loop has gone on to delete the others.
  if (status != 0) return status;
  const std::string trimmed = path.substr(0, path.size() - 1);
  const std::string parentPath = trimmed.substr(0, trimmed.rfind('\\') + 1);
  DirRef parent = kNoDirRef;
  if (GetIDFromDirectory(&parent, parentPath.c_str(), 1) != 1) return -1;
  return hdelete(volume, parent, trimmed.substr(parentPath.size()).c_str());
}

// A new folder of the parent; a report naming it when it cannot be made.
i32 MakeSetUpFolder(VolumeIndex volume, DirRef parent, const char* name, DirRef* made) {
  char copy[64];
  snprintf(copy, sizeof copy, "%s", name);
  *made = kNoDirRef;
  i32 status = dircreate(volume, parent, copy, made);
  // A status of 0 without a usable folder reference counts as a failure as well, and is returned
  // as -1 so that the caller never goes on with it.
  if (status == 0 && *made != kNoDirRef && *made != 0) return 0;
  char path[600] = "";
  MakeFullPath(volume, parent, name, path);
  ReportTechErrorForFile(kCaller, "dircreate()", status ? status : -1, path);
  return status ? status : -1;
}

}  // namespace

i32 SetUpMultiUserMode() {
  const VolumeIndex volume = ProgramVolume();
  const DirRef program = ProgramFolder();
  SetUpRecord rec;
  // True only when there is no USER.VDN yet. The take-back deletes that file on the strength of
  // this flag, so one that was there before must never set it.
  rec.adminMade = !ItemExists(volume, program, kUserFileName);
  const i32 mapIndex = OwnMapIndex();
  rec.map = RecordOwnMap(mapIndex);
  // A journal an earlier set-up of this run left, its take-back unfinished,
  // holds what was there before that set-up: still the state to go back to.
  std::string leftBytes;
  SetUpRecord left;
  if (ItemExists(volume, program, kJournalFile) && ReadWholeFileBytes(volume, program, kJournalFile, &leftBytes) &&
      ParseJournal(leftBytes, &left)) {
    // If the earlier set-up made USER.VDN and could not delete it, the file exists now and the
    // test above says false; the flag from the left journal keeps it known as the set-up's own.
    rec.adminMade = rec.adminMade || left.adminMade;
    // Folder and NAME.MAP are taken over as a pair, since the take-back writes the one into the
    // other. Without a map of the user's own in the table there is nothing to put them back to.
    if (mapIndex >= 0 && !left.map.mapFolder.empty()) {
      rec.map.mapFolder = left.map.mapFolder;
      rec.map.nameDotMap = left.map.nameDotMap;
    }
  }
  // Has to follow the merge, because it looks at the recorded folder, and precede JournalBytes, so
  // that the planned name gets into the journal.
  PlanOwnMapFolderName(mapIndex, Message(kAdminMapFolderMessage), &rec.map);
  // A set-up's folder that a stopped set-up left and the start could not remove.
  const std::string stagingPath = ProgramItemPath(kStagingFolder) + "\\";
  // Nothing has been changed at this point, so a failure returns at once and leaves an older
  // journal as it was.
  if (FolderExists(volume, program, kStagingFolder) && RemoveSetUpFolder(stagingPath, 1) != 0) {
    ReportTechErrorForFile(kCaller, "hdelete()", -1, stagingPath.c_str());
    return -1;
  }
  // This write must succeed before the first change is made. If it fails there is nothing to take
  // back, and the status is simply returned.
  i32 status = WriteWholeFileBytes(volume, program, kJournalFile, kMapFileType, JournalBytes(rec));
  if (status != 0) {
    const std::string named = ProgramItemPath(kJournalFile) + "\r\n(the record of the set-up of multi-user mode)";
    ReportTechErrorForFile(kCaller, "WriteFileContents()", status, named.c_str());
    return status;
  }
  if (rec.adminMade) {
    UserRecord admin;
    MakeDefaultAdministrator(&admin);
    status = UpdateUserHeader(admin);
  }
  DirRef staging = kNoDirRef, guestFolder = kNoDirRef;
  if (status == 0) status = MakeSetUpFolder(volume, program, kStagingFolder, &staging);
  if (status == 0) status = MakeSetUpFolder(volume, staging, Message(kGuestFolderMessage).c_str(), &guestFolder);
  if (status == 0) {
    // Zeroed, so the guest's password field is empty and UpdateUserHeader writes the bare header
    // without a hash block.
    UserRecord guest = {};
    snprintf(guest.header.name, sizeof guest.header.name, "%s", Message(kGuestNameMessage).c_str());
    snprintf(guest.header.code, sizeof guest.header.code, "%s", Message(kUserCodeMessage).c_str());
    guest.header.access = 1;
    guest.volume = volume;
    guest.folder = guestFolder;
    status = UpdateUserHeader(guest);
  }
  // Uses the name already put in the journal, so that a later start looks for the folder under the
  // name it really got. The name is empty when there is no recorded map, and the plain one is
  // passed then.
  if (status == 0)
    status = RenameUserMap(Message(kAdminMapNameMessage).c_str(),
                           (rec.map.renamedLeaf.empty() ? Message(kAdminMapFolderMessage) : rec.map.renamedLeaf).c_str());
  // The commit: from this rename on, every start is a multi-user one.
  const std::string users = Message(kUsersFolderMessage);
  if (status == 0) {
    status = hrename(volume, program, kStagingFolder, users.c_str());
    if (status != 0)
      ReportTechErrorForFile(kCaller, "RenameFolder()", status, stagingPath.c_str());
    else
      RenameDirectoryEntries(stagingPath.c_str(), (ProgramItemPath(users.c_str()) + "\\").c_str());
  }
  // A crash between the rename and this deletion leaves the journal beside a finished USERS
  // folder; the next start recognises that and only deletes the journal.
  if (status == 0) {
    DeleteJournal();
    return 0;
  }
  // Taken back newest first; what cannot go back here the next start takes back.
  bool allBack = TakeBackOwnMap(rec.map, mapIndex) == 0;
  if (FolderExists(volume, program, kStagingFolder) && RemoveSetUpFolder(stagingPath, 1) != 0) allBack = false;
  if (rec.adminMade && ItemExists(volume, program, kUserFileName) && hdelete(volume, program, kUserFileName) != 0)
    allBack = false;
  // With something still not back, the journal stays for the next start or the next set-up. The
  // caller gets the status of the step that failed, not that of the take-back.
  if (allBack) DeleteJournal();
  return status;
}

void MendStoppedMultiUserSetUp() {
  const VolumeIndex volume = ProgramVolume();
  const DirRef program = ProgramFolder();
  if (!ItemExists(volume, program, kJournalFile)) return;
  const std::string journalPath = ProgramItemPath(kJournalFile);
  std::string bytes;
  SetUpRecord rec;
  // A journal that fails its check gives no state to go back to, so it is deleted and no other
  // file is touched.
  if (!ReadWholeFileBytes(volume, program, kJournalFile, &bytes) || !ParseJournal(bytes, &rec)) {
    if (hdelete(volume, program, kJournalFile) == 0)
      NoteLoadMend(nullptr, journalPath.c_str(), "An unreadable record of a set-up of multi-user mode was removed.");
    return;
  }
  const std::string users = Message(kUsersFolderMessage);
  // The commit renames USERSNEW to USERS, so only USERS without USERSNEW proves that it happened.
  // With both present, or neither, the set-up is taken back.
  const bool committed = FolderExists(volume, program, users.c_str()) && !FolderExists(volume, program, kStagingFolder);
  // Stopped after USERS was made: the set-up is whole, the record a left-over.
  if (committed) {
    hdelete(volume, program, kJournalFile);
    return;
  }
  const std::string stagingPath = ProgramItemPath(kStagingFolder) + "\\";
  if (FolderExists(volume, program, kStagingFolder) && RemoveSetUpFolder(stagingPath, 1) == 0)
    NoteLoadMend(nullptr, stagingPath.c_str(),
                 "Multi-user mode was being set up when the program stopped: the users' folder it was making was "
                 "removed.");
  // The maps are not in memory yet, so the folder is found by its recorded path. The plain name
  // serves for journals that hold no planned one.
  MendOwnMapOnDisk(rec.map, Message(kAdminMapFolderMessage),
                   "Multi-user mode was being set up when the program stopped: ");
  if (rec.adminMade && ItemExists(volume, program, kUserFileName) && hdelete(volume, program, kUserFileName) == 0)
    NoteLoadMend(nullptr, ProgramItemPath(kUserFileName).c_str(),
                 "Multi-user mode was being set up when the program stopped: the administrator's record it had "
                 "made was removed.");
  // The journal goes last: if the program stops during the mends, the next start finds it and runs
  // them again.
  if (hdelete(volume, program, kJournalFile) == 0)
    NoteLoadMend(nullptr, journalPath.c_str(),
                 "The set-up of multi-user mode that was stopped half-way was taken back: the program starts in "
                 "single-user mode.");
}
