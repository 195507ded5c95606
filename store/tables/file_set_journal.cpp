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

}  // namespace

i32 BeginFileSet(VolumeIndex volume, DirRef folder, const char* const* names, i32 count) {
  std::string text;
  for (i32 i = 0; i < count; ++i) text += std::string(names[i]) + "\r\n";
  // A new file of its own, written in place: cut short by a crash it names
  // fewer files, and none of the set is made before it is whole.
  const char* callee = "hcreate()";
  if (ItemExists(volume, folder, kJournalFile)) hdelete(volume, folder, kJournalFile);
  i32 status = hcreate(volume, folder, kJournalFile, 0, 0);
  FileRef ref = 0;
  if (status == 0 && (status = hopendf(volume, folder, kJournalFile, kOpenReadWrite, &ref)) != 0) callee = "hopendf()";
  if (status == 0) {
    i32 put = (i32)text.size();
    if ((status = FSWrite(ref, &put, text.data())) != 0) callee = "FSWrite()";
    if (status == 0 && (status = FSFlush(ref)) != 0) callee = "FSFlush()";
    if (FSClose(ref) != 0 && status == 0) {
      status = -1;
      callee = "FSClose()";
    }
  }
  if (status != 0) {
    char path[600];
    const u32 why = TakeLastFileError();
    // A record that was begun goes again, so that the start finds nothing to do.
    if (ItemExists(volume, folder, kJournalFile)) hdelete(volume, folder, kJournalFile);
    ReportFileNotWritten("BeginFileSet()", callee, status, MakeFullPath(volume, folder, kJournalFile, path), why);
  }
  return status;
}

i32 EndFileSet(VolumeIndex volume, DirRef folder, const char* const* names, i32 count) {
  if (!ItemExists(volume, folder, kJournalFile)) return 0;
  i32 status = hdelete(volume, folder, kJournalFile);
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
    ReportTechErrorForFile("EndFileSet()", "hdelete()", status, named.c_str());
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
