#include "store/users/user_rename.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "store/tables/journal_bytes.h"
#include "store/tables/load_mends.h"
#include "store/tables/whole_file_bytes.h"
#include "store/users/user_file.h"
#include "store/users/user_list.h"
#include "toolbox/files/directory_table.h"
#include "toolbox/files/folder_items.h"
#include "toolbox/files/paths.h"
#include "toolbox/files/safe_file_name.h"
#include "toolbox/files/volumes.h"
#include "toolbox/memory/alerts.h"
#include "toolbox/memory/tech_error.h"
#include "toolbox/text/collation.h"

namespace {

constexpr char kJournalFile[] = "USERNAME.JNL";
constexpr char kJournalMagic[8] = {'V', 'L', 'D', 'R', 'J', 'N', 'L', '1'};
constexpr u32 kJournalType = ('.' << 24) | ('J' << 16) | ('N' << 8) | 'L';
constexpr u32 kUserRecordType = ('U' << 24) | ('S' << 16) | ('E' << 8) | 'R';
// Reports name the operation the user knows: the administrator's dialog.
constexpr const char* kCaller = "AdminClick()";

std::string UsersPath(DirRef users) {
  char path[MAX_PATH + 2] = "";
  GetDirectoryFromID(users, path);
  return path;
}

void DeleteJournal(VolumeIndex volume, DirRef users) {
  if (ItemExists(volume, users, kJournalFile)) hdelete(volume, users, kJournalFile);
}

// The folder's own name: a name taken by another item is numbered, as a new user's is.
i32 NewFolderName(VolumeIndex volume, DirRef users, const char* userName, const std::string& oldLeaf,
                  char* out) {
  char safe[32];
  if (MakeSafeFileName(userName, safe, HasLongFileNames(volume) ? 32 : 9) != 0) return -1;
  // Only the case changes: the folder is its own and keeps its place.
  if (_stricmp(safe, oldLeaf.c_str()) == 0) {
    snprintf(out, 32, "%s", safe);
    return 0;
  }
  return MakeUserFolderName(volume, users, userName, out);
}

}  // namespace

i32 SaveUserSettings(const UserRecord& listed, UserRecord* edited) {
  // The administrator's folder is the program folder itself: never renamed.
  const bool rename = !IsProgramFolderUser(listed) && listed.folder != 0 && listed.folder != kNoDirRef &&
                      CompareCollated(edited->header.name, listed.header.name, -1, 0) != 0;
  char oldPath[MAX_PATH + 2] = "";
  if (rename) GetFolderName(listed.volume, listed.folder, 1, oldPath);
  std::string folderPath = oldPath;
  if (!folderPath.empty() && folderPath.back() != '\\') folderPath += '\\';
  const std::string trimmed = folderPath.empty() ? "" : folderPath.substr(0, folderPath.size() - 1);
  const std::string oldLeaf = trimmed.substr(trimmed.rfind('\\') + 1);
  const std::string usersPath = trimmed.substr(0, trimmed.size() - oldLeaf.size());
  // A record an earlier rename of this run could not take back is the next
  // start's only way to finish it: a new rename must not write over it, nor
  // write a record into a folder that rename left under another name.
  VolumeIndex usersVolume = kNoVolume;
  DirRef usersFolder = kNoDirRef;
  if (rename && GetUserFolderInfo(&usersVolume, &usersFolder, 0) == 0 &&
      ItemExists(usersVolume, usersFolder, kJournalFile)) {
    char left[600];
    MakeFullPath(usersVolume, usersFolder, kJournalFile, left);
    const std::string text = std::string("The user \"") + listed.header.name +
                             "\" cannot be renamed now: an earlier rename could not be taken back, and the "
                             "program finishes it when it starts again.\r\nFile:\r\n" + left;
    StopAlert(text.c_str());
    return kFailed;
  }
  const VolumeIndex volume = listed.volume;
  DirRef users = kNoDirRef;
  char newLeaf[32] = "";
  if (!rename || oldLeaf.empty() || GetIDFromDirectory(&users, usersPath.c_str(), 1) != 1 ||
      NewFolderName(volume, users, edited->header.name, oldLeaf, newLeaf) != 0 || oldLeaf == newLeaf)
    return UpdateUserHeader(*edited);

  const std::string journalPath = usersPath + kJournalFile;
  std::string oldRecord;
  if (!ReadWholeFileBytes(volume, listed.folder, kUserFileName, &oldRecord)) {
    ReportTechErrorForFile(kCaller, "ReadFileContents()", -1, (folderPath + kUserFileName).c_str());
    return -1;
  }
  i32 status = WriteWholeFileBytes(volume, users, kJournalFile, kJournalType,
                                  SealJournal(kJournalMagic, {oldLeaf, newLeaf, oldRecord}));
  if (status != 0) {
    const std::string named = journalPath + "\r\n(the record of the rename of the user's folder " + trimmed + ")";
    ReportTechErrorForFile(kCaller, "WriteFileContents()", status, named.c_str());
    return status;
  }
  const std::string newPath = usersPath + newLeaf + "\\";
  status = hrename(volume, users, oldLeaf.c_str(), newLeaf);
  if (status != 0) {
    ReportTechErrorForFile(kCaller, "RenameFolder()", status, trimmed.c_str());
    DeleteJournal(volume, users);
    return status;
  }
  RenameDirectoryEntries(folderPath.c_str(), newPath.c_str());
  // The commit: from this write on, the user has the new name.
  status = UpdateUserHeader(*edited);
  if (status == 0) {
    DeleteJournal(volume, users);
    return 0;
  }
  // The folder keeps its old name while USER.VDN keeps the old record; what
  // cannot go back here the next start takes back.
  if (hrename(volume, users, newLeaf, oldLeaf.c_str()) == 0) {
    RenameDirectoryEntries(newPath.c_str(), folderPath.c_str());
    DeleteJournal(volume, users);
  }
  return status;
}

