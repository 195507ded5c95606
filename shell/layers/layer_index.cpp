/*
 * Builds the rows that the layer list shows from the layer and group tables, and carries out the
 * moves a user makes on those rows. CreateLayerIndexOf must succeed before rows are read, and the
 * rows go stale as soon as the tables are edited or the groups sorted. A move therefore remembers
 * its row by kind and name, edits the tables, builds the index anew and finds the row again. One
 * static record holds the rows, the tables they refer to, the remembered row and the changed flag,
 * so there is one index at a time.
 */
#include "shell/layers/layer_index.h"

#include <cstdlib>
#include <cstring>

#include "shell/layers/choose_group_dialog.h"
#include "shell/layers/layer_groups.h"
#include "store/tables/layer_lists.h"
#include "store/tables/settings_block.h"
#include "toolbox/memory/tech_error.h"
#include "toolbox/text/collation.h"

namespace {

// Row numbers do not survive a rebuild, so the row is kept by name; isGroup is needed because a
// group and a layer may share a name.
struct RememberedRow {
  i32 isGroup;
  char name[32];
};

struct LayerIndexRec {
  Handle rows;  // LayerIndexEntry[count]
  i32 count;
  // Not owned: the caller's tables must outlive the index, as names are read through this pointer.
  LayerTables* tables;  // the tables the rows index; null for the live ones
  i32 listChanged;
  RememberedRow remembered;
};

LayerIndexRec gIndex = {nullptr, 0, nullptr, 0, {0, ""}};

// Gives a copy of the table record, so counts held in it do not follow later edits.
LayerTables Tables() { return gIndex.tables ? *gIndex.tables : LiveLayerTables(); }
LayerRecord* IndexedLayer(i32 index) { return EditTablesLayerAt(Tables(), index); }
GroupRecord* IndexedGroup(i32 index) { return EditTablesGroupAt(Tables(), index); }

// Does no range check, and the pointer is good only until the rows are resized, sorted or disposed
// of.
LayerIndexEntry* RowAt(i32 row) { return reinterpret_cast<LayerIndexEntry*>(*gIndex.rows) + row; }

// For a group row index is the group's own index and groupIndex is -1; for a layer row index is
// the layer's. The caller must have made room.
void AddRow(i32* count, i32 isGroup, i32 inGroup, i32 groupIndex, i32 index) {
  RowAt((*count)++)[0] = {isGroup, inGroup, groupIndex, index};
}

// The name a row sorts by: its group's for group rows and members, its own
// for ungrouped layers.
const char* SortName(const LayerIndexEntry& e) {
  if (e.isGroup) return IndexedGroup(e.index)->name;
  if (e.inGroup) return IndexedGroup(e.groupIndex)->name;
  return IndexedLayer(e.index)->name;
}

// Sorts each group as a block: its row, then its members by name. A group Walls with members Door
// and Arch beside a loose layer Beams gives Beams, Walls, Arch, Door.
int CompareLayerIndexRows(const void* a, const void* b) {
  const LayerIndexEntry& ra = *static_cast<const LayerIndexEntry*>(a);
  const LayerIndexEntry& rb = *static_cast<const LayerIndexEntry*>(b);
  i32 groupA = ra.isGroup ? ra.index : ra.groupIndex, groupB = rb.isGroup ? rb.index : rb.groupIndex;
  bool groupedA = ra.isGroup || ra.inGroup, groupedB = rb.isGroup || rb.inGroup;
  if (groupedA && groupedB && groupA == groupB) {
    if (ra.isGroup != rb.isGroup) return ra.isGroup ? -1 : 1;  // a member after its own group's row
    return CompareCollated(IndexedLayer(ra.index)->name, IndexedLayer(rb.index)->name, -1, 0);
  }
  i16 byName = CompareCollated(SortName(ra), SortName(rb), -1, 0);
  if (byName) return byName;
  // A group and a layer of the same name: the group first, then by table order.
  if (groupedA != groupedB) return groupedA ? -1 : 1;
  // Keeps two groups of the same name, with their members, from mixing. Loose layers both have -1
  // here and compare equal.
  return groupA < groupB ? -1 : (groupA > groupB ? 1 : 0);
}

bool IsLastRow(i32 row) { return row == LayerIndexCount - 1; }

// The group of a row (group row or member), or -1.
i32 RowGroup(const LayerIndexEntry& e) { return e.isGroup ? e.index : (e.inGroup ? e.groupIndex : -1); }

// After a reorder inside a run the indexes first..last still bound it, but other layers may stand
// at its ends. If A B C becomes C A B, the names must change from A and C to C and B.
void SetGroupNamesFromRun(const LayerTables& t, i32 group, i32 first, i32 last) {
  GroupRecord* g = EditTablesGroupAt(t, group);
  strncpy(g->firstLayer, TablesLayerAt(t, first)->name, 31);
  g->firstLayer[31] = 0;
  strncpy(g->lastLayer, TablesLayerAt(t, last)->name, 31);
  g->lastLayer[31] = 0;
}

}  // namespace

