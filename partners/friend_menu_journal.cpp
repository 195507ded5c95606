#include "partners/friend_menu_journal.h"

#include <cstdio>
#include <vector>

#include "partners/friend_files.h"
#include "store/tables/journal_bytes.h"
#include "store/tables/layer_lists.h"
#include "store/tables/load_mends.h"
#include "store/tables/whole_file_bytes.h"
#include "toolbox/files/folder_items.h"
#include "toolbox/files/paths.h"
#include "toolbox/files/safe_file_name.h"
#include "toolbox/files/whole_file.h"
#include "toolbox/memory/tech_error.h"

namespace {

constexpr char kJournalFile[] = "MENU.JNL";
constexpr char kJournalMagic[8] = {'V', 'L', 'D', 'F', 'J', 'N', 'L', '1'};
constexpr u32 kJournalType = FourChars('T', 'E', 'X', 'T');
constexpr u32 kTextType = FourChars('T', 'E', 'X', 'T');
// Per file: its name, whether it was there, its bytes before and after.
constexpr size_t kFieldsPerFile = 4;
// The record is the partner's MENU's first write: its failure is told as the MENU's.
constexpr char kMenuCaller[] = "SaveFriendMenu()";

std::string FullPath(VolumeIndex volume, DirRef folder, const std::string& name) {
  char path[600] = "";
  MakeFullPath(volume, folder, name.c_str(), path);
  return path;
}

void PutFields(const FriendFileChange& c, std::vector<std::string>* fields) {
  fields->push_back(c.name);
  fields->push_back(c.existed ? "1" : "0");
  fields->push_back(c.before);
  fields->push_back(c.after);
}

// Only the two partner files a record can name: bare names of .VWR and
// .MNU files, so that a damaged record cannot reach another file.
bool ReadChanges(const std::string& bytes, std::vector<FriendFileChange>* changes) {
  std::vector<std::string> fields;
  if (!OpenJournal(bytes, kJournalMagic, 2 * kFieldsPerFile, &fields)) return false;
  for (size_t k = 0; k < 2; ++k) {
    FriendFileChange c;
    c.name = fields[k * kFieldsPerFile];
    c.existed = fields[k * kFieldsPerFile + 1] == "1";
    c.before = fields[k * kFieldsPerFile + 2];
    c.after = fields[k * kFieldsPerFile + 3];
    const bool partnerFile = k == 0 ? IsVWRFileName(c.name.c_str()) : IsMNUFileName(c.name.c_str());
    if (!partnerFile || !IsBareFileName(c.name.c_str())) return false;
    changes->push_back(c);
  }
  return true;
}

}  // namespace

i32 WriteFriendMenuJournal(VolumeIndex volume, DirRef folder, const FriendFileChange& viewer,
                           const FriendFileChange& menu) {
  std::vector<std::string> fields;
  PutFields(viewer, &fields);
  PutFields(menu, &fields);
  const i32 status = WriteWholeFileBytes(volume, folder, kJournalFile, kJournalType, SealJournal(kJournalMagic, fields));
  if (status != 0) {
    const std::string named = FullPath(volume, folder, kJournalFile) +
                              "\r\n(the record of a partner's two files, kept until both are written)";
    ReportTechErrorForFile(kMenuCaller, "WriteFileContents()", status, named.c_str());
  }
  return status;
}

i32 PutFriendFileBack(VolumeIndex volume, DirRef folder, const FriendFileChange& change) {
  if (change.existed) return WriteWholeFileBytes(volume, folder, change.name.c_str(), kTextType, change.before);
  if (!ItemExists(volume, folder, change.name.c_str())) return 0;
  return hdelete(volume, folder, change.name.c_str());
}

void DeleteFriendMenuJournal(VolumeIndex volume, DirRef folder) {
  if (ItemExists(volume, folder, kJournalFile)) hdelete(volume, folder, kJournalFile);
}

void FinishFriendMenuJournal() {
  char path[600];
  VolumeIndex volume;
  DirRef folder;
  if (GetFriendsFolder(path, &volume, &folder) != 0) return;
  // The record's own replacement, or a partner file's, may have been
  // stopped before its temporary took the file's place.
  RemoveLeftoverTemporaries(volume, folder);
  if (!ItemExists(volume, folder, kJournalFile)) return;
  const std::string journalPath = FullPath(volume, folder, kJournalFile);
  std::string bytes;
  std::vector<FriendFileChange> changes;
  if (!ReadWholeFileBytes(volume, folder, kJournalFile, &bytes) || !ReadChanges(bytes, &changes)) {
    if (hdelete(volume, folder, kJournalFile) == 0)
      NoteLoadMend(nullptr, journalPath.c_str(), "An unreadable record of a partner's menu files was removed.");
    return;
  }
  bool whole = true;
  std::vector<bool> asBefore;
  for (const FriendFileChange& c : changes) {
    std::string now;
    const bool exists = ReadWholeFileBytes(volume, folder, c.name.c_str(), &now);
    whole = whole && exists && now == c.after;
    asBefore.push_back(c.existed ? exists && now == c.before : !exists);
  }
  // Both files as they were to become: the record is only a left-over.
  if (!whole) {
    for (size_t k = 0; k < changes.size(); ++k) {
      if (asBefore[k]) continue;
      const FriendFileChange& c = changes[k];
      const std::string file = FullPath(volume, folder, c.name);
      if (PutFriendFileBack(volume, folder, c) != 0) {
        // The record stays for the next start; the user is told which file.
        NoteLoadMend(nullptr, file.c_str(),
                     "A partner's menu was being saved when the program stopped, and this file could not be put "
                     "back as it was; the next start tries again.");
        return;
      }
      NoteLoadMend(nullptr, file.c_str(),
                   c.existed ? "A partner's menu was being saved when the program stopped: this partner file is as "
                               "it was before."
                             : "A partner's menu was being saved when the program stopped: this new partner file "
                               "was removed.");
    }
  }
  hdelete(volume, folder, kJournalFile);
}
