#include "geometry/polygon_index.h"

#include "geometry/segment_intersect.h"
#include "geometry/segment_list.h"

// Rings as the point-in-polygon walk finds them: a new ring at the first
// segment, at a segment that does not start where the previous one ended,
// and after a segment (not the last) that returns to the ring's first point.
static void NumberRings(const Segment* segs, i32 count, i32* ringOf, i32* ringCount) {
  i32 ring = -1;
  bool ended = true;
  i32 firstX = 0, firstY = 0;
  for (i32 i = 0; i < count; i++) {
    const Segment& s = segs[i];
    if (ended || i == 0 || s.x1 != segs[i - 1].x2 || s.y1 != segs[i - 1].y2) {
      ring++;
      firstX = s.x1;
      firstY = s.y1;
    }
    ended = i < count - 1 && s.x2 == firstX && s.y2 == firstY;
    ringOf[i] = ring;
  }
  *ringCount = ring + 1;
}

i32 BuildPolygonIndex(PolygonIndex* index, Handle list, i32 count, i16 allRings) {
  index->list = list;
  index->count = count < 0 ? 0 : count;
  index->allRings = allRings;
  const Segment* segs = SegmentsIn(list);
  if (!segs) index->count = 0;
  if (!index->byX.items.Reserve(index->count)) return -1;
  for (i32 i = 0; i < index->count; i++) index->byX.Add(segs[i].x1, segs[i].x2, i);
  index->byX.Build();
  if (!allRings) {
    if (!index->ringOf.Reserve(index->count)) return -1;
    index->ringOf.count = index->count;
    NumberRings(segs, index->count, index->ringOf.Items(), &index->ringCount);
    if (!index->parity.Reserve(index->ringCount) || !index->touched.Reserve(index->ringCount)) return -1;
    index->parity.count = index->ringCount;
    for (i32 r = 0; r < index->ringCount; r++) index->parity[r] = 0;
  }
  return 0;
}

i16 PointInIndexedPolygon(PolygonIndex* index, i32 px, i32 py) {
  const Segment* segs = SegmentsIn(index->list);
  if (!segs || index->count <= 0) return 0;
  if (index->allRings) {
    i32 crossings = 0;
    index->byX.Stab(px, [&](i32 i) { crossings += NudgedSegmentCrossesRay(segs[i], px, py); });
    return (crossings & 1) ? 1 : 0;
  }
  // Separate areas: inside when the crossings of any one ring are odd.
  u8* parity = index->parity.Items();
  const i32* ringOf = index->ringOf.Items();
  index->touched.count = 0;
  index->byX.Stab(px, [&](i32 i) {
    if (!NudgedSegmentCrossesRay(segs[i], px, py)) return;
    i32 r = ringOf[i];
    // Bit 0: the ring is listed for the reset; bit 1: its parity.
    if (!(parity[r] & 1)) index->touched.Items()[index->touched.count++] = r;
    parity[r] = (u8)((parity[r] | 1) ^ 2);
  });
  i16 inside = 0;
  for (i32 k = 0; k < index->touched.count; k++) {
    i32 r = index->touched[k];
    if (parity[r] & 2) inside = 1;
    parity[r] = 0;
  }
  return inside;
}

static PolygonIndex* gInUse = 0;

void UsePolygonIndex(PolygonIndex* index) { gInUse = index; }

i16 PointInPolygonOrIndex(i32 px, i32 py, Handle list, i32 count, i16 allRings) {
  PolygonIndex* index = gInUse;
  if (index && index->list == list && index->count == count && index->allRings == allRings)
    return PointInIndexedPolygon(index, px, py);
  return PointInPolygon(px, py, list, count, allRings);
}