// References to the record's own fields: other code sees current values but cannot assign through
// them.
const i32& LayerIndexCount = gIndex.count;
const i32& LayerListChanged = gIndex.listChanged;

void NoteLayerListChanged() { gIndex.listChanged = 1; }
void ClearLayerListChanged() { gIndex.listChanged = 0; }

const LayerIndexEntry* LayerIndexAt(i32 row) { return RowAt(row); }

// Also forgets which tables were indexed, but keeps the remembered row and the changed flag, which
// have to survive a rebuild.
void DisposeLayerIndex() {
  if (gIndex.rows) DisposeHandle(gIndex.rows);
  gIndex.rows = nullptr;
  gIndex.count = 0;
  gIndex.tables = nullptr;
}

i32 CreateLayerIndex() { return CreateLayerIndexOf(nullptr); }

i32 CreateLayerIndexOf(LayerTables* tables) {
  DisposeLayerIndex();
  gIndex.tables = tables;
  const LayerTables t = Tables();
  // Enough for the worst case: a layer or a group gives at most one row.
  i32 capacity = t.groupCount + t.layerCount;
  gIndex.rows = MyNewHandle((capacity > 0 ? capacity : 1) * (i32)sizeof(LayerIndexEntry));
  if (!gIndex.rows) {
    ReportTechError("CreateLayerIndexOf()", "MyNewHandle()", 0);
    return -1;
  }
  // The group whose run starts at each layer; runs never overlap (a group
  // that would overlap an earlier one counts as memberless).
  Ptr starts = MyNewPtr((t.layerCount > 0 ? t.layerCount : 1) * (i32)sizeof(i32));
  if (!starts) {
    ReportTechError("CreateLayerIndexOf()", "MyNewPtr()", 0);
    DisposeLayerIndex();
    return -1;
  }
  i32* startGroup = reinterpret_cast<i32*>(starts);
  for (i32 i = 0; i < t.layerCount; ++i) startGroup[i] = -1;
  for (i32 j = 0; j < t.groupCount; ++j) {
    i32 first, last;
    if (GroupLayerRangeIn(t, j, &first, &last, -1, nullptr) > 0) startGroup[first] = j;
  }
  i32 count = 0;
  // Walks the layers in drawing order and puts a group's row where its run starts. With five
  // layers and a group over 1..3 this gives six rows when it is expanded and three when it is
  // collapsed.
  for (i32 i = 0; i < t.layerCount;) {
    i32 j = startGroup[i];
    if (j < 0) {
      AddRow(&count, 0, 0, -1, i++);
      continue;
    }
    i32 first, last;
    GroupLayerRangeIn(t, j, &first, &last, -1, nullptr);
    AddRow(&count, 1, 0, -1, j);
    if (!TablesGroupAt(t, j)->collapsed) {
      for (i32 k = first; k <= last; ++k) AddRow(&count, 0, 1, j, k);
    }
    // Jumps over the whole run, so members of a collapsed group get no row of their own.
    i = last + 1;
  }
  DisposePtrBlock(starts);
  // Groups with a member count of 0 have no place in the drawing order and follow after all
  // layers.
  for (i32 j = 0; j < t.groupCount; ++j) {
    if (GroupLayerRangeIn(t, j, nullptr, nullptr, -1, nullptr) == 0) AddRow(&count, 1, 0, -1, j);
  }
  gIndex.count = count;
  MySetHandleSize(gIndex.rows, (count > 0 ? count : 1) * (i32)sizeof(LayerIndexEntry));
  if (MemError() != 0) {
    ReportTechError("CreateLayerIndexOf()", "MySetHandleSize()", 0);
    DisposeLayerIndex();
    return -1;
  }
  // Sorting waits until the count is final, and the comparison looks names up through gIndex, so
  // the tables must be set by now.
  if (gSettings.layerListAlphabetical && count > 1)
    qsort(*gIndex.rows, (size_t)count, sizeof(LayerIndexEntry), CompareLayerIndexRows);
  return 0;
}

