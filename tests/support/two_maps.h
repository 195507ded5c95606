// Two maps, Alpha (folder MAPA) and Beta (MAPB), loaded through the store
// over a layer list the suite chooses, and objects made through the store's
// own writer: the tree the search, edit and object settings suites share.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "store/edits/object_create.h"
#include "store/tables/bounds_change.h"
#include "store/tables/layer_lock.h"
#include "store/tables/layer_table.h"
#include "store/tables/map_table.h"
#include "store/tables/object_lists.h"
#include "support/map_tree.h"

// The x, y pairs of a square's corners from (x, y), anticlockwise.
inline std::vector<i32> SquareVertices(i32 x, i32 y, i32 size) {
  return {x, y, x + size, y, x + size, y + size, x, y + size};
}

class TwoMapTest : public MapTreeTest {
 protected:
  // Writes the layer list and both maps' NAME.MAP and loads them. Loading
  // locks every layer; each then gets back the lock the list gives it.
  void MakeTwoMaps(const std::vector<LayerSpec>& layers, const char* alphaCode = "AL001") {
    WriteLayerList(layers);
    MakeFolder("MAPA");
    WriteFile("MAPA\\NAME.MAP", NameDotMapBytes("Alpha", alphaCode));
    MakeFolder("MAPB");
    WriteFile("MAPB\\NAME.MAP", NameDotMapBytes("Beta", "BE002"));
    LoadTree();
    alpha_ = MapAt(MapNameToIndex("Alpha"))->mapID;
    beta_ = MapAt(MapNameToIndex("Beta"))->mapID;
    for (size_t i = 0; i < layers.size(); ++i) SetLayerLockState((i32)i, (int8_t)layers[i].lock);
  }

  std::string Folder(i32 map) const { return map == alpha_ ? "MAPA\\" : "MAPB\\"; }

  // Creates the object with a new ID and the graphics and scale every suite
  // uses; the vertices (x, y pairs) become its one piece. Lines and polygons
  // take the bounds of their vertices when asked. -1 as the position when
  // the store refused it.
  static ObjectRef CreateTestObject(ObjectParams p, const std::vector<i32>& vertices = {}, bool boundsOfVertices = false) {
    NewObjectID(&p.id);
    p.graphics = ObjectGraphics{{51, 3, 1, 1, 2, 3, 0, 1}};
    p.digitizationScale = 24000;
    Handle points = nullptr;
    if (!vertices.empty()) {
      points = MyNewHandle((i32)(vertices.size() * sizeof(i32)));
      std::memcpy(*points, vertices.data(), vertices.size() * sizeof(i32));
      i32* first = (i32*)*points;
      first[0] = (i32)((u32)first[0] | 0x80000000u);
      p.points = points;
    }
    i32 pos = -1;
    p.outPosition = &pos;
    EXPECT_EQ(CreateObject(p), 0) << (p.name ? p.name : "");
    if (points) DisposeHandle(points);
    if (points && boundsOfVertices) {
      EXPECT_EQ(RecomputeObjectWRect(p.mapID, p.layerID, pos), 0);
    }
    ObjectRef ref;
    return *MakeObjectRef(&ref, p.mapID, p.layerID, pos);
  }

  // As CreateTestObject, on the object's layer made writable for the while.
  static ObjectRef CreateOnWritableLayer(ObjectParams p, const std::vector<i32>& vertices, bool boundsOfVertices) {
    i32 li = LayerIDToIndex(p.layerID);
    i32 lock = LayerAt(li)->lockState;
    SetLayerLockState(li, kLockOwnUnlocked);
    ObjectRef r = CreateTestObject(p, vertices, boundsOfVertices);
    SetLayerLockState(li, (int8_t)lock);
    return r;
  }

  i32 alpha_ = 0, beta_ = 0;
};
