/*
 * Makes a set of view file rewrites and deletions recoverable as one change. The caller writes the
 * journal, makes the changes, and then deletes the journal. When a change fails, the earlier ones
 * are restored from the bytes held in memory, and the journal stays if one of them cannot be. At a
 * start that finds a journal, each file is compared with its recorded after state, and the change
 * is either kept whole or turned back.
 */
#include "store/tables/view_list_journal.h"

#include <cstdio>
#include <cstring>

#include "store/tables/current_user.h"
#include "store/tables/journal_bytes.h"
#include "store/tables/layer_lists.h"
#include "store/tables/load_mends.h"
#include "store/tables/view_record.h"
#include "store/tables/whole_file_bytes.h"
#include "toolbox/files/directory_table.h"
#include "toolbox/files/folder_items.h"
#include "toolbox/files/paths.h"
#include "toolbox/files/volumes.h"
#include "toolbox/files/whole_file.h"
#include "toolbox/memory/memory.h"
#include "toolbox/memory/tech_error.h"

namespace {

constexpr char kJournalFile[] = "VIEWS.JNL";
constexpr char kJournalMagic[8] = {'V', 'L', 'D', 'V', 'J', 'N', 'L', '1'};
constexpr char kBelowProgram[] = ".\\";
constexpr const char* kChangeCaller = "SaveViewListChanges()";

std::string ProgramFolderPath() {
  char path[600] = "";
  GetDirectoryFromID(ProgramFolder(), path);
  return path;
}

std::string FullPath(VolumeIndex volume, DirRef folder, const std::string& name) {
  char path[600] = "";
  MakeFullPath(volume, folder, name.c_str(), path);
  return path;
}

// The file's path as the journal keeps it: below the program folder by a
// path from it, so that the record follows the program's folder.
std::string StoredPath(const std::string& full) {
  const std::string own = ProgramFolderPath();
  // Case is ignored, as in Windows file names. With the program folder C:\VLD\, the file
  // C:\VLD\VIEWS\A.VEW is stored as .\VIEWS\A.VEW, and a file outside that folder keeps its full
  // path.
  if (!own.empty() && _strnicmp(full.c_str(), own.c_str(), own.size()) == 0)
    return kBelowProgram + full.substr(own.size());
  return full;
}

// Puts today's program folder in front of a relative path, so a journal that moved with the folder
// still finds its files.
std::string PathFromStored(const std::string& stored) {
  return stored.compare(0, 2, kBelowProgram) == 0 ? ProgramFolderPath() + stored.substr(2) : stored;
}

i32 MakeChange(const ViewFileChange& c) {
  if (c.kind == kViewFileRewritten) return WriteWholeFileBytes(c.volume, c.folder, c.name.c_str(), c.type, c.after);
  return hdelete(c.volume, c.folder, c.name.c_str());
}

// The file as it was before the change, whatever of it was made; 0 or the status.
i32 PutBack(const ViewFileChange& c) {
  return WriteWholeFileBytes(c.volume, c.folder, c.name.c_str(), c.type, c.before);
}

// The layout is the magic and the count, then kind, type, path, before and after for each change,
// and last the check. A deletion stores an empty after field, so ParseJournal can read the same
// five fields for both kinds.
std::string JournalBytes(const std::vector<ViewFileChange>& changes) {
  std::string out(kJournalMagic, 8);
  PutJournalU32(&out, (uint32_t)changes.size());
  for (const ViewFileChange& c : changes) {
    PutJournalU32(&out, (uint32_t)c.kind);
    PutJournalU32(&out, c.type);
    PutJournalBytes(&out, StoredPath(FullPath(c.volume, c.folder, c.name)));
    PutJournalBytes(&out, c.before);
    PutJournalBytes(&out, c.kind == kViewFileRewritten ? c.after : std::string());
  }
  // The argument is computed before the append, so the check covers the bytes ahead of it and not
  // itself.
  PutJournalU32(&out, JournalCheck(out));
  return out;
}

// A change read back from the journal, by the file's full path.
struct JournalChange {
  i32 kind;
  u32 type;
  std::string path, before, after;
};

// Changes are added to out as they are read, so after a false return it may hold some of them and
// must not be used.
bool ParseJournal(const std::string& in, std::vector<JournalChange>* out) {
  // The smallest journal, one with no changes, is 8 bytes of magic, 4 of count and 4 of check.
  if (in.size() < 16 || memcmp(in.data(), kJournalMagic, 8) != 0) return false;
  if (GetJournalU32(in, in.size() - 4) != JournalCheck(in.substr(0, in.size() - 4))) return false;
  const std::string body = in.substr(0, in.size() - 4);
  uint32_t count = GetJournalU32(body, 8);
  size_t at = 12;
  for (uint32_t k = 0; k < count; ++k) {
    JournalChange c;
    if (at + 8 > body.size()) return false;
    c.kind = (i32)GetJournalU32(body, at);
    c.type = GetJournalU32(body, at + 4);
    at += 8;
    std::string stored;
    if (!GetJournalBytes(body, &at, &stored) || !GetJournalBytes(body, &at, &c.before) || !GetJournalBytes(body, &at, &c.after))
      return false;
    if (c.kind != kViewFileRewritten && c.kind != kViewFileDeleted) return false;
    c.path = PathFromStored(stored);
    out->push_back(c);
  }
  // Bytes left over after the last record mean that the count and the records disagree.
  return at == body.size();
}

// The file's folder and name from its full path; false when the folder is gone.
bool Locate(const std::string& path, VolumeIndex* volume, DirRef* folder, std::string* name) {
  size_t slash = path.rfind('\\');
  if (slash == std::string::npos) return false;
  const std::string folderPath = path.substr(0, slash + 1);
  *name = path.substr(slash + 1);
  *volume = GetPathVolume(folderPath.c_str());
  return GetIDFromDirectory(folder, folderPath.c_str(), 1) == 1;
}

// The map a view's stored bytes name, for the box.
std::string MapOfViewBytes(const std::string& bytes) {
  // The map name is the 42-byte field at offset 32 of a stored view, so it ends at 74. Shorter
  // bytes cannot hold it and give an empty name.
  if (bytes.size() < 74) return "";
  std::string map = bytes.substr(32, 42);
  return map.substr(0, map.find('\0'));
}

}  // namespace

