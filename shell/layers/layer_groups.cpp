#include "shell/layers/layer_groups.h"

#include <cstdlib>
#include <cstring>

#include "shell/layers/layer_delete_rules.h"
#include "store/tables/group_marks.h"
#include "store/tables/layer_lists.h"
#include "store/tables/map_table.h"
#include "store/tables/store_hooks.h"
#include "toolbox/memory/tech_error.h"
#include "toolbox/text/collation.h"

namespace {

bool SameName(const char* a, const char* b) { return CompareCollated(a, b, -1, 0) == 0; }

void CopyName(char* dst, const char* src) {
  strncpy(dst, src, 31);
  dst[31] = 0;
}

// The run of the group by its names alone: 1 when both names are found and
// the first does not follow the last.
bool NamedRun(i32 groupIndex, i32* first, i32* last) {
  const GroupRecord* g = GroupAt(groupIndex);
  *first = g->firstLayer[0] ? LayerNameToIndex(g->firstLayer) : -1;
  *last = g->lastLayer[0] ? LayerNameToIndex(g->lastLayer) : -1;
  return *first >= 0 && *last >= *first;
}

// 1 when an earlier group with a sound run shares a layer with this run.
bool OverlapsEarlierGroup(i32 groupIndex, i32 first, i32 last) {
  for (i32 j = 0; j < groupIndex; ++j) {
    i32 f, l;
    if (!NamedRun(j, &f, &l) || OverlapsEarlierGroup(j, f, l)) continue;
    if (f <= last && first <= l) return true;
  }
  return false;
}

i32 FirstMemberKey(const GroupRecord* g) {
  if (!g->firstLayer[0] || !g->lastLayer[0]) return -1;
  i32 f = LayerNameToIndex(g->firstLayer), l = LayerNameToIndex(g->lastLayer);
  return (f >= 0 && l >= f) ? f : -1;
}

int CompareGroups(const void* a, const void* b) {
  const GroupRecord* ga = static_cast<const GroupRecord*>(a);
  const GroupRecord* gb = static_cast<const GroupRecord*>(b);
  i32 fa = FirstMemberKey(ga), fb = FirstMemberKey(gb);
  if ((fa >= 0) != (fb >= 0)) return fa >= 0 ? -1 : 1;
  if (fa >= 0 && fa != fb) return fa < fb ? -1 : 1;
  return CompareCollated(ga->name, gb->name, -1, 0);
}

}  // namespace

i32 AddGroup(const char* name) {
  GroupRecord g;
  memset(&g, 0, sizeof g);
  CopyName(g.name, name);
  const char* callee = GroupList ? "MySetHandleSize()" : "MyNewHandle()";
  if (InsertGroupRecord(GroupCount, g) != 0) {
    ReportTechError("AddGroup()", callee, 0);
    return -1;
  }
  return 0;
}

i32 DeleteGroup(i32 groupIndex) {
  if (groupIndex < 0 || groupIndex >= GroupCount) return -1;
  i32 first, last;
  GroupLayerRange(groupIndex, &first, &last, -1, nullptr);
  MarkLayerGroups(LayerList, LayerCount, GroupList, GroupCount);
  MarkLayersWithObjects();  // only the sign of the marks is read here
  // Decide first, remove afterwards: the rules look layers up by ID.
  i32 kept = 0;
  Handle keep = MyNewHandle(LayerCount > 0 ? LayerCount : 1);
  if (!keep) {
    ReportTechError("DeleteGroup()", "MyNewHandle()", 0);
    return -1;
  }
  for (i32 i = 0; i < LayerCount; ++i) {
    bool member = first >= 0 && i >= first && i <= last;
    const LayerRecord* layer = LayerAt(i);
    bool goes =
        member && layer->groupMark >= 0 && !SameName(layer->name, kTemporaryLayerName) && LayerDeleteRefusal(i) == 0;
    (*keep)[i] = goes ? 0 : 1;
  }
  LayerRecord* layers = reinterpret_cast<LayerRecord*>(*LayerList);
  for (i32 i = 0; i < LayerCount; ++i) {
    if ((*keep)[i]) layers[kept++] = layers[i];
  }
  DisposeHandle(keep);
  if (kept != LayerCount) KeepFirstLayers(kept);
  ClearLayerGroupMarks(LayerList, LayerCount);
  RebuildLayerIDCache();
  if (RemoveGroupRecord(groupIndex) != 0) {
    ReportTechError("DeleteGroup()", "MySetHandleSize()", 0);
    return -1;
  }
  return 0;
}

i32 GroupLayerRange(i32 groupIndex, i32* first, i32* last, i32 layerIndex, i32* position) {
  i32 f = -1, l = -1;
  if (groupIndex >= 0 && groupIndex < GroupCount && NamedRun(groupIndex, &f, &l) &&
      OverlapsEarlierGroup(groupIndex, f, l)) {
    f = l = -1;
  }
  if (f < 0 || l < 0) f = l = -1;
  if (first) *first = f;
  if (last) *last = l;
  if (position) *position = (f >= 0 && layerIndex >= f && layerIndex <= l) ? layerIndex - f : -1;
  if (groupIndex < 0) return -1;
  return f >= 0 ? l - f + 1 : 0;
}

