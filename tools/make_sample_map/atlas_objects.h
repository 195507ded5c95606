// Census features as map objects: each feature becomes one POLYGON of all
// its rings in world coordinates, or two where it lies on both sides of the
// 180th meridian (the Aleutians), so that no object spans the whole world.
#pragma once

#include <string>
#include <vector>

#include "geometry/world_coords.h"
#include "tools/us_atlas/topojson.h"

struct SampleObject {
  std::string name;                        // Windows-1252
  std::vector<std::vector<WPoint>> rings;  // closed rings, world units
  WRect bounds;
};

// Appends the feature's objects to out: the rings west of 180 degrees
// (negative longitudes) as one object and those east of it as another, a
// ring that crosses the meridian cut along it into both; a side without
// rings gives no object.
void AtlasFeatureToObjects(const AtlasFeature& feature, std::vector<SampleObject>* out);
