#include "shell/views/view_list.h"

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "render/record_equality.h"
#include "shell/boxes/box_commands.h"
#include "shell/views/reference_view.h"
#include "shell/views/view_files.h"
#include "store/tables/map_table.h"
#include "store/tables/settings_block.h"
#include "store/tables/view_list_journal.h"
#include "toolbox/files/folder_items.h"
#include "toolbox/files/whole_file.h"
#include "toolbox/memory/alerts.h"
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

// What Edit Views' OK changes on the disk: every listed view's file with
// its row's record, then the files of the views the user deleted, their
// pictures last.
struct ViewListPlan {
  std::vector<ViewFileChange> rewrites, deletions, pictures;
  std::vector<ViewRecord> deleted;                          // the disk records of deleted views
  std::vector<std::pair<ViewRecord, ViewRecord>> renamed;  // disk record, listed row
  i32 status = 0;
};

// The file's bytes now; the status after a report naming it.
i32 ReadBytes(VolumeIndex volume, DirRef folder, const char* name, std::string* out, const char* caller) {
  Handle whole = nullptr;
  i32 status = ReadFileContents(volume, folder, name, nullptr, 0, &whole);
  if (status != 0) {
    ReportReadFileContentsError(caller, status, volume, folder, name);
    return status;
  }
  out->assign(*whole, (size_t)GetHandleSize(whole));
  DisposeHandle(whole);
  return 0;
}

i32 PlanDeletion(const ViewRecord* disk, ViewListPlan* plan) {
  ViewFileChange c = {kViewFileDeleted, disk->volume, disk->dirRef, disk->fileName, "", "", kViewFileType};
  i32 status = ReadBytes(disk->volume, disk->dirRef, disk->fileName, &c.before, "DeleteIfMissingFromList()");
  if (status != 0) return status;
  plan->deletions.push_back(c);
  char bitmap[40];
  if (MakeViewBitmapName(disk->fileName, bitmap) && ItemExists(disk->volume, disk->dirRef, bitmap)) {
    ViewFileChange b = {kViewFileDeleted, disk->volume, disk->dirRef, bitmap, "", "", kViewBitmapFileType};
    status = ReadBytes(disk->volume, disk->dirRef, bitmap, &b.before, "DeleteIfMissingFromList()");
    if (status != 0) return status;
    plan->pictures.push_back(b);
  }
  plan->deleted.push_back(*disk);
  return 0;
}

i32 PlanRewrite(const ViewRecord* disk, const ViewRecord& row, ViewListPlan* plan) {
  ViewFileChange c = {kViewFileRewritten, disk->volume, disk->dirRef, disk->fileName, "", "", kViewFileType};
  i32 status = ReadBytes(disk->volume, disk->dirRef, disk->fileName, &c.before, "OverwriteFromList()");
  if (status != 0) return status;
  // The row's record in the disk record's file.
  ViewRecord kept = row;
  kept.volume = disk->volume;
  kept.dirRef = disk->dirRef;
  memcpy(kept.fileName, disk->fileName, sizeof kept.fileName);
  u8 bytes[kViewRecordSize];
  ViewRecordToDisk(kept, bytes);
  c.after.assign((const char*)bytes, kViewRecordSize);
  plan->rewrites.push_back(c);
  plan->renamed.push_back({*disk, kept});
  return 0;
}

i32 PlanViewChange(const ViewRecord* disk, void* context) {
  ViewListPlan* plan = static_cast<ViewListPlan*>(context);
  const ViewRecord* row = ListedRowOf(*disk);
  if (row) return PlanRewrite(disk, *row, plan);
  if (DeletedByUser(*disk)) return PlanDeletion(disk, plan);
  return 0;
}

// The settings and the Reference View box follow the views on disk.
void ForgetDeletedView(const ViewRecord& disk) {
  // A hidden box forgets the view too: showing it later asks for another.
  if (SameFile(gSettings.ReferenceView, disk)) {
    if (gSettings.RefViewShown) {
      ToggleBoxFlag(&EditSettings().RefViewShown);
      UpdateBoxMenus();
    }
    EditSettings().ReferenceView.bitmapMarker = kNoViewScale;
  }
  ForgetChosenReferenceViewFile(disk);
}

void RenameSettingsView(SettingsView* s, const ViewRecord& disk, const ViewRecord& row) {
  if (!SameFile(*s, disk)) return;
  memcpy(s->viewName, row.viewName, sizeof s->viewName);
  memcpy(s->mapName, row.mapName, sizeof s->mapName);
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
  // Every file's bytes are read before any changes, and kept in a journal:
  // a refused change puts the ones before it back, and a start after a
  // crash finishes nothing half.
  std::string left;
  if (ViewListJournalLeft(&left)) {
    const std::string text =
        "The views cannot be changed now: an earlier change of them could not be taken back, and the program "
        "finishes it when it starts again.\r\nFile:\r\n" + left;
    StopAlert(text.c_str());
    return kFailed;
  }
  ViewListPlan plan;
  i32 status = ForEachView(PlanViewChange, &plan, includeShared, 0);
  if (status != 0) return status;
  std::vector<ViewFileChange> changes = plan.rewrites;
  changes.insert(changes.end(), plan.deletions.begin(), plan.deletions.end());
  changes.insert(changes.end(), plan.pictures.begin(), plan.pictures.end());
  if (changes.empty()) return 0;
  status = WriteViewListJournal(changes);
  if (status == 0) status = MakeViewFileChanges(changes);
  if (status != 0) return status;
  DeleteViewListJournal();
  for (const ViewRecord& disk : plan.deleted) ForgetDeletedView(disk);
  for (const auto& r : plan.renamed) {
    RenameSettingsView(&EditSettings().EntryView, r.first, r.second);
    RenameSettingsView(&EditSettings().ReferenceView, r.first, r.second);
    RenameChosenReferenceView(r.first, r.second);
  }
  return 0;
}
