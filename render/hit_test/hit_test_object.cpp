/*
 * Decides whether one object of the open layer file meets the hit-test's shape, and files a hit
 * according to the mode. HitTestObject reads the type, graphics and world rectangle, drops objects
 * away from the reference, sends the rest to a test for their type and passes a hit on to FileHit.
 * The type tests work edge by edge through HitTestEdge, or compare whole segment lists when both
 * sides are lines. They take the shape, slops and tolerance from the shared context, which must be
 * set for the current layer file beforehand. A read that fails inside a test is reported through
 * readFailed, since the test itself can only answer hit or no hit.
 */
#include "render/hit_test/hit_test_object.h"
#include "toolbox/glue/hook_records.h"

#include <cstring>

#include "geometry/paper_scale.h"
#include "geometry/polyline_proximity.h"
#include "geometry/proximity.h"
#include "geometry/segment_intersect.h"
#include "render/hit_test/distance_selection.h"
#include "render/hit_test/hit_test_context.h"
#include "render/vector_field.h"
#include "store/records/object_file.h"
#include "store/records/vertex_file.h"
#include "store/tables/layer_table.h"
#include "store/tables/object_lists.h"
#include "toolbox/dialogs/abort_poll.h"

namespace {

AreasAsFilledProc gAreasAsFilled = nullptr;
// Values of entries in ObjectGraphics. The two "none" values are both 2 but belong to different
// entries, the fill and the line style.
const i16 kPatternNone = 2;
const i16 kPatternSolid = 1;
const i16 kLineNone = 2;

HitTestContextRec& C() { return EditHitTestContext(); }

// These are the slops of the current layer file, not the caller's, so a click keeps its longer
// reach on layers drawn as dots.
i32 SX() { return C().fileSlopX; }
i32 SY() { return C().fileSlopY; }
float Tol() { return C().tolerance; }
i32 ClickX() { return C().shapeRect.xMin; }
i32 ClickY() { return C().shapeRect.yMin; }
WPoint Click() { return WPoint{ClickX(), ClickY()}; }
bool ShapeIsPoly() { return C().shapeKind == kObjectPolyline || C().shapeKind == kObjectPolygon; }

// The shape's segments as the list tests take them.
BoundedSegments ShapeList() {
  // The segment handle is only borrowed from the context; whoever uses the result must not dispose
  // of it.
  const HitTestContextRec& c = C();
  BoundedSegments shape;
  shape.list = c.shapeSegs;
  shape.count = c.shapeSegCount;
  shape.bounds = c.shapeRect;
  shape.allRings = c.shapeAllRings;
  return shape;
}

// An object's segments read for a list test, within its record's rectangle.
BoundedSegments ObjectList(Handle segs, i32 count, WRect r, i16 allRings) {
  BoundedSegments object;
  object.list = segs;
  object.count = count;
  object.bounds = r;
  object.allRings = allRings;
  return object;
}

// A read that fails inside a test is no hit, and ends the layer file: its
// other objects are not trusted either.
i16 NoteReadFailure() {
  C().readFailed = 1;
  return 0;
}

// The four sides of the rectangle, from (x max, y max) round to the start.
i16 RectEdgesHit(WRect r) {
  // The first corner is repeated at the end so that side i simply runs from corner i to corner i +
  // 1.
  const WPoint corners[5] = {{r.xMax, r.yMax}, {r.xMin, r.yMax}, {r.xMin, r.yMin}, {r.xMax, r.yMin}, {r.xMax, r.yMax}};
  for (int i = 0; i < 4; ++i) {
    Segment s = {corners[i].x, corners[i].y, corners[i + 1].x, corners[i + 1].y};
    if (HitTestEdge(s)) return 1;
  }
  return 0;
}

// The interior counts only when the object is filled. A click at (50, 50) in a rectangle from (0,
// 0) to (100, 100) with slops of 2 meets no side, so it is a hit with filled set and a miss
// without.
i16 HitTestRectLike(WRect r, i16 filled) {
  if (RectEdgesHit(r)) return 1;
  if (!filled) return 0;
  HitTestContextRec& c = C();
  if (c.pointClick) return PointNearRect(ClickX(), ClickY(), r, SX(), SY(), Tol());
  if (c.shapeKind == kObjectCircle) return CircleNearRect(r, c.shapeRect, SX(), SY(), Tol());
  if (ShapeIsPoly()) return PolylineNearRect(ShapeList(), r, SX(), SY(), Tol());
  return WRectsNear(c.shapeRect, r, SX(), SY(), Tol());
}

i16 HitTestCircle(WRect r, i16 filled) {
  HitTestContextRec& c = C();
  if (c.pointClick) {
    // In the pre-pass a click near a corner of the oval's world rectangle also counts, although
    // the corners lie off the curve.
    if (c.prePass) {
      const WPoint corners[4] = {{r.xMax, r.yMax}, {r.xMin, r.yMax}, {r.xMin, r.yMin}, {r.xMax, r.yMin}};
      for (const WPoint& p : corners)
        if (PointNearPoint(Click(), p, SX(), SY(), Tol())) return 1;
    }
    return filled ? PointInCircle(ClickX(), ClickY(), r, SX(), SY(), Tol())
                  : PointOnCircle(ClickX(), ClickY(), r, SX(), SY(), Tol());
  }
  // First the object's outline is compared with the shape, whatever the fill.
  i16 hit;
  switch (c.shapeKind) {
    case kObjectCircle: hit = CircleOutlineNearCircle(r, c.shapeRect, SX(), SY(), Tol()); break;
    case kObjectPolyline: hit = CircleOutlineNearPolyline(r, ShapeList(), SX(), SY(), Tol()); break;
    case kObjectPolygon: hit = CircleMeetsPolygon(r, ShapeList(), SX(), SY(), Tol()); break;
    default: hit = CircleOutlineNearRect(r, c.shapeRect, SX(), SY(), Tol());
  }
  // A shape lying wholly inside a filled oval may not meet its outline. The roles are therefore
  // swapped: now the shape's own outline is tested against the object's area.
  if (hit || !filled) return hit;
  if (c.shapeKind == kObjectCircle) return CircleOutlineNearCircle(c.shapeRect, r, SX(), SY(), Tol());
  if (ShapeIsPoly()) return PolylineThroughCircle(ShapeList(), r, SX(), SY(), Tol());
  return CircleNearRect(c.shapeRect, r, SX(), SY(), Tol());
}

// The position of a point object is the (x min, y min) corner of its record rectangle.
i16 HitTestPoint(WRect r) {
  HitTestContextRec& c = C();
  i32 x = r.xMin, y = r.yMin;
  if (c.pointClick) {
    // In select mode the record's rectangle test has already decided.
    if (c.mode == kHitSelectMode) return 1;
    return PointNearPoint(WPoint{x, y}, Click(), SX(), SY(), Tol());
  }
  // For the other shapes it is the object's point that is tested against the shape's area or line.
  switch (c.shapeKind) {
    case kObjectCircle: return PointInCircle(x, y, c.shapeRect, SX(), SY(), Tol());
    case kObjectPolyline: return PointNearPolyline(x, y, ShapeList(), SX(), SY(), Tol());
    case kObjectPolygon: return PointInOrNearPolygon(x, y, ShapeList(), SX(), SY(), Tol());
    default: return PointNearRect(x, y, c.shapeRect, SX(), SY(), Tol());
  }
}

// Polyline and polygon shapes meet line objects segment list against
// segment list, unless either side is drawn as vectors.
bool ListMode(i16 objectIsVector) { return ShapeIsPoly() && !C().shapeIsVector && !objectIsVector; }

// The vertices of the object edge-tested one segment at a time, vectors
// as drawn; -1 when the vectors cannot be drawn and the rectangle stands in.
i16 WalkObjectEdges(BufferedFile* f, i32 pos, i16 isVector) {
  // Used only for vectors: the paper scale comes from the object's name, the other two numbers
  // from its record.
  float paper = 0;
  i32 divisor = 0, factor = 0;
  if (isVector) {
    char prefix[kObjectNameBufferSize], name[kObjectNameBufferSize];
    if (FSGetObjectName(f, pos, prefix, name, nullptr) != 0) return NoteReadFailure();
    // A name that gives no paper scale is not a read failure; -1 asks the caller to test the
    // rectangle instead.
    if (!ParsePaperScale(name, &paper)) return -1;
    if (FSGetObjectDigitizationScale(f, pos, &divisor) != 0) return NoteReadFailure();
    if (FSGetObjectNoLongerStateCounty(f, pos, &factor) != 0) return NoteReadFailure();
  }
  i32 count = 0, cursor = 0;
  if (FSGetObjectNumSegs(f, pos, &count, &cursor) != 0) return NoteReadFailure();
  i32 startX = 0, startY = 0, prevX = 0, prevY = 0;
  for (i32 i = 0; i < count; ++i) {
    u8 flag = 0;
    i32 x, y;
    if (FSGetObjectSeg(f, &cursor, &flag, &y, &x) != 0) return NoteReadFailure();
    // A flagged vertex begins a new path, and so does the first one whatever its flag. It yields
    // no edge, so two separate paths are never joined by a line that is not there.
    if (flag != 0 || i == 0) {
      startX = prevX = x;
      startY = prevY = y;
      continue;
    }
    Segment s = {prevX, prevY, x, y};
    if (isVector) {
      // A vector runs from the start of its path to this vertex, not from the vertex before.
      // Vertices A, B, C give the edges A-B and B-C for a plain line, but A-B and A-C for vectors,
      // before the scale is applied.
      s = Segment{startX, startY, x, y};
      if (!ComputeVectorSegment(&s, paper, divisor, factor)) return -1;
    }
    if (HitTestEdge(s)) return 1;
    prevX = x;
    prevY = y;
  }
  return 0;
}

i16 HitTestPolyline(BufferedFile* f, i32 pos, WRect r, i16 isVector) {
  HitTestContextRec& c = C();
  if (ListMode(isVector)) {
    i32 count = 0;
    // This handle is ours, unlike the shape's list, and must be freed on the way out.
    Handle segs = FSGetObjectSegments(f, pos, &count, 0);
    if (!segs) return NoteReadFailure();
    const BoundedSegments object = ObjectList(segs, count, r, 0);
    i16 hit = c.shapeKind == kObjectPolyline ? PolylinesNear(object, ShapeList(), SX(), SY(), Tol())
                                             : PolylineMeetsPolygon(object, ShapeList(), SX(), SY(), Tol());
    DisposeHandle(segs);
    return hit;
  }
  i16 walked = WalkObjectEdges(f, pos, isVector);
  // Only 0 and 1 are answers. The -1 of an undrawable vector must not get through as a hit, so it
  // falls to the rectangle, tested as if filled.
  if (walked >= 0) return walked;
  return HitTestRectLike(r, 1);
}

// Outside list mode the outline is walked first, and an unfilled polygon is finished there. Only a
// filled one goes on to load its rings and ask whether the shape lies inside. A 0 from the outline
// walk can also be a failed read, which HitTestObject recognises by readFailed before it uses the
// result.
i16 HitTestPolygon(BufferedFile* f, i32 pos, WRect r, i16 filled, i16 allRings, i16 isVector) {
  HitTestContextRec& c = C();
  bool listMode = ListMode(isVector);
  if (!listMode) {
    if (HitTestPolyline(f, pos, r, isVector)) return 1;
    if (!filled) return 0;
  }
  i32 count = 0;
  Handle rings = FSGetObjectSegments(f, pos, &count, 1);
  if (!rings) return NoteReadFailure();
  i16 hit;
  const BoundedSegments object = ObjectList(rings, count, r, allRings);
  // The fill decides how the object enters the list tests: filled as a polygon, unfilled as a bare
  // line.
  if (listMode && c.shapeKind == kObjectPolyline) {
    hit = filled ? PolylineMeetsPolygon(ShapeList(), object, SX(), SY(), Tol())
                 : PolylinesNear(ShapeList(), object, SX(), SY(), Tol());
  } else if (listMode) {
    hit = filled ? PolygonsMeet(object, ShapeList(), SX(), SY(), Tol())
                 : PolylineMeetsPolygon(object, ShapeList(), SX(), SY(), Tol());
  } else {
    // No edge was met, so one point of the shape stands for all of it. For an oval this is the
    // bottom point: x from 10 to 30 with y min 5 gives (20, 5).
    i32 x = c.shapeRect.xMin, y = c.shapeRect.yMin;
    if (c.shapeKind == kObjectCircle) {
      // The sum is formed in 64 bits, because two 32-bit coordinates can add up to more than 32
      // bits hold.
      x = (i32)(((i64)c.shapeRect.xMin + c.shapeRect.xMax) / 2);
    } else if (ShapeIsPoly() && c.shapeSegs && c.shapeSegCount > 0) {
      x = reinterpret_cast<const Segment*>(*c.shapeSegs)[0].x1;
      y = reinterpret_cast<const Segment*>(*c.shapeSegs)[0].y1;
    }
    hit = PointInPolygon(x, y, rings, count, allRings);
  }
  DisposeHandle(rings);
  return hit;
}

// An empty slot has position -1 and so matches no layer file.
bool SameLayerFile(const HitSlot& slot) {
  return slot.position >= 0 && slot.mapID == C().mapID && slot.layerID == C().layerID;
}

// Converted to double before subtracting and multiplying: a rectangle of 100,000 by 100,000
// already has an area of 10,000,000,000, beyond 32 bits.
double RectArea(const WRect& r) { return ((double)r.xMax - r.xMin) * ((double)r.yMax - r.yMin); }

void FileSlot(HitSlot* slot, i32 pos, u8 type, const WRect& r) {
  *slot = HitSlot{C().mapID, C().layerID, pos, type, RectArea(r), C().walkOrder};
}

// The point of the shape that a polygon holding the shape holds too: the
// click, an oval's bottom point, a line shape's first vertex, a band's
// corner at (x min, y min).
WPoint ShapeTestPoint() {
  const HitTestContextRec& c = C();
  if (c.pointClick) return Click();
  if (c.shapeKind == kObjectCircle)
    return WPoint{(i32)(((i64)c.shapeRect.xMin + c.shapeRect.xMax) / 2), c.shapeRect.yMin};
  // A line shape with no segments falls through to the corner of its rectangle, as reading the
  // first segment would go past the list.
  if (ShapeIsPoly() && c.shapeSegs && c.shapeSegCount > 0) {
    const Segment& first = reinterpret_cast<const Segment*>(*c.shapeSegs)[0];
    return WPoint{first.x1, first.y1};
  }
  return WPoint{c.shapeRect.xMin, c.shapeRect.yMin};
}

// 1 when the shape's test point lies inside the polygon's rings; a failed
// read is noted.
i16 ShapeInsidePolygon(BufferedFile* f, i32 pos, i16 allRings) {
  i32 count = 0;
  Handle rings = FSGetObjectSegments(f, pos, &count, 1);
  if (!rings) return NoteReadFailure();
  WPoint p = ShapeTestPoint();
  i16 inside = PointInPolygon(p.x, p.y, rings, count, allRings);
  DisposeHandle(rings);
  return inside;
}

// An unfilled polygon the click lies inside without touching its outline:
// the smallest of them is kept (on equal size the one drawn later).
void NoteAroundClick(BufferedFile* f, i32 pos, const WRect& r, i16 allRings) {
  HitTestContextRec& c = C();
  double area = RectArea(r);
  const HitSlot& kept = c.aroundHit;
  // The areas are compared before the rings are read, which spares the read for polygons that
  // cannot win. On equal areas a later object of the same layer file replaces the kept one, being
  // drawn over it, while one from a later layer file does not, because that file lies beneath.
  if (kept.position >= 0 && (area > kept.area || (area == kept.area && kept.walkOrder != c.walkOrder))) return;
  if (ShapeInsidePolygon(f, pos, allRings) == 1) FileSlot(&c.aroundHit, pos, kObjectPolygon, r);
}

// Remembers a hit of a multiple selection until the walk has ended well.
i32 AddPendingHit(i32 pos) {
  // Appends one reference in walk order; -1 means that memory ran out, and the hits already in the
  // list stay valid.
  HitTestContextRec& c = C();
  ObjectRef ref = {c.mapID, c.layerID, pos};
  i32 size = c.pendingHits ? GetHandleSize(c.pendingHits) : 0;
  if (!c.pendingHits) {
    c.pendingHits = MyNewHandle(0);
    if (!c.pendingHits) return -1;
  }
  MySetHandleSize(c.pendingHits, size + (i32)sizeof ref);
  // The size change has to be confirmed before the copy, or the copy would write past the end of
  // the block.
  if (MemError() != 0) return -1;
  std::memcpy(*c.pendingHits + size, &ref, sizeof ref);
  return 0;
}

// Returns 0 to go on and -1 to end the walk. The order of the tests matters: a multiple selection
// is handled before prePass is looked at, so its pre-pass gathers every selected object that is
// hit, while a single click stops at the first one and fills no slot.
i32 FileHit(BufferedFile* f, i32 pos, u8 type, const WRect& r, i16 fillClass, i16 allRings) {
  HitTestContextRec& c = C();
  c.hitFound = 1;
  if (c.mode == kHitCollectMode) return -1;
  if (!c.singleHit) {
    if (AddPendingHit(pos) != 0) {
      c.listFailed = 1;
      return -1;
    }
    return 0;
  }
  if (c.prePass) return -1;
  // Within a layer file a later solid or outline hit overwrites the earlier one, so the slot ends
  // up with the object drawn last.
  if (fillClass == kFillSolid) {
    FileSlot(&c.solidHit, pos, type, r);
  } else if (fillClass == kFillOther) {
    // The first layer file that gave an other-fill hit keeps the slot.
    if (c.fillHit.position < 0 || SameLayerFile(c.fillHit)) FileSlot(&c.fillHit, pos, type, r);
  } else {
    FileSlot(&c.outlineHit, pos, type, r);
    // Near a border shared by two polygons the slops let both outlines count. The ring test finds
    // the one the click is really in, and ResolveRanking prefers it. If the rings cannot be
    // loaded, the outline hit still stands.
    if (type == kObjectPolygon && c.pointClick) {
      i32 count = 0;
      Handle rings = FSGetObjectSegments(f, pos, &count, 1);
      if (rings) {
        if (PointInPolygon(ClickX(), ClickY(), rings, count, allRings)) FileSlot(&c.enclosingHit, pos, type, r);
        DisposeHandle(rings);
      }
    }
  }
  return 0;
}

}  // namespace

