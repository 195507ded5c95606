#include "shell/views/view_list.h"

#include <cstring>
#include <vector>

#include "render/record_equality.h"
#include "shell/boxes/box_commands.h"
#include "shell/views/reference_view.h"
#include "shell/views/view_files.h"
#include "store/tables/map_table.h"
#include "store/tables/settings_block.h"
#include "toolbox/files/folder_items.h"
#include "toolbox/memory/tech_error.h"

namespace {

// The list a views dialog edits and the rows the user deleted from it.
struct ViewListRec {
  Handle list;
  std::vector<ViewRecord> deleted;
};

ViewListRec gViews;

constexpr i32 kRecordSize = (i32)sizeof(ViewRecord);

// The first listed row of the same file, or null.
const ViewRecord* ListedRowOf(const ViewRecord& disk) {
  for (i32 row = 0; row < CountViewsInList(); ++row) {
    if (EqualViews(*ViewInList(row), disk, 0)) return ViewInList(row);
  }
  return nullptr;
}

bool DeletedByUser(const ViewRecord& disk) {
  for (const ViewRecord& v : gViews.deleted) {
    if (EqualViews(v, disk, 0)) return true;
  }
  return false;
}

bool SameFile(const SettingsView& s, const ViewRecord& disk) {
  return s.bitmapMarker != kNoViewScale && EqualViews(ViewFromSettings(s), disk, 0);
}

i32 DeleteIfMissingFromList(const ViewRecord* disk, void*) {
  if (ListedRowOf(*disk) || !DeletedByUser(*disk)) return 0;
  i32 status = hdelete(disk->volume, disk->dirRef, disk->fileName);
  char bitmap[40];
  if (status == 0 && MakeViewBitmapName(disk->fileName, bitmap) && ItemExists(disk->volume, disk->dirRef, bitmap))
    status = hdelete(disk->volume, disk->dirRef, bitmap);
  if (status != 0) {
    ReportTechError("DeleteIfMissingFromList()", "hdelete()", status);
    return status;
  }
  // A hidden box forgets the view too: showing it later asks for another.
  if (SameFile(gSettings.ReferenceView, *disk)) {
    if (gSettings.RefViewShown) {
      ToggleBoxFlag(&EditSettings().RefViewShown);
      UpdateBoxMenus();
    }
    EditSettings().ReferenceView.bitmapMarker = kNoViewScale;
  }
  ForgetChosenReferenceViewFile(*disk);
  return 0;
}

void RenameSettingsView(SettingsView* s, const ViewRecord& disk, const ViewRecord& row) {
  if (!SameFile(*s, disk)) return;
  memcpy(s->viewName, row.viewName, sizeof s->viewName);
  memcpy(s->mapName, row.mapName, sizeof s->mapName);
}

i32 OverwriteFromList(const ViewRecord* disk, void*) {
  const ViewRecord* row = ListedRowOf(*disk);
  if (!row) return 0;
  ViewRecord kept = *row;
  i32 status = WriteViewFile(kept);
  if (status != 0) {
    ReportTechError("OverwriteFromList()", "WriteFileContents()", status);
    return status;
  }
  RenameSettingsView(&EditSettings().EntryView, *disk, kept);
  RenameSettingsView(&EditSettings().ReferenceView, *disk, kept);
  RenameChosenReferenceView(*disk, kept);
  return 0;
}

}  // namespace

const Handle& ViewList = gViews.list;

i32 NewViewList() {
  DisposeViewList();
  gViews.deleted.clear();
  gViews.list = MyNewHandle(0);
  return gViews.list ? 0 : -1;
}

void DisposeViewList() {
  if (gViews.list) DisposeHandle(gViews.list);
  gViews.list = nullptr;
}

i32 CountViewsInList() { return ViewList ? GetHandleSize(ViewList) / kRecordSize : 0; }

ViewRecord* ViewInList(i32 row) {
  if (row < 0 || row >= CountViewsInList()) return nullptr;
  return reinterpret_cast<ViewRecord*>(*ViewList) + row;
}

i32 AddViewToList(const ViewRecord* view, void*) {
  if (!ViewList || !MapNameExists(view->mapName)) return 0;
  i32 count = CountViewsInList();
  MySetHandleSize(ViewList, (count + 1) * kRecordSize);
  if (GetHandleSize(ViewList) != (count + 1) * kRecordSize) {
    ReportTechError("AddViewToList()", "MySetHandleSize()", 0);
    return -1;
  }
  *ViewInList(count) = *view;
  return 0;
}

i32 DeleteViewFromList(i32 row) {
  i32 count = CountViewsInList();
  if (row < 0 || row >= count) return -1;
  gViews.deleted.push_back(*ViewInList(row));
  ViewRecord* rows = ViewInList(0);
  memmove(rows + row, rows + row + 1, (size_t)(count - row - 1) * kRecordSize);
  MySetHandleSize(ViewList, (count - 1) * kRecordSize);
  if (GetHandleSize(ViewList) != (count - 1) * kRecordSize) {
    ReportTechError("DeleteViewFromList()", "MySetHandleSize()", 0);
    return -1;
  }
  return 0;
}

i32 SaveViewListChanges(i32 includeShared) {
  i32 status = ForEachView(DeleteIfMissingFromList, nullptr, includeShared, 0);
  if (status == 0) status = ForEachView(OverwriteFromList, nullptr, includeShared, 0);
  return status;
}
