// Point in polygon per point: the plain walk against the indexed polygon,
// on lists of US county rings of growing size (read with the even-odd rule),
// with random points over each list's bounds.
#include <random>

#include "bench_atlas_lists.h"
#include "bench_clock.h"
#include "geometry/polygon_index.h"
#include "geometry/segment_intersect.h"

int main() {
  std::vector<AtlasSegments> lists;
  if (!StartCountyBench(&lists)) return 1;
  printf("Point in polygon, microseconds per point (even-odd over all rings)\n");
  printf("%10s %12s %12s %12s %10s\n", "segments", "plain", "index build", "indexed", "agree");
  std::mt19937 rng(5);
  for (size_t n : kBenchListSizes) {
    const int points = 20000;
    BenchList l = MakeBenchList(lists, n, points, rng);
    const int plainPoints = l.count > 20000 ? 2000 : points;
    std::vector<int> plain(points);
    double t0 = BenchSeconds();
    for (int k = 0; k < plainPoints; k++) plain[k] = PointInPolygon(l.pts[k].x, l.pts[k].y, l.h, l.count, 1);
    double tPlain = (BenchSeconds() - t0) / plainPoints;
    t0 = BenchSeconds();
    PolygonIndex index;
    BuildPolygonIndex(&index, l.h, l.count, 1);
    double tBuild = BenchSeconds() - t0;
    int agree = 1;
    t0 = BenchSeconds();
    for (int k = 0; k < points; k++) {
      int in = PointInIndexedPolygon(&index, l.pts[k].x, l.pts[k].y);
      if (k < plainPoints && in != plain[k]) agree = 0;
    }
    double tIndexed = (BenchSeconds() - t0) / points;
    printf("%10d %12.2f %12.0f %12.2f %10s\n", l.count, tPlain * 1e6, tBuild * 1e6, tIndexed * 1e6,
           agree ? "yes" : "NO");
    DisposeHandle(l.h);
  }
  return 0;
}