// The result points into the tables, so it must be copied before they are edited. A row out of
// range gives an empty string.
const char* LayerIndexRowName(i32 row) {
  if (row < 0 || row >= LayerIndexCount) return "";
  const LayerIndexEntry& e = *LayerIndexAt(row);
  return e.isGroup ? IndexedGroup(e.index)->name : IndexedLayer(e.index)->name;
}

void RememberLayerListRow(i32 row) {
  if (row < 0 || row >= LayerIndexCount) return;
  RememberLayerListName(LayerIndexAt(row)->isGroup, LayerIndexRowName(row));
}

void RememberLayerListName(i32 isGroup, const char* name) {
  gIndex.remembered.isGroup = isGroup ? 1 : 0;
  strncpy(gIndex.remembered.name, name, 31);
  gIndex.remembered.name[31] = 0;
}

// Gives -1 when the name has no row, for instance a layer inside a collapsed group.
i32 RememberedLayerListRow() {
  for (i32 row = 0; row < LayerIndexCount; ++row) {
    if (LayerIndexAt(row)->isGroup == gIndex.remembered.isGroup &&
        CompareCollated(LayerIndexRowName(row), gIndex.remembered.name, -1, 0) == 0)
      return row;
  }
  return -1;
}

void ReselectLayerListRow(VListRec* list) {
  if (!list) return;
  i32 row = RememberedLayerListRow();
  // Falls back to the top row when the remembered one is no longer shown.
  VLSetSelect(row >= 0 ? row : 0, list);
  VLAutoScroll(list);
  VLUpdate(list);
}

// Gives the LayerList index to move before, never one inside another group's run. It relies on
// rows in drawing order; CanMoveLayerListRow refuses these moves in an alphabetical list.
i32 MoveTargetPosition(i32 row, i32 mode) {
  const LayerTables t = Tables();
  if (mode == kMoveUp) {
    if (row <= 0) return 0;
    const LayerIndexEntry& above = *LayerIndexAt(row - 1);
    // The row above may be a collapsed group or the last member of an expanded one; either way the
    // move goes to before that group's first layer.
    i32 group = RowGroup(above);
    if (group >= 0) {
      i32 first;
      GroupLayerRangeIn(t, group, &first, nullptr, -1, nullptr);
      return first >= 0 ? first : 0;
    }
    return above.index;
  }
  const LayerIndexEntry& here = *LayerIndexAt(row);
  i32 next = row + 1;
  if (here.isGroup && !TablesGroupAt(t, here.index)->collapsed) {
    // Skips the expanded group's own members to reach the row that really follows it.
    while (next < LayerIndexCount && !LayerIndexAt(next)->isGroup && LayerIndexAt(next)->groupIndex == here.index)
      ++next;
  }
  if (next >= LayerIndexCount) return t.layerCount;
  const LayerIndexEntry& below = *LayerIndexAt(next);
  if (below.isGroup) {
    i32 last;
    GroupLayerRangeIn(t, below.index, nullptr, &last, -1, nullptr);
    // One past the last member, so the whole group below is passed: for a run of 3..6 the target
    // is 7.
    return last >= 0 ? last + 1 : t.layerCount;
  }
  return below.index + 1;
}

i32 CanMoveLayerListRow(i32 mode, i32 row) {
  if (row < 0 || row >= LayerIndexCount) return 0;
  const LayerIndexEntry& e = *LayerIndexAt(row);
  if (mode == kMoveIntoGroup) return e.isGroup ? 0 : 1;
  if (mode == kMoveOutOfGroup) return (!e.isGroup && e.inGroup) ? 1 : 0;
  // Alphabetical rows do not show the drawing order, so moves up and down have no meaning there;
  // moves into and out of groups were decided above.
  if (gSettings.layerListAlphabetical) return 0;
  i32 group = e.isGroup ? e.index : (e.inGroup ? e.groupIndex : -1);
  i32 first = -1, last = -1, position = -1;
  const LayerTables t = Tables();
  i32 members = GroupLayerRangeIn(t, group, &first, &last, e.isGroup ? -1 : e.index, &position);
  bool member = !e.isGroup && e.inGroup;
  // A memberless group has no layers that could be moved.
  if (e.isGroup && members <= 0) return 0;
  if (mode == kMoveToTop || mode == kMoveUp) {
    // A member moves only within its own run; leaving the group takes kMoveOutOfGroup.
    if (member) return position > 0 ? 1 : 0;
    return row > 0 ? 1 : 0;
  }
  if (mode == kMoveDown || mode == kMoveToBottom) {
    if (member) return e.index < last ? 1 : 0;
    i32 lastLayer = e.isGroup ? last : e.index;
    // Both tests count: rows of memberless groups can follow the last layer, and an expanded
    // group's row is not the last row even when its run ends the table.
    if (IsLastRow(row) || lastLayer >= t.layerCount - 1) return 0;
    return 1;
  }
  return 0;
}

