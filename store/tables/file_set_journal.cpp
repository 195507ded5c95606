#include "store/tables/file_set_journal.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "store/tables/current_user.h"
#include "store/tables/load_mends.h"
#include "toolbox/files/directory_table.h"
#include "toolbox/files/file_access.h"
#include "toolbox/files/file_errors.h"
#include "toolbox/files/folder_items.h"
#include "toolbox/files/paths.h"
#include "toolbox/files/safe_file_name.h"
#include "toolbox/files/whole_file.h"
#include "toolbox/memory/alerts.h"
#include "toolbox/memory/memory.h"
#include "toolbox/memory/tech_error.h"

namespace {

constexpr char kJournalFile[] = "FILESET.JNL";

// The bytes of the record an earlier set left in the folder of the set
// being made, which its end keeps; 0 when there were none.
struct EarlierRecord {
  VolumeIndex volume;
  DirRef folder;
  i32 length;
};
EarlierRecord gEarlier = {0, kNoDirRef, 0};

// Whether a file the journal names is still in the folder: an earlier set
// the program could not finish removing, which the next start removes.
bool NamesFilesLeft(VolumeIndex volume, DirRef folder, i32* length) {
  *length = 0;
  Handle data = nullptr;
  if (ReadTextFileContents(volume, folder, kJournalFile, nullptr, 0, &data) != 0 || !data) return false;
  const std::string text(*data, strlen(*data));
  DisposeHandle(data);
  bool left = false;
  size_t at = 0;
  while (at < text.size() && !left) {
    size_t end = text.find("\r\n", at);
    if (end == std::string::npos) end = text.size();
    const std::string name = text.substr(at, end - at);
    at = end + 2;
    left = !name.empty() && IsBareFileName(name.c_str()) && ItemExists(volume, folder, name.c_str());
  }
  *length = (i32)text.size();
  return left && text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") == 0;
}

// The journal back to the earlier set's record: a cut, as the new names follow it.
i32 CutBackToEarlier(VolumeIndex volume, DirRef folder, i32 length) {
  FileRef ref = 0;
  i32 status = hopendf(volume, folder, kJournalFile, kOpenReadWrite, &ref);
  if (status == 0) {
    status = SetEOF(ref, length);
    if (status == 0) status = FSFlush(ref);
    if (FSClose(ref) != 0 && status == 0) status = -1;
  }
  return status;
}

}  // namespace

i32 BeginFileSet(VolumeIndex volume, DirRef folder, const char* const* names, i32 count) {
  std::string text;
  for (i32 i = 0; i < count; ++i) text += std::string(names[i]) + "\r\n";
  // A record an earlier set left, with files of it still there, is the next
  // start's: this set's names follow it, and its end cuts the journal back
  // to it. One whose files are gone has nothing left to do.
  i32 earlier = 0;
  const bool exists = ItemExists(volume, folder, kJournalFile) != 0;
  if (exists && !NamesFilesLeft(volume, folder, &earlier)) earlier = 0;
  gEarlier = {volume, folder, earlier};
  // A new file of its own, written in place: cut short by a crash it names
  // fewer files, and none of the set is made before it is whole.
  const char* callee = "hcreate()";
  i32 status = 0;
  if (exists && earlier == 0) hdelete(volume, folder, kJournalFile);
  if (earlier == 0) status = hcreate(volume, folder, kJournalFile, 0, 0);
  FileRef ref = 0;
  if (status == 0 && (status = hopendf(volume, folder, kJournalFile, kOpenReadWrite, &ref)) != 0) callee = "hopendf()";
  if (status == 0 && earlier != 0 && (status = SetFPos(ref, kFPosFromStart, earlier)) != 0) callee = "SetFPos()";
  if (status == 0) {
    i32 put = (i32)text.size();
    if ((status = FSWrite(ref, &put, text.data())) != 0) callee = "FSWrite()";
    if (status == 0 && (status = FSFlush(ref)) != 0) callee = "FSFlush()";
    if (FSClose(ref) != 0 && status == 0) {
      status = -1;
      callee = "FSClose()";
    }
  } else if (ref) {
    FSClose(ref);
  }
  if (status != 0) {
    char path[600];
    const u32 why = TakeLastFileError();
    // A record that was begun goes again, so that the start finds nothing
    // to do but what an earlier set left.
    if (earlier != 0)
      CutBackToEarlier(volume, folder, earlier);
    else if (ItemExists(volume, folder, kJournalFile))
      hdelete(volume, folder, kJournalFile);
    gEarlier = {0, kNoDirRef, 0};
    ReportFileNotWritten("BeginFileSet()", callee, status, MakeFullPath(volume, folder, kJournalFile, path), why);
  }
  return status;
}

i32 EndFileSet(VolumeIndex volume, DirRef folder, const char* const* names, i32 count) {
  const i32 earlier = gEarlier.volume == volume && gEarlier.folder == folder ? gEarlier.length : 0;
  gEarlier = {0, kNoDirRef, 0};
  if (!ItemExists(volume, folder, kJournalFile)) return 0;
  i32 status = earlier != 0 ? CutBackToEarlier(volume, folder, earlier) : hdelete(volume, folder, kJournalFile);
  if (status != 0) {
    // The record stays, and the next start removes the set it names: the
    // user is told which files those are.
    char path[600];
    std::string named = MakeFullPath(volume, folder, kJournalFile, path);
    named += "\r\n(the record by which the next start removes the unfinished files:";
    for (i32 i = 0; i < count; ++i)
      if (ItemExists(volume, folder, names[i])) named += std::string(" ") + MakeFullPath(volume, folder, names[i], path);
    named += ")";
    SetUseAlertBox(1);  // a box of its own, after any box of the set's files
    ReportTechErrorForFile("EndFileSet()", earlier != 0 ? "SetEOF()" : "hdelete()", status, named.c_str());
  }
  return status;
}

void MendStoppedFileSet(const char* folderName) {
  const VolumeIndex volume = ProgramVolume();
  char folderPath[600];
  MakeFullPath(volume, ProgramFolder(), folderName, folderPath);
  if (!FolderExists(volume, ProgramFolder(), folderName)) return;
  DirRef folder = kNoDirRef;
  std::string withSlash = std::string(folderPath) + "\\";
  if (GetIDFromDirectory(&folder, withSlash.c_str(), 1) != 1 || !ItemExists(volume, folder, kJournalFile)) return;
  char journalPath[600];
  MakeFullPath(volume, folder, kJournalFile, journalPath);
  Handle data = nullptr;
  std::string text;
  if (ReadTextFileContents(volume, folder, kJournalFile, nullptr, 0, &data) == 0 && data) {
    text.assign(*data, strlen(*data));
    DisposeHandle(data);
  }
  // Only names of files in this folder are taken from the journal.
  std::string removed;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find("\r\n", at);
    if (end == std::string::npos) end = text.size();
    const std::string name = text.substr(at, end - at);
    at = end + 2;
    if (name.empty() || !IsBareFileName(name.c_str()) || !ItemExists(volume, folder, name.c_str())) continue;
    char path[600];
    MakeFullPath(volume, folder, name.c_str(), path);
    if (hdelete(volume, folder, name.c_str()) == 0) removed += std::string("  ") + path;
  }
  if (hdelete(volume, folder, kJournalFile) != 0) return;
  std::string what = "An export was stopped before its set of files was whole (its record " + std::string(journalPath) +
                     " was removed)";
  what += removed.empty() ? "; none of its files had been made." : "; these files of it were removed:" + removed;
  NoteLoadMend(nullptr, folderPath, what.c_str());
}
