#include "shell/layers/layer_list_commit.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "shell/layers/layer_groups.h"
#include "store/tables/layer_list_journal.h"
#include "store/tables/layer_lists.h"
#include "store/tables/map_create.h"
#include "store/tables/map_table.h"
#include "store/tables/record_table.h"
#include "toolbox/files/directory_table.h"
#include "toolbox/memory/tech_error.h"
#include "toolbox/text/collation.h"

namespace {

// The layer the list took out, whose files stayed: its record goes back
// after the nearest layer that preceded it when the dialog opened (first
// when none is left), and the groups it began or ended take it back.
i32 PutLayerBack(Handle copy, i32 i, Handle groupCopy, i32 groupCount) {
  const LayerRecord* records = reinterpret_cast<LayerRecord*>(*copy);
  i32 at = 0;
  for (i32 j = i - 1; j >= 0; --j) {
    i32 now = LayerIDToIndex(records[j].layerID);
    if (now < 0) continue;
    at = now + 1;
    break;
  }
  if (InsertLayerRecord(at, records[i]) != 0) {
    ReportTechError("PutLayerBack()", "MySetHandleSize()", memFullErr);
    return -1;
  }
  RebuildLayerIDCache();
  if (groupCopy) PutLayerBackIntoGroups(at, reinterpret_cast<const GroupRecord*>(*groupCopy), groupCount);
  SortGroups();
  return 0;
}

// The layer files each deleted or renamed layer of the list changes, with
// the base names the renames will give them, written down before any file
// changes. bases gets, per layer of copy, one base per map ("" for none).
i32 PlanLayerFileChanges(Handle copy, i32 count, std::vector<LayerFileChange>* plan,
                         std::vector<std::vector<LayerBaseName>>* bases) {
  bases->clear();
  bases->resize((size_t)count);
  for (i32 i = 0; i < count; ++i) {
    const LayerRecord before = reinterpret_cast<LayerRecord*>(*copy)[i];
    i32 now = LayerIDToIndex(before.layerID);
    if (now >= 0 && CompareCollated(before.name, LayerAt(now)->name, -1, 0) == 0) continue;
    (*bases)[(size_t)i] = std::vector<LayerBaseName>((size_t)MapCount);
    for (i32 m = 0; m < MapCount; ++m) {
      (*bases)[(size_t)i][(size_t)m].name[0] = 0;
      i32 f = LayerIDToFileIndex(m, before.layerID);
      if (f < 0) continue;
      const LayerFileRecord* lf = LayerFileAt(m, f);
      LayerFileChange c = {};
      c.kind = now < 0 ? kLayerFileDeleted : kLayerFileRenamed;
      snprintf(c.mapName, sizeof c.mapName, "%s", MapAt(m)->name);
      char folder[600];
      if (!GetDirectoryFromID(lf->folder, folder) || strlen(folder) >= sizeof c.folder) {
        ReportTechError("PlanLayerFileChanges()", "GetDirectoryFromID()", -1);
        return -1;
      }
      snprintf(c.folder, sizeof c.folder, "%s", folder);
      snprintf(c.oldBase, sizeof c.oldBase, "%s", lf->baseName);
      snprintf(c.oldLayer, sizeof c.oldLayer, "%s", before.name);
      if (now >= 0) {
        snprintf(c.newLayer, sizeof c.newLayer, "%s", LayerAt(now)->name);
        // Names another rename of this change takes in the same folder are not free.
        std::vector<LayerBaseName> claimed;
        for (const LayerFileChange& p : *plan)
          if (p.kind == kLayerFileRenamed && _stricmp(p.folder, c.folder) == 0) {
            claimed.emplace_back();
            snprintf(claimed.back().name, sizeof claimed.back().name, "%s", p.newBase);
          }
        if (PlanLayerFileName(m, c.newLayer, claimed.data(), (i32)claimed.size(), c.newBase) != 0) return -1;
        snprintf((*bases)[(size_t)i][(size_t)m].name, sizeof c.newBase, "%s", c.newBase);
      }
      plan->push_back(c);
    }
  }
  return 0;
}

// The live tables hold again what copy and groupCopy hold.
void PutOldTablesBack(Handle copy, i32 count, Handle groupCopy, i32 groupCount) {
  LayerTables old = {copy, count, groupCopy, groupCount}, replaced;
  if (HandToHand(&old.layers) != 0 || (old.groups && HandToHand(&old.groups) != 0)) {
    ReportTechError("PutOldTablesBack()", "HandToHand()", memFullErr);
    return;
  }
  if (PutLayerTablesInPlace(&old, &replaced) == 0) DisposeLayerTablesCopy(&replaced);
  SortGroups();
}

// The deletions and renames of the files, as before the journal: a refused
// one keeps its layer under the name its files kept.
i32 CommitLayerFileChanges(Handle copy, i32 count, Handle groupCopy, i32 groupCount,
                           const std::vector<std::vector<LayerBaseName>>& bases, i32* filesChanged) {
  i32 result = 0;
  for (i32 i = 0; i < count; ++i) {
    const LayerRecord before = reinterpret_cast<LayerRecord*>(*copy)[i];
    i32 now = LayerIDToIndex(before.layerID);
    i32 files = 0, objects = 0;
    CountLayerObjects(before.layerID, 0, &objects, &files);
    if (now < 0) {
      if (files > 0) *filesChanged = 1;
      i32 status = DeleteLayer(copy, i, -1, 1);
      if (status == 0) continue;
      // Files the deletion could not take keep the layer listed and drawn.
      i32 left = 0;
      CountLayerObjects(before.layerID, 0, &objects, &left);
      if (left > 0) PutLayerBack(copy, i, groupCopy, groupCount);
      if (result == 0) result = status;
      continue;
    }
    char newName[32];
    snprintf(newName, sizeof newName, "%s", LayerAt(now)->name);
    if (CompareCollated(before.name, newName, -1, 0) == 0) continue;
    if (files == 0) continue;
    *filesChanged = 1;
    const std::vector<LayerBaseName>& planned = bases[(size_t)i];
    i32 status = RenameLayerFilesTo(before.layerID, newName, planned.data(), (i32)planned.size());
    if (status != 0) {
      // The record follows its files: the layer keeps the name they kept,
      // the field as it was, so the list saved again is the old one.
      memcpy(EditLayerAt(now)->name, before.name, sizeof before.name);
      RenameLayerInGroups(newName, before.name);
      if (result == 0) result = status;
    }
  }
  return result;
}

}  // namespace

