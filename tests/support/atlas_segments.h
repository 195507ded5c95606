// The us-atlas Census boundaries as segment lists in world units, for the
// real-data tests and the benchmarks: one list per feature, every ring
// closed, rings one after the other.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "geometry/world_coords.h"
#include "tools/us_atlas/topojson.h"

typedef std::vector<Segment> AtlasSegments;

inline AtlasSegments FeatureSegments(const AtlasFeature& feature) {
  AtlasSegments out;
  for (const AtlasPolygon& polygon : feature.polygons)
    for (const AtlasRing& ring : polygon.rings)
      for (size_t i = 0; i + 1 < ring.size(); i++) {
        Segment s = {AtlasWorldX(ring[i].lon), AtlasWorldY(ring[i].lat), AtlasWorldX(ring[i + 1].lon),
                     AtlasWorldY(ring[i + 1].lat)};
        if (s.x1 != s.x2 || s.y1 != s.y2) out.push_back(s);
      }
  return out;
}

// The path of an atlas file: in the folder the environment names, else in
// the one given (a benchmark's built-in default), else empty.
inline std::string AtlasFilePath(const char* file, const char* fallbackFolder = nullptr) {
  std::string folder = AtlasFolder();
  if (folder.empty() && fallbackFolder) folder = fallbackFolder;
  return folder.empty() ? std::string() : folder + "/" + file;
}

// The features of one object of counties-10m.json ("counties", "states" or
// "nation"), which share one set of arcs; false when the file cannot be read.
inline bool ReadAtlasObject(const std::string& path, const char* object, std::vector<AtlasFeature>* out) {
  return !path.empty() && ReadAtlasFeatures(path.c_str(), object, out) == 0;
}

// The undirected segments of a list with those it runs an even number of
// times removed (the boundary the even-odd rule reads), sorted.
inline AtlasSegments OddBoundary(const AtlasSegments& segs) {
  std::map<std::vector<int32_t>, int> count;
  for (const Segment& s : segs) {
    bool fwd = s.x1 != s.x2 ? s.x1 < s.x2 : s.y1 < s.y2;
    std::vector<int32_t> k =
        fwd ? std::vector<int32_t>{s.x1, s.y1, s.x2, s.y2} : std::vector<int32_t>{s.x2, s.y2, s.x1, s.y1};
    count[k]++;
  }
  AtlasSegments out;
  for (const auto& e : count)
    if (e.second & 1) out.push_back({e.first[0], e.first[1], e.first[2], e.first[3]});
  return out;
}

inline bool SameSegmentLists(const AtlasSegments& a, const AtlasSegments& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); i++)
    if (a[i].x1 != b[i].x1 || a[i].y1 != b[i].y1 || a[i].x2 != b[i].x2 || a[i].y2 != b[i].y2) return false;
  return true;
}
