/*
 * Checks the outlines that widen a polyline to a given ground width: circles round points,
 * rectangles along segments, and the whole envelope joined from both. Each test wraps its input
 * and the returned handle in a List, which disposes them, then copies the segments out to check
 * closure, ring counts, bounds or containment. Expected offsets come from the great-circle
 * conversions, because a mile spans more world units east-west than north-south away from the
 * equator.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "geometry_fixtures.h"
#include "geometry/envelope.h"
#include "geometry/great_circle.h"
#include "geometry/segment_intersect.h"
#include "support/alert_script.h"

using namespace geomtest;

namespace {

const int32_t kX = 100000000, kY = 130000000;  // about 40 degrees north
const float kWidth = 0.1f;                     // miles

// The circle of kWidth around (kX, kY), its vertices hidden by the ring given.
EnvelopeCircle CircleAtCentre(Handle cover) {
  // The cover handle is only lent: the caller's List still disposes it, so it must outlive the
  // call that uses this circle.
  EnvelopeCircle circle;
  circle.radius = kWidth;
  circle.x = kX;
  circle.y = kY;
  circle.hiddenBy[0] = cover;
  return circle;
}

TEST(EnvelopeCircle, PlainCircleHas32Segments) {
  List circle(PointToEnvelopePolyCircle(CircleAtCentre(nullptr)));
  Segs s = circle.segs();
  ASSERT_EQ(s.size(), 32u);
  EXPECT_TRUE(RunsClose(s));
  int32_t dy = DistanceToWorldDY(kWidth), dx = DistanceToWorldDX(kWidth, kX, kY);
  EXPECT_EQ(s[0].x1, kX + dx);  // angle 0: due east
  EXPECT_EQ(s[0].y1, kY);
  // Vertex 8 of 32 stands at 8 * 360 / 32 = 90 degrees. Its x may be one unit off through
  // rounding.
  EXPECT_NEAR(s[8].x1, kX, 1);  // a quarter turn: due north
  EXPECT_EQ(s[8].y1, kY + dy);
}

TEST(EnvelopeCircle, FullyCoveredCircleIsEmpty) {
  // Three radii, measured east-west. At 40 degrees north that is the larger of the two
  // conversions, so the box clears the circle to the north and south as well.
  int32_t d = DistanceToWorldDX(kWidth, kX, kY) * 3;
  List cover(Box(kX - d, kY - d, kX + d, kY + d));
  List circle(PointToEnvelopePolyCircle(CircleAtCentre(cover.h)));
  // Nothing left to draw is still a valid handle with no segments; null would mean something else
  // to a caller.
  ASSERT_NE(circle.h, nullptr);
  EXPECT_EQ(circle.count(), 0);
}

TEST(EnvelopeCircle, HalfCoveredCircleKeepsTheOpenSideAndTheCentre) {
  int32_t d = DistanceToWorldDX(kWidth, kX, kY) * 3;
  // The east side stands one unit past kX so that the centre lies inside the cover and not on its
  // edge.
  List cover(Box(kX - d, kY - d, kX + 1, kY + d));  // the western half and the centre
  List circle(PointToEnvelopePolyCircle(CircleAtCentre(cover.h)));
  Segs s = circle.segs();
  EXPECT_TRUE(RunsClose(s));
  // Half the circle is about 16 segments, and two more tie its ends to the centre, so 16 to 21 are
  // accepted.
  EXPECT_GT(s.size(), 15u);
  EXPECT_LT(s.size(), 22u);
  // In a closed ring each vertex starts one segment, so counting start points alone counts visits
  // to the centre.
  int centres = 0;
  for (const Segment& g : s) centres += (g.x1 == kX && g.y1 == kY) ? 1 : 0;
  EXPECT_EQ(centres, 1);
}

TEST(EnvelopeRectangle, OffsetsAcrossTheSegment) {
  // The east-west offset is taken at the segment's middle latitude, the north-south one is the
  // same everywhere.
  int32_t dx = DistanceToWorldDX(kWidth, kX, kY + 500), dy = DistanceToWorldDY(kWidth);
  List vertical(SegToEnvelopeRectangle(kWidth, kX, kY, kX, kY + 1000));
  Segs v = vertical.segs();
  ASSERT_EQ(v.size(), 4u);
  EXPECT_TRUE(RunsClose(v));
  // Corners 0 and 2 are opposite, so they lie on different long sides; min and max let either side
  // come first.
  int32_t xs[2] = {v[0].x1, v[2].x1};
  EXPECT_EQ(std::min(xs[0], xs[1]), kX - dx);
  EXPECT_EQ(std::max(xs[0], xs[1]), kX + dx);
  EXPECT_EQ(v[0].y1, kY);
  List horizontal(SegToEnvelopeRectangle(kWidth, kX, kY, kX + 1000, kY));
  Segs h = horizontal.segs();
  int32_t ys[2] = {h[0].y1, h[2].y1};
  EXPECT_EQ(std::min(ys[0], ys[1]), kY - dy);
  EXPECT_EQ(std::max(ys[0], ys[1]), kY + dy);
  EXPECT_EQ(h[0].x1, kX);
}

TEST(EnvelopeRectangle, ZeroLengthSegmentGivesNoNaN) {
  List r(SegToEnvelopeRectangle(kWidth, kX, kY, kX, kY));
  // A segment without length has no direction to divide by. The corners must still stay near the
  // point; 2 * dy is ample east-west, where the width is about 1.3 * dy at this latitude.
  int32_t dy = DistanceToWorldDY(kWidth);
  for (const Segment& s : r.segs()) {
    EXPECT_LE(std::abs(s.y1 - kY), dy + 1);
    EXPECT_LE(std::abs(s.x1 - kX), dy * 2);
  }
}

TEST(Envelope, SingleSegmentIsStartCircleRectangleEndCircle) {
  List line(Segs{Seg(kX, kY, kX + 5000, kY + 1000)});
  List env(ComputeEnvelope(line.h, kWidth));
  Segs s = env.segs();
  EXPECT_EQ(RingCount(s), 3);
  EXPECT_TRUE(RunsClose(s));
}

TEST(Envelope, TwoConnectedSegmentsGiveFiveRings) {
  // Three vertices give three circles and two segments give two rectangles, 5 rings in all.
  List line(Segs{Seg(kX, kY, kX + 5000, kY), Seg(kX + 5000, kY, kX + 5000, kY + 5000)});
  List env(ComputeEnvelope(line.h, kWidth));
  EXPECT_EQ(RingCount(env.segs()), 5);
}

TEST(Envelope, RepeatedVertexIsPassedOver) {
  Segs plain = {Seg(kX, kY, kX + 5000, kY), Seg(kX + 5000, kY, kX + 5000, kY + 5000)};
  // The zero-length segment sits in the middle here and at the front in the next list. Both must
  // give the plain line's envelope, segment for segment and in the same order.
  Segs repeated = {Seg(kX, kY, kX + 5000, kY), Seg(kX + 5000, kY, kX + 5000, kY),
                   Seg(kX + 5000, kY, kX + 5000, kY + 5000)};
  Segs leading = Join({Seg(kX, kY, kX, kY)}, plain);
  List lp(plain), lr(repeated), ll(leading);
  List ep(ComputeEnvelope(lp.h, kWidth)), er(ComputeEnvelope(lr.h, kWidth)), el(ComputeEnvelope(ll.h, kWidth));
  Segs a = ep.segs(), b = er.segs(), c = el.segs();
  ASSERT_EQ(a.size(), b.size());
  ASSERT_EQ(a.size(), c.size());
  for (size_t i = 0; i < a.size(); i++) {
    EXPECT_TRUE(EqualSegments(a[i], b[i])) << i;
    EXPECT_TRUE(EqualSegments(a[i], c[i])) << i;
  }
}

TEST(Envelope, SinglePointRunGetsACircle) {
  // The second run starts 9000 units away, more than two circle widths of about 3800, so the
  // western bound can only come from the lone point's circle.
  List point(Segs{Seg(kX, kY, kX, kY), Seg(kX + 9000, kY, kX + 9500, kY)});
  List env(ComputeEnvelope(point.h, kWidth));
  Segs s = env.segs();
  EXPECT_EQ(RingCount(s), 4);  // the point's circle, then start circle, rectangle, end circle
  WRect all = BoundsOf(s);
  int32_t dx = DistanceToWorldDX(kWidth, kX, kY);
  EXPECT_LE(std::abs(all.xMin - (kX - dx)), 1);
}

TEST(Envelope, CoversThePolylineAndStaysWithinItsWidth) {
  Segs line = {Seg(kX, kY, kX + 3000, kY + 500), Seg(kX + 3000, kY + 500, kX + 3500, kY + 4000),
               Seg(kX + 3500, kY + 4000, kX, kY + 4500)};
  List l(line);
  List env(ComputeEnvelope(l.h, kWidth));
  Segs s = env.segs();
  WRect lb = BoundsOf(line), eb = BoundsOf(s);
  // A width spans more world units nearer the pole, so dx is taken at the line's northernmost y to
  // get the largest offset allowed. The 2 units below absorb rounding.
  int32_t dx = DistanceToWorldDX(kWidth, kX, kY + 4500), dy = DistanceToWorldDY(kWidth);
  EXPECT_GE(eb.xMin, lb.xMin - dx - 2);
  EXPECT_LE(eb.xMax, lb.xMax + dx + 2);
  EXPECT_GE(eb.yMin, lb.yMin - dy - 2);
  EXPECT_LE(eb.yMax, lb.yMax + dy + 2);
  EXPECT_TRUE(RunsClose(s));
}

// A point at a ground offset (east, north, in miles) from (x, y), east-west
// lengths converted at the point's own latitude.
WPoint GroundOffset(int32_t x, int32_t y, double east, double north) {
  double perDegree = LengthOfDegreeLat();
  // The new latitude comes first because the east-west step depends on it. Ten miles north is 10 /
  // 69.046767 degrees, about 144829 units; ten miles east at 60 degrees takes twice as many.
  int32_t py = y + (int32_t)std::lround(north / perDegree * 1e6);
  double cosLat = std::cos(((py - 90000000) / 1e6) * kPi / 180);
  return {x + (int32_t)std::lround(east / (perDegree * cosLat) * 1e6), py};
}

// A 2-mile segment and a 10-mile envelope at every latitude and heading:
// the rectangle's sides stand square to the segment on the ground, and every
// point within the width (less the 32-gon's chord) lies inside the envelope.
TEST(Envelope, HoldsEveryPointWithinTheWidthAtEveryLatitude) {
  const float width = 10.0f;
  // A 32-gon's sides come as near as cos(5.625 degrees) = 0.995 of the radius, so points at 0.99
  // still fall inside.
  const double length = 2.0, reach = 0.99 * width;
  for (double latitude : {0.0, 30.0, 45.0, 60.0, 70.0, -60.0}) {
    for (double heading : {0.0, 10.0, 45.0, 80.0, 90.0, 135.0}) {
      const double h = heading * kPi / 180;
      // Headings run clockwise from north, hence sine for east and cosine for north: heading 90
      // gives (1, 0).
      const double ux = std::sin(h), uy = std::cos(h);  // along the segment, east and north
      int32_t x1 = 200000000, y1 = 90000000 + (int32_t)(latitude * 1e6);
      WPoint p2 = GroundOffset(x1, y1, length * ux, length * uy);
      std::string what = "latitude " + std::to_string(latitude) + " heading " + std::to_string(heading);

      List rect(SegToEnvelopeRectangle(width, x1, y1, p2.x, p2.y));
      Segs r = rect.segs();
      ASSERT_EQ(r.size(), 4u) << what;
      // The side through the first end, on the ground at its latitude.
      double c = std::cos(latitude * kPi / 180);
      double sx = (r[3].x1 - r[0].x1) * c, sy = (double)r[3].y1 - r[0].y1;
      double dx = (p2.x - x1) * c, dy = (double)p2.y - y1;
      // Zero means square; 0.01 allows about half a degree. A side squared in raw world units
      // would fail: at latitude 60 and heading 45 its cosine is about 0.51.
      double cosine = (sx * dx + sy * dy) / (std::hypot(sx, sy) * std::hypot(dx, dy));
      EXPECT_LT(std::fabs(cosine), 0.01) << what;

      List line(Segs{Seg(x1, y1, p2.x, p2.y)});
      List env(ComputeEnvelope(line.h, width));
      std::vector<std::pair<double, double>> offsets;  // along, across (miles)
      // Five places along the segment with four offsets across, then 16 bearings round each end,
      // make 52 points for each latitude and heading.
      for (double t : {0.0, 0.3, 0.5, 0.9, 1.0})
        for (double across : {-reach, -0.2, 0.2, reach}) offsets.push_back({t * length, across});
      for (int k = 0; k < 16; k++) {
        double a = k * kPi / 8;
        offsets.push_back({reach * std::cos(a), reach * std::sin(a)});           // round the first end
        offsets.push_back({length + reach * std::cos(a), reach * std::sin(a)});  // round the second end
      }
      for (const auto& o : offsets) {
        // (uy, -ux) is the segment's direction turned a quarter to the right, so a positive offset
        // across lies right of the heading.
        WPoint q = GroundOffset(x1, y1, o.first * ux + o.second * uy, o.first * uy - o.second * ux);
        EXPECT_TRUE(PointInPolygon(q.x, q.y, env.h, env.count(), 0))
            << what << " along " << o.first << " across " << o.second;
      }
    }
  }
}

// A failure part way keeps the rings made so far, after one report.
TEST(Envelope, MemoryFailureReturnsTheRingsMadeSoFar) {
  Segs line;
  // The rectangles alone would need 20 * 4 segments of 16 bytes, 1280 in all, so a limit of 1000
  // must stop the work part way.
  for (int i = 0; i < 20; i++) line.push_back(Seg(kX + i * 5000, kY, kX + (i + 1) * 5000, kY));
  List l(line);
  AlertScript script;
  SetBlockSizeLimit(1000);
  Handle env = ComputeEnvelope(l.h, kWidth);
  // The limit is lifted before the first assertion, since a failed ASSERT leaves the test at once
  // and later tests would inherit it.
  SetBlockSizeLimit(-1);
  ASSERT_NE(env, nullptr);
  List e(env);
  EXPECT_GT(e.count(), 0);
  // At 16 bytes a segment, at most 62 fit under the limit.
  EXPECT_LE(e.count() * 16, 1000) << e.count();
  EXPECT_TRUE(RunsClose(e.segs()));
  EXPECT_EQ(script.boxes.size(), 1u);
}

}  // namespace