// Returns the previous procedure so that a caller can put it back; null removes the test.
AreasAsFilledProc InstallAreasAsFilledTest(AreasAsFilledProc proc) {
  AreasAsFilledProc old = gAreasAsFilled;
  gAreasAsFilled = proc;
  return old;
}

AreasAsFilledProc InstalledAreasAsFilledTest() { return gAreasAsFilled; }
HOOK_SLOT_ENTRY(AreasAsFilledTest, InstalledAreasAsFilledTest(), InstallAreasAsFilledTest(nullptr))

i32 GetObjectFillClass(BufferedFile* f, i32 pos, u8 type, i32 layerID, ObjectFill* out) {
  ObjectGraphics g = {};
  i32 li = LayerIDToIndex(layerID);
  // Common graphics of the layer replace the object's own, which are then not read at all.
  if (li >= 0 && LayerAt(li)->commonGraphics == 1) {
    g = LayerAt(li)->defaultGraphics;
  } else {
    i32 err = FSGetObjectGraphics(f, pos, &g);
    if (err) return err;
  }
  i16 fill = g.v[kGraphicsFill];
  bool areasFilled = gAreasAsFilled && gAreasAsFilled();
  out->lineNone = (i16)(g.v[kGraphicsLineStyle] == kLineNone);
  out->allRings = (i16) !out->lineNone;
  switch (type) {
    case kObjectRect:
    case kObjectCircle:
    case kObjectPolygon:
      // With the setting off, pattern 1 gives kFillSolid, pattern 2 gives kFillOutline and other
      // patterns give kFillOther. With it on, pattern 2 becomes kFillOther as well, so the inside
      // of an empty area can be hit.
      if (fill != kPatternNone || areasFilled)
        out->fillClass = fill == kPatternSolid ? kFillSolid : kFillOther;
      else
        out->fillClass = kFillOutline;
      break;
    case kObjectText: out->fillClass = g.v[kGraphicsFrame] != 0 ? kFillSolid : kFillOther; break;
    case kObjectPicture: out->fillClass = kFillSolid; break;
    default: out->fillClass = kFillOutline;
  }
  return 0;
}

