#include "shell/maps/map_rename.h"

#include <cstdio>
#include <cstring>

#include "store/tables/current_user.h"
#include "store/tables/extra_maps.h"
#include "store/tables/map_list.h"
#include "store/tables/map_rename_journal.h"
#include "store/tables/map_table.h"
#include "store/tables/settings_view_maps.h"
#include "toolbox/files/directory_table.h"
#include "toolbox/files/paths.h"
#include "toolbox/files/whole_file.h"
#include "toolbox/memory/alerts.h"
#include "toolbox/memory/tech_error.h"

namespace {

constexpr const char* kRenameCaller = "RenameMapEverywhere()";

// A user's own map is seen by no other user: another's settings that name
// a map so named name their own.
bool IsOwnMapOfCurrentUser(const MapRecord& map) {
  if (CurrentUser.mapFolder == kNoDirRef || CurrentUser.mapFolder == 0) return false;
  char mapPath[600] = "", ownPath[600] = "";
  GetDirectoryFromID(map.folder, mapPath);
  GetDirectoryFromID(CurrentUser.mapFolder, ownPath);
  return mapPath[0] && _stricmp(mapPath, ownPath) == 0;
}

i32 RenameInSettings(bool everyUser, const char* from, const char* to) {
  return everyUser ? RenameMapInEverySettingsFile(from, to, nullptr, nullptr)
                   : RenameMapInSettingsFile(from, to, nullptr, nullptr);
}

void KeepName(i32 mapIndex, const char* name) {
  MapRecord* map = EditMapAt(mapIndex);
  snprintf(map->name, sizeof map->name, "%s", name);
}

}  // namespace

i32 RenameMapEverywhere(i32 mapIndex, const char* oldName, i32 (*renameInViews)(const char*, const char*)) {
  const MapRecord before = *MapAt(mapIndex);
  char newName[sizeof before.name];
  snprintf(newName, sizeof newName, "%s", before.name);
  char oldFolder[600] = "", oldPath[600] = "", newPath[600] = "";
  GetFolderName(before.volume, before.folder, 0, oldFolder);
  GetFolderName(before.volume, before.folder, 1, oldPath);
  bool extra = !IsProgramSubfolder(before.volume, before.folder) && !IsUserSubfolder(before.volume, before.folder);
  // The journal first: a crash after any later step leaves what the next
  // start finishes or takes back, by what NAME.MAP says.
  char journalFolder[610];
  snprintf(journalFolder, sizeof journalFolder, "%s%s", oldPath,
           oldPath[0] && oldPath[strlen(oldPath) - 1] == '\\' ? "" : "\\");
  const bool everyUser = !IsOwnMapOfCurrentUser(before);
  char leftJournal[600];
  if (MapRenameJournalLeft(leftJournal)) {
    char text[900];
    snprintf(text, sizeof text,
             "The map \"%s\" cannot be renamed now: an earlier rename could not be taken back, and the "
             "program finishes it when it starts again.\r\nFile:\r\n%s",
             oldName, leftJournal);
    StopAlert(text);
    KeepName(mapIndex, oldName);
    return kFailed;
  }
  i32 status = WriteMapRenameJournal(journalFolder, oldName, newName, extra, everyUser ? 1 : 0);
  if (status != 0) {
    KeepName(mapIndex, oldName);
    return status;
  }
  status = RenameFolder(before.volume, before.folder, newName);
  if (status != 0) {
    ReportTechError(kRenameCaller, "RenameFolder()", status);
    KeepName(mapIndex, oldName);
    DeleteMapRenameJournal();
    return status;
  }
  GetFolderName(before.volume, before.folder, 1, newPath);
  bool extraRenamed = false;
  if (extra) {
    status = RenameExtraMapRecords(oldPath, newPath, oldName, newName);
    if (status != 0) ReportTechError(kRenameCaller, "RenameExtraMapRecords()", status);
    extraRenamed = status == 0;
  }
  bool nameWritten = false;
  i32 nameBack = 0;  // non-zero: a step could not be taken back here
  if (status == 0) {
    status = SaveMapRecord(mapIndex);
    nameWritten = status == 0;
  }
  bool viewsRenamed = false;
  if (status == 0 && renameInViews) {
    status = renameInViews(oldName, newName);
    viewsRenamed = status == 0;
  }
  // The settings' entry and reference views are saved only at quitting: the
  // file follows now, so that a stop before then leaves none naming a map
  // that is gone; so do the other users' files, read at their next login.
  bool settingsTried = false;
  if (status == 0) {
    settingsTried = true;
    status = RenameInSettings(everyUser, oldName, newName);
  }
  if (status == 0) {
    DeleteMapRenameJournal();
    return 0;
  }
  if (settingsTried && RenameInSettings(everyUser, newName, oldName) != 0) nameBack = -1;
  if (viewsRenamed && renameInViews(newName, oldName) != 0) nameBack = -1;
  // Newest first, so that each step is taken back from the state it made.
  KeepName(mapIndex, oldName);
  if (nameWritten && SaveMapRecord(mapIndex) != 0) nameBack = -1;
  if (extraRenamed && RenameExtraMapRecords(newPath, oldPath, newName, oldName) != 0)
    ReportTechError(kRenameCaller, "RenameExtraMapRecords()", -1);
  i32 back = RenameFolder(before.volume, before.folder, oldFolder);
  if (back != 0) ReportTechError(kRenameCaller, "RenameFolder()", back);
  // What could not be taken back here the next start takes back.
  if (back == 0 && nameBack == 0) DeleteMapRenameJournal();
  return status;
}
