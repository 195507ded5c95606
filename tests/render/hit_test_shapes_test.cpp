// Rubber-band rectangles and ovals select exactly the objects they touch:
// the engine's selection against a brute-force reference over the same
// pseudo-random fixture (exact clipping for rectangles, sampled ground
// distances for ovals).
#include <cmath>
#include <cstdint>

#include "hit_test_fixture.h"

namespace {

// The test's own record of an object, from which the expected answers are worked out without
// asking the engine. Rectangles and points are described by rect, lines and polygons by points;
// position ties the record to the engine's object.
struct Shape {
  u8 type;
  bool filled;
  std::vector<WPoint> points;  // rect-likes: two corners; lines: the vertices
  WRect rect;
  i32 position;
};

// Deterministic pseudo-random numbers (no dependence on the library's rand).
struct Lcg {
  uint32_t s;
  int Next(int lo, int hi) {
    // Unsigned arithmetic wraps at 32 bits, which is the generator's modulus. The low 8 bits are
    // dropped below because they repeat with short periods. Both bounds can be drawn: Next(0, 4)
    // takes the remainder by 5.
    s = s * 1664525u + 1013904223u;
    return lo + (int)((s >> 8) % (uint32_t)(hi - lo + 1));
  }
};

// The corner of a pixel: bands lie on corners, objects on pixel centres,
// so no band edge runs exactly along an object.
i32 CornerX(int h) { return WX(h) - kUnitsPerPixel / 2; }
// Pixel rows grow downwards but world y grows upwards, so half a pixel is added here where CornerX
// subtracts it. A band's yMin therefore comes from its larger v.
i32 CornerY(int v) { return WY(v) + kUnitsPerPixel / 2; }

// Clips the segment's parameter range 0 to 1 against the four sides in turn; it meets the
// rectangle if some range is left. For x from 0 to 10 against sides at 4 and 6, t0 becomes 0.4 and
// t1 0.6, so it meets. Equal ends still count, so touching a side is enough.
bool SegmentMeetsClosedRect(double x1, double y1, double x2, double y2, const WRect& r) {
  double t0 = 0, t1 = 1, dx = x2 - x1, dy = y2 - y1;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x1 - r.xMin, r.xMax - x1, y1 - r.yMin, r.yMax - y1};
  for (int i = 0; i < 4; ++i) {
    // A segment parallel to this side never crosses it, and dividing by zero is avoided: it is
    // either wholly outside or not limited by this side.
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    double t = q[i] / p[i];
    if (p[i] < 0)
      t0 = std::max(t0, t);
    else
      t1 = std::min(t1, t);
    if (t0 > t1) return false;
  }
  return true;
}

// Even-odd test: each edge crossed by a ray towards greater x flips the answer. The ring need not
// repeat its first vertex, as j starts at the last one. A horizontal edge fails the first
// comparison, so the division is never by zero.
bool InsidePolygon(double x, double y, const std::vector<WPoint>& ring) {
  bool in = false;
  for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
    double xi = ring[i].x, yi = ring[i].y, xj = ring[j].x, yj = ring[j].y;
    if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) in = !in;
  }
  return in;
}

std::vector<std::pair<WPoint, WPoint>> Edges(const Shape& s) {
  std::vector<std::pair<WPoint, WPoint>> e;
  if (s.type == kObjectRect) {
    WRect r = s.rect;
    WPoint c[4] = {{r.xMin, r.yMin}, {r.xMax, r.yMin}, {r.xMax, r.yMax}, {r.xMin, r.yMax}};
    for (int i = 0; i < 4; ++i) e.push_back({c[i], c[(i + 1) % 4]});
  } else if (s.type == kObjectPolyline || s.type == kObjectPolygon) {
    for (size_t i = 1; i < s.points.size(); ++i) e.push_back({s.points[i - 1], s.points[i]});
    // The stored points leave out the repeated first vertex, so the closing edge is added here.
    if (s.type == kObjectPolygon) e.push_back({s.points.back(), s.points.front()});
  }
  return e;
}