void MendStoppedUserRename() {
  VolumeIndex volume = kNoVolume;
  DirRef users = kNoDirRef;
  if (GetUserFolderInfo(&volume, &users, 0) != 0 || !ItemExists(volume, users, kJournalFile)) return;
  const std::string usersPath = UsersPath(users);
  const std::string journalPath = usersPath + kJournalFile;
  std::string bytes;
  std::vector<std::string> fields;
  if (!ReadWholeFileBytes(volume, users, kJournalFile, &bytes) || !OpenJournal(bytes, kJournalMagic, 3, &fields) ||
      fields[0].empty() || fields[1].empty()) {
    if (hdelete(volume, users, kJournalFile) == 0)
      NoteLoadMend(nullptr, journalPath.c_str(), "An unreadable record of a user's rename was removed.");
    return;
  }
  const std::string &oldLeaf = fields[0], &newLeaf = fields[1], &oldRecord = fields[2];
  const std::string oldPath = usersPath + oldLeaf + "\\", newPath = usersPath + newLeaf + "\\";
  const bool caseOnly = _stricmp(oldLeaf.c_str(), newLeaf.c_str()) == 0;
  const bool oldThere = !caseOnly && FolderExists(volume, users, oldLeaf.c_str());
  DirRef folder = kNoDirRef;
  std::string now;
  const bool moved = !oldThere && FolderExists(volume, users, newLeaf.c_str()) &&
                     GetIDFromDirectory(&folder, newPath.c_str(), 1) == 1;
  // Stopped after the new record landed: the rename is whole, the journal a left-over.
  if (moved && ReadWholeFileBytes(volume, folder, kUserFileName, &now) && now != oldRecord) {
    hdelete(volume, users, kJournalFile);
    return;
  }
  if (moved && hrename(volume, users, newLeaf.c_str(), oldLeaf.c_str()) == 0) {
    RenameDirectoryEntries(newPath.c_str(), oldPath.c_str());
    const std::string what = "A user was being renamed when the program stopped: " + newPath + kUserFileName +
                             " is in the user's folder under its old name again.";
    NoteLoadMend(nullptr, (oldPath + kUserFileName).c_str(), what.c_str());
  }
  folder = kNoDirRef;
  if (GetIDFromDirectory(&folder, oldPath.c_str(), 1) == 1 &&
      (!ReadWholeFileBytes(volume, folder, kUserFileName, &now) || now != oldRecord) &&
      WriteWholeFileBytes(volume, folder, kUserFileName, kUserRecordType, oldRecord) == 0)
    NoteLoadMend(nullptr, (oldPath + kUserFileName).c_str(),
                 "A user was being renamed when the program stopped: the user's record has its old name again.");
  if (hdelete(volume, users, kJournalFile) == 0)
    NoteLoadMend(nullptr, journalPath.c_str(),
                 "The rename of a user that was stopped half-way was taken back: the user keeps the old name.");
}
