#include <gtest/gtest.h>

#include "geometry_fixtures.h"
#include "geometry/great_circle.h"
#include "geometry/polyline_proximity.h"
#include "geometry/proximity.h"

using namespace geomtest;

namespace {

// Around 40 degrees north, where a world unit is a few centimetres.
const int32_t kX = 100000000, kY = 130000000;

TEST(Proximity, ExactTestsWithoutTolerance) {
  EXPECT_EQ(PointNearPoint(WPoint{kX, kY}, WPoint{kX, kY}, 0, 0, 0.0f), 1);
  EXPECT_EQ(PointNearPoint(WPoint{kX, kY}, WPoint{kX + 1, kY}, 0, 0, 0.0f), 0);
  Segment s = {kX, kY, kX + 100, kY};
  EXPECT_EQ(PointNearSegment(kX + 100, kY, s, 0, 0, 0.0f), 1);  // an end point
  EXPECT_EQ(PointNearSegment(kX + 40, kY, s, 0, 0, 0.0f), 1);   // the foot is the point itself
  EXPECT_EQ(PointNearSegment(kX + 40, kY + 1, s, 0, 0, 0.0f), 0);
  WRect a = {0, 0, 10, 10}, touching = {10, 0, 20, 10}, apart = {11, 0, 20, 10};
  EXPECT_EQ(WRectsNear(a, touching, 0, 0, 0.0f), 1);
  EXPECT_EQ(WRectsNear(a, apart, 0, 0, 0.0f), 0);
}

TEST(Proximity, RectangleGapAgainstTolerance) {
  WRect a = {kX, kY, kX + 100, kY + 100}, b = {kX + 101, kY, kX + 200, kY + 100};
  double gap = GreatCircleDistance(kX + 100, kY + 100, kX + 101, kY + 100);
  EXPECT_EQ(WRectsNear(a, b, 0, 0, 0.0f), 0);
  EXPECT_EQ(WRectsNear(a, b, 0, 0, (float)(gap * 1.01)), 1);
  EXPECT_EQ(WRectsNear(a, b, 0, 0, (float)(gap * 0.5)), 0);
  // The slops reject first: a one-unit gap with a slop of zero width is never near.
  EXPECT_EQ(WRectsNear(a, WRect{kX + 150, kY, kX + 200, kY + 100}, 10, 10, 1000.0f), 0);
  // Diagonal neighbours: the nearest corners decide.
  WRect c = {kX + 103, kY + 104, kX + 200, kY + 200};
  double corner = GreatCircleDistance(kX + 100, kY + 100, kX + 103, kY + 104);
  EXPECT_EQ(WRectsNear(a, c, 0, 0, (float)(corner * 1.01)), 1);
  EXPECT_EQ(WRectsNear(a, c, 0, 0, (float)(corner * 0.99)), 0);
}

TEST(Proximity, PointAgainstRectAndItsDistances) {
  WRect r = {kX, kY, kX + 100, kY + 100};
  EXPECT_EQ(PointNearRect(kX + 50, kY + 100, r, 0, 0, 0.0f), 1);  // on the edge
  EXPECT_EQ(PointNearRect(kX + 50, kY + 110, r, 0, 0, 0.0f), 0);
  double nearD, farD;
  RectDistances(kX + 50, kY + 110, r, &nearD, &farD);
  EXPECT_DOUBLE_EQ(nearD, GreatCircleDistance(kX + 50, kY + 110, kX + 50, kY + 100));
  EXPECT_DOUBLE_EQ(farD, GreatCircleDistance(kX + 50, kY + 110, kX + 100, kY));
  EXPECT_EQ(PointNearRect(kX + 50, kY + 110, r, 0, 0, (float)(nearD * 1.01)), 1);
  EXPECT_EQ(PointNearRect(kX + 50, kY + 110, r, 5, 5, (float)(nearD * 1.01)), 0);  // slop rejects
}

TEST(Proximity, CircleOutlineAndDisc) {
  WRect circle = {kX, kY, kX + 2000, kY + 2000};
  WPoint c;
  double radius;
  CircleCentreAndRadius(circle, &c, &radius);
  EXPECT_EQ(c.x, kX + 1000);
  EXPECT_EQ(c.y, kY + 1000);
  float small = (float)(radius / 10);
  EXPECT_EQ(PointOnCircle(c.x, kY + 2000, circle, 0, 0, small), 1);  // the top point
  EXPECT_EQ(PointOnCircle(c.x, c.y, circle, 0, 0, small), 0);        // the centre
  EXPECT_EQ(PointInCircle(c.x, kY + 2000, circle, 0, 0, small), 1);
  EXPECT_EQ(PointInCircle(c.x, c.y, circle, 0, 0, small), 1);
  EXPECT_EQ(PointInCircle(kX, kY, circle, 0, 0, 0.0f), 0);  // a corner of the rect is outside the disc

  WRect inner = {kX + 900, kY + 900, kX + 1100, kY + 1100};
  EXPECT_EQ(CircleOutlineNearCircle(circle, inner, 0, 0, small), 0);  // B deep inside A
  EXPECT_EQ(CircleOutlineNearCircle(inner, circle, 0, 0, small), 1);  // A deep inside B

  WRect far = {kX + 3000, kY, kX + 4000, kY + 2000};
  EXPECT_EQ(CircleNearRect(far, circle, 0, 0, 0.0f), 0);
  EXPECT_EQ(CircleNearRect(inner, circle, 0, 0, 0.0f), 1);
  EXPECT_EQ(CircleOutlineNearRect(circle, inner, 0, 0, small), 0);  // the rect sits inside the disc, off the outline
  EXPECT_EQ(CircleOutlineNearRect(circle, WRect{kX + 1500, kY + 900, kX + 2500, kY + 1100}, 0, 0, small), 1);
}

TEST(Proximity, SegmentsAndCircles) {
  WRect circle = {kX, kY, kX + 2000, kY + 2000};
  Segment across = {kX - 500, kY + 1000, kX + 2500, kY + 1000};
  Segment inside = {kX + 900, kY + 1000, kX + 1100, kY + 1000};
  Segment outside = {kX - 500, kY + 3000, kX + 2500, kY + 3000};
  EXPECT_EQ(SegmentThroughCircle(across, circle, 0, 0, 0.0f), 1);
  EXPECT_EQ(SegmentNearCircleOutline(circle, across, 0, 0, 0.0f), 1);
  EXPECT_EQ(SegmentThroughCircle(inside, circle, 0, 0, 0.0f), 1);
  EXPECT_EQ(SegmentNearCircleOutline(circle, inside, 0, 0, 0.0f), 0);
  EXPECT_EQ(SegmentThroughCircle(outside, circle, 0, 0, 0.0f), 0);
  EXPECT_EQ(SegmentNearCircleOutline(circle, outside, 0, 0, 0.0f), 0);
  // Passing outside the disc but within the rect's corner.
  Segment corner = {kX - 100, kY + 150, kX + 150, kY - 100};
  EXPECT_EQ(SegmentThroughCircle(corner, circle, 0, 0, 0.0f), 0);
}

TEST(Proximity, SegmentsNearEachOtherAndRects) {
  Segment a = {kX, kY, kX + 100, kY}, b = {kX + 50, kY + 3, kX + 50, kY + 100};
  double gap = GreatCircleDistance(kX + 50, kY, kX + 50, kY + 3);
  EXPECT_EQ(SegmentsNear(a, b, 0, 0, 0.0f), 0);
  EXPECT_EQ(SegmentsNear(a, b, 0, 0, (float)(gap * 1.01)), 1);
  EXPECT_EQ(SegmentsNear(a, Segment{kX + 50, kY - 5, kX + 50, kY + 5}, 0, 0, 0.0f), 1);
  WRect r = {kX + 10, kY + 10, kX + 20, kY + 20};
  EXPECT_EQ(SegmentNearRect(Segment{kX, kY + 15, kX + 30, kY + 15}, r, 0, 0, 0.0f), 1);
  EXPECT_EQ(SegmentNearRect(Segment{kX, kY + 25, kX + 30, kY + 25}, r, 0, 0, 0.0f), 0);
  double edgeGap = GreatCircleDistance(kX + 15, kY + 20, kX + 15, kY + 25);
  EXPECT_EQ(SegmentNearRect(Segment{kX, kY + 25, kX + 30, kY + 25}, r, 0, 0, (float)(edgeGap * 1.01)), 1);
}

TEST(Proximity, PolylineInsidePolygonIsFoundByItsFirstPoint) {
  List polygon(Box(kX, kY, kX + 1000, kY + 1000));
  Segs lineSegs = {Seg(kX + 100, kY + 100, kX + 200, kY + 200), Seg(kX + 200, kY + 200, kX + 300, kY + 100)};
  List line(lineSegs);
  WRect pb = BoundsOf(polygon.segs()), lb = BoundsOf(lineSegs);
  const BoundedSegments area = Bounded(polygon, pb, 1), path = Bounded(line, lb, 1);
  EXPECT_EQ(PolylinesNear(path, area, 0, 0, 0.0f), 0);
  EXPECT_EQ(PolylineMeetsPolygon(path, area, 0, 0, 0.0f), 1);
  EXPECT_EQ(PolygonsMeet(area, path, 0, 0, 0.0f), 1);
  EXPECT_EQ(PointInOrNearPolygon(kX + 500, kY + 500, area, 0, 0, 0.0f), 1);
  EXPECT_EQ(PointNearPolyline(kX + 500, kY + 500, area, 0, 0, 0.0f), 0);
  WRect circle = {kX + 400, kY + 400, kX + 600, kY + 600};
  EXPECT_EQ(CircleMeetsPolygon(circle, area, 0, 0, 0.0f), 1);
  EXPECT_EQ(CircleOutlineNearPolyline(circle, area, 0, 0, 0.0f), 0);
}

// A zig-zag polyline of n segments between heights y0 and y0 + 10 across
// the same 3,000 units whatever n, so that every segment is a candidate
// against the other list's bounds.
Segs ZigZag(int n, int32_t x0, int32_t y0) {
  Segs out;
  for (int i = 0; i < n; i++)
    out.push_back(Seg(x0 + i * 3000 / n, y0 + (i % 2) * 10, x0 + (i + 1) * 3000 / n, y0 + ((i + 1) % 2) * 10));
  return out;
}

// Bucket threshold: above 300 candidates in either list B's candidates are
// bucketed; at 300 all pairs are compared. The answers are the same.
TEST(Proximity, PolylinesNearBucketsAbove300Candidates) {
  struct Case {
    int countA, countB;
    bool buckets;
  } cases[] = {
      {300, 300, false}, {301, 300, true}, {300, 301, true}, {1, 301, true}, {301, 1, true}, {299, 5, false},
  };
  const double unit = GreatCircleDistance(kX, kY, kX, kY + 1);
  for (const Case& c : cases) {
    Segs a = ZigZag(c.countA, kX, kY);
    Segs b = ZigZag(c.countB, kX, kY + 15);  // at least 5 units above a everywhere
    List la(a), lb(b);
    WRect ba = BoundsOf(a), bb = BoundsOf(b);
    EXPECT_EQ(PolylinesNear(Bounded(la, ba), Bounded(lb, bb), 0, 0, (float)(unit * 4.5)), 0)
        << c.countA << "x" << c.countB;
    EXPECT_EQ(PolylinesNear(Bounded(la, ba), Bounded(lb, bb), 0, 0, (float)(unit * 16)), 1)
        << c.countA << "x" << c.countB;
    EXPECT_EQ(PolylinesNearUsedBuckets() != 0, c.buckets) << c.countA << "x" << c.countB;
    // Exact contact at the far end only: a short segment from a's last vertex up to b's.
    Segs bridge = Join(a, {Seg(a.back().x2, a.back().y2, b.back().x2, b.back().y2)});
    List lbr(bridge);
    EXPECT_EQ(PolylinesNear(Bounded(lbr, BoundsOf(bridge)), Bounded(lb, bb), 0, 0, 0.0f), 1)
        << c.countA << "x" << c.countB;
    EXPECT_EQ(PolylinesNear(Bounded(lb, bb), Bounded(lbr, BoundsOf(bridge)), 0, 0, 0.0f), 1)
        << c.countA << "x" << c.countB;
  }
}

// Without memory for the candidate lists every segment is a candidate: the
// answer is the same and nothing is reported.
TEST(Proximity, PolylinesNearWithoutMemoryComparesAllSegments) {
  Segs a = ZigZag(400, kX, kY), b = ZigZag(350, kX, kY + 15);
  Segs bridge = Join(a, {Seg(a.back().x2, a.back().y2, b.back().x2, b.back().y2)});
  List la(bridge), lb(b);
  SetBlockSizeLimit(8);
  BoundedSegments withoutBridge = Bounded(la, BoundsOf(a));
  withoutBridge.count = la.count() - 1;
  int16_t near = PolylinesNear(Bounded(la, BoundsOf(bridge)), Bounded(lb, BoundsOf(b)), 0, 0, 0.0f);
  int16_t apart = PolylinesNear(Bounded(lb, BoundsOf(b)), withoutBridge, 0, 0, 0.0f);
  SetBlockSizeLimit(-1);
  EXPECT_EQ(near, 1);
  EXPECT_EQ(apart, 0);
}

}  // namespace

