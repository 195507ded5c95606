// Segment lists of the benchmarks from the us-atlas counties: the first n
// counties' rings as one list, in handles of the program's own kind, with
// points spread at random over them.
#pragma once

#include <stdio.h>

#include <random>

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

// Bounds of a list.
inline WRect SegmentsBounds(const AtlasSegments& segs) {
  WRect box = EmptyWRect;
  for (const Segment& s : segs) ExtendWRect(s.y1, s.x1, &box), ExtendWRect(s.y2, s.x2, &box);
  return box;
}

// Points spread at random over a rectangle.
template <typename Rng>
std::vector<WPoint> RandomPointsIn(WRect box, int count, Rng& rng) {
  std::uniform_int_distribution<i32> x(box.xMin, box.xMax), y(box.yMin, box.yMax);
  std::vector<WPoint> pts;
  for (int k = 0; k < count; k++) pts.push_back({x(rng), y(rng)});
  return pts;
}

// The list sizes the point benchmarks time: the first rings that hold at
// least this many segments.
inline constexpr size_t kBenchListSizes[] = {1000, 8000, 64000};

// One list of a point benchmark: its segments, the same in a handle (the
// caller disposes of it), their count and bounds, and the points to test.
struct BenchList {
  AtlasSegments segs;
  Handle h;
  i32 count;
  WRect box;
  std::vector<WPoint> pts;
};

// The first rings that hold n segments or more, with the given number of
// points at random over their bounds.
template <typename Rng>
BenchList MakeBenchList(const std::vector<AtlasSegments>& lists, size_t n, int points, Rng& rng) {
  BenchList l;
  l.segs = FirstSegments(lists, n);
  l.h = NewSegmentHandle(l.segs);
  l.count = (i32)l.segs.size();
  l.box = SegmentsBounds(l.segs);
  l.pts = RandomPointsIn(l.box, points, rng);
  return l;
}

// The handles started and the counties read; false (after a message when
// the counties cannot be read) otherwise.
inline bool StartCountyBench(std::vector<AtlasSegments>* lists) {
  return InitWindowsHandles() == 0 && ReadBenchCounties(lists);
}
