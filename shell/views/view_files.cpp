#include "shell/views/view_files.h"

#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "shell/config_file.h"
#include "shell/views/reference_view.h"
#include "store/tables/current_user.h"
#include "store/tables/layer_lists.h"
#include "store/tables/map_table.h"
#include "store/tables/settings_block.h"
#include "store/tables/views_folder.h"
#include "toolbox/files/directory_table.h"
#include "toolbox/files/folder_items.h"
#include "toolbox/files/paths.h"
#include "toolbox/files/whole_file.h"
#include "toolbox/memory/tech_error.h"
#include "toolbox/text/collation.h"
#include "toolbox/text/resource_strings.h"

namespace {

// Reports name the operation the user knows, whichever of its steps failed.
constexpr const char* kProcessViewCaller = "ProcessView()";

std::set<std::string> gReported;

struct ViewWalk {
  ViewProc proc;
  void* context;
  i32 inUserFolder;
};
ViewWalk* gWalk = nullptr;

// The first view file a walk could not read: a walk that changes every
// view must not pass for done while one of them was left as it was.
struct UnreadView {
  i32 status;  // 0: every view was read
  VolumeIndex volume;
  DirRef folder;
  char name[kViewFileNameLimit + 8];
};
UnreadView gUnread = {};

i32 ViewFileFilter(FolderItem* item) { return IsViewFileName(item->name) ? 1 : 0; }

i32 ProcessView(FolderItem* item) {
  ViewRecord view;
  i32 status = ReadViewFile(item->volume, item->folder, item->name, gWalk->inUserFolder, &view);
  if (status != 0) {
    if (gUnread.status == 0 && !FolderExists(item->volume, item->folder, item->name)) {
      gUnread = {status, item->volume, item->folder, ""};
      snprintf(gUnread.name, sizeof gUnread.name, "%s", item->name);
    }
    return 0;
  }
  return gWalk->proc(&view, gWalk->context);
}

i32 WalkViewsFolder(VolumeIndex volume, DirRef folder, ViewWalk* walk) {
  if (folder == 0 || folder == kNoDirRef) return 0;
  ViewWalk* outer = gWalk;
  gWalk = walk;
  i32 status = ForEachItemInFolder(volume, folder, nullptr, ProcessView, ViewFileFilter);
  gWalk = outer;
  return status;
}

bool HasUsableBounds(WRect r) { return r.xMax > r.xMin && r.yMax > r.yMin; }

i32 EntireMapViews(ViewProc proc, void* context) {
  char name[kResourceStringSize + 1];
  GetMessageString(kEntireMapViewMessage, name);
  for (i32 i = 0; i < MapCount; ++i) {
    if (IsUniversalMap(i)) continue;
    WRect bounds = GetMapWRect(i);
    // A map without objects (or whose walk failed) has nowhere to go to.
    if (!HasUsableBounds(bounds)) continue;
    ViewRecord view = MakeEmptyView();
    snprintf(view.viewName, sizeof view.viewName, "%s", name);
    snprintf(view.mapName, sizeof view.mapName, "%s", MapAt(i)->name);
    view.rect = bounds;
    view.bitmapMarker = kEntireMapViewScale;
    view.inUserFolder = 0;
    view.volume = -1;
    view.dirRef = -1;
    i32 status = proc(&view, context);
    if (status != 0) return status;
  }
  return 0;
}

struct ExistsSearch {
  const char* viewName;
  const char* mapName;
  bool hit;
};

i32 MarkExisting(const ViewRecord* view, void* context) {
  ExistsSearch* s = static_cast<ExistsSearch*>(context);
  if (strcmp(view->viewName, s->viewName) == 0 && strcmp(view->mapName, s->mapName) == 0) s->hit = true;
  return 0;
}

bool NamesSameMap(const char* a, const char* b) { return CompareCollated(a, b, -1, 0) == 0; }

struct MapRename {
  const char* oldName;
  const char* newName;
  std::vector<ViewRecord>* found;  // the views that name the old map
};

i32 RenameViewMap(const ViewRecord* view, void* context) {
  const MapRename* r = static_cast<const MapRename*>(context);
  if (NamesSameMap(view->mapName, r->oldName)) r->found->push_back(*view);
  return 0;
}

// Rewrites every view found with the new map name; one that cannot be
// written gives the ones written before it their old bytes again, so the
// views never name the map under two names.
i32 RewriteViewsForRename(const std::vector<ViewRecord>& views, const char* newName) {
  std::vector<std::vector<u8>> before;
  for (size_t i = 0; i < views.size(); ++i) {
    const ViewRecord& v = views[i];
    std::vector<u8> bytes(kViewRecordSize);
    i32 status = ReadFileContents(v.volume, v.dirRef, v.fileName, bytes.data(), kViewRecordSize, nullptr);
    if (status == 0) {
      ViewRecord renamed = v;
      memset(renamed.mapName, 0, sizeof renamed.mapName);
      snprintf(renamed.mapName, sizeof renamed.mapName, "%s", newName);
      status = WriteViewFile(renamed);
      if (status != 0) ReportTechError("RewriteViewsForRename()", "WriteFileContents()", status);
    } else {
      ReportReadFileContentsError("RewriteViewsForRename()", status, v.volume, v.dirRef, v.fileName);
    }
    if (status == 0) {
      before.push_back(bytes);
      continue;
    }
    while (i-- > 0) {
      FileContents contents;
      contents.volume = views[i].volume;
      contents.folder = views[i].dirRef;
      contents.name = views[i].fileName;
      contents.creator = kVeldranCreator;
      contents.type = kViewFileType;
      contents.buffer = before[i].data();
      contents.count = kViewRecordSize;
      WriteFileContents(contents);
    }
    return status;
  }
  return 0;
}

void RenameSettingsViewMap(SettingsView* view, const MapRename& r) {
  if (view->bitmapMarker == kNoViewScale || !NamesSameMap(view->mapName, r.oldName)) return;
  memset(view->mapName, 0, sizeof view->mapName);
  snprintf(view->mapName, sizeof view->mapName, "%s", r.newName);
}

}  // namespace

