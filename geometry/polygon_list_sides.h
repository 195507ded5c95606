// Inside-tests of the union of many polygons: whether a point beside a
// piece lies inside a given polygon, read with the even-odd rule, as the
// parity of that polygon's live pieces (its walls) that a ray from the
// point crosses. Each polygon's walls sit in two interval indexes of their
// own, over their x and their y ranges, made the first time the polygon is
// asked; the polygons sit in a grid of their boxes, so that a point is
// tested only against the polygons whose box holds it.
#pragma once

#include "geometry/handle_array.h"
#include "geometry/interval_index.h"
#include "geometry/segment_split.h"

// The pieces [first, last) of one input ring, and its polygon; closed when
// it came back to its first point.
struct RingSpan {
  i32 polygon;
  i32 first, last;  // -1 for a ring of no length
  u8 closed;
  u8 unused[3];
};

// The pieces [first, last) and rings [firstRing, lastRing) of one polygon
// (-1 when it has no piece) and their box.
struct PolygonSpan {
  i32 first, last;
  i32 firstRing, lastRing;
  WRect box;
  u8 simple;  // 0 not known yet, 1 simple, 2 not simple
  u8 indexed;  // its walls are in the indexes
  u8 unused[2];
  i32 walls;  // how many
};

class PolygonSides {
 public:
  PolygonSides(const HandleArray<Piece>* pieces, const HandleArray<u8>* alive, HandleArray<PolygonSpan>* polygons)
      : pieces(pieces), alive(alive), polygons(polygons) {}

  // Makes room for every index and puts the polygons' boxes in the grid;
  // false after a report. Nothing later fails.
  bool IndexBoxes();

  // 1 when live piece i has its own polygon on its left.
  int LeftInOwn(i32 i);

  // Whether the midpoint of s lies inside any polygon but the given ones.
  bool InsideAnyOther(const Segment& s, const i32* except, i32 exceptCount);

  const HandleArray<Piece>* pieces;
  const HandleArray<u8>* alive;
  HandleArray<PolygonSpan>* polygons;  // each one's walls are indexed when first asked

 private:
  // Parity of the midpoint of s against polygon k's walls, leaving out wall self.
  int ParityAt(i32 k, const Segment& s, i32 self);
  void IndexWalls(i32 k);

  HandleArray<IntervalItem> byX{"UnionPolygonList()"}, byY{"UnionPolygonList()"};
  HandleArray<i32> cellStart{"UnionPolygonList()"}, cellItems{"UnionPolygonList()"};
  i64 gridX = 0, gridY = 0, cellW = 1, cellH = 1;
  i32 columns = 0, rows = 0;
};
