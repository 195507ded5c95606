// Union of US counties one by one, as a combination of a selection does:
// time for the first 10, 100, 1,000 and all counties of counties-10m, and
// whether the result is the nation's outline.
#include <math.h>
#include <stdio.h>

#include <algorithm>

#include "bench_clock.h"
#include "geometry/polygon_combine.h"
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

// The first n counties united one by one; the time in ms, the result and
// how many input segments went in.
static double UniteCounties(const std::vector<AtlasSegments>& lists, size_t n, AtlasSegments* result, size_t* inputs) {
  *inputs = 0;
  double t0 = BenchSeconds();
  Handle acc = NewSegmentHandle(lists[0]);
  *inputs += lists[0].size();
  for (size_t i = 1; i < n && acc; i++) {
    Handle next = NewSegmentHandle(lists[i]);
    *inputs += lists[i].size();
    int16_t shared = 0;
    Handle u = UnionPolygons(&acc, &next, &shared);
    DisposeHandle(next);
    DisposeHandle(acc);
    acc = u;
  }
  double ms = (BenchSeconds() - t0) * 1000;
  *result = acc ? ListSegments(acc) : AtlasSegments();
  if (acc) DisposeHandle(acc);
  return ms;
}

int main() {
  if (InitWindowsHandles() != 0) return 1;
  std::vector<AtlasSegments> lists;
  std::vector<AtlasFeature> nation;
  if (!ReadBenchCounties(&lists) ||
      !ReadAtlasObject(AtlasFilePath("counties-10m.json", VELDRAN_US_ATLAS_DEFAULT), "nation", &nation)) {
    printf("cannot read the atlas\n");
    return 1;
  }
  size_t all = 0;
  for (const AtlasSegments& l : lists) all += l.size();
  printf("Union of counties one by one (%zu counties, %zu segments); all of them: median of 3 runs, as for the peer\n",
         lists.size(), all);
  printf("%8s %10s %10s %10s %8s %14s\n", "counties", "segments", "ms", "result", "open", "ns/(n log2 n)");
  for (size_t n : {(size_t)10, (size_t)100, (size_t)1000, lists.size()}) {
    size_t inputs = 0;
    AtlasSegments result;
    double ms = UniteCounties(lists, n, &result, &inputs);
    if (n == lists.size()) {
      double runs[3] = {ms, UniteCounties(lists, n, &result, &inputs), UniteCounties(lists, n, &result, &inputs)};
      std::sort(runs, runs + 3);
      ms = runs[1];
    }
    double nlogn = (double)inputs * log2((double)inputs);
    printf("%8zu %10zu %10.1f %10zu %8d %14.1f\n", n, inputs, ms, result.size(), OpenRuns(result), ms * 1e6 / nlogn);
    if (n == lists.size()) {
      bool same = SameSegmentLists(OddBoundary(result), OddBoundary(FeatureSegments(nation[0])));
      printf("all counties %s the nation outline (%zu segments)\n", same ? "equal" : "DIFFER from",
             OddBoundary(FeatureSegments(nation[0])).size());
    }
  }
  return 0;
}
