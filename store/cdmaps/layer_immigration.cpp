/*
 * Merges a list of layers and groups into the program's LayerList and GroupList. Both sides are
 * first marked, so that a layer's groupMark leads to the index of its group. Unused program layers
 * whose group differs from the incoming one are then dropped, and each incoming layer whose name
 * is missing enters through AddImmigrant, which finds or makes its group. A group record knows its
 * layers only by the names of the first and the last, so a change to a group's layers must bring
 * those two names up to date.
 */
#include "store/cdmaps/layer_immigration.h"

#include <cstring>

#include "store/tables/group_marks.h"
#include "store/tables/layer_lists.h"
#include "store/tables/layer_table.h"
#include "store/tables/map_table.h"
#include "store/tables/settings_block.h"
#include "store/tables/store_hooks.h"
#include "toolbox/memory/tech_error.h"
#include "toolbox/text/collation.h"

namespace {

// Reports name the operation the user knows, whichever of its steps failed.
constexpr const char* kImmigrationCaller = "ProcessImmigratingLayersAndGroups()";

i32 CountOf(Handle h, size_t size) { return h ? GetHandleSize(h) / (i32)size : 0; }
LayerRecord* LayerIn(Handle layers, i32 i) { return reinterpret_cast<LayerRecord*>(*layers) + i; }
GroupRecord* GroupIn(Handle groups, i32 i) { return reinterpret_cast<GroupRecord*>(*groups) + i; }

// The group name of a layer by its mark, empty when in no group.
const char* GroupNameOf(i32 mark, Handle groups, i32 groupCount) {
  // The range check also covers a groups handle that is null with a count of 0: it is not
  // dereferenced then.
  i32 g = GroupMarkToIndex(mark);
  return g >= 0 && g < groupCount ? GroupIn(groups, g)->name : "";
}

i32 FindGroup(const char* name) {
  for (i32 g = 0; g < GroupCount; ++g)
    if (CompareCollated(GroupIn(GroupList, g)->name, name, -1, 0) == 0) return g;
  return -1;
}

i32 FirstEmptyGroup() {
  for (i32 g = 0; g < GroupCount; ++g)
    if (!GroupIn(GroupList, g)->firstLayer[0]) return g;
  return -1;
}

// Sets every group's first and last layer again from the marks of LayerList.
void RenameGroupEnds() {
  // A group that no layer below belongs to keeps empty ends, which is how FirstEmptyGroup
  // recognises it.
  for (i32 g = 0; g < GroupCount; ++g) GroupIn(GroupList, g)->firstLayer[0] = GroupIn(GroupList, g)->lastLayer[0] = 0;
  // Expects the layers of a group in one unbroken run, whose edges are the layers with a neighbour
  // outside the group. With four layers in groups none, 0, 0 and 1, group 0 gets the second and
  // third as its ends and group 1 gets the fourth as both.
  for (i32 i = 0; i < LayerCount; ++i) {
    i32 g = GroupMarkToIndex(LayerAt(i)->groupMark);
    if (g < 0 || g >= GroupCount) continue;
    i32 before = i > 0 ? GroupMarkToIndex(LayerAt(i - 1)->groupMark) : -1;
    i32 after = i + 1 < LayerCount ? GroupMarkToIndex(LayerAt(i + 1)->groupMark) : -1;
    if (before != g) strcpy(GroupIn(GroupList, g)->firstLayer, LayerAt(i)->name);
    if (after != g) strcpy(GroupIn(GroupList, g)->lastLayer, LayerAt(i)->name);
  }
}

// Inserts a copy of the record at index in LayerList.
i32 InsertLayer(const LayerRecord& rec, i32 index) {
  if (InsertLayerRecord(index, rec) != 0) {
    ReportTechError(kImmigrationCaller, "MySetHandleSize()", 0);
    return -1;
  }
  return 0;
}

i32 InsertGroup(const GroupRecord& rec, i32 index) {
  if (InsertGroupRecord(index, rec) != 0) {
    ReportTechError(kImmigrationCaller, "MySetHandleSize()", 0);
    return -1;
  }
  return 0;
}

// immigrantGroup may be null only with an empty groupName: it is copied when the program has no
// group of that name. rec is a copy, so the incoming list keeps its values.
i32 AddImmigrant(LayerRecord rec, const char* groupName, const GroupRecord* immigrantGroup) {
  rec.layerID = EditSettings().NextLayerID++;
  rec.alternateFont = kNoAlternateFont;
  rec.groupMark = 0;
  if (!groupName[0]) return InsertLayer(rec, LayerCount);
  i32 g = FindGroup(groupName);
  if (g >= 0) {
    GroupRecord* group = GroupIn(GroupList, g);
    i32 last = group->lastLayer[0] ? LayerNameToIndex(group->lastLayer) : -1;
    if (last < 0) {
      // A group without layers goes to the end with its new layer, and its
      // record before every other empty group.
      i32 empty = FirstEmptyGroup();
      if (empty >= 0 && empty != g) {
        GroupRecord t = *GroupIn(GroupList, empty);
        *GroupIn(GroupList, empty) = *group;
        *group = t;
        g = empty;
      }
      if (InsertLayer(rec, LayerCount)) return -1;
    } else if (InsertLayer(rec, last + 1)) {
      return -1;
    }
    // Fetched again because after the swap above the old pointer is at the other empty group's
    // record.
    group = GroupIn(GroupList, g);
    strcpy(group->lastLayer, rec.name);
    if (!group->firstLayer[0]) strcpy(group->firstLayer, rec.name);
    return 0;
  }
  GroupRecord copy = *immigrantGroup;
  copy.firstLayer[0] = copy.lastLayer[0] = 0;
  // Groups with layers stay ahead of the empty ones. With two filled groups and one empty, the new
  // group enters at index 2 and the empty one moves to 3, matching its layer's place at the end of
  // LayerList.
  i32 at = FirstEmptyGroup();
  if (at < 0) at = GroupCount;
  if (InsertGroup(copy, at) || InsertLayer(rec, LayerCount)) return -1;
  strcpy(GroupIn(GroupList, at)->firstLayer, rec.name);
  strcpy(GroupIn(GroupList, at)->lastLayer, rec.name);
  return 0;
}

// Needed before the drop test, which reads both the group and the use of a layer from the one
// groupMark field.
void MarkProgramLayers() {
  MarkLayerGroups(LayerList, LayerCount, GroupList, GroupCount);
  MarkLayersWithLayerFiles();
}

}  // namespace

