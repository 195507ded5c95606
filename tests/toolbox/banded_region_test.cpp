// A large polygon's region built band by band of rows holds exactly the
// region the device builds from the whole polygon: jagged coastlines
// across many bands, holes and islands, edges that cross several bands,
// and level edges lying on the rows where one band meets the next.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "toolbox/drawing/banded_region.h"

namespace {

struct Rings {
  std::vector<POINT> points;
  std::vector<INT> counts;
  void Add(const std::vector<POINT>& ring) {
    points.insert(points.end(), ring.begin(), ring.end());
    counts.push_back((INT)ring.size());
  }
};

// A closed ring about a centre whose radius jumps about from point to
// point, as a coastline's does on the screen.
std::vector<POINT> Jagged(i32 cx, i32 cy, i32 radius, i32 n, u32 seed) {
  std::vector<POINT> ring;
  for (i32 i = 0; i < n; ++i) {
    seed = seed * 1103515245u + 12345u;
    double r = radius * (0.6 + 0.4 * ((seed >> 16) % 1000) / 1000.0);
    double a = 2 * 3.14159265358979 * i / n;
    ring.push_back(POINT{cx + (LONG)std::lround(r * std::cos(a)), cy + (LONG)std::lround(r * std::sin(a))});
  }
  ring.push_back(ring[0]);
  return ring;
}

TEST(BandedRegion, HoldsTheWholePolygonsRegion) {
  Rings coast;
  coast.Add(Jagged(500, 400, 480, 3000, 7));
  Rings holed;
  holed.Add(Jagged(500, 400, 450, 1500, 11));
  holed.Add(Jagged(480, 380, 120, 400, 13));  // a hole
  holed.Add(Jagged(900, 820, 30, 200, 17));   // an island far below the rest
  holed.Add(Jagged(40, -30, 25, 200, 19));    // and one above the screen
  // Two long edges from top to bottom with a fringe of short steps between
  // them at the middle, and level steps on rows where bands meet.
  Rings spans;
  std::vector<POINT> comb = {{100, -1}, {100, 700}};
  for (i32 i = 0; i < 600; ++i) comb.push_back(POINT{102 + i, 700 - (i % 2) * 3});
  // Up the right side a staircase with a level edge on every row, so
  // that some lie on the rows where bands meet, whatever their height.
  for (LONG y = 700; y >= 0; --y) {
    comb.push_back(POINT{800 + (LONG)(y % 2) * 5, y});
    comb.push_back(POINT{800 + (LONG)((y + 1) % 2) * 5, y});
  }
  comb.push_back(POINT{100, -1});
  spans.Add(comb);
  Rings overlapping;  // rings that cross one another, filled alternately
  overlapping.Add(Jagged(300, 300, 280, 800, 23));
  overlapping.Add(Jagged(450, 350, 300, 800, 29));
  const struct {
    const char* what;
    const Rings& rings;
  } cases[] = {{"a jagged coastline", coast},
               {"a coast with a hole and islands", holed},
               {"long edges across bands, level edges where bands meet", spans},
               {"rings crossing each other", overlapping}};
  for (const auto& c : cases) {
    HRGN whole = CreatePolyPolygonRgn(c.rings.points.data(), c.rings.counts.data(), (int)c.rings.counts.size(), ALTERNATE);
    HRGN banded = CreateBandedPolyPolygonRgn(c.rings.points.data(), c.rings.counts.data(), (i32)c.rings.counts.size());
    ASSERT_TRUE(whole && banded) << c.what;
    RECT box;
    EXPECT_EQ(GetRgnBox(whole, &box), COMPLEXREGION) << c.what;
    EXPECT_TRUE(EqualRgn(whole, banded)) << c.what;
    DeleteObject(whole);
    DeleteObject(banded);
  }
}

}  // namespace
