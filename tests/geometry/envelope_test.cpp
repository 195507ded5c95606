#include <gtest/gtest.h>

#include <cmath>

#include "geometry_fixtures.h"
#include "geometry/envelope.h"
#include "geometry/great_circle.h"
#include "support/alert_script.h"

using namespace geomtest;

namespace {

const int32_t kX = 100000000, kY = 130000000;  // about 40 degrees north
const float kWidth = 0.1f;                     // miles

TEST(EnvelopeCircle, PlainCircleHas32Segments) {
  List circle(PointToEnvelopePolyCircle(kWidth, kX, kY, 0, 0, 0, 0, 0.0f));
  Segs s = circle.segs();
  ASSERT_EQ(s.size(), 32u);
  EXPECT_TRUE(RunsClose(s));
  int32_t dy = DistanceToWorldDY(kWidth), dx = DistanceToWorldDX(kWidth, kX, kY);
  EXPECT_EQ(s[0].x1, kX + dx);  // angle 0: due east
  EXPECT_EQ(s[0].y1, kY);
  EXPECT_NEAR(s[8].x1, kX, 1);  // a quarter turn: due north
  EXPECT_EQ(s[8].y1, kY + dy);
}

TEST(EnvelopeCircle, FullyCoveredCircleIsEmpty) {
  int32_t d = DistanceToWorldDX(kWidth, kX, kY) * 3;
  List cover(Box(kX - d, kY - d, kX + d, kY + d));
  List circle(PointToEnvelopePolyCircle(kWidth, kX, kY, cover.h, 0, 0, 0, 0.0f));
  ASSERT_NE(circle.h, nullptr);
  EXPECT_EQ(circle.count(), 0);
}

TEST(EnvelopeCircle, HalfCoveredCircleKeepsTheOpenSideAndTheCentre) {
  int32_t d = DistanceToWorldDX(kWidth, kX, kY) * 3;
  List cover(Box(kX - d, kY - d, kX + 1, kY + d));  // the western half and the centre
  List circle(PointToEnvelopePolyCircle(kWidth, kX, kY, cover.h, 0, 0, 0, 0.0f));
  Segs s = circle.segs();
  EXPECT_TRUE(RunsClose(s));
  EXPECT_GT(s.size(), 15u);
  EXPECT_LT(s.size(), 22u);
  int centres = 0;
  for (const Segment& g : s) centres += (g.x1 == kX && g.y1 == kY) ? 1 : 0;
  EXPECT_EQ(centres, 1);
}

TEST(EnvelopeRectangle, OffsetsAcrossTheSegment) {
  int32_t dx = DistanceToWorldDX(kWidth, kX, kY + 500), dy = DistanceToWorldDY(kWidth);
  List vertical(SegToEnvelopeRectangle(kWidth, kX, kY, kX, kY + 1000));
  Segs v = vertical.segs();
  ASSERT_EQ(v.size(), 4u);
  EXPECT_TRUE(RunsClose(v));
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
  List line(Segs{Seg(kX, kY, kX + 5000, kY), Seg(kX + 5000, kY, kX + 5000, kY + 5000)});
  List env(ComputeEnvelope(line.h, kWidth));
  EXPECT_EQ(RingCount(env.segs()), 5);
}

TEST(Envelope, RepeatedVertexIsPassedOver) {
  Segs plain = {Seg(kX, kY, kX + 5000, kY), Seg(kX + 5000, kY, kX + 5000, kY + 5000)};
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
  int32_t dx = DistanceToWorldDX(kWidth, kX, kY + 4500), dy = DistanceToWorldDY(kWidth);
  EXPECT_GE(eb.xMin, lb.xMin - dx - 2);
  EXPECT_LE(eb.xMax, lb.xMax + dx + 2);
  EXPECT_GE(eb.yMin, lb.yMin - dy - 2);
  EXPECT_LE(eb.yMax, lb.yMax + dy + 2);
  EXPECT_TRUE(RunsClose(s));
}

// A failure part way keeps the rings made so far, after one report.
TEST(Envelope, MemoryFailureReturnsTheRingsMadeSoFar) {
  Segs line;
  for (int i = 0; i < 20; i++) line.push_back(Seg(kX + i * 5000, kY, kX + (i + 1) * 5000, kY));
  List l(line);
  AlertScript script;
  SetBlockSizeLimit(1000);
  Handle env = ComputeEnvelope(l.h, kWidth);
  SetBlockSizeLimit(-1);
  ASSERT_NE(env, nullptr);
  List e(env);
  EXPECT_GT(e.count(), 0);
  EXPECT_LE(e.count() * 16, 1000) << e.count();
  EXPECT_TRUE(RunsClose(e.segs()));
  EXPECT_EQ(script.boxes.size(), 1u);
}

}  // namespace
