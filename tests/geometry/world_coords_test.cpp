/*
 * Checks the world coordinate helpers: rectangle arithmetic, segment comparison, conversion to and
 * from latitude and longitude, cosine factors and the spatial key. A unit is a millionth of a
 * degree; y runs north from 0 to 180000000 and x east from 0 to 360000000, so the equator lies at
 * y = 90000000 and longitude zero at x = 180000000. The tests work on values of their own except
 * for the compass letters, which are shared and restored by the test that changes them.
 */
#include <gtest/gtest.h>

#include "geometry/world_coords.h"

namespace {

bool Same(WRect a, WRect b) { return EqualWRects(a, b) != 0; }

TEST(WorldRect, UnionStartsFromTheEmptyRectangle) {
  WRect r = {10, 20, 30, 40};
  // The empty rectangle is neutral in a union, so a running union can start from it without a
  // special first case.
  EXPECT_TRUE(Same(UnionWRect(EmptyWRect, r), r));
  EXPECT_TRUE(Same(UnionWRect(r, EmptyWRect), r));
  EXPECT_TRUE(Same(UnionWRect(EmptyWRect, EmptyWRect), EmptyWRect));
}

TEST(WorldRect, IntersectionOfEdgeNeighboursHasZeroWidthAndOfDisjointOnesIsEmpty) {
  WRect a = {0, 0, 10, 10}, b = {10, 0, 20, 10}, c = {11, 0, 20, 10};
  // a ends at x = 10 where b begins, and that line of width 0 is kept; c begins at 11, and the gap
  // gives EmptyWRect.
  WRect edge = {10, 0, 10, 10};
  EXPECT_TRUE(Same(IntersectWRect(a, b), edge));
  EXPECT_TRUE(Same(IntersectWRect(a, c), EmptyWRect));
}

TEST(WorldRect, PinOrdersSidesAfterClamping) {
  WRect r = {10, 20, 5, 8};
  PinWRectToWorld(&r);
  EXPECT_TRUE(Same(r, WRect{5, 8, 10, 20}));
  WRect big = {-5, -5, 400000000, 200000000};
  PinWRectToWorld(&big);
  EXPECT_TRUE(Same(big, WorldWRect));
}

TEST(WorldRect, ExtendTakesLatitudeFirst) {
  WRect r = EmptyWRect;
  // 5 is the y and 7 the x, which the rectangle stores x first. Extending the empty rectangle
  // gives one that holds just this point.
  ExtendWRect(5, 7, &r);
  EXPECT_TRUE(Same(r, WRect{7, 5, 7, 5}));
}

TEST(WorldRect, InitTakesToolboxOrder) {
  WRect r;
  InitWRect(&r, 1, 2, 3, 4);  // y min, x min, y max, x max
  EXPECT_TRUE(Same(r, WRect{2, 1, 4, 3}));
}

TEST(WorldRect, CentreAndFractionUseIntegerHalvesWithoutOverflow) {
  WPoint c = WRectCenter(359999999, 179999999, 360000000, 180000000);
  // The half is rounded down: (359999999 + 360000000) / 2 is 359999999.5.
  EXPECT_EQ(c.x, 359999999);
  EXPECT_EQ(c.y, 179999999);
  WPoint m = WRectCenter(2000000000, 0, 2000000001, 0);  // the sum exceeds 32 bits
  EXPECT_EQ(m.x, 2000000000);
  // The fraction is a divisor: each side moves out by 100 / 10 = 10 in x and 50 / 10 = 5 in y. A
  // fraction of 0 leaves the rectangle unchanged.
  WRect g = GrowWRectByFraction(WRect{0, 0, 100, 50}, 10);
  EXPECT_TRUE(Same(g, WRect{-10, -5, 110, 55}));
  WRect z = GrowWRectByFraction(WRect{0, 0, 100, 50}, 0);
  EXPECT_TRUE(Same(z, WRect{0, 0, 100, 50}));
}

TEST(WorldSegment, SharedEndPointsAndEquality) {
  Segment a = {0, 0, 10, 10}, b = {10, 10, 20, 0}, c = {1, 1, 2, 2};
  EXPECT_TRUE(SegmentsShareEndPoint(a, b));
  EXPECT_FALSE(SegmentsShareEndPoint(a, c));
  EXPECT_TRUE(EqualSegments(a, a));
  // Direction counts: the same segment with its ends swapped is not equal.
  EXPECT_FALSE(EqualSegments(a, Segment{10, 10, 0, 0}));
}

TEST(LatLong, ConversionClampsAndFollowsTheLetters) {
  WPoint p;
  LatLongToWorld(95.0f, 10.0f, 'N', 'E', &p);
  EXPECT_EQ(p.y, 180000000);
  LatLongToWorld(10.0f, 200.0f, 'N', 'W', &p);
  // 200 degrees west would be 180000000 - 200000000, below zero, so x stops at the world's edge.
  EXPECT_EQ(p.x, 0);
  LatLongToWorld(45.5f, 122.25f, 'S', 'W', &p);
  EXPECT_EQ(p.y, 90000000 - 45500000);
  EXPECT_EQ(p.x, 180000000 - 122250000);
}

TEST(LatLong, OriginIsNorthAndWest) {
  DecimalDegrees d;
  WorldToDecimalDegrees(180000000, 90000000, &d, 2);
  EXPECT_EQ(d.latitude, 0.0f);
  EXPECT_EQ(d.longitude, 0.0f);
  EXPECT_EQ(d.latLetter, 'N');
  EXPECT_EQ(d.longLetter, 'W');
  // One unit east of the origin is enough to change the letter to E, while the origin itself reads
  // W.
  WorldToDecimalDegrees(180000001, 89000000, &d, -1);
  EXPECT_EQ(d.latLetter, 'S');
  EXPECT_EQ(d.longLetter, 'E');
  EXPECT_FLOAT_EQ(d.latitude, 1.0f);
}

TEST(LatLong, MinutesCarryIntoDegrees) {
  DegreesMinutes d;
  // 10.99999 degrees is 10 degrees 59.9994 minutes, which two decimals round to 60.00; the carry
  // makes that 11 degrees 0 minutes.
  WorldToDegMin(180000000, 90000000 + 10999990, &d, 2);
  EXPECT_EQ(d.latDegrees, 11);
  EXPECT_EQ(d.latMinutes, 0.0f);
}

TEST(LatLong, SecondsCarryIntoMinutesAndDegrees) {
  // 10 degrees 59 minutes 59.6 seconds north.
  int32_t y = 90000000 + 10000000 + 983333 + 16556;
  DegreesMinutesSeconds d;
  // With no decimals 59.6 seconds round to 60, which makes 60 minutes and so carries twice, up to
  // 11 degrees.
  WorldToDegMinSec(180000000, y, &d, 0);
  EXPECT_EQ(d.latDegrees, 11);
  EXPECT_EQ(d.latMinutes, 0);
  EXPECT_EQ(d.latSeconds, 0.0f);
}

TEST(LatLong, CompassLettersAreReadNotLiterals) {
  SetCompassLetter(kCompassSouth, 'Z');
  WPoint p;
  LatLongToWorld(10.0f, 0.0f, 'Z', 'E', &p);
  DecimalDegrees d;
  WorldToDecimalDegrees(p.x, p.y, &d, 1);
  SetCompassLetter(kCompassSouth, 'S');
  EXPECT_EQ(p.y, 80000000);
  EXPECT_EQ(d.latLetter, 'Z');
}

TEST(CosineFactors, EquatorAndMiddleOfRect) {
  EXPECT_DOUBLE_EQ(CosLatitude(90000000), 1.0);
  // y = 150000000 is 60 degrees north, with cosine 0.5. The variant in degrees also counts from
  // the south pole, so its 150 is the same place.
  EXPECT_NEAR(CosLatitude(150000000), 0.5, 1e-5);
  EXPECT_NEAR(CosLatitudeDegrees(150.0f), 0.5, 1e-5);
  WRect r = {0, 140000000, 10, 160000000};
  EXPECT_NEAR(CosMidLatitude(r), 0.5, 1e-5);
  WRect wide = {0, -50, 10, 300000000};  // clamped into the world: middle at the equator
  EXPECT_DOUBLE_EQ(CosMidLatitude(wide), 1.0);
}

TEST(SpatialKey, StraddlingTheEquatorHasDepthZero) {
  int16_t depth = -1;
  // The first latitude step divides at the equator, and this rectangle lies on both sides of it,
  // so no bit of the key is settled.
  EXPECT_EQ(WRectToSpatialKey(WRect{0, 89000000, 1000, 91000000}, &depth), 0u);
  EXPECT_EQ(depth, 0);
}

TEST(SpatialKey, InterleavesLatitudeAndLongitudeBits) {
  int16_t depth = -1;
  // North-east quadrant first step: latitude bit 31 and longitude bit 30.
  WRect ne = {270000000, 135000000, 270000000, 135000000};
  uint32_t key = WRectToSpatialKey(ne, &depth);
  // A single point falls on one side at each step, so the full 32 bits are used.
  EXPECT_EQ(depth, 32);
  EXPECT_EQ(key & 0xC0000000u, 0xC0000000u);
  // South-west: both lower halves.
  WRect sw = {1, 1, 2, 2};
  key = WRectToSpatialKey(sw, &depth);
  EXPECT_EQ(key & 0xC0000000u, 0u);
  EXPECT_GT(depth, 2);
  // A point exactly at the middle takes the lower half.
  WRect mid = {180000000, 90000000, 180000000, 90000000};
  key = WRectToSpatialKey(mid, &depth);
  EXPECT_EQ(key & 0xC0000000u, 0u);
  // Bits below the depth are cleared.
  WRect strip = {0, 100000000, 360000000, 101000000};  // longitude depth 0
  // The strip lies wholly north of the equator, which would settle a latitude bit, but its
  // longitudes span the world, so the depth stays 0 and that bit must not show in the key.
  key = WRectToSpatialKey(strip, &depth);
  EXPECT_EQ(depth, 0);
  EXPECT_EQ(key, 0u);
}

}  // namespace
