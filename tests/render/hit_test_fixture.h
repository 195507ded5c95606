// A fixture map for hit-testing: the drawing fixture's map and canvas
// geometry (1,000 world units per pixel), every map and layer searchable,
// and clicks, rubber bands and distance selections in canvas pixels.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "geometry/great_circle.h"
#include "geometry/proximity.h"
#include "render/hit_test/distance_selection.h"
#include "render/hit_test/hit_test_context.h"
#include "render/hit_test/select_in_shape.h"
#include "store/tables/object_lists.h"
#include "drawing_fixture.h"

struct Hit {
  i32 found = 0;
  i32 mapID = -1, layerID = -1, position = -1;
};

class HitTestFixture : public DrawingTest {
 protected:
  void SetUp() override {
    DrawingTest::SetUp();
    CreateObjectLists();
  }
  void TearDown() override {
    DisposeObjectLists();
    DrawingTest::TearDown();
  }

  // The map and its layers (top first), all searchable and in the walk.
  void MakeHitMap(const std::vector<LayerSpec>& layers) {
    MakeMap(layers);
    MarkAllSearchable();
  }
  static void MarkAllSearchable() {
    for (i32 i = 0; i < LayerCount; ++i) EditLayerAt(i)->workingFlag = EditLayerAt(i)->searchFlag = 1;
    for (i32 i = 0; i < MapCount; ++i) EditMapAt(i)->workingFlag = EditMapAt(i)->searchFlag = 1;
  }
  // The named layer's row in LayerList, for EditLayerAt.
  i32 LayerRow(const char* name) { return LayerIDToIndex(Layer(name)); }

  // The ground length of n pixels east of the pixel, in the current unit.
  static float PixelsOnGround(int h, int v, double n) {
    return (float)GreatCircleDistance(WX(h), WY(v), WX(h) + (i32)(n * kUnitsPerPixel), WY(v));
  }

  // A click of the arrow tool at the pixel, reaching `reach` pixels.
  Hit Click(int h, int v, double reach = 2, i16 editableOnly = 0, i16 skipPrePass = 0) {
    FlushBufferedFiles();
    Hit hit;
    i32 slop = (i32)(reach * kUnitsPerPixel);
    ShapeSearch search;
    search.shape = WRect{WX(h), WY(v), WX(h), WY(v)};
    search.kind = kObjectPoint;
    search.hitMapID = &hit.mapID;
    search.hitLayerID = &hit.layerID;
    search.hitPosition = &hit.position;
    search.editableOnly = editableOnly;
    search.skipPrePass = skipPrePass;
    search.mode = kHitSelectMode;
    search.slopX = slop;
    search.slopY = slop;
    search.tolerance = PixelsOnGround(h, v, reach);
    hit.found = SelectObjectsInShape(search);
    return hit;
  }
  // Every object under the click is selected.
  void ClickSelect(int h, int v, double reach = 2) {
    FlushBufferedFiles();
    i32 slop = (i32)(reach * kUnitsPerPixel);
    ShapeSearch search;
    search.shape = WRect{WX(h), WY(v), WX(h), WY(v)};
    search.kind = kObjectPoint;
    search.mode = kHitSelectMode;
    search.slopX = slop;
    search.slopY = slop;
    search.tolerance = PixelsOnGround(h, v, reach);
    SelectObjectsInShape(search);
  }
  // A rubber band (kind 1 rectangle, 2 oval) over the world rect.
  void Band(WRect r, i16 kind) {
    FlushBufferedFiles();
    BeginSelectingObjects();
    ShapeSearch search;
    search.shape = WRect{r.xMin, r.yMin, r.xMax, r.yMax};
    search.kind = kind;
    search.skipPrePass = 1;
    search.mode = kHitSelectMode;
    SelectObjectsInShape(search);
    EndSelectingObjects();
  }

  static std::vector<i32> SelectedPositions() {
    std::vector<i32> out;
    ForEachSelectedObject(
        [](i32, i32, i32 position, void* data) {
          static_cast<std::vector<i32>*>(data)->push_back(position);
          return 0;
        },
        &out, 0);
    std::sort(out.begin(), out.end());
    return out;
  }
  static std::vector<i32> RowPositions(Handle rows) {
    std::vector<i32> out;
    i32 n = rows ? GetHandleSize(rows) / kCollectionEntrySize : 0;
    for (i32 i = 0; i < n; ++i) out.push_back(reinterpret_cast<const CollectionEntry*>(*rows)[i].position);
    std::sort(out.begin(), out.end());
    return out;
  }
};
