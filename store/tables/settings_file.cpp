#include "store/tables/settings_file.h"

#include <cstdio>
#include <cstring>

#include "store/tables/current_user.h"
#include "store/tables/file_cache.h"
#include "store/tables/layer_lists.h"
#include "store/tables/settings_block.h"
#include "store/tables/store_hooks.h"
#include "store/tables/user_legend.h"
#include "store/tables/views_folder.h"
#include "geometry/great_circle.h"
#include "toolbox/dialogs/dialog_items.h"
#include "toolbox/glue/system_glue.h"
#include "toolbox/memory/alerts.h"
#include "toolbox/memory/file_alerts.h"
#include "toolbox/files/directory_table.h"
#include "toolbox/files/folder_items.h"
#include "toolbox/files/paths.h"
#include "toolbox/files/whole_file.h"

constexpr u32 kSettingsType = FourChars('S', 'E', 'T', 'S');

// A folder number in the file belongs to the run that saved it.
static void RepointView(SettingsView* view) {
  view->volume = ViewsVolumeFor(view->inUserFolder);
  view->dirRef = ViewsFolderFor(view->inUserFolder);
}

i32 ReadSettingsFile(VolumeIndex volume, DirRef folder, i32* notRead, i32* usedDefaults) {
  *notRead = 1;
  *usedDefaults = 1;
  i32 size = 0;
  if (MyGetFileSize(volume, folder, kSettingsFile, &size) != 0) return -1;
  if (size != kSettingsBlockSize) {
    // Only the user's own file is ours to remove; a wrong file elsewhere
    // is just not used.
    if (volume == CurrentUser.volume && folder == CurrentUser.folder) hdelete(volume, folder, kSettingsFile);
    return -1;
  }
  SettingsBlock image;
  i32 status = ReadFileContents(volume, folder, kSettingsFile, &image, kSettingsBlockSize, nullptr);
  if (status != 0) return status;
  EditSettings() = image;
  SanitizeSettingsTexts(&EditSettings());
  RepointView(&EditSettings().EntryView);
  RepointView(&EditSettings().ReferenceView);
  *notRead = 0;
  *usedDefaults = 0;
  return 0;
}

void LoadSettings() {
  i32 notRead = 1, usedDefaults = 1;
  ReadSettingsFile(CurrentUser.volume, CurrentUser.folder, &notRead, &usedDefaults);
  if (notRead && !IsSingleUserOrAdmin()) ReadSettingsFile(ProgramVolume(), ProgramFolder(), &notRead, &usedDefaults);
  if (notRead) SetSettingsDefaults(&EditSettings());
  ResetSettingsRunState(&EditSettings(), UserAccess(), StoreInitialBackgroundState());
  SetUseAlertBox(1);
  if (gSettings.LegendMode > 1) EditSettings().LegendMode = 1;
  // Every distance the geometry measures is in the block's unit, from the
  // first one after start-up on.
  InstallDistanceUnit(&gSettings.DistanceUnit);
}

i32 SaveSettings() {
  // The block's alert field keeps what the load gave it: the live flag is
  // the toolbox's, and a box shown in this step is no setting to save.
  // A partner's legend lasts only while the partner is there: the user's goes to the file.
  SettingsBlock image = gSettings;
  i32 legendShown = 0;
  i16 legendMode = 0;
  GetUserLegendSetting(&legendShown, &legendMode);
  image.LegendShown = legendShown;
  image.LegendMode = legendMode;
  FileContents contents;
  contents.volume = CurrentUser.volume;
  contents.folder = CurrentUser.folder;
  contents.name = kSettingsFile;
  contents.creator = kVeldranCreator;
  contents.type = kSettingsType;
  contents.buffer = &image;
  contents.count = kSettingsBlockSize;
  i32 status = WriteFileContents(contents);
  if (status != 0) {
    StopAlertNamingFile("Unable to save settings.", "WriteFileContents()");
    return status;
  }
  if (ItemExists(CurrentUser.volume, CurrentUser.folder, kOldSettingsFile))
    hdelete(CurrentUser.volume, CurrentUser.folder, kOldSettingsFile);
  return 0;
}

i32 SaveAllState() {
  SetWatchCursor();
  i32 first = FlushBufferedFiles();
  i32 status = SaveSettings();
  if (first == 0) first = status;
  if (LayerList) {
    status = SaveLayerList();
    if (first == 0) first = status;
  }
  InitCursor();
  return first;
}
