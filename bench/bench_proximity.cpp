// Point near polyline with a tolerance and no slops, per point, on county
// boundaries of growing size read as one polyline: the planar reach rejects
// far segments before any great-circle distance.
#include <random>

#include "bench_atlas_lists.h"
#include "bench_clock.h"
#include "geometry/polyline_proximity.h"
#include "geometry/proximity.h"

int main() {
  std::vector<AtlasSegments> lists;
  if (!StartCountyBench(&lists)) return 1;
  const float tolerance = 2.0f;  // miles
  printf("Point near polyline, tolerance %.0f miles, no slops: microseconds per point\n", tolerance);
  printf("%10s %14s %14s %8s %8s\n", "segments", "each segment", "PointNear...", "near", "agree");
  std::mt19937 rng(11);
  for (size_t n : kBenchListSizes) {
    const int points = 1000;
    BenchList l = MakeBenchList(lists, n, points, rng);
    // The same answer by testing every segment without any reject.
    std::vector<int> each(points);
    BoundedSegments line;
    line.list = l.h;
    line.count = l.count;
    line.bounds = l.box;
    double t0 = BenchSeconds();
    for (int k = 0; k < points; k++) {
      int nearAny = 0;
      for (i32 i = 0; i < l.count && !nearAny; i++)
        nearAny = PointNearSegment(l.pts[k].x, l.pts[k].y, l.segs[i], 0, 0, tolerance);
      each[k] = nearAny;
    }
    double tEach = (BenchSeconds() - t0) / points;
    int nearCount = 0, agree = 1;
    t0 = BenchSeconds();
    for (int k = 0; k < points; k++) {
      int r = PointNearPolyline(l.pts[k].x, l.pts[k].y, line, 0, 0, tolerance);
      nearCount += r;
      if (r != each[k]) agree = 0;
    }
    double tFast = (BenchSeconds() - t0) / points;
    printf("%10d %14.2f %14.2f %8d %8s\n", l.count, tEach * 1e6, tFast * 1e6, nearCount, agree ? "yes" : "NO");
    DisposeHandle(l.h);
  }
  return 0;
}
