/*
 * Records each layer's group in its groupMark, then uses the sign to show that a layer file holds
 * the layer. MarkLayerGroups has to run before the walks over the layer files, because it
 * overwrites every mark with a positive one and the walks negate only positive marks.
 */
#include "store/tables/group_marks.h"

#include "store/tables/layer_table.h"
#include "store/tables/summary_walks.h"
#include "toolbox/text/collation.h"

namespace {

LayerRecord* LayerIn(Handle layers, i32 i) { return reinterpret_cast<LayerRecord*>(*layers) + i; }
GroupRecord* GroupIn(Handle groups, i32 i) { return reinterpret_cast<GroupRecord*>(*groups) + i; }

i32 NegateFileLayer(LayerFileRecord file, void* withObjectsOnly) {
  if (withObjectsOnly && file.objectCount <= 0) return 0;
  i32 index = LayerIDToIndex(file.layerID);
  // A layer with files on several maps is met more than once; the test for a positive mark keeps 3
  // at -3 instead of flipping it back.
  if (index >= 0 && LayerAt(index)->groupMark > 0) EditLayerAt(index)->groupMark = (i16)-LayerAt(index)->groupMark;
  return 0;
}

}  // namespace

// Groups must come in layer order, as j moves on only when the current group's last layer is
// found.
void MarkLayerGroups(Handle layers, i32 layerCount, Handle groups, i32 groupCount) {
  for (i32 i = 0; i < layerCount; ++i) LayerIn(layers, i)->groupMark = 1;
  i32 j = 0;
  bool inGroup = false;
  for (i32 i = 0; i < layerCount && j < groupCount; ++i) {
    LayerRecord* layer = LayerIn(layers, i);
    const GroupRecord* group = GroupIn(groups, j);
    if (!inGroup && CompareCollated(layer->name, group->firstLayer, -1, 0) == 0) inGroup = true;
    if (!inGroup) continue;
    layer->groupMark = (i16)GroupIndexToMark(j);
    // Tested in the same pass as the first name, so a group of one layer closes on it.
    if (CompareCollated(layer->name, group->lastLayer, -1, 0) == 0) {
      inGroup = false;
      ++j;
    }
  }
}

void ClearLayerGroupMarks(Handle layers, i32 layerCount) {
  for (i32 i = 0; i < layerCount; ++i) LayerIn(layers, i)->groupMark = 0;
}

i32 GroupMarkToIndex(i32 mark) {
  i32 m = mark < 0 ? -mark : mark;
  return m < 2 ? -1 : m - 2;
}

i32 GroupIndexToMark(i32 index) { return index < 0 ? 1 : index + 2; }

i32 IsEmptyLayerMark(i32 mark) { return mark >= 0 ? 1 : 0; }

void MarkLayersWithLayerFiles() { ForEachLayerFile(NegateFileLayer, nullptr, 2, 0, 0); }

void MarkLayersWithObjects() {
  static int withObjects = 1;
  ForEachLayerFile(NegateFileLayer, &withObjects, 2, 0, 0);
}
