/*
 * Keeps a one-record journal of a map rename, so that a rename stopped half-way can be finished or
 * taken back at the next start. The record holds the folder path, both names and two flags. At the
 * start it is read back, the folder is looked up, and the name in its NAME.MAP decides the
 * direction: old to new, or new to old. Views and settings are then changed in that direction,
 * each change is noted, and the journal is deleted last. The folder walks take plain callbacks, so
 * two file-level pointers carry their state while a walk runs.
 */
#include "store/tables/map_rename_journal.h"

#include <cstdio>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "store/tables/current_user.h"
#include "store/tables/extra_maps.h"
#include "store/tables/load_mends.h"
#include "store/tables/map_list.h"
#include "store/tables/map_record.h"
#include "store/tables/settings_block.h"
#include "store/tables/settings_view_maps.h"
#include "store/tables/view_record.h"
#include "store/tables/views_folder.h"
#include "toolbox/files/directory_table.h"
#include "toolbox/files/folder_items.h"
#include "toolbox/files/paths.h"
#include "toolbox/files/volumes.h"
#include "toolbox/files/whole_file.h"
#include "toolbox/memory/memory.h"
#include "toolbox/memory/tech_error.h"
#include "toolbox/text/collation.h"

namespace {

constexpr char kJournalFile[] = "MAPNAME.JNL";
constexpr char kJournalMagic[8] = {'V', 'L', 'D', 'M', 'J', 'N', 'L', '1'};
constexpr size_t kPathField = 260, kNameField = 42;
// 8 + 260 + 2 * 42 + 1 = 353 bytes. The flags are the last byte, at offset 352. The reader accepts
// only this exact size, so changing a field's width makes journals already on disk unreadable.
constexpr size_t kJournalSize = 8 + kPathField + 2 * kNameField + 1;
constexpr char kBelowProgram[] = ".\\";
// The last byte's flags.
constexpr uint8_t kExtraMap = 1, kEveryUser = 2;

// WriteMapRenameJournal tests for an empty result and then stores the folder path in full.
std::string ProgramFolderPath() {
  char path[600] = "";
  GetDirectoryFromID(ProgramFolder(), path);
  return path;
}

// Names are compared by collation, not byte by byte, for folders and views alike.
bool SameName(const char* a, const char* b) { return CompareCollated(a, b, -1, 0) == 0; }

// The subfolders of a folder, by full path with the backslash.
std::vector<std::string>* gFolders = nullptr;
i32 KeepFolder(FolderItem* item) {
  size_t n = strlen(item->name);
  if (n > 0 && item->name[n - 1] == '\\') gFolders->push_back(item->name);
  return 0;
}

std::string ParentOf(const std::string& folderPath) {
  size_t end = folderPath.size() >= 2 ? folderPath.rfind('\\', folderPath.size() - 2) : std::string::npos;
  return end == std::string::npos ? "" : folderPath.substr(0, end + 1);
}

std::string LeafOf(const std::string& folderPath) {
  std::string parent = ParentOf(folderPath);
  return folderPath.substr(parent.size(), folderPath.size() - parent.size() - 1);
}

// The map's folder now: the old path, else the folder beside it whose
// NAME.MAP names the map by either name.
std::string FindMapFolder(const std::string& oldPath, const char* oldName, const char* newName) {
  // A folder still at the old path is taken without reading its NAME.MAP. The caller reads the
  // name itself to choose the direction.
  if (GetFileAttributesA(oldPath.c_str()) != INVALID_FILE_ATTRIBUTES) return oldPath;
  std::vector<std::string> folders;
  gFolders = &folders;
  DirRef parent = kNoDirRef;
  std::string parentPath = ParentOf(oldPath);
  if (GetIDFromDirectory(&parent, parentPath.c_str(), 1) == 1)
    ForEachItemInFolder(GetPathVolume(parentPath.c_str()), parent, nullptr, KeepFolder, nullptr);
  gFolders = nullptr;
  // Either name is accepted, because the folder may have been renamed before or after NAME.MAP was
  // written. The first match wins, and "" means that no folder was found.
  for (const std::string& f : folders) {
    std::string name = MapNameInFolder(f);
    if (!name.empty() && (SameName(name.c_str(), newName) || SameName(name.c_str(), oldName))) return f;
  }
  return "";
}

// The job of one walk over the views: the name to look for, the name to write, and the paths of
// the files written. FixView reaches it through gFix.
struct ViewFix {
  const char* from;
  const char* to;
  std::vector<std::string> rewritten;
};
ViewFix* gFix = nullptr;

// A view naming the map under the other name is written as the Map List's
// rename writes it: the record read as the view list reads it, with the
// new map name.
i32 FixView(FolderItem* item) {
  uint8_t disk[kViewRecordSize];
  if (strlen(item->name) > (size_t)kViewFileNameLimit ||
      ReadFileContents(item->volume, item->folder, item->name, disk, kViewRecordSize, nullptr) != 0)
    return 0;
  ViewRecord view;
  ViewRecordFromDisk(disk, &view);
  // Views already naming the map as wanted do not match and are not written again, so going over
  // the same folder twice does no harm.
  if (!SameName(view.mapName, gFix->from)) return 0;
  PinViewRect(&view.rect);
  // The volume, folder and file name come from the item being walked, so the view is written back
  // to the file it was read from.
  view.inUserFolder = item->folder != ProgramViewsFolder() ? 1 : 0;
  memset(view.fileName, 0, sizeof view.fileName);
  snprintf(view.fileName, sizeof view.fileName, "%s", item->name);
  view.volume = item->volume;
  view.dirRef = item->folder;
  // Clearing the whole field first leaves no tail of a longer old name behind the new one.
  memset(view.mapName, 0, sizeof view.mapName);
  snprintf(view.mapName, sizeof view.mapName, "%s", gFix->to);
  char path[600];
  // Only views written without a failure are listed, and the caller notes a mend for each one
  // listed.
  if (WriteViewFile(view) == 0) gFix->rewritten.push_back(MakeFullPath(item->volume, item->folder, item->name, path));
  return 0;
}

i32 IsViewFile(FolderItem* item) {
  const char* dot = strrchr(item->name, '.');
  return dot && _stricmp(dot, ".VEW") == 0;
}

// The views of both VIEWS folders that name from name to instead.
std::vector<std::string> RenameMapInViewFiles(const char* from, const char* to) {
  // The job lives on this stack frame, so gFix is valid only until the walks end and is cleared
  // before the return.
  ViewFix fix = {from, to, {}};
  gFix = &fix;
  DirRef shared = ProgramViewsFolder(), own = UserViewsFolder();
  if (shared != kNoDirRef && shared != 0) ForEachItemInFolder(ProgramVolume(), shared, nullptr, FixView, IsViewFile);
  // The user's folder is skipped when it is the shared one, so no view is visited twice.
  if (own != kNoDirRef && own != 0 && own != shared)
    ForEachItemInFolder(CurrentUser.volume, own, nullptr, FixView, IsViewFile);
  gFix = nullptr;
  return fix.rewritten;
}

// Carried through the untyped data pointer to NoteSettingsMend, which supplies the path of each
// file changed.
struct SettingsMend {
  const char* map;
  const char* what;
};
void NoteSettingsMend(const char* path, void* data) {
  const SettingsMend* m = static_cast<const SettingsMend*>(data);
  NoteLoadMend(m->map, path, m->what);
}

// The settings' entry and reference views, in the file (every user's when
// the map is shared) and in the block the start loaded, name the map as
// its NAME.MAP does; a file changed is told.
void FollowInSettings(const char* from, const char* to, bool everyUser, const char* what) {
  // The loaded block is changed in both cases; only the choice of files depends on everyUser.
  RenameMapInSettingsViews(&EditSettings(), from, to);
  SettingsMend mend = {to, what};
  if (everyUser) {
    RenameMapInEverySettingsFile(from, to, NoteSettingsMend, &mend);
    return;
  }
  i32 changed = 0;
  char path[600] = "";
  if (RenameMapInSettingsFile(from, to, &changed, path) == 0 && changed) NoteLoadMend(to, path, what);
}

}  // namespace

