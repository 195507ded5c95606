/*
 * Checks the segment list routines against small hand-made lists: conversion to points, splitting
 * and adding, appending one list to another, and chaining loose segments into runs. The lists live
 * in handles wrapped by List objects; routines that can grow a list take the address of its
 * handle, and splitting and adding also take a count that has to stay in step with it. Memory
 * failures are provoked with a block size limit, which is put back to -1 before the remaining
 * checks.
 */
#include <gtest/gtest.h>

#include "geometry_fixtures.h"
#include "geometry/segment_list.h"
#include "support/alert_script.h"

using namespace geomtest;

namespace {

TEST(SegmentsToWPoints, ClosedSquareRepeatsItsFirstPoint) {
  List square(Box(10, 20, 30, 40));
  WRect bounds;
  List points(SegmentsToWPoints(square.h, square.count(), &bounds));
  ASSERT_NE(points.h, nullptr);
  // Four sides give five points, since the closing corner is written again; at 8 bytes a point
  // that is 40 bytes.
  ASSERT_EQ(GetHandleSize(points.h), 5 * 8);
  const WPoint* p = (const WPoint*)*points.h;
  EXPECT_EQ((uint32_t)p[0].x, 10u | kPieceStartFlag);
  EXPECT_EQ(p[0].y, 20);
  for (int i = 1; i < 5; i++) EXPECT_EQ((uint32_t)p[i].x & kPieceStartFlag, 0u) << i;
  EXPECT_EQ(p[4].x, 10);
  EXPECT_EQ(p[4].y, 20);
  EXPECT_TRUE(EqualWRects(bounds, WRect{10, 20, 30, 40}));
}

TEST(SegmentsToWPoints, TwoSquaresGiveTwoFlaggedStarts) {
  List squares(Join(Box(0, 0, 10, 10), Box(0, 0, 10, 10)));  // the second starts where the first closed
  List points(SegmentsToWPoints(squares.h, squares.count(), nullptr));
  // Both squares start and end at (0,0), so the eight segments look like one run, which would give
  // nine points. Ten show that the second ring gets a start of its own, at index 5.
  ASSERT_EQ(GetHandleSize(points.h), 10 * 8);
  const WPoint* p = (const WPoint*)*points.h;
  int starts = 0;
  for (int i = 0; i < 10; i++) starts += ((uint32_t)p[i].x & kPieceStartFlag) ? 1 : 0;
  EXPECT_EQ(starts, 2);
  EXPECT_NE((uint32_t)p[5].x & kPieceStartFlag, 0u);
}

TEST(SegmentsToWPoints, MemoryFailureIsReported) {
  List square(Box(0, 0, 10, 10));
  AlertScript script;
  // The five points need 40 bytes, so a limit of 16 refuses them. The square is built earlier so
  // that its own memory is not refused.
  SetBlockSizeLimit(16);
  Handle points = SegmentsToWPoints(square.h, square.count(), nullptr);
  SetBlockSizeLimit(-1);
  EXPECT_EQ(points, nullptr);
  ASSERT_EQ(script.boxes.size(), 1u);
}

TEST(SplitSegment, AtAnEndPointChangesNothing) {
  List list(Segs{Seg(0, 0, 10, 0), Seg(10, 0, 10, 10)});
  int32_t count = 2;
  // Both ends of segment 0 return 0, just as the real split further down does; the unchanged count
  // is what tells the two cases apart.
  EXPECT_EQ(SplitSegment(&list.h, &count, 0, 10, 0), 0);
  EXPECT_EQ(SplitSegment(&list.h, &count, 0, 0, 0), 0);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(list.count(), 2);
  ASSERT_EQ(SplitSegment(&list.h, &count, 0, 4, 0), 0);
  EXPECT_EQ(count, 3);
  Segs s = list.segs();
  EXPECT_TRUE(EqualSegments(s[0], Seg(0, 0, 4, 0)));
  EXPECT_TRUE(EqualSegments(s[1], Seg(4, 0, 10, 0)));
  EXPECT_TRUE(EqualSegments(s[2], Seg(10, 0, 10, 10)));
}

TEST(SplitSegment, FailedGrowthLeavesTheListAsItWas) {
  List list(Segs{Seg(0, 0, 10, 0)});
  int32_t count = 1;
  AlertScript script;
  // The list exists before the limit is set, so what fails is the growth to a second segment.
  // Handle and count must both keep describing the old list.
  SetBlockSizeLimit(16);
  EXPECT_EQ(SplitSegment(&list.h, &count, 0, 5, 0), -1);
  EXPECT_EQ(AddSegment(&list.h, &count, 1, 2, 3, 4), -1);
  SetBlockSizeLimit(-1);
  EXPECT_EQ(count, 1);
  ASSERT_EQ(list.count(), 1);
  EXPECT_TRUE(EqualSegments(list.segs()[0], Seg(0, 0, 10, 0)));
  EXPECT_EQ(script.boxes.size(), 1u);  // the first report is a box, the second goes to the bar
}

TEST(AppendPolygons, AddsBehindAndMakesAMissingDestination) {
  List a(Box(0, 0, 1, 1)), b(Box(5, 5, 6, 6));
  Handle dest = 0;
  // dest is still 0 here, so the first call has to create the list and the second extends it; b's
  // first segment then follows the four of a.
  ASSERT_EQ(AppendPolygons(&dest, &a.h), 0);
  ASSERT_EQ(AppendPolygons(&dest, &b.h), 0);
  List d(dest);
  Segs joined = d.segs(), second = b.segs();
  ASSERT_EQ(joined.size(), 8u);
  EXPECT_TRUE(EqualSegments(joined[4], second[0]));
}

// True when each segment starts where the one before it ends; lists of no or one segment pass.
bool HeadToTail(const Segs& s) {
  for (size_t i = 1; i < s.size(); i++)
    if (s[i].x1 != s[i - 1].x2 || s[i].y1 != s[i - 1].y2) return false;
  return true;
}

TEST(ChainSegments, ReversedAndMixedPolylineBecomesOneRunFromAFreeEnd) {
  // The polyline (0,0)-(10,0)-(10,10)-(20,10)-(20,20), given backwards with
  // two segments turned round.
  Segs given = {Seg(20, 20, 20, 10), Seg(10, 10, 20, 10), Seg(10, 10, 10, 0), Seg(10, 0, 0, 0)};
  List list(given);
  ChainSegments(list.h, list.count());
  Segs s = list.segs();
  ASSERT_EQ(s.size(), 4u);
  EXPECT_TRUE(HeadToTail(s));
  // Either free end may become the start, so both directions of the run are accepted.
  bool fromOrigin = s[0].x1 == 0 && s[0].y1 == 0, fromTop = s[0].x1 == 20 && s[0].y1 == 20;
  EXPECT_TRUE(fromOrigin || fromTop);
}

TEST(ChainSegments, ShuffledRingsCloseAgain) {
  // The sides of two squares, (0,0)-(10,10) and (50,50)-(60,60), are mixed and partly turned
  // round, so chaining has to reorder as well as reverse.
  Segs given = {Seg(0, 0, 10, 0),   Seg(50, 50, 60, 50), Seg(0, 10, 10, 10), Seg(60, 60, 60, 50),
                Seg(10, 10, 10, 0), Seg(50, 60, 50, 50), Seg(0, 0, 0, 10),   Seg(60, 60, 50, 60)};
  List list(given);
  ChainSegments(list.h, list.count());
  Segs s = list.segs();
  EXPECT_TRUE(RunsClose(s));
  EXPECT_EQ(RingCount(s), 2);
}

}  // namespace
