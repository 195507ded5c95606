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

struct RememberedRow {
  i32 isGroup;
  char name[32];
};

struct LayerIndexRec {
  Handle rows;  // LayerIndexEntry[count]
  i32 count;
  i32 listChanged;
  RememberedRow remembered;
};

LayerIndexRec gIndex = {nullptr, 0, 0, {0, ""}};

LayerIndexEntry* RowAt(i32 row) { return reinterpret_cast<LayerIndexEntry*>(*gIndex.rows) + row; }

void AddRow(i32* count, i32 isGroup, i32 inGroup, i32 groupIndex, i32 index) {
  RowAt((*count)++)[0] = {isGroup, inGroup, groupIndex, index};
}

// The name a row sorts by: its group's for group rows and members, its own
// for ungrouped layers.
const char* SortName(const LayerIndexEntry& e) {
  if (e.isGroup) return GroupAt(e.index)->name;
  if (e.inGroup) return GroupAt(e.groupIndex)->name;
  return LayerAt(e.index)->name;
}

int CompareLayerIndexRows(const void* a, const void* b) {
  const LayerIndexEntry& ra = *static_cast<const LayerIndexEntry*>(a);
  const LayerIndexEntry& rb = *static_cast<const LayerIndexEntry*>(b);
  i32 groupA = ra.isGroup ? ra.index : ra.groupIndex, groupB = rb.isGroup ? rb.index : rb.groupIndex;
  bool groupedA = ra.isGroup || ra.inGroup, groupedB = rb.isGroup || rb.inGroup;
  if (groupedA && groupedB && groupA == groupB) {
    if (ra.isGroup != rb.isGroup) return ra.isGroup ? -1 : 1;  // a member after its own group's row
    return CompareCollated(LayerAt(ra.index)->name, LayerAt(rb.index)->name, -1, 0);
  }
  i16 byName = CompareCollated(SortName(ra), SortName(rb), -1, 0);
  if (byName) return byName;
  // A group and a layer of the same name: the group first, then by table order.
  if (groupedA != groupedB) return groupedA ? -1 : 1;
  return groupA < groupB ? -1 : (groupA > groupB ? 1 : 0);
}

bool IsLastRow(i32 row) { return row == LayerIndexCount - 1; }

// The group of a row (group row or member), or -1.
i32 RowGroup(const LayerIndexEntry& e) { return e.isGroup ? e.index : (e.inGroup ? e.groupIndex : -1); }

void SetGroupNamesFromRun(i32 group, i32 first, i32 last) {
  GroupRecord* g = EditGroupAt(group);
  strncpy(g->firstLayer, LayerAt(first)->name, 31);
  g->firstLayer[31] = 0;
  strncpy(g->lastLayer, LayerAt(last)->name, 31);
  g->lastLayer[31] = 0;
}

}  // namespace

const i32& LayerIndexCount = gIndex.count;
const i32& LayerListChanged = gIndex.listChanged;

void NoteLayerListChanged() { gIndex.listChanged = 1; }
void ClearLayerListChanged() { gIndex.listChanged = 0; }

const LayerIndexEntry* LayerIndexAt(i32 row) { return RowAt(row); }

void DisposeLayerIndex() {
  if (gIndex.rows) DisposeHandle(gIndex.rows);
  gIndex.rows = nullptr;
  gIndex.count = 0;
}

i32 CreateLayerIndex() {
  DisposeLayerIndex();
  i32 capacity = GroupCount + LayerCount;
  gIndex.rows = MyNewHandle((capacity > 0 ? capacity : 1) * (i32)sizeof(LayerIndexEntry));
  if (!gIndex.rows) {
    ReportTechError("CreateLayerIndex()", "MyNewHandle()", 0);
    return -1;
  }
  // The group whose run starts at each layer; runs never overlap (a group
  // that would overlap an earlier one counts as memberless).
  Ptr starts = MyNewPtr((LayerCount > 0 ? LayerCount : 1) * (i32)sizeof(i32));
  if (!starts) {
    ReportTechError("CreateLayerIndex()", "MyNewPtr()", 0);
    DisposeLayerIndex();
    return -1;
  }
  i32* startGroup = reinterpret_cast<i32*>(starts);
  for (i32 i = 0; i < LayerCount; ++i) startGroup[i] = -1;
  for (i32 j = 0; j < GroupCount; ++j) {
    i32 first, last;
    if (GroupLayerRange(j, &first, &last, -1, nullptr) > 0) startGroup[first] = j;
  }
  i32 count = 0;
  for (i32 i = 0; i < LayerCount;) {
    i32 j = startGroup[i];
    if (j < 0) {
      AddRow(&count, 0, 0, -1, i++);
      continue;
    }
    i32 first, last;
    GroupLayerRange(j, &first, &last, -1, nullptr);
    AddRow(&count, 1, 0, -1, j);
    if (!GroupAt(j)->collapsed) {
      for (i32 k = first; k <= last; ++k) AddRow(&count, 0, 1, j, k);
    }
    i = last + 1;
  }
  DisposePtrBlock(starts);
  for (i32 j = 0; j < GroupCount; ++j) {
    if (GroupLayerRange(j, nullptr, nullptr, -1, nullptr) == 0) AddRow(&count, 1, 0, -1, j);
  }
  gIndex.count = count;
  MySetHandleSize(gIndex.rows, (count > 0 ? count : 1) * (i32)sizeof(LayerIndexEntry));
  if (MemError() != 0) {
    ReportTechError("CreateLayerIndex()", "MySetHandleSize()", 0);
    DisposeLayerIndex();
    return -1;
  }
  if (gSettings.layerListAlphabetical && count > 1)
    qsort(*gIndex.rows, (size_t)count, sizeof(LayerIndexEntry), CompareLayerIndexRows);
  return 0;
}

