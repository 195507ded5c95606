/*
 * Keeps groups of layers as pairs of member names and turns them into index runs when they are
 * needed. Since a group record holds names and no indexes, a run follows its end layers when the
 * layer table is reordered, and it must be looked up again after each edit of layers or groups.
 * GroupLayerRangeIn resolves a run and gives way to earlier groups on overlap; the membership,
 * deletion and index code builds on it. Moving a layer into or out of a group takes two steps: the
 * names are edited here first, then ReorderLayersIn moves the record to match.
 */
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

// Equality is what the collation calls equal, not byte equality, so both lookups and edits of
// names go by the same rule.
bool SameName(const char* a, const char* b) { return CompareCollated(a, b, -1, 0) == 0; }

// strncpy writes no terminator when src has 31 characters or more, so the last byte is set by
// hand; longer names are cut to 31.
void CopyName(char* dst, const char* src) {
  strncpy(dst, src, 31);
  dst[31] = 0;
}

// The run of the group by its names alone: 1 when both names are found and
// the first does not follow the last.
bool NamedRun(const LayerTables& t, i32 groupIndex, i32* first, i32* last) {
  const GroupRecord* g = TablesGroupAt(t, groupIndex);
  *first = g->firstLayer[0] ? LayerNameToIndexIn(g->firstLayer, t.layers, t.layerCount) : -1;
  *last = g->lastLayer[0] ? LayerNameToIndexIn(g->lastLayer, t.layers, t.layerCount) : -1;
  return *first >= 0 && *last >= *first;
}

// 1 when an earlier group with a sound run shares a layer with this run.
bool OverlapsEarlierGroup(const LayerTables& t, i32 groupIndex, i32 first, i32 last) {
  for (i32 j = 0; j < groupIndex; ++j) {
    i32 f, l;
    if (!NamedRun(t, j, &f, &l) || OverlapsEarlierGroup(t, j, f, l)) continue;
    if (f <= last && first <= l) return true;
  }
  return false;
}

// The sort key: the first member's index, or -1 when a name is empty or unknown or the names are
// reversed. It goes by the names alone and does not look at overlaps.
i32 FirstMemberKey(const LayerTables& t, const GroupRecord* g) {
  if (!g->firstLayer[0] || !g->lastLayer[0]) return -1;
  i32 f = LayerNameToIndexIn(g->firstLayer, t.layers, t.layerCount);
  i32 l = LayerNameToIndexIn(g->lastLayer, t.layers, t.layerCount);
  return (f >= 0 && l >= f) ? f : -1;
}

// The layers qsort's comparison looks members up in (qsort passes no context).
const LayerTables* gSortedLayers = nullptr;

int CompareGroups(const void* a, const void* b) {
  const GroupRecord* ga = static_cast<const GroupRecord*>(a);
  const GroupRecord* gb = static_cast<const GroupRecord*>(b);
  i32 fa = FirstMemberKey(*gSortedLayers, ga), fb = FirstMemberKey(*gSortedLayers, gb);
  // A group with a key comes before one without. Equal keys, and two groups without one, fall
  // through to the comparison by name.
  if ((fa >= 0) != (fb >= 0)) return fa >= 0 ? -1 : 1;
  if (fa >= 0 && fa != fb) return fa < fb ? -1 : 1;
  return CompareCollated(ga->name, gb->name, -1, 0);
}

// Runs a table-taking function on the live tables and keeps what it changed.
template <typename Edit>
i32 OnLiveTables(Edit edit) {
  LayerTables live = LiveLayerTables();
  i32 result = edit(&live);
  KeepLiveLayerTables(live);
  return result;
}

}  // namespace