i32 ProcessImmigratingLayersAndGroups(Handle layers, Handle groups) {
  i32 layerCount = CountOf(layers, sizeof(LayerRecord));
  i32 groupCount = CountOf(groups, sizeof(GroupRecord));
  if (layerCount == 0 && groupCount == 0) return 0;
  if (LayerList) MarkProgramLayers();
  if (layers) MarkLayerGroups(layers, layerCount, groups, groupCount);

  // A program layer the index puts in another group, and that no map uses,
  // leaves so that the index's copy can come in with its group.
  bool dropped = false;
  for (i32 i = 0; i < LayerCount; ++i) {
    LayerRecord* layer = EditLayerAt(i);
    if (CompareCollated(layer->name, kTemporaryLayerName, -1, 0) == 0) continue;
    i32 j = layers ? LayerNameToIndexIn(layer->name, layers, layerCount) : -1;
    if (j < 0) continue;
    const char* ours = GroupNameOf(layer->groupMark, GroupList, GroupCount);
    const char* theirs = GroupNameOf(LayerIn(layers, j)->groupMark, groups, groupCount);
    if (CompareCollated(ours, theirs, -1, 0) != 0 && IsEmptyLayerMark(layer->groupMark)) {
      layer->groupMark = 0;
      dropped = true;
    }
  }
  if (dropped) {
    i32 kept = 0;
    // Zero is the drop flag here, so a layer that stays must have a non-zero mark. kept never
    // passes i, so no record is overwritten before it is read.
    for (i32 i = 0; i < LayerCount; ++i)
      if (LayerAt(i)->groupMark != 0) *EditLayerAt(kept++) = *LayerAt(i);
    KeepFirstLayers(kept);
    // The marks lead to group positions, so the ends are renamed before StoreSortGroups runs, and
    // the marks are set again after it.
    RenameGroupEnds();
    StoreSortGroups();
    MarkProgramLayers();
  }

  i32 status = 0;
  for (i32 j = 0; j < layerCount && status == 0; ++j) {
    const LayerRecord& rec = *LayerIn(layers, j);
    // This looks in the table as it has grown so far, so of two incoming layers with one name only
    // the first enters. An incoming group enters only along with such a layer.
    if (LayerNameToIndex(rec.name) >= 0) continue;
    i32 g = GroupMarkToIndex(rec.groupMark);
    const GroupRecord* group = g >= 0 && g < groupCount ? GroupIn(groups, g) : nullptr;
    status = AddImmigrant(rec, group ? group->name : "", group);
  }
  ClearLayerGroupMarks(LayerList, LayerCount);
  RebuildLayerIDCache();
  return status;
}