i32 FirstReportOfViewFile(VolumeIndex volume, DirRef folder, const char* name) {
  char path[kMaxFolderPath + 1] = "";
  GetDirectoryFromID(folder, path);
  std::string key = std::to_string(volume) + "|" + path + name;
  return gReported.insert(key).second ? 1 : 0;
}

void ForgetViewFileReports() { gReported.clear(); }

i32 ReadViewFile(VolumeIndex volume, DirRef folder, const char* name, i32 inUserFolder, ViewRecord* out) {
  // A cut name would name another file: rewriting or deleting through it
  // would touch the wrong view.
  i32 status = strlen(name) > (size_t)kViewFileNameLimit ? -1 : 0;
  u8 bytes[kViewRecordSize];
  if (status == 0) status = ReadFileContents(volume, folder, name, bytes, kViewRecordSize, nullptr);
  if (status != 0) {
    if (FirstReportOfViewFile(volume, folder, name))
      ReportReadFileContentsError(kProcessViewCaller, status, volume, folder, name);
    return status;
  }
  ViewRecordFromDisk(bytes, out);
  PinViewRect(&out->rect);
  out->inUserFolder = inUserFolder;
  memset(out->fileName, 0, sizeof out->fileName);
  snprintf(out->fileName, sizeof out->fileName, "%s", name);
  out->volume = volume;
  out->dirRef = folder;
  return 0;
}

i32 ForEachView(ViewProc proc, void* context, i32 includeShared, i32 includeEntireMaps) {
  DirRef user = UserViewsFolder();
  DirRef shared = ProgramViewsFolder();
  if (user != 0 && user != shared) {
    ViewWalk walk = {proc, context, 1};
    i32 status = WalkViewsFolder(CurrentUser.volume, user, &walk);
    if (status != 0) return status;
  }
  if (includeShared) {
    ViewWalk walk = {proc, context, 0};
    i32 status = WalkViewsFolder(ProgramVolume(), shared, &walk);
    if (status != 0) return status;
  }
  if (includeEntireMaps && gConfig.useEntireMapViews) return EntireMapViews(proc, context);
  return 0;
}

bool ViewExists(const char* viewName, const char* mapName) {
  ExistsSearch search = {viewName, mapName, false};
  i32 status = ForEachView(MarkExisting, &search, 1, 1);
  return search.hit || status != 0;
}

i32 RenameMapInViews(const char* oldName, const char* newName) {
  std::vector<ViewRecord> found;
  MapRename rename = {oldName, newName, &found};
  i32 includeShared = IsSingleUserOrAdmin() || gSettings.EditPermission;
  gUnread = {};
  // Every view is read before any is written: one that cannot be read
  // stops the rename with none of them changed.
  i32 status = ForEachView(RenameViewMap, &rename, includeShared, 0);
  if (status == 0 && gUnread.status != 0) {
    // That view keeps the old map name: the rename is not done, and the
    // user learns which file it was even when listing it told them before.
    status = gUnread.status;
    ReportReadFileContentsError("RenameMapInViews()", status, gUnread.volume, gUnread.folder, gUnread.name);
  }
  if (status == 0) status = RewriteViewsForRename(found, newName);
  if (status != 0) return status;
  RenameSettingsViewMap(&EditSettings().EntryView, rename);
  RenameSettingsViewMap(&EditSettings().ReferenceView, rename);
  RenameChosenReferenceViewMap(oldName, newName);
  return status;
}