i32 AddGroupIn(LayerTables* t, const char* name) {
  GroupRecord g;
  // Zeroing leaves both member names empty, which makes the group memberless, and the collapsed
  // flag off.
  memset(&g, 0, sizeof g);
  CopyName(g.name, name);
  // Chosen before the insertion, which is handed the groups handle by address and may change it;
  // the name only serves the error report.
  const char* callee = t->groups ? "MySetHandleSize()" : "MyNewHandle()";
  if (InsertGroupRecordIn(&t->groups, &t->groupCount, t->groupCount, g) != 0) {
    ReportTechError("AddGroupIn()", callee, 0);
    return -1;
  }
  return 0;
}

i32 AddGroup(const char* name) {
  return OnLiveTables([name](LayerTables* t) { return AddGroupIn(t, name); });
}

i32 DeleteGroupIn(LayerTables* t, i32 groupIndex) {
  if (groupIndex < 0 || groupIndex >= t->groupCount) return -1;
  i32 first, last;
  // The run is resolved while all layers are still in place; a memberless group gives -1 and then
  // no layer goes.
  GroupLayerRangeIn(*t, groupIndex, &first, &last, -1, nullptr);
  MarkLayerGroups(t->layers, t->layerCount, t->groups, t->groupCount);
  MarkLayersWithObjectsIn(t->layers, t->layerCount);  // only the sign of the marks is read here
  // Decide first, remove afterwards: the rules read the layers in place.
  i32 kept = 0;
  Handle keep = MyNewHandle(t->layerCount > 0 ? t->layerCount : 1);
  if (!keep) {
    ReportTechError("DeleteGroupIn()", "MyNewHandle()", 0);
    return -1;
  }
  for (i32 i = 0; i < t->layerCount; ++i) {
    bool member = first >= 0 && i >= first && i <= last;
    const LayerRecord* layer = TablesLayerAt(*t, i);
    // A member goes only if its mark is not negative, it is not the temporary layer and the delete
    // rules raise no refusal.
    bool goes = member && layer->groupMark >= 0 && !SameName(layer->name, kTemporaryLayerName) &&
                LayerRecordDeleteRefusal(*layer) == 0;
    (*keep)[i] = goes ? 0 : 1;
  }
  LayerRecord* layers = reinterpret_cast<LayerRecord*>(*t->layers);
  for (i32 i = 0; i < t->layerCount; ++i) {
    // Compacts in place: kept never passes i, so no record is overwritten before it is read. With
    // five layers, a run of 1..3 and objects on layer 2 only, the flags are 1 0 1 0 1 and layers
    // 0, 2 and 4 end up as the first three.
    if ((*keep)[i]) layers[kept++] = layers[i];
  }
  DisposeHandle(keep);
  if (kept != t->layerCount) KeepFirstLayersIn(t->layers, &t->layerCount, kept);
  ClearLayerGroupMarks(t->layers, t->layerCount);
  // The layers are already gone at this point, so a failure here returns -1 with the layer table
  // changed.
  if (RemoveGroupRecordIn(t->groups, &t->groupCount, groupIndex) != 0) {
    ReportTechError("DeleteGroupIn()", "MySetHandleSize()", 0);
    return -1;
  }
  return 0;
}

i32 DeleteGroup(i32 groupIndex) {
  i32 status = OnLiveTables([groupIndex](LayerTables* t) { return DeleteGroupIn(t, groupIndex); });
  // Rebuilt even after -1, since layers may have been removed before the failure.
  RebuildLayerIDCache();
  return status;
}

// Each output pointer may be null. For a run of 3..6 and layer 5 the result is 4 and the position
// 2. A negative layerIndex never lies in a run, so callers that want only the range pass -1.
i32 GroupLayerRangeIn(const LayerTables& t, i32 groupIndex, i32* first, i32* last, i32 layerIndex, i32* position) {
  i32 f = -1, l = -1;
  if (groupIndex >= 0 && groupIndex < t.groupCount && NamedRun(t, groupIndex, &f, &l) &&
      OverlapsEarlierGroup(t, groupIndex, f, l)) {
    f = l = -1;
  }
  if (f < 0 || l < 0) f = l = -1;
  if (first) *first = f;
  if (last) *last = l;
  if (position) *position = (f >= 0 && layerIndex >= f && layerIndex <= l) ? layerIndex - f : -1;
  if (groupIndex < 0) return -1;
  return f >= 0 ? l - f + 1 : 0;
}

