// The combination's answers, byte for byte, over thousands of cases: every
// result's segments, in their order and direction, are folded into one
// digest per case family and checked against the digest the combination
// gave before its work on large lists was changed. A change that moves one
// vertex, turns one segment or starts one ring elsewhere shows here. The
// families make the polygon worked on only where it reaches the other (a
// list more than four times larger) come up on either side, with every
// choice of kept parts.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "geometry_fixtures.h"
#include "geometry/polygon_combine.h"
#include "support/atlas_segments.h"

using namespace geomtest;

namespace {

// FNV-1a over each answer: a mark for no answer, else its count and bytes.
struct Digest {
  uint64_t value = 1469598103934665603ull;
  size_t answers = 0;

  void Bytes(const void* p, size_t n) {
    const unsigned char* b = (const unsigned char*)p;
    for (size_t i = 0; i < n; i++) value = (value ^ b[i]) * 1099511628211ull;
  }
  void Answer(Handle h) {
    answers++;
    int32_t count = h ? SegmentCount(h) : -1;
    Bytes(&count, sizeof count);
    if (count > 0) Bytes(SegmentsIn(h), (size_t)count * sizeof(Segment));
  }
  std::string Hex() const {
    char text[24];
    snprintf(text, sizeof text, "0x%016llx", (unsigned long long)value);
    return text;
  }
};

// Every choice of kept parts, A with B and B with A, folded into the digest.
void CombineEveryWay(Handle a, Handle b, Digest* d) {
  for (int flags = 0; flags < 16; flags++)
    for (int swap = 0; swap < 2; swap++) {
      Handle x = swap ? b : a, y = swap ? a : b;
      Handle r = CombinePolygonPieces(&x, &y, flags & 1, (flags >> 1) & 1, (flags >> 2) & 1, (flags >> 3) & 1);
      d->Answer(r);
      if (r) DisposeHandle(r);
    }
}

// A large ring as boundaries have them: 1,600 wavy vertices round a centre,
// with a repeated vertex, an out-and-back spike, a hole, an island that
// touches the ring at a vertex, and a bow-tie far off.
struct LargeRing {
  Segs segs;
  std::vector<WPoint> pts;  // the outer ring's vertices
};

LargeRing MakeLargeRing() {
  LargeRing r;
  const int n = 1600;
  for (int i = 0; i < n; i++) {
    double a = 2 * kPi * i / n, radius = 100000 + (i % 7) * 900 + (i % 3) * 350;
    r.pts.push_back(
        {(int32_t)std::lround(500000 + radius * std::cos(a)), (int32_t)std::lround(500000 + radius * std::sin(a))});
  }
  std::vector<WPoint> ring = r.pts;
  ring.insert(ring.begin() + 100, ring[100]);  // a repeated vertex: a segment of no length
  WPoint tip = {ring[400].x + 30000, ring[400].y + 2000};
  ring.insert(ring.begin() + 401, {tip, ring[400]});  // out to the tip and back
  r.segs = Ring(ring);
  r.segs = Join(r.segs, Reversed(Box(480000, 480000, 520000, 520000)));  // a hole
  r.segs = Join(r.segs, Ring({r.pts[800],
                              {r.pts[800].x - 20000, r.pts[800].y + 5000},
                              {r.pts[800].x - 20000, r.pts[800].y - 5000}}));  // touches at a vertex
  r.segs = Join(r.segs, Ring({{900000, 900000}, {910000, 910000}, {910000, 900000}, {900000, 910000}}));
  return r;
}

// Small polygons against the large ring: on, across, inside and outside its
// rings, sharing its edges and vertices, and lists with nothing in them.
TEST(CombinationAnswers, SmallPolygonsAgainstALargeRingAreAsBefore) {
  LargeRing big = MakeLargeRing();
  const std::vector<WPoint>& p = big.pts;
  auto square = [](WPoint c, int32_t h) { return Box(c.x - h, c.y - h, c.x + h, c.y + h); };
  std::vector<Segs> probes = {
      Ring({p[10], p[11], p[12], {p[11].x + 5000, p[11].y}}),  // shares two edges, reaches out
      Ring({p[200], p[201], {p[201].x - 4000, p[201].y}, {p[200].x - 4000, p[200].y}}),        // shares one, inside
      Ring({p[300], {p[300].x + 3000, p[300].y + 3000}, {p[300].x + 3000, p[300].y - 3000}}),  // a vertex
      square(p[400], 4000),                                                                    // round the spike's root
      square({p[400].x + 20000, p[400].y + 1500}, 3000),                                       // across the spike
      Box(470000, 470000, 490000, 490000),                              // across the hole's corner
      Box(480000, 480000, 520000, 520000),                              // the hole itself
      Box(490000, 490000, 510000, 510000),                              // inside the hole
      square(p[800], 3000),                                             // where the island touches
      Box(300000, 450000, 700000, 460000),                              // across the whole ring
      Box(905000, 895000, 915000, 905000),                              // over the bow-tie
      Box(1200000, 1200000, 1210000, 1210000),                          // far away
      Box(p[1200].x - 50000, p[1200].y, p[1200].x, p[1200].y + 80000),  // a corner on a vertex
      Segs(),                                                           // nothing
  };
  Digest d;
  List large(big.segs);
  for (const Segs& probe : probes) {
    List small(probe);
    CombineEveryWay(large.h, small.h, &d);
  }
  CombineEveryWay(large.h, nullptr, &d);
  EXPECT_EQ(d.answers, 15u * 32);
  EXPECT_EQ(d.Hex(), "0x41d71ca77df995e7");
}

const std::vector<AtlasFeature>* Counties() {
  static std::vector<AtlasFeature> counties;
  static bool tried = false, loaded = false;
  if (!tried) {
    tried = true;
    loaded = ReadAtlasObject(AtlasFilePath("counties-10m.json"), "counties", &counties);
  }
  return loaded ? &counties : nullptr;
}

// All counties united one by one, every partial union in the digest; along
// the way the partial union combined every way with the next county, and
// neighbouring counties with each other.
TEST(CombinationAnswers, CountiesCombinedAreAsBefore) {
  const std::vector<AtlasFeature>* counties = Counties();
  if (!counties) GTEST_SKIP() << "VELDRAN_US_ATLAS names no atlas folder";
  Digest unions, withPartial, neighbours;
  Handle acc = 0;
  for (size_t i = 0; i < counties->size(); i++) {
    List next(FeatureSegments((*counties)[i]));
    if (i < 400 && i > 0) {
      List previous(FeatureSegments((*counties)[i - 1]));
      CombineEveryWay(previous.h, next.h, &neighbours);
    }
    if (!acc) {
      acc = next.h;
      next.h = 0;
      continue;
    }
    if (i % 64 == 0) CombineEveryWay(acc, next.h, &withPartial);
    int16_t shared = 0;
    Handle u = UnionPolygons(&acc, &next.h, &shared);
    unions.Answer(u);
    DisposeHandle(acc);
    acc = u;
    ASSERT_NE(acc, nullptr) << "county " << i;
  }
  if (acc) DisposeHandle(acc);
  EXPECT_EQ(unions.Hex(), "0xa116b0ef3cfe44bd") << unions.answers << " unions";
  EXPECT_EQ(withPartial.Hex(), "0x59e65302c8875f57") << withPartial.answers << " combinations";
  EXPECT_EQ(neighbours.Hex(), "0x6203d7c0622a5027") << neighbours.answers << " combinations";
}

}  // namespace