i16 IsVectorObject(BufferedFile* f, i32 pos) {
  // If the class cannot be read the answer is 0, and the object is tested by its plain segments.
  u8 cfcc[4];
  if (FSGetObjectCFCC(f, pos, cfcc) != 0) return 0;
  char text[4];
  CFCCToText(cfcc, text);
  return (i16)(std::strcmp(text, "V00") == 0);
}

i16 HitTestEdge(Segment s) {
  HitTestContextRec& c = C();
  if (c.pointClick) return PointNearSegment(ClickX(), ClickY(), s, SX(), SY(), Tol());
  switch (c.shapeKind) {
    case kObjectCircle: return SegmentThroughCircle(s, c.shapeRect, SX(), SY(), Tol());
    case kObjectPolyline: return SegmentNearPolyline(s, ShapeList(), SX(), SY(), Tol());
    case kObjectPolygon: return SegmentMeetsPolygon(s, ShapeList(), SX(), SY(), Tol());
    // Every kind not named above, a rubber-band rectangle among them, is tested by its rectangle.
    default: return SegmentNearRect(s, c.shapeRect, SX(), SY(), Tol());
  }
}

// The status has three meanings, and callers tell them apart by the context: -1 after a hit has
// hitFound set, after a stop userStopped, and after a read failure inside a test readFailed.
i32 HitTestObject(BufferedFile* f, i32 pos, const WRect* reference, i32 layerID) {
  HitTestContextRec& c = C();
  c.position = pos;
  // The keyboard is polled here only while many objects are being selected; a single click and the
  // collect mode pass by.
  if (c.mode == kHitSelectMode && !c.singleHit && CheckCancelKeys()) {
    c.userStopped = 1;
    NoteSearchStopped();
    return -1;
  }
  u8 type = 0;
  i32 err = FSGetObjectType(f, pos, &type);
  if (err) return err;
  ObjectFill fill;
  // An alias has no graphics read. Its fill keeps the defaults, and the type switch below gives it
  // no hit.
  if (type != kObjectAlias) {
    err = GetObjectFillClass(f, pos, type, layerID, &fill);
    if (err) return err;
  }
  WRect r;
  err = FSGetObjectWorldRect(f, pos, &r);
  if (err) return err;
  // Comparing rectangles costs no further read, so it comes before the tests that load segments.
  if (reference && !WRectsNear(*reference, r, SX(), SY(), Tol())) return 0;
  // When the pre-pass is not looking for something to edit, a patterned object counts by its
  // outline alone, and one drawn without an outline cannot be hit. Solid objects keep their fill.
  if (c.prePass && c.outlineOnly && fill.fillClass != kFillOutline && fill.fillClass != kFillSolid) {
    if (fill.lineNone) return 0;
    fill.fillClass = kFillOutline;
  }
  i16 filled = (i16)(fill.fillClass != kFillOutline);
  i16 hit = 0;
  switch (type) {
    case kObjectRect:
    case kObjectText:
    case kObjectPicture: hit = HitTestRectLike(r, filled); break;
    case kObjectCircle: hit = HitTestCircle(r, filled); break;
    case kObjectPoint: hit = HitTestPoint(r); break;
    case kObjectPolyline: hit = HitTestPolyline(f, pos, r, IsVectorObject(f, pos)); break;
    case kObjectPolygon: hit = HitTestPolygon(f, pos, r, filled, fill.allRings, IsVectorObject(f, pos)); break;
    default: hit = 0;
  }
  // This must precede any use of hit, because a failed read also comes back as 0 and would pass
  // for a plain miss.
  if (c.readFailed) return -1;
  // An outlined polygon is the area the user sees inside it (a county and
  // its state over the nation's fill). A single click picks the one around
  // it by ranking; a click that selects everything under it, a band and a
  // reference of a distance search that lie wholly inside it (no edge met,
  // and one point inside) are in that area, at distance 0 from it.
  bool outlinedArea = type == kObjectPolygon && !filled && !fill.lineNone && !c.prePass;
  if (!hit && outlinedArea && c.pointClick && c.singleHit && c.mode == kHitSelectMode)
    NoteAroundClick(f, pos, r, fill.allRings);
  if (!hit && outlinedArea && !c.singleHit) hit = ShapeInsidePolygon(f, pos, fill.allRings);
  // Asked again because the two inside tests above load rings and can fail too.
  if (c.readFailed) return -1;
  if (!hit) return 0;
  return FileHit(f, pos, type, r, fill.fillClass, fill.allRings);
}