i32 GroupLayerRange(i32 groupIndex, i32* first, i32* last, i32 layerIndex, i32* position) {
  return GroupLayerRangeIn(LiveLayerTables(), groupIndex, first, last, layerIndex, position);
}

i32 FindLayerGroupIn(const LayerTables& t, i32 layerIndex) {
  if (layerIndex < 0) return -1;
  // Runs that count do not overlap, so the first match is the only one.
  for (i32 j = 0; j < t.groupCount; ++j) {
    i32 f, l;
    if (GroupLayerRangeIn(t, j, &f, &l, -1, nullptr) > 0 && layerIndex >= f && layerIndex <= l) return j;
  }
  return -1;
}

i32 FindLayerGroup(i32 layerIndex) { return FindLayerGroupIn(LiveLayerTables(), layerIndex); }

// Group indexes held by a caller are stale afterwards. The comparison reads the tables through
// gSortedLayers, which is set just for the length of the qsort call, so sorts must not be nested
// or run at the same time.
void SortGroupsIn(LayerTables* t) {
  if (!t->groups || t->groupCount < 2) return;
  gSortedLayers = t;
  qsort(*t->groups, (size_t)t->groupCount, sizeof(GroupRecord), CompareGroups);
  gSortedLayers = nullptr;
}

void SortGroups() {
  OnLiveTables([](LayerTables* t) {
    SortGroupsIn(t);
    return 0;
  });
}

void InstallGroupHooks() { EditStoreHooks().sortGroups = SortGroups; }

// Edits names only; the caller must then move the layer to before the returned index. For a run of
// 2..4 and layer 7, layer 7's name becomes the first and 2 is returned; after the move the run is
// 2..5. Both indexes must be valid, as neither is checked.
i32 PutLayerIntoGroupIn(LayerTables* t, i32 layerIndex, i32 groupIndex) {
  GroupRecord* g = EditTablesGroupAt(*t, groupIndex);
  i32 oldFirst = g->firstLayer[0] ? LayerNameToIndexIn(g->firstLayer, t->layers, t->layerCount) : -1;
  // Tested before firstLayer is overwritten, because the range depends on the old name. Without a
  // sound run the layer becomes the last member as well.
  bool hadLast = g->lastLayer[0] != 0 && GroupLayerRangeIn(*t, groupIndex, nullptr, nullptr, -1, nullptr) > 0;
  CopyName(g->firstLayer, TablesLayerAt(*t, layerIndex)->name);
  if (!hadLast) {
    CopyName(g->lastLayer, TablesLayerAt(*t, layerIndex)->name);
    return t->layerCount;
  }
  return oldFirst >= 0 ? oldFirst : t->layerCount;
}

i32 PutLayerIntoGroup(i32 layerIndex, i32 groupIndex) {
  return OnLiveTables([=](LayerTables* t) { return PutLayerIntoGroupIn(t, layerIndex, groupIndex); });
}

// Must run before the layer is moved, since the new end is read from the neighbouring index.
// Taking layer 2 out of 2..4 makes layer 3 the first. For a layer inside the run no name changes,
// and only moving it outside the run takes it out.
void TakeLayerOutOfGroupIn(LayerTables* t, i32 layerIndex, i32 groupIndex, i32 first, i32 last) {
  if (groupIndex < 0 || groupIndex >= t->groupCount) return;
  GroupRecord* g = EditTablesGroupAt(*t, groupIndex);
  if (layerIndex == first && layerIndex == last) {
    g->firstLayer[0] = 0;
    g->lastLayer[0] = 0;
  } else if (layerIndex == first && layerIndex + 1 < t->layerCount) {
    CopyName(g->firstLayer, TablesLayerAt(*t, layerIndex + 1)->name);
  } else if (layerIndex == last && layerIndex > 0) {
    CopyName(g->lastLayer, TablesLayerAt(*t, layerIndex - 1)->name);
  }
}