bool RectTouches(const Shape& s, const WRect& band) {
  if (s.type == kObjectPoint) return WPtInWRect(s.rect.xMin, s.rect.yMin, band);
  for (auto& e : Edges(s))
    if (SegmentMeetsClosedRect(e.first.x, e.first.y, e.second.x, e.second.y, band)) return true;
  // An outlined polygon holds the area inside it, filled or not; other
  // unfilled shapes are only their lines.
  if (s.type == kObjectPolygon) return InsidePolygon(band.xMin, band.yMin, s.points);
  if (!s.filled) return false;
  return WRectsOverlap(s.rect, band);
}

// Ground distance from the point to the part of the shape's geometry
// inside the band's rectangle (0 when a filled shape or a polygon holds
// the point): an
// oval is the ground circle of half the band's height, cut to the band.
double GroundDistance(const Shape& s, WPoint c, const WRect& band) {
  // Geometry outside the band's rectangle gets a distance no radius reaches, which cuts the circle
  // to the band.
  auto distance = [&](i32 x, i32 y) { return WPtInWRect(x, y, band) ? GreatCircleDistance(c.x, c.y, x, y) : 1e30; };
  if (s.type == kObjectPoint) return distance(s.rect.xMin, s.rect.yMin);
  if (s.filled && s.type == kObjectRect && WPtInWRect(c.x, c.y, s.rect)) return 0;
  if (s.type == kObjectPolygon && InsidePolygon(c.x, c.y, s.points)) return 0;
  double best = 1e30;
  for (auto& e : Edges(s)) {
    // Polygon and line vertices lie within 25 pixels of their centre, so an edge is at most about
    // 71 pixels long and samples are under 0.2 pixel apart.
    const int n = 400;
    for (int k = 0; k <= n; ++k) {
      double t = (double)k / n;
      best = std::min(best, distance((i32)std::lround(e.first.x + t * ((double)e.second.x - e.first.x)),
                                     (i32)std::lround(e.first.y + t * ((double)e.second.y - e.first.y))));
    }
  }
  return best;
}

class HitTestShapes : public HitTestFixture {
 protected:
  void SetUp() override {
    HitTestFixture::SetUp();
    MakeHitMap({{"Areas", 0}});
    Lcg rng{12345};
    for (int i = 0; i < 60; ++i) {
      Shape s;
      // 0 is a rectangle, 1 a point, 2 a polyline, and both 3 and 4 give a polygon.
      int kind = rng.Next(0, 4);
      s.filled = rng.Next(0, 1) == 1;
      int h = rng.Next(10, 360), v = rng.Next(10, 260);
      if (kind == 0) {
        s.type = kObjectRect;
        s.rect = PixelWRect(h, v, h + rng.Next(2, 30), v + rng.Next(2, 30));
        s.position = AddBox("Areas", kObjectRect, s.rect, Graphics(kRed, 1, 1, s.filled ? 1 : 2));
      } else if (kind == 1) {
        s.type = kObjectPoint;
        s.filled = false;
        s.rect = PixelWRect(h, v, h, v);
        s.position = AddBox("Areas", kObjectPoint, s.rect, Graphics(kRed));
      } else {
        s.type = kind == 2 ? kObjectPolyline : kObjectPolygon;
        if (s.type == kObjectPolyline) s.filled = false;
        int n = rng.Next(3, 5);
        std::vector<PixelVertex> vs;
        for (int k = 0; k < n; ++k) {
          PixelVertex p = {h + rng.Next(-25, 25), v + rng.Next(-25, 25), k == 0};
          vs.push_back(p);
          s.points.push_back(WPoint{WX(p.h), WY(p.v)});
        }
        // The engine is given a closed ring, while s.points keeps each vertex once.
        if (s.type == kObjectPolygon) vs.push_back(PixelVertex{vs[0].h, vs[0].v, false});
        s.position = AddLine("Areas", s.type, vs, Graphics(kRed, 1, 1, s.filled ? 1 : 2));
      }
      shapes_.push_back(s);
    }
  }
  std::vector<Shape> shapes_;
};