namespace {

// The edit of one move on the tables the rows index; 0 when the move was
// made, -1 when the group chooser was cancelled.
i32 MoveRowIn(LayerTables* t, i32 mode, i32 row) {
  LayerIndexEntry e = *LayerIndexAt(row);
  i32 layer = e.isGroup ? -1 : e.index;
  i32 group = e.isGroup ? e.index : FindLayerGroupIn(*t, layer);
  i32 first = -1, last = -1, position = -1;
  GroupLayerRangeIn(*t, group, &first, &last, layer, &position);
  bool member = !e.isGroup && group >= 0;
  NoteLayerListChanged();
  switch (mode) {
    case kMoveToTop:
    case kMoveUp:
    case kMoveDown:
    case kMoveToBottom: {
      bool upward = mode == kMoveToTop || mode == kMoveUp;
      if (member) {
        // Targets are indexes to insert before, as they were prior to the move. In a run of 2..5,
        // layer 3 gets 2 for top and up, 5 for down (past layer 4) and 6 for bottom.
        i32 target = mode == kMoveToTop  ? first
                     : mode == kMoveUp   ? layer - 1
                     : mode == kMoveDown ? layer + 2
                                         : last + 1;
        ReorderLayersIn(t, layer, layer, target);
        SetGroupNamesFromRun(*t, group, first, last);
        break;
      }
      i32 target = mode == kMoveToTop      ? 0
                   : mode == kMoveToBottom ? t->layerCount
                                           : MoveTargetPosition(row, upward ? 2 : 3);
      if (e.isGroup) {
        // The run moves as a block, so its end names stay right, but its place among the other
        // groups may change and the groups are sorted. Moving a loose layer leaves the order of
        // the groups as it was.
        ReorderLayersIn(t, first, last, target);
        SortGroupsIn(t);
      } else {
        ReorderLayersIn(t, layer, layer, target);
      }
      break;
    }
    case kMoveIntoGroup: {
      i32 chosen = ChooseGroupDialog(*t, group);
      // Cancelling leaves before the tables are edited.
      if (chosen < 0) return -1;
      // The order matters: first and last describe the run before the reorder, and the layer must
      // leave its old group before the new one yields the target.
      if (group >= 0) TakeLayerOutOfGroupIn(t, layer, group, first, last);
      i32 target = PutLayerIntoGroupIn(t, layer, chosen);
      // In a collapsed group the layer will have no row, so its group is selected instead. Done
      // before the sort, after which chosen may mean another group.
      if (TablesGroupAt(*t, chosen)->collapsed) RememberLayerListName(1, TablesGroupAt(*t, chosen)->name);
      ReorderLayersIn(t, layer, layer, target);
      SortGroupsIn(t);
      break;
    }
    case kMoveOutOfGroup:
      // The names are changed first, then the layer moves to just before the run. Taking layer 4
      // out of 2..4 makes layer 3 the last; after the move the layer is at 2 and the group covers
      // 3..4.
      TakeLayerOutOfGroupIn(t, layer, group, first, last);
      ReorderLayersIn(t, layer, layer, first);
      SortGroupsIn(t);
      break;
    default: break;
  }
  return 0;
}

}  // namespace

// Returns the row where the moved item now stands, or the given row when nothing was moved or the
// rebuild failed. With a list, row must be its selected row; list may be null.
i32 MoveLayerListRow(i32 mode, i32 row, VListRec* list, i32 setRowCount) {
  i32 selected = -1;
  if (list && (!VLGetSelect(&selected, list) || selected != row)) return row;
  RememberLayerListRow(row);
  if (!CanMoveLayerListRow(mode, row)) return row;
  LayerTables* tables = gIndex.tables;
  i32 moved = 0;
  if (tables) {
    moved = MoveRowIn(tables, mode, row);
  } else {
    LayerTables live = LiveLayerTables();
    moved = MoveRowIn(&live, mode, row);
    KeepLiveLayerTables(live);
    // Needed for the live tables only; edits to a caller's own tables leave the live layers alone.
    RebuildLayerIDCache();
  }
  if (moved != 0) return row;
  if (CreateLayerIndexOf(tables) != 0) return row;
  // The count may have changed, for example by one row less when a layer goes into a collapsed
  // group, so it is set before a row is selected.
  if (list && setRowCount) VLSetRowCount(list, LayerIndexCount);
  ReselectLayerListRow(list);
  i32 now = RememberedLayerListRow();
  return now >= 0 ? now : 0;
}
