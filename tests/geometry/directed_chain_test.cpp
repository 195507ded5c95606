// The order in which directed edges are chained: rings passed on whole keep
// their turn among the other runs, and a ring that another edge meets at its
// point is taken into that edge's run.
#include <gtest/gtest.h>

#include <vector>

#include "geometry/directed_chain.h"

namespace {

// A single segment from (x1, y1) to (x2, y2).
ChainEdge Step(i32 x1, i32 y1, i32 x2, i32 y2) {
  return ChainEdge{x1, y1, x2, y2, (i64)x2 - x1, (i64)y2 - y1, (i64)x2 - x1, (i64)y2 - y1, 0, 0};
}

// A whole ring as one edge: it leaves (x, y) eastwards and comes back from
// the north-east.
ChainEdge Ring(i32 x, i32 y) { return ChainEdge{x, y, x, y, 1, 0, -1, -1, 0, 0}; }

struct ChainCase {
  const char* what;
  std::vector<ChainEdge> edges;
  std::vector<i32> order;
};

TEST(DirectedChain, RingsKeepTheirTurnOrJoinTheRunThatMeetsThem) {
  const ChainCase cases[] = {
      {"a ring alone comes in its turn after the runs that start before it",
       {Step(10, 0, 20, 0), Ring(50, 50), Step(20, 0, 10, 0)},
       {0, 2, 1}},
      {"rings alone among runs come in their turns",
       {Ring(-50, -50), Step(10, 0, 20, 0), Ring(50, 50), Step(20, 0, 10, 0), Ring(90, 90)},
       {0, 1, 3, 2, 4}},
      {"a run from a free start comes before a ring alone that precedes it",
       {Ring(100, 100), Step(0, 0, 1, 1)},
       {1, 0}},
      {"a ring at the end of an edge is taken into that edge's run",
       {Step(0, 0, 5, 5), Ring(5, 5), Step(5, 5, 0, 0)},
       {0, 1, 2}},
      {"a ring where another edge starts makes that edge wait for its turn",
       {Ring(1, 1), Step(5, 5, 9, 9), Ring(5, 5)},
       {0, 1, 2}},
      {"two rings at one point stay two runs",
       {Ring(7, 7), Ring(7, 7), Ring(30, 30)},
       {0, 1, 2}},
  };
  for (const ChainCase& c : cases) {
    std::vector<i32> order(c.edges.size(), -1);
    ASSERT_EQ(ChainDirectedEdges(c.edges.data(), (i32)c.edges.size(), order.data()), 0) << c.what;
    EXPECT_EQ(order, c.order) << c.what;
  }
}

}  // namespace