// Must return 0 before MakeViewFileChanges runs; otherwise a crash during the changes would leave
// nothing on disk to restore from.
i32 WriteViewListJournal(const std::vector<ViewFileChange>& changes) {
  const std::string bytes = JournalBytes(changes);
  i32 status = WriteWholeFileBytes(ProgramVolume(), ProgramFolder(), kJournalFile, kViewFileType, bytes);
  if (status != 0) {
    std::string named = FullPath(ProgramVolume(), ProgramFolder(), kJournalFile) +
                        "\r\n(the record of the views' changes, kept until they are all made)";
    ReportTechErrorForFile(kChangeCaller, "WriteFileContents()", status, named.c_str());
  }
  return status;
}

i32 MakeViewFileChanges(const std::vector<ViewFileChange>& changes) {
  for (size_t i = 0; i < changes.size(); ++i) {
    const ViewFileChange& c = changes[i];
    i32 status = MakeChange(c);
    if (status == 0) continue;
    ReportTechErrorForFile(kChangeCaller, c.kind == kViewFileRewritten ? "WriteFileContents()" : "hdelete()", status,
                           FullPath(c.volume, c.folder, c.name).c_str());
    // Newest first; what cannot go back here the next start puts back.
    bool allBack = true;
    // i stands at the failed change, so a failure at 2 restores 1 and then 0. A file that cannot
    // be restored does not stop the loop, so the others still go back.
    while (i-- > 0)
      if (PutBack(changes[i]) != 0) allBack = false;
    if (allBack) DeleteViewListJournal();
    return status;
  }
  return 0;
}

bool ViewListJournalLeft(std::string* path) {
  if (!ItemExists(ProgramVolume(), ProgramFolder(), kJournalFile)) return false;
  *path = FullPath(ProgramVolume(), ProgramFolder(), kJournalFile);
  return true;
}

void DeleteViewListJournal() {
  if (ItemExists(ProgramVolume(), ProgramFolder(), kJournalFile))
    hdelete(ProgramVolume(), ProgramFolder(), kJournalFile);
}

void FinishViewListJournal() {
  const VolumeIndex volume = ProgramVolume();
  const DirRef folder = ProgramFolder();
  if (!ItemExists(volume, folder, kJournalFile)) return;
  const std::string journalPath = FullPath(volume, folder, kJournalFile);
  std::string bytes;
  std::vector<JournalChange> changes;
  // A journal cut short while it was being written fails the parse. The changes start only after
  // it has been written, so in that case there is nothing to turn back.
  if (!ReadWholeFileBytes(volume, folder, kJournalFile, &bytes) || !ParseJournal(bytes, &changes)) {
    if (hdelete(volume, folder, kJournalFile) == 0)
      NoteLoadMend(nullptr, journalPath.c_str(), "An unreadable record of an Edit Views change was removed.");
    return;
  }
  struct Found {
    VolumeIndex volume = 0;
    DirRef folder = kNoDirRef;
    std::string name, now;
    bool located = false, exists = false;
  };
  // The first pass only reads. Nothing is written until every file has been judged, since one file
  // short of its after state turns the whole change back.
  std::vector<Found> found(changes.size());
  bool whole = true;
  for (size_t i = 0; i < changes.size(); ++i) {
    Found& f = found[i];
    f.located = Locate(changes[i].path, &f.volume, &f.folder, &f.name);
    f.exists = f.located && ReadWholeFileBytes(f.volume, f.folder, f.name.c_str(), &f.now);
    // A rewrite is made when the file holds exactly the after bytes, a deletion when no file can
    // be read there. A folder that is gone therefore counts as made for a deletion but not for a
    // rewrite.
    const bool made = changes[i].kind == kViewFileRewritten ? f.exists && f.now == changes[i].after : !f.exists;
    whole = whole && made;
  }
  // A change whose every file is as it was to become is kept: the journal
  // is only a left-over.
  if (whole) {
    hdelete(volume, folder, kJournalFile);
    return;
  }
  for (size_t i = 0; i < changes.size(); ++i) {
    const JournalChange& c = changes[i];
    const Found& f = found[i];
    // A file without its folder cannot be written, and one that already holds its before bytes
    // needs no write and no note. A start that follows a crash in this loop therefore skips the
    // files already restored.
    if (!f.located || (f.exists && f.now == c.before)) continue;
    if (WriteWholeFileBytes(f.volume, f.folder, f.name.c_str(), c.type, c.before) != 0) continue;
    // Only a .VEW holds a map name; a picture's bytes are not searched for one.
    const std::string map = MapOfViewBytes(c.type == kViewFileType ? c.before : std::string());
    NoteLoadMend(map.empty() ? nullptr : map.c_str(), c.path.c_str(),
                 c.kind == kViewFileDeleted
                     ? "Edit Views' changes were stopped half-way and taken back: this deleted view file is back."
                     : "Edit Views' changes were stopped half-way and taken back: this view file is as it was.");
  }
  if (hdelete(volume, folder, kJournalFile) == 0)
    NoteLoadMend(nullptr, journalPath.c_str(),
                 "The Edit Views change that was stopped half-way was taken back: the views are as they were.");
}
