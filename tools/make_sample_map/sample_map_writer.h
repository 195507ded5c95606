// Writes the sample map through the store's own writers, so the bundled map
// is always in the format the program reads: the layers Nation, States and
// Counties in the program folder's layer list, and one map folder of
// POLYGON objects named after the Census features.
#pragma once

#include <vector>

#include "store/records/object_types.h"
#include "tools/make_sample_map/atlas_objects.h"
#include "toolbox/memory/status.h"

struct SampleLayer {
  const char* name;
  ObjectGraphics graphics;  // the layer's default and every object's own
  u8 showMode;              // 1 between the scale limits, 2 always
  i32 highScale;            // shown at scales up to 1:highScale when showMode is 1
  std::vector<AtlasFeature> features;
};

// Creates the layers (first = top) in the layer table, a map named mapName
// in the folder folderName of the program folder, and every feature of
// every layer as objects in spatial order; then saves the layer list and
// the map files and writes each layer file's .SM2 block bounds.
// 0, or the first failure (already reported).
i32 WriteSampleMap(std::vector<SampleLayer>& layers, const char* mapName, const char* folderName, i32* outObjectCount);

// One object in the layer file of (mapID, layerID): name, graphics, vertices
// (each ring a part) and the bounds of its stored vertices.
i32 WriteSampleObject(i32 mapID, i32 layerID, const SampleObject& object, const ObjectGraphics& graphics);
