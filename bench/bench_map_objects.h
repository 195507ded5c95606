// The maps, layers and objects the benchmarks make in their program
// folder: unlocked layers, a map that grows without asking, and objects
// with one look, the points on a grid over part of the plains.
#pragma once

#include <cstdio>

#include "store/edits/object_create.h"
#include "store/tables/bounds_change.h"
#include "store/tables/current_user.h"
#include "store/tables/layer_lists.h"
#include "store/tables/layer_lock.h"
#include "store/tables/layer_table.h"
#include "store/tables/map_create.h"
#include "store/tables/map_list.h"
#include "store/tables/map_table.h"
#include "toolbox/memory/memory.h"

// Adds the unlocked layer of the name; its index in the layer table, or -1.
inline i32 AddBenchLayer(const char* name) {
  char text[32];
  std::snprintf(text, sizeof text, "%s", name);
  i32 index = -1;
  if (AddLayer(text, 0, 0, 0, 0, &index)) return -1;
  SetLayerLockState(index, kLockOwnUnlocked);
  RebuildLayerIDCache();
  return index;
}

// Creates the map of the name in the program folder's folder folderName;
// from then on objects beyond its bounds extend it without the warning.
// Its index in the map table, or -1.
inline i32 CreateBenchMap(const char* name, const char* folderName) {
  char text[42];
  std::snprintf(text, sizeof text, "%s", name);
  i32 index = -1;
  if (CreateMap(ProgramVolume(), ProgramFolder(), text, folderName, "00000", &index)) return -1;
  SetExtendMapWarned(1);
  return index;
}

// The parameters of an object of the type and name on the layer of the map,
// in the benchmarks' one look; position receives each one's place.
inline ObjectParams BenchObjectParams(i32 mapID, i32 layerID, i16 type, const char* name, i32* position) {
  ObjectParams p = {};
  p.mapID = mapID;
  p.layerID = layerID;
  p.type = type;
  p.prefix = "";
  p.name = name;
  p.graphics = ObjectGraphics{{51, 1, 1, 1, 1, 0, 0, 0}};
  p.digitizationScale = 24000;
  p.outPosition = position;
  return p;
}

// Point k of a grid of perRow points 1,000 units apart to a row, its rows
// rowStep apart.
inline WPoint BenchGridPoint(i32 k, i32 perRow, i32 rowStep) {
  return WPoint{100000000 + (k % perRow) * 1000, 40000000 + (k / perRow) * rowStep};
}

// Creates the POINT of the parameters at the place with a new ObjectID; 0
// or the store's failure.
inline i32 CreateBenchPoint(ObjectParams* p, WPoint at) {
  NewObjectID(&p->id);
  p->rect = WRect{at.x, at.y, at.x, at.y};
  return CreateObject(*p);
}
