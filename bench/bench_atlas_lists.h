// Segment lists of the benchmarks from the us-atlas counties: the first n
// counties' rings as one list, in handles of the program's own kind.
#pragma once

#include <stdio.h>

#include "tests/support/atlas_segments.h"
#include "toolbox/memory/memory.h"

inline Handle NewSegmentHandle(const AtlasSegments& segs) {
  Handle h = MyNewHandle((i32)(segs.size() * sizeof(Segment)));
  if (h && !segs.empty()) BlockMove(segs.data(), *h, (i32)(segs.size() * sizeof(Segment)));
  return h;
}

// The counties of counties-10m, or false after a message.
inline bool ReadBenchCounties(std::vector<AtlasSegments>* lists) {
  std::string path = AtlasFilePath("counties-10m.json", VELDRAN_US_ATLAS_DEFAULT);
  std::vector<AtlasFeature> counties;
  if (!ReadAtlasObject(path, "counties", &counties)) {
    printf("cannot read %s\n", path.c_str());
    return false;
  }
  for (const AtlasFeature& f : counties) lists->push_back(FeatureSegments(f));
  return true;
}

// The rings of counties taken in order until the list holds at least n segments.
inline AtlasSegments FirstSegments(const std::vector<AtlasSegments>& lists, size_t n) {
  AtlasSegments out;
  for (const AtlasSegments& l : lists) {
    if (out.size() >= n) break;
    out.insert(out.end(), l.begin(), l.end());
  }
  return out;
}