const char* LayerIndexRowName(i32 row) {
  if (row < 0 || row >= LayerIndexCount) return "";
  const LayerIndexEntry& e = *LayerIndexAt(row);
  return e.isGroup ? GroupAt(e.index)->name : LayerAt(e.index)->name;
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
  VLSetSelect(row >= 0 ? row : 0, list);
  VLAutoScroll(list);
  VLUpdate(list);
}

i32 MoveTargetPosition(i32 row, i32 mode) {
  if (mode == kMoveUp) {
    if (row <= 0) return 0;
    const LayerIndexEntry& above = *LayerIndexAt(row - 1);
    i32 group = RowGroup(above);
    if (group >= 0) {
      i32 first;
      GroupLayerRange(group, &first, nullptr, -1, nullptr);
      return first >= 0 ? first : 0;
    }
    return above.index;
  }
  const LayerIndexEntry& here = *LayerIndexAt(row);
  i32 next = row + 1;
  if (here.isGroup && !GroupAt(here.index)->collapsed) {
    while (next < LayerIndexCount && !LayerIndexAt(next)->isGroup && LayerIndexAt(next)->groupIndex == here.index)
      ++next;
  }
  if (next >= LayerIndexCount) return LayerCount;
  const LayerIndexEntry& below = *LayerIndexAt(next);
  if (below.isGroup) {
    i32 last;
    GroupLayerRange(below.index, nullptr, &last, -1, nullptr);
    return last >= 0 ? last + 1 : LayerCount;
  }
  return below.index + 1;
}

i32 CanMoveLayerListRow(i32 mode, i32 row) {
  if (row < 0 || row >= LayerIndexCount) return 0;
  const LayerIndexEntry& e = *LayerIndexAt(row);
  if (mode == kMoveIntoGroup) return e.isGroup ? 0 : 1;
  if (mode == kMoveOutOfGroup) return (!e.isGroup && e.inGroup) ? 1 : 0;
  if (gSettings.layerListAlphabetical) return 0;
  i32 group = e.isGroup ? e.index : (e.inGroup ? e.groupIndex : -1);
  i32 first = -1, last = -1, position = -1;
  i32 members = GroupLayerRange(group, &first, &last, e.isGroup ? -1 : e.index, &position);
  bool member = !e.isGroup && e.inGroup;
  if (e.isGroup && members <= 0) return 0;
  if (mode == kMoveToTop || mode == kMoveUp) {
    if (member) return position > 0 ? 1 : 0;
    return row > 0 ? 1 : 0;
  }
  if (mode == kMoveDown || mode == kMoveToBottom) {
    if (member) return e.index < last ? 1 : 0;
    i32 lastLayer = e.isGroup ? last : e.index;
    if (IsLastRow(row) || lastLayer >= LayerCount - 1) return 0;
    return 1;
  }
  return 0;
}

i32 MoveLayerListRow(i32 mode, i32 row, VListRec* list, i32 setRowCount) {
  i32 selected = -1;
  if (list && (!VLGetSelect(&selected, list) || selected != row)) return row;
  RememberLayerListRow(row);
  if (!CanMoveLayerListRow(mode, row)) return row;
  LayerIndexEntry e = *LayerIndexAt(row);
  i32 layer = e.isGroup ? -1 : e.index;
  i32 group = e.isGroup ? e.index : FindLayerGroup(layer);
  i32 first = -1, last = -1, position = -1;
  GroupLayerRange(group, &first, &last, layer, &position);
  bool member = !e.isGroup && group >= 0;
  NoteLayerListChanged();
  switch (mode) {
    case kMoveToTop:
    case kMoveUp:
    case kMoveDown:
    case kMoveToBottom: {
      bool upward = mode == kMoveToTop || mode == kMoveUp;
      if (member) {
        i32 target = mode == kMoveToTop  ? first
                     : mode == kMoveUp   ? layer - 1
                     : mode == kMoveDown ? layer + 2
                                         : last + 1;
        ReorderLayers(layer, layer, target);
        SetGroupNamesFromRun(group, first, last);
        break;
      }
      i32 target = mode == kMoveToTop      ? 0
                   : mode == kMoveToBottom ? LayerCount
                                           : MoveTargetPosition(row, upward ? 2 : 3);
      if (e.isGroup) {
        ReorderLayers(first, last, target);
        SortGroups();
      } else {
        ReorderLayers(layer, layer, target);
      }
      break;
    }
    case kMoveIntoGroup: {
      i32 chosen = ChooseGroupDialog(group);
      if (chosen < 0) return row;
      if (group >= 0) TakeLayerOutOfGroup(layer, group, first, last);
      i32 target = PutLayerIntoGroup(layer, chosen);
      if (GroupAt(chosen)->collapsed) RememberLayerListName(1, GroupAt(chosen)->name);
      ReorderLayers(layer, layer, target);
      SortGroups();
      break;
    }
    case kMoveOutOfGroup:
      TakeLayerOutOfGroup(layer, group, first, last);
      ReorderLayers(layer, layer, first);
      SortGroups();
      break;
    default: break;
  }
  if (CreateLayerIndex() != 0) return row;
  if (list && setRowCount) VLSetRowCount(list, LayerIndexCount);
  ReselectLayerListRow(list);
  i32 now = RememberedLayerListRow();
  return now >= 0 ? now : 0;
}