namespace {

// The quick planar reject of the polyline tests is taken at the poleward
// edge: near points far north along a long north-south line stay near, and
// every answer equals the plain test of every segment.
TEST(Proximity, PolylineRejectKeepsNearPointsPolewardOfTheMiddle) {
  const float tolerance = 5.0f;  // miles
  Segs line;
  int32_t x0 = 150000000;
  for (int k = 0; k < 45; k++) {  // 30 N to 75 N, wandering east and west
    int32_t xa = x0 + (k % 2) * 20000, xb = x0 + ((k + 1) % 2) * 20000;
    line.push_back(Seg(xa, 120000000 + k * 1000000, xb, 120000000 + (k + 1) * 1000000));
  }
  List l(line);
  WRect bounds = BoundsOf(line);
  std::mt19937 rng(606);
  std::uniform_real_distribution<double> lat(29.5, 75.5), across(-1.3, 1.3);
  int near = 0;
  for (int k = 0; k < 3000; k++) {
    double la = lat(rng);
    int32_t y = 90000000 + (int32_t)(la * 1e6);
    // Up to 1.3 tolerances east or west, in ground terms at the point's latitude.
    double dxWorld = across(rng) * tolerance / (LengthOfDegreeLat() * std::cos(la * kPi / 180)) * 1e6;
    int32_t x = x0 + 10000 + (int32_t)dxWorld;
    int16_t plain = 0;
    for (const Segment& s : line) plain = plain || PointNearSegment(x, y, s, 0, 0, tolerance);
    ASSERT_EQ(PointNearPolyline(x, y, Bounded(l, bounds), 0, 0, tolerance), plain) << la << " " << x;
    Segment probe = Seg(x, y, x + 300, y + 300);
    int16_t plainSeg = 0;
    for (const Segment& s : line) plainSeg = plainSeg || SegmentsNear(probe, s, 0, 0, tolerance);
    ASSERT_EQ(SegmentNearPolyline(probe, Bounded(l, bounds), 0, 0, tolerance), plainSeg) << la << " " << x;
    near += plain;
  }
  EXPECT_GT(near, 1500);
}

}  // namespace