i32 CommitLayerList(Handle copy, i32 count, Handle groupCopy, i32 groupCount, i32* filesChanged) {
  // The journal names every file change before the first is made, and the
  // layer list saved after it commits them: a crash at any moment leaves
  // what the next start finishes or takes back. Where either cannot be
  // written no file has changed, and the list is as the dialog opened.
  std::vector<LayerFileChange> plan;
  std::vector<std::vector<LayerBaseName>> bases;
  i32 status = PlanLayerFileChanges(copy, count, &plan, &bases);
  bool journalWritten = false;
  if (status == 0 && !plan.empty()) {
    status = WriteLayerListJournal(plan.data(), (i32)plan.size());
    journalWritten = status == 0;
    if (status == 0) status = SaveLayerList();
  }
  if (status != 0) {
    PutOldTablesBack(copy, count, groupCopy, groupCount);
    // The layer list may be saved in part (LAYERS2.VDN and not GROUPS.VDN):
    // the old one is saved again, and only then does the journal go; if
    // that fails too, the next start finishes the change the journal names.
    if (journalWritten && SaveLayerList() == 0) DeleteLayerListJournal();
    return status;
  }
  i32 result = CommitLayerFileChanges(copy, count, groupCopy, groupCount, bases, filesChanged);
  if (plan.empty()) return result;
  // A change refused half-way has put records back: the list saved says so
  // before the journal goes.
  if (result != 0) SaveLayerList();
  DeleteLayerListJournal();
  return result;
}