void TakeLayerOutOfGroup(i32 layerIndex, i32 groupIndex, i32 first, i32 last) {
  OnLiveTables([=](LayerTables* t) {
    TakeLayerOutOfGroupIn(t, layerIndex, groupIndex, first, last);
    return 0;
  });
}

void PutLayerBackIntoGroupsIn(LayerTables* t, i32 layerIndex, const GroupRecord* before, i32 beforeCount) {
  const char* name = TablesLayerAt(*t, layerIndex)->name;
  // An empty neighbour name means the layer is at that end of the table; the tests below then skip
  // that side.
  const char* next = layerIndex + 1 < t->layerCount ? TablesLayerAt(*t, layerIndex + 1)->name : "";
  const char* previous = layerIndex > 0 ? TablesLayerAt(*t, layerIndex - 1)->name : "";
  for (i32 b = 0; b < beforeCount; ++b) {
    const GroupRecord& was = before[b];
    bool wasFirst = SameName(was.firstLayer, name), wasLast = SameName(was.lastLayer, name);
    if (!wasFirst && !wasLast) continue;
    for (i32 j = 0; j < t->groupCount; ++j) {
      GroupRecord* g = EditTablesGroupAt(*t, j);
      // Matched by name because the groups may have been sorted since before was taken.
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

void PutLayerBackIntoGroups(i32 layerIndex, const GroupRecord* before, i32 beforeCount) {
  OnLiveTables([=](LayerTables* t) {
    PutLayerBackIntoGroupsIn(t, layerIndex, before, beforeCount);
    return 0;
  });
}

// The two ends are tested separately because a group of one layer names it twice. oldName must not
// point into a group record, or the first copy would change what the second test compares.
void RenameLayerInGroupsIn(LayerTables* t, const char* oldName, const char* newName) {
  for (i32 j = 0; j < t->groupCount; ++j) {
    GroupRecord* g = EditTablesGroupAt(*t, j);
    if (SameName(g->firstLayer, oldName)) CopyName(g->firstLayer, newName);
    if (SameName(g->lastLayer, oldName)) CopyName(g->lastLayer, newName);
  }
}

void RenameLayerInGroups(const char* oldName, const char* newName) {
  OnLiveTables([=](LayerTables* t) {
    RenameLayerInGroupsIn(t, oldName, newName);
    return 0;
  });
}

// Moves records only and leaves group names alone. With A B C D E, from 1, to 2 and target 4 the
// passes write A D, then B C, then E. A target inside the run changes nothing.
i32 ReorderLayersIn(LayerTables* t, i32 from, i32 to, i32 target) {
  if (from < 0 || to < from || to >= t->layerCount) return -1;
  // The order the keys give (index, run + 10000, the rest + 20000), built
  // stably in three passes: layers before target, the run, then the rest.
  LayerRecord* copy = reinterpret_cast<LayerRecord*>(MyNewPtr(t->layerCount * (i32)sizeof(LayerRecord)));
  if (!copy) {
    ReportTechError("ReorderLayersIn()", "MyNewPtr()", 0);
    return -1;
  }
  BlockMove(*t->layers, copy, t->layerCount * (i32)sizeof(LayerRecord));
  i32 n = 0;
  for (i32 pass = 0; pass < 3; ++pass) {
    for (i32 i = 0; i < t->layerCount; ++i) {
      bool inRun = i >= from && i <= to;
      i32 band = inRun ? 1 : (i < target ? 0 : 2);
      if (band == pass) *EditTablesLayerAt(*t, n++) = copy[i];
    }
  }
  DisposePtrBlock(copy);
  return 0;
}

i32 ReorderLayers(i32 from, i32 to, i32 target) {
  i32 status = OnLiveTables([=](LayerTables* t) { return ReorderLayersIn(t, from, to, target); });
  if (status == 0) RebuildLayerIDCache();
  return status;
}