i32 WriteMapRenameJournal(const char* folderPath, const char* oldName, const char* newName, i32 extra,
                          i32 everyUser) {
  std::string bytes(kJournalMagic, 8);
  std::string stored = folderPath;
  const std::string own = ProgramFolderPath();
  if (!own.empty() && _strnicmp(folderPath, own.c_str(), own.size()) == 0)
    stored = kBelowProgram + stored.substr(own.size());
  // The buffer starts as zeros and each copy stops one byte short of its field, so every text ends
  // with a zero: at most 259 characters of path and 41 of each name.
  std::string field(kPathField + 2 * kNameField + 1, '\0');
  memcpy(&field[0], stored.data(), std::min(stored.size(), kPathField - 1));
  memcpy(&field[kPathField], oldName, strnlen(oldName, kNameField - 1));
  memcpy(&field[kPathField + kNameField], newName, strnlen(newName, kNameField - 1));
  field[kPathField + 2 * kNameField] = (char)((extra ? kExtraMap : 0) | (everyUser ? kEveryUser : 0));
  bytes += field;
  FileContents contents;
  contents.volume = ProgramVolume();
  contents.folder = ProgramFolder();
  contents.name = kJournalFile;
  contents.creator = kVeldranCreator;
  contents.type = kMapFileType;
  // The buffer points into bytes, which must stay unchanged until WriteFileContents returns.
  contents.buffer = bytes.data();
  contents.count = (i32)bytes.size();
  i32 status = WriteFileContents(contents);
  if (status != 0) {
    // The user knows the map's folder; the journal is what could not be written.
    char path[600];
    std::string named = std::string(MakeFullPath(ProgramVolume(), ProgramFolder(), kJournalFile, path)) +
                        "\r\n(the record of the rename of the map folder " + folderPath + ")";
    ReportTechErrorForFile("WriteMapRenameJournal()", "WriteFileContents()", status, named.c_str());
  }
  return status;
}