i32 FindLayerGroup(i32 layerIndex) {
  if (layerIndex < 0) return -1;
  for (i32 j = 0; j < GroupCount; ++j) {
    i32 f, l;
    if (GroupLayerRange(j, &f, &l, -1, nullptr) > 0 && layerIndex >= f && layerIndex <= l) return j;
  }
  return -1;
}

void SortGroups() {
  if (!GroupList || GroupCount < 2) return;
  qsort(*GroupList, (size_t)GroupCount, sizeof(GroupRecord), CompareGroups);
}

void InstallGroupHooks() { EditStoreHooks().sortGroups = SortGroups; }

i32 PutLayerIntoGroup(i32 layerIndex, i32 groupIndex) {
  GroupRecord* g = EditGroupAt(groupIndex);
  i32 oldFirst = g->firstLayer[0] ? LayerNameToIndex(g->firstLayer) : -1;
  bool hadLast = g->lastLayer[0] != 0 && GroupLayerRange(groupIndex, nullptr, nullptr, -1, nullptr) > 0;
  CopyName(g->firstLayer, LayerAt(layerIndex)->name);
  if (!hadLast) {
    CopyName(g->lastLayer, LayerAt(layerIndex)->name);
    return LayerCount;
  }
  return oldFirst >= 0 ? oldFirst : LayerCount;
}

void TakeLayerOutOfGroup(i32 layerIndex, i32 groupIndex, i32 first, i32 last) {
  if (groupIndex < 0 || groupIndex >= GroupCount) return;
  GroupRecord* g = EditGroupAt(groupIndex);
  if (layerIndex == first && layerIndex == last) {
    g->firstLayer[0] = 0;
    g->lastLayer[0] = 0;
  } else if (layerIndex == first && layerIndex + 1 < LayerCount) {
    CopyName(g->firstLayer, LayerAt(layerIndex + 1)->name);
  } else if (layerIndex == last && layerIndex > 0) {
    CopyName(g->lastLayer, LayerAt(layerIndex - 1)->name);
  }
}

void PutLayerBackIntoGroups(i32 layerIndex, const GroupRecord* before, i32 beforeCount) {
  const char* name = LayerAt(layerIndex)->name;
  const char* next = layerIndex + 1 < LayerCount ? LayerAt(layerIndex + 1)->name : "";
  const char* previous = layerIndex > 0 ? LayerAt(layerIndex - 1)->name : "";
  for (i32 b = 0; b < beforeCount; ++b) {
    const GroupRecord& was = before[b];
    bool wasFirst = SameName(was.firstLayer, name), wasLast = SameName(was.lastLayer, name);
    if (!wasFirst && !wasLast) continue;
    for (i32 j = 0; j < GroupCount; ++j) {
      GroupRecord* g = EditGroupAt(j);
      if (!SameName(g->name, was.name)) continue;
      // Only the ends that the layer's removal moved go back.
      if (wasFirst && wasLast && g->firstLayer[0] == 0 && g->lastLayer[0] == 0) {
        CopyName(g->firstLayer, name);
        CopyName(g->lastLayer, name);
      } else if (wasFirst && next[0] && SameName(g->firstLayer, next)) {
        CopyName(g->firstLayer, name);
      } else if (wasLast && previous[0] && SameName(g->lastLayer, previous)) {
        CopyName(g->lastLayer, name);
      }
    }
  }
}

void RenameLayerInGroups(const char* oldName, const char* newName) {
  for (i32 j = 0; j < GroupCount; ++j) {
    GroupRecord* g = EditGroupAt(j);
    if (SameName(g->firstLayer, oldName)) CopyName(g->firstLayer, newName);
    if (SameName(g->lastLayer, oldName)) CopyName(g->lastLayer, newName);
  }
}

i32 ReorderLayers(i32 from, i32 to, i32 target) {
  if (from < 0 || to < from || to >= LayerCount) return -1;
  // The order the keys give (index, run + 10000, the rest + 20000), built
  // stably in three passes: layers before target, the run, then the rest.
  LayerRecord* copy = reinterpret_cast<LayerRecord*>(MyNewPtr(LayerCount * (i32)sizeof(LayerRecord)));
  if (!copy) {
    ReportTechError("ReorderLayers()", "MyNewPtr()", 0);
    return -1;
  }
  BlockMove(*LayerList, copy, LayerCount * (i32)sizeof(LayerRecord));
  i32 n = 0;
  for (i32 pass = 0; pass < 3; ++pass) {
    for (i32 i = 0; i < LayerCount; ++i) {
      bool inRun = i >= from && i <= to;
      i32 band = inRun ? 1 : (i < target ? 0 : 2);
      if (band == pass) *EditLayerAt(n++) = copy[i];
    }
  }
  DisposePtrBlock(copy);
  RebuildLayerIDCache();
  return 0;
}
