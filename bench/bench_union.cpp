// Union of US counties, as a combination of a selection does: the first 10,
// 100, 1,000 and all counties of counties-10m, and California's 58, each
// united one by one and by UnionPolygonList (all at once); whether both
// give the same outline, whether all counties give the nation's and
// California's the state's.
#include <math.h>
#include <stdio.h>

#include <algorithm>
#include <string>

#include "bench_clock.h"
#include "geometry/polygon_combine.h"
#include "geometry/polygon_union_list.h"
#include "geometry/segment_list.h"
#include "bench_atlas_lists.h"
#include "toolbox/memory/memory.h"

static AtlasSegments ListSegments(Handle h) {
  const Segment* s = SegmentsIn(h);
  return AtlasSegments(s, s + SegmentCount(h));
}

// Runs of head-to-tail segments that do not end where they started.
static int OpenRuns(const AtlasSegments& segs) {
  int open = 0;
  size_t start = 0;
  for (size_t i = 0; i < segs.size(); i++) {
    bool last = i + 1 == segs.size() || segs[i + 1].x1 != segs[i].x2 || segs[i + 1].y1 != segs[i].y2;
    if (!last) continue;
    if (segs[i].x2 != segs[start].x1 || segs[i].y2 != segs[start].y1) open++;
    start = i + 1;
  }
  return open;
}

// The lists united one by one; the time in ms and the result.
static double UniteOneByOne(const std::vector<Handle>& lists, AtlasSegments* result) {
  double t0 = BenchSeconds();
  Handle acc = NewSegmentHandle(ListSegments(lists[0]));
  for (size_t i = 1; i < lists.size() && acc; i++) {
    int16_t shared = 0;
    Handle u = UnionPolygons(&acc, (Handle*)&lists[i], &shared);
    DisposeHandle(acc);
    acc = u;
  }
  double ms = (BenchSeconds() - t0) * 1000;
  *result = acc ? ListSegments(acc) : AtlasSegments();
  if (acc) DisposeHandle(acc);
  return ms;
}

// The lists united by UnionPolygonList.
static double UniteAsList(const std::vector<Handle>& lists, AtlasSegments* result) {
  double t0 = BenchSeconds();
  Handle u = UnionPolygonList(lists.data(), (i32)lists.size());
  double ms = (BenchSeconds() - t0) * 1000;
  *result = u ? ListSegments(u) : AtlasSegments();
  if (u) DisposeHandle(u);
  return ms;
}

// The median time of runs of one way of uniting, and its result.
template <typename Unite>
static double MedianOf(int runs, Unite unite, const std::vector<Handle>& lists, AtlasSegments* result) {
  std::vector<double> ms;
  for (int r = 0; r < runs; r++) ms.push_back(unite(lists, result));
  std::sort(ms.begin(), ms.end());
  return ms[ms.size() / 2];
}

struct Row {
  const char* name;
  std::vector<Handle> lists;
  size_t segments;
  int runs;
  const AtlasSegments* outline;  // the atlas's own outline of the whole, or null
};

int main() {
  if (InitWindowsHandles() != 0) return 1;
  std::string path = AtlasFilePath("counties-10m.json", VELDRAN_US_ATLAS_DEFAULT);
  std::vector<AtlasFeature> counties, states, nation;
  if (!ReadAtlasObject(path, "counties", &counties) || !ReadAtlasObject(path, "states", &states) ||
      !ReadAtlasObject(path, "nation", &nation)) {
    printf("cannot read the atlas\n");
    return 1;
  }
  std::vector<Handle> all, california;
  size_t allSegments = 0, caSegments = 0;
  for (const AtlasFeature& f : counties) {
    AtlasSegments segs = FeatureSegments(f);
    all.push_back(NewSegmentHandle(segs));
    allSegments += segs.size();
    if (f.id.compare(0, 2, "06") == 0) california.push_back(all.back()), caSegments += segs.size();
  }
  AtlasSegments nationOutline = OddBoundary(FeatureSegments(nation[0])), caOutline;
  for (const AtlasFeature& s : states)
    if (s.id == "06") caOutline = OddBoundary(FeatureSegments(s));
  std::vector<Row> rows;
  for (size_t n : {(size_t)10, (size_t)100, (size_t)1000}) {
    Row r = {"first", std::vector<Handle>(all.begin(), all.begin() + n), 0, 1, nullptr};
    rows.push_back(r);
  }
  rows.push_back({"all", all, allSegments, 3, &nationOutline});
  rows.push_back({"California", california, caSegments, 11, &caOutline});
  printf("Union of US counties (%zu counties, %zu segments), one by one and as a list; medians of 3 runs for "
         "all counties and of 11 for California, as for the peer\n",
         all.size(), allSegments);
  printf("%-11s %8s %9s %11s %11s %8s %6s %12s %11s %14s\n", "", "counties", "segments", "1-by-1 ms", "list ms",
         "result", "open", "same outline", "atlas's", "ns/(n log2 n)");
  for (Row& r : rows) {
    size_t inputs = 0;
    for (Handle h : r.lists) inputs += (size_t)SegmentCount(h);
    AtlasSegments oneByOne, pairs;
    double ms1 = MedianOf(r.runs, UniteOneByOne, r.lists, &oneByOne);
    double ms2 = MedianOf(r.runs, UniteAsList, r.lists, &pairs);
    bool same = SameSegmentLists(OddBoundary(oneByOne), OddBoundary(pairs));
    const char* atlas = !r.outline ? "-" : SameSegmentLists(OddBoundary(pairs), *r.outline) ? "equal" : "DIFFER";
    double nlogn = (double)inputs * log2((double)inputs);
    printf("%-11s %8zu %9zu %11.1f %11.1f %8zu %6d %12s %11s %14.1f\n", r.name, r.lists.size(), inputs, ms1, ms2,
           pairs.size(), OpenRuns(pairs) + OpenRuns(oneByOne), same ? "yes" : "NO", atlas, ms2 * 1e6 / nlogn);
    if (r.outline) printf("figure %s %.2f %.2f\n", r.name, ms1, ms2);
  }
  for (Handle h : all) DisposeHandle(h);
  return 0;
}