// The path is filled only when the result is true. The buffer must hold a full path; this code
// uses 600 bytes for one.
bool MapRenameJournalLeft(char* path) {
  if (!ItemExists(ProgramVolume(), ProgramFolder(), kJournalFile)) return false;
  MakeFullPath(ProgramVolume(), ProgramFolder(), kJournalFile, path);
  return true;
}

void DeleteMapRenameJournal() {
  if (ItemExists(ProgramVolume(), ProgramFolder(), kJournalFile))
    hdelete(ProgramVolume(), ProgramFolder(), kJournalFile);
}

void FinishMapRenameJournal() {
  const VolumeIndex volume = ProgramVolume();
  const DirRef folder = ProgramFolder();
  if (!ItemExists(volume, folder, kJournalFile)) return;
  char journalPath[600];
  MakeFullPath(volume, folder, kJournalFile, journalPath);
  uint8_t disk[kJournalSize];
  i32 size = 0;
  // The size is checked before the read, then the first eight bytes, so a journal cut short is
  // never taken apart into fields. It is deleted, and the deletion is noted only if it succeeded.
  if (MyGetFileSize(volume, folder, kJournalFile, &size) != 0 || size != (i32)kJournalSize ||
      ReadFileContents(volume, folder, kJournalFile, disk, (i32)kJournalSize, nullptr) != 0 ||
      memcmp(disk, kJournalMagic, 8) != 0) {
    if (hdelete(volume, folder, kJournalFile) == 0)
      NoteLoadMend(nullptr, journalPath, "An unreadable record of a Map List rename was removed.");
    return;
  }
  char stored[kPathField], oldName[kNameField], newName[kNameField];
  memcpy(stored, disk + 8, kPathField);
  // The last byte of each field is forced to zero, because the bytes come from disk and may lack
  // an end.
  stored[kPathField - 1] = 0;
  memcpy(oldName, disk + 8 + kPathField, kNameField);
  oldName[kNameField - 1] = 0;
  memcpy(newName, disk + 8 + kPathField + kNameField, kNameField);
  newName[kNameField - 1] = 0;
  const bool extra = (disk[8 + kPathField + 2 * kNameField] & kExtraMap) != 0;
  const bool everyUser = (disk[8 + kPathField + 2 * kNameField] & kEveryUser) != 0;
  std::string oldPath = strncmp(stored, kBelowProgram, 2) == 0 ? ProgramFolderPath() + (stored + 2) : stored;
  std::string now = FindMapFolder(oldPath, oldName, newName);
  // A folder that was not found counts as not committed, so the views and settings go back to the
  // old name.
  const bool committed = !now.empty() && SameName(MapNameInFolder(now).c_str(), newName);
  std::string what;
  char text[900];
  // Compared at the end with the count after the mends, to tell whether a committed rename still
  // had anything to finish.
  const i32 mendsBefore = CountLoadMends();
  if (committed) {
    for (const std::string& view : RenameMapInViewFiles(oldName, newName)) {
      snprintf(text, sizeof text, "The rename of the map \"%s\" to \"%s\" was stopped half-way: this view follows it.",
               oldName, newName);
      NoteLoadMend(newName, view.c_str(), text);
    }
    snprintf(text, sizeof text,
             "The rename of the map \"%s\" to \"%s\" was stopped half-way: the settings' entry and reference "
             "views follow it.",
             oldName, newName);
    // The text buffer is used again for each message, so this call must come before the closing
    // message is put into it.
    FollowInSettings(oldName, newName, everyUser, text);
    snprintf(text, sizeof text, "The rename of the map \"%s\" to \"%s\" that was stopped half-way was finished.",
             oldName, newName);
    what = text;
  } else {
    // Only a folder found under another path needs renaming. When it is still at the old path, the
    // views and settings alone are taken back.
    if (!now.empty() && now != oldPath) {
      DirRef parent = kNoDirRef;
      std::string parentPath = ParentOf(now);
      if (GetIDFromDirectory(&parent, parentPath.c_str(), 1) == 1 &&
          hrename(GetPathVolume(parentPath.c_str()), parent, LeafOf(now).c_str(), LeafOf(oldPath).c_str()) == 0) {
        snprintf(text, sizeof text, "The map's folder %s took its old name again.", now.c_str());
        NoteLoadMend(oldName, oldPath.c_str(), text);
        // The extra maps' records hold the NAME.MAP path, so they change only after the folder has
        // its old name again.
        if (extra) RenameExtraMapRecords(now.c_str(), oldPath.c_str(), newName, oldName);
      }
    }
    // The names are passed the other way round here: views already changed to the new name return
    // to the old one, and those never reached do not match.
    for (const std::string& view : RenameMapInViewFiles(newName, oldName)) {
      snprintf(text, sizeof text, "The rename of the map \"%s\" to \"%s\" was taken back: this view names \"%s\" again.",
               oldName, newName, oldName);
      NoteLoadMend(oldName, view.c_str(), text);
    }
    snprintf(text, sizeof text,
             "The rename of the map \"%s\" to \"%s\" was taken back: the settings' entry and reference views "
             "name \"%s\" again.",
             oldName, newName, oldName);
    FollowInSettings(newName, oldName, everyUser, text);
    snprintf(text, sizeof text,
             "The rename of the map \"%s\" to \"%s\" was stopped before the map's NAME.MAP was written: it was taken "
             "back.",
             oldName, newName);
    what = text;
  }
  // A rename taken back is told even where nothing needed mending; a
  // journal whose rename was whole already is only a left-over.
  if (hdelete(volume, folder, kJournalFile) == 0 && (!committed || CountLoadMends() > mendsBefore))
    NoteLoadMend(nullptr, journalPath, what.c_str());
}
