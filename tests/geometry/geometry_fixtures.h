// Shared helpers of the geometry tests: segment lists built from point
// lists, and area and ring measures computed independently of the code
// under test.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "geometry/polyline_proximity.h"
#include "geometry/segment_list.h"
#include "geometry/world_coords.h"
#include "toolbox/memory/memory.h"

namespace geomtest {

typedef std::vector<Segment> Segs;

const double kPi = 3.14159265358979323846;

inline Segment Seg(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  Segment s = {x1, y1, x2, y2};
  return s;
}

// The closed ring through the points, in order.
inline Segs Ring(const std::vector<WPoint>& pts) {
  Segs out;
  for (size_t i = 0; i < pts.size(); i++) {
    const WPoint& p = pts[i];
    const WPoint& q = pts[(i + 1) % pts.size()];
    out.push_back(Seg(p.x, p.y, q.x, q.y));
  }
  return out;
}

inline Segs Box(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  return Ring({{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}});
}

// The same ring run the other way round.
inline Segs Reversed(Segs ring) {
  std::reverse(ring.begin(), ring.end());
  for (Segment& g : ring) g = Seg(g.x2, g.y2, g.x1, g.y1);
  return ring;
}

inline Segs Join(Segs a, const Segs& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// A list handle holding the segments; disposed with the holder.
class List {
 public:
  explicit List(const Segs& segs) {
    h = MyNewHandle((i32)(segs.size() * sizeof(Segment)));
    if (!segs.empty()) memcpy(*h, segs.data(), segs.size() * sizeof(Segment));
  }
  explicit List(Handle adopt) : h(adopt) {}
  ~List() {
    if (h) DisposeHandle(h);
  }
  List(const List&) = delete;
  List& operator=(const List&) = delete;
  int32_t count() const { return SegmentCount(h); }
  Segs segs() const {
    const Segment* p = SegmentsIn(h);
    return Segs(p, p + count());
  }
  Handle h = 0;
};

// The held list as the proximity tests take it, within the given bounds.
inline BoundedSegments Bounded(const List& l, WRect bounds, int16_t allRings = 0) {
  BoundedSegments b;
  b.list = l.h;
  b.count = l.count();
  b.bounds = bounds;
  b.allRings = allRings;
  return b;
}

inline WRect BoundsOf(const Segs& segs) {
  WRect r = EmptyWRect;
  for (const Segment& s : segs) {
    ExtendWRect(s.y1, s.x1, &r);
    ExtendWRect(s.y2, s.x2, &r);
  }
  return r;
}

// Area covered by the segments under the even-odd rule, by vertical strips
// between all end-point x values; independent of segment order and direction.
inline double EvenOddArea(const Segs& segs) {
  std::vector<double> xs;
  for (const Segment& s : segs) {
    xs.push_back(s.x1);
    xs.push_back(s.x2);
  }
  std::sort(xs.begin(), xs.end());
  xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
  double area = 0;
  for (size_t k = 0; k + 1 < xs.size(); k++) {
    double xa = xs[k], xb = xs[k + 1], xm = (xa + xb) / 2;
    struct Cut {
      double ym, ya, yb;
    };
    std::vector<Cut> cuts;
    for (const Segment& s : segs) {
      double lo = std::min(s.x1, s.x2), hi = std::max(s.x1, s.x2);
      if (s.x1 == s.x2 || lo > xa || hi < xb) continue;
      auto yAt = [&](double x) { return s.y1 + (s.y2 - (double)s.y1) * (x - s.x1) / ((double)s.x2 - s.x1); };
      cuts.push_back({yAt(xm), yAt(xa), yAt(xb)});
    }
    std::sort(cuts.begin(), cuts.end(), [](const Cut& a, const Cut& b) { return a.ym < b.ym; });
    for (size_t c = 0; c + 1 < cuts.size(); c += 2)
      area += ((cuts[c + 1].ya - cuts[c].ya) + (cuts[c + 1].yb - cuts[c].yb)) / 2 * (xb - xa);
  }
  return area;
}

// Signed shoelace sum over the segments (closed loops in any order).
inline double ShoelaceArea(const Segs& segs) {
  long double sum = 0;
  for (const Segment& s : segs) sum += (long double)s.x1 * s.y2 - (long double)s.x2 * s.y1;
  return (double)(sum / 2);
}

// Runs of head-to-tail segments; true when every run ends where it started.
inline bool RunsClose(const Segs& segs) {
  size_t start = 0;
  for (size_t i = 0; i < segs.size(); i++) {
    bool last = i + 1 == segs.size() || segs[i + 1].x1 != segs[i].x2 || segs[i + 1].y1 != segs[i].y2;
    if (last) {
      if (segs[i].x2 != segs[start].x1 || segs[i].y2 != segs[start].y1) return false;
      start = i + 1;
    }
  }
  return true;
}

// Number of closed rings when rings follow each other, each ending at its first point.
inline int RingCount(const Segs& segs) {
  int rings = 0;
  size_t start = 0;
  for (size_t i = 0; i < segs.size(); i++) {
    if (segs[i].x2 == segs[start].x1 && segs[i].y2 == segs[start].y1) {
      rings++;
      start = i + 1;
    }
  }
  return rings;
}

// Plane distance from a point to a segment.
inline double DistanceToSegment(double px, double py, const Segment& s) {
  double vx = s.x2 - (double)s.x1, vy = s.y2 - (double)s.y1;
  double len2 = vx * vx + vy * vy;
  double t = len2 > 0 ? ((px - s.x1) * vx + (py - s.y1) * vy) / len2 : 0;
  t = std::max(0.0, std::min(1.0, t));
  double dx = px - (s.x1 + t * vx), dy = py - (s.y1 + t * vy);
  return std::sqrt(dx * dx + dy * dy);
}

// A random simple polygon: star-shaped around (cx, cy), n vertices at sorted
// random angles and radii between r/3 and r.
inline Segs StarPolygon(std::mt19937& rng, int n, double cx, double cy, double r) {
  // One angle per sector of the circle keeps the vertices in angular order
  // after rounding, so the ring never crosses itself.
  std::uniform_real_distribution<double> unit(0, 1), radius(r / 3, r);
  std::vector<double> angles;
  for (int i = 0; i < n; i++) angles.push_back((i + 0.1 + 0.8 * unit(rng)) * 2 * kPi / n);
  std::vector<WPoint> pts;
  for (double a : angles) {
    double rr = radius(rng);
    WPoint p = {(int32_t)std::lround(cx + rr * std::cos(a)), (int32_t)std::lround(cy + rr * std::sin(a))};
    if (!pts.empty() && pts.back().x == p.x && pts.back().y == p.y) continue;
    pts.push_back(p);
  }
  return Ring(pts);
}

}  // namespace geomtest