TEST_F(HitTestShapes, RectanglesSelectExactlyWhatTheyTouch) {
  Lcg rng{777};
  for (int i = 0; i < 40; ++i) {
    int h = rng.Next(0, 380), v = rng.Next(0, 280);
    WRect band = {CornerX(h), CornerY(v + rng.Next(1, 60)), CornerX(h + rng.Next(1, 80)), CornerY(v)};
    SCOPED_TRACE(testing::Message() << "band " << i);
    // SelectedPositions reports the whole selection, so each band must start from an empty one.
    RemoveAllSelectedObjects();
    Band(band, kObjectRect);
    std::vector<i32> expected;
    for (const Shape& s : shapes_)
      if (RectTouches(s, band)) expected.push_back(s.position);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(SelectedPositions(), expected);
  }
}

TEST_F(HitTestShapes, OvalsSelectExactlyWhatTheyTouch) {
  Lcg rng{4242};
  int compared = 0;
  for (int i = 0; i < 40; ++i) {
    int h = rng.Next(20, 380), v = rng.Next(20, 280), half = rng.Next(3, 40);
    WRect band = {CornerX(h - half), CornerY(v + half), CornerX(h + half), CornerY(v - half)};
    WPoint centre;
    double radius;
    CircleCentreAndRadius(band, &centre, &radius);
    RemoveAllSelectedObjects();
    Band(band, kObjectCircle);
    std::vector<i32> selected = SelectedPositions();
    for (const Shape& s : shapes_) {
      double d = GroundDistance(s, centre, band);
      // Sampling can miss the true nearest point slightly, so pairs within 2% of the radius are
      // left out. Objects cut off by the band, at 1e30, are still compared and must not be
      // selected.
      if (std::fabs(d - radius) < 0.02 * radius) continue;  // too close to call by sampling
      ++compared;
      bool isSelected = std::binary_search(selected.begin(), selected.end(), s.position);
      EXPECT_EQ(isSelected, d <= radius) << "oval " << i << " object at " << s.position << " distance " << d
                                         << " radius " << radius;
    }
  }
  // 40 ovals against 60 shapes make 2,400 pairs, so at most 399 may be skipped; this keeps the
  // test from passing by comparing little.
  EXPECT_GT(compared, 2000);  // nearly every pair is decided
}

// The oval, 10 pixels across, touches none of the rectangle's edges, so only the fill can select
// it. Other shapes may lie there too, hence the search for this one position.
TEST_F(HitTestShapes, FilledRectangleHoldingASmallOvalIsSelected) {
  i32 big = AddBox("Areas", kObjectRect, PixelWRect(100, 100, 300, 250), Graphics(kBlue, 1, 1, 1));
  RemoveAllSelectedObjects();
  Band(WRect{CornerX(195), CornerY(185), CornerX(205), CornerY(175)}, kObjectCircle);
  std::vector<i32> selected = SelectedPositions();
  EXPECT_TRUE(std::binary_search(selected.begin(), selected.end(), big));
}

TEST_F(HitTestShapes, StoppedBandLeavesTheSelectionUnchanged) {
  ASSERT_EQ(AddSelectedObject(map_, Layer("Areas"), shapes_[0].position), 1);
  AlertScript script;
  ResetAbortPollThrottle();
  PostMessageA(nullptr, WM_KEYDOWN, VK_ESCAPE, 0);
  // The band covers the whole world, so a selection still holding just the first shape shows that
  // the stop discarded whatever the band had found.
  Band(WorldWRect, kObjectRect);
  EXPECT_EQ(SelectedPositions(), (std::vector<i32>{shapes_[0].position}));
  EXPECT_EQ(SearchStopped, 1);
  ASSERT_FALSE(script.barTexts.empty());
  EXPECT_EQ(script.barTexts.back(), "Selection stopped: the selection is unchanged.");
}

}  // namespace
