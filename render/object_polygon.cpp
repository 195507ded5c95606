// Polygons: rings read one at a time, those crossing the view clipped to
// it, filled as one even-odd region (or ring by ring for vector output),
// and the label placed at a point inside.
#include <windows.h>

#include <cstring>
#include <initializer_list>

#include "geometry/polygon_clip.h"
#include "geometry/proximity.h"
#include "geometry/segment_intersect.h"
#include "geometry/segment_list.h"
#include "render/draw_state.h"
#include "render/object_draw.h"
#include "render/object_labels.h"
#include "render/thinned_outlines.h"
#include "render/view.h"
#include "render/world_screen.h"
#include "store/records/vertex_file.h"
#include "toolbox/drawing/banded_region.h"
#include "toolbox/drawing/draw_shapes.h"
#include "toolbox/drawing/drawing_port.h"
#include "toolbox/drawing/port_pens.h"
#include "toolbox/drawing/ring_fill.h"
#include "toolbox/drawing/stroke_memory.h"
#include "toolbox/memory/memory.h"
#include "toolbox/memory/tech_error.h"

namespace {

// Draws one polygon by reading its rings one after another into a single reused buffer of world
// segments. Each ring is kept whole, clipped to the view plus a margin, or passed over, then
// turned into screen points. Rings are either filled as they come or gathered and filled together,
// which keeps holes open. The points emitted on the way are also summed in the shared line state,
// so the sums must be cleared before the first ring and the label placed after the last. The
// object may finally be turned into a polyline with closed pieces.
const char kMe[] = "DrawPolygon()";

// Running total of rings handed to a clipper; nothing here resets it.
i64 gRingsClipped = 0;

// A growable array in a handle; grows with whatever the clipping gives.
template <typename T>
class HandleArray {
 public:
  ~HandleArray() {
    if (h_) DisposeHandle(h_);
  }
  bool Push(const T& value) {
    // Capacity goes 0, 64, 128 and so on by doubling. Growing may move the block, so a pointer
    // from Data() must not be kept across a Push.
    if (count_ == capacity_) {
      i32 grown = capacity_ ? capacity_ * 2 : 64;
      if (!h_) {
        h_ = MyTempNewHandle(grown * (i32)sizeof(T));
        if (!h_) {
          ReportTechError(kMe, "MyNewHandle()", 0);
          return false;
        }
      } else {
        MySetHandleSize(h_, grown * (i32)sizeof(T));
        if (MemError()) {
          ReportTechError(kMe, "MySetHandleSize()", 0);
          return false;
        }
      }
      capacity_ = grown;
    }
    Data()[count_++] = value;
    return true;
  }
  T* Data() { return h_ ? reinterpret_cast<T*>(*h_) : nullptr; }
  i32 Count() const { return count_; }
  // Gives up the elements but keeps the memory, so the next ring can fill it again.
  void Truncate(i32 n) { count_ = n; }

 private:
  Handle h_ = nullptr;
  i32 count_ = 0, capacity_ = 0;
};

struct PolygonRings {
  // When true, rings are filled one by one and counts stays empty. Otherwise points holds all kept
  // rings end to end, and counts holds the number of points in each, in the same order.
  bool direct;
  HandleArray<POINT> points;
  HandleArray<INT> counts;
  // Once set it stays set: later rings are ignored, and neither the common fill nor the label is
  // drawn.
  bool failed = false;
};

void AddToSums(Point p) {
  PolylineState& ls = EditDrawingState().line;
  ls.sumH += p.h;
  ls.sumV += p.v;
  ls.sumCount += 1;
}

// Exact reverse of AddToSums for a ring that is dropped after its points were summed.
void RemoveFromSums(const POINT* pts, i32 n) {
  PolylineState& ls = EditDrawingState().line;
  for (i32 i = 0; i < n; ++i) {
    ls.sumH -= pts[i].x;
    ls.sumV -= pts[i].y;
    ls.sumCount -= 1;
  }
}

// A fill on the screen's bitmap is painted by the program itself where
// the device's own would give the same pixels (pages, pictures and vector
// output keep the device's).
bool PaintOwnFill(HDC dc, const POINT* pts, const INT* counts, i32 rings) {
  // The own painter follows the even-odd rule, so it may stand in for the device only when the
  // DC's mode is ALTERNATE. On false the caller must paint.
  if (IsPrinting || IsRecordingMetafile || GetPolyFillMode(dc) != ALTERNATE) return false;
  return PaintEvenOddRings(dc, pts, counts, rings);
}

void FillPoints(const POINT* pts, i32 n, i16 fill) {
  HDC dc = QDCurrentDC();
  if (!dc || n < 3 || fill == 2) return;
  // The raster mode is read before BeginFillPaint so that EndFillPaint can be given it back.
  i32 mode = GetROP2(dc);
  BeginFillPaint(fill);
  INT count = n;
  if (!PaintOwnFill(dc, pts, &count, 1)) QDPaintPolygon(pts, n);
  EndFillPaint(mode);
}

// Appends the ring's screen points (repeats dropped); a direct ring is
// filled at once, a region ring of 3 points or more is closed and kept.
void EmitRing(PolygonRings* rings, const Segment* segs, i32 n, i16 fill) {
  if (n <= 0 || rings->failed) return;
  // Kept as an index, not a pointer, because the pushes below may move the points.
  i32 start = rings->points.Count();
  Point last;
  bool have = false;
  auto add = [&](i32 x, i32 y) {
    // Neighbouring vertices often land on the same pixel. Only consecutive repeats are dropped:
    // (5,5), (5,5), (6,5) stores two points.
    Point p = DrawScreenPoint(x, y);
    if (have && p.h == last.h && p.v == last.v) return;
    POINT w = {p.h, p.v};
    if (!rings->points.Push(w)) rings->failed = true;
    AddToSums(p);
    last = p;
    have = true;
  };
  // The segments form a chain, so the first start and then every end give all vertices: four
  // segments of a closed square give five points, the last equal to the first.
  add(segs[0].x1, segs[0].y1);
  for (i32 i = 0; i < n; ++i) add(segs[i].x2, segs[i].y2);
  if (rings->failed) return;
  i32 got = rings->points.Count() - start;
  POINT* pts = rings->points.Data() + start;
  // The points are no longer needed after the fill, but their sums stay for the label.
  if (rings->direct) {
    FillPoints(pts, got, fill);
    rings->points.Truncate(start);
    return;
  }
  // Two points enclose nothing, so the ring is taken out of the sums too and cannot pull the label
  // towards it.
  if (got <= 2) {
    RemoveFromSums(pts, got);
    rings->points.Truncate(start);
    return;
  }
  if (pts[0].x != pts[got - 1].x || pts[0].y != pts[got - 1].y) {
    // Copied first because Push takes a reference, and growing the array could move the point it
    // refers to. The closing point is not added to the label sums.
    POINT first = pts[0];
    if (!rings->points.Push(first)) {
      rings->failed = true;
      return;
    }
    ++got;
  }
  if (!rings->counts.Push(got)) rings->failed = true;
}

void FinishRegion(PolygonRings* rings, i16 fill) {
  // Direct rings have already been painted, and a failed build may hold points without a matching
  // count.
  if (rings->direct || rings->failed || rings->counts.Count() == 0 || fill == 2) return;
  HDC dc = QDCurrentDC();
  if (!dc) return;
  i32 mode = GetROP2(dc);
  BeginFillPaint(fill);
  // The region is filled even-odd whatever the DC's fill mode.
  bool own = !IsPrinting && !IsRecordingMetafile &&
             PaintEvenOddRings(dc, rings->points.Data(), rings->counts.Data(), rings->counts.Count());
  if (!own) {
    HRGN region = CreateBandedPolyPolygonRgn(rings->points.Data(), rings->counts.Data(), rings->counts.Count());
    if (region) {
      QDPaintRgn(region);
      DeleteObject(region);
    }
  }
  EndFillPaint(mode);
}

// Emits clipped segments as rings, split wherever one does not start where
// the previous one ended.
void EmitClipped(PolygonRings* rings, Handle clipped, i16 fill) {
  // The loop runs one past the last segment to emit the final run, and i == n is tested first so
  // that s[n] is not read. For A-B, B-A, C-D, D-C it splits at 2 and 4, giving two rings of two
  // segments.
  i32 n = SegmentCount(clipped);
  Segment* s = SegmentsIn(clipped);
  i32 first = 0;
  for (i32 i = 1; i <= n; ++i) {
    if (i == n || s[i].x1 != s[i - 1].x2 || s[i].y1 != s[i - 1].y2) {
      EmitRing(rings, s + first, i - first, fill);
      first = i;
    }
  }
}

// A ring none of whose segments meets the rectangle, and which does not
// hold the rectangle, lies apart from it however its bounds overlap it (a
// long sliver along the view's edge): its clipping would leave nothing.
bool RingApartFromRect(const Segment* segs, i32 n, WRect r) {
  for (i32 i = 0; i < n; ++i)
    if (SegmentMeetsRect(segs[i], r)) return false;
  // With no edge meeting the rectangle, it lies wholly inside or wholly outside the ring, so one
  // corner answers for all of it.
  return !PointInSegments(r.xMin, r.yMin, segs, n, 1);
}

bool InScreen(Point p, Rect r) { return p.h >= r.left && p.h < r.right && p.v >= r.top && p.v < r.bottom; }

bool WorldInPolygon(WPoint w, Handle segs, i32 count, i16 allRings) {
  return PointInPolygon(w.x, w.y, segs, count, allRings) != 0;
}

// A point off the screen counts as outside, which keeps the label from being moved there.
bool ScreenInPolygon(ObjectDrawing* d, Point p, Handle segs, i32 count, i16 allRings) {
  if (!InScreen(p, d->screen)) return false;
  return WorldInPolygon(ScreenToWorldPointInRect(p, d->screen, d->world), segs, count, allRings);
}

// Tries places in order of preference: the centre of the bounds, the average of the emitted
// points, then a grid of points. The place found is shifted sideways if the polygon lies mostly to
// one side; if none is found, no label is drawn.
void PlaceLabel(ObjectDrawing* d, WRect bounds, bool allInside) {
  PolylineState& ls = EditDrawingState().line;
  i32 count = 0;
  Handle segs = FSGetObjectSegments(d->file, d->position, &count, 1);
  if (!segs) return;
  i16 allRings = d->penType != 2;
  i32 dpi = GetOutputDPI();
  bool found = false;
  Point at = {0, 0};
  if (allInside) {
    WPoint c = WRectCenter(bounds.xMin, bounds.yMin, bounds.xMax, bounds.yMax);
    Point tl = DrawScreenPoint(bounds.xMin, bounds.yMax), br = DrawScreenPoint(bounds.xMax, bounds.yMin);
    // Under an inch wide and half an inch high, the centre is taken without testing that it is
    // inside. At 96 dpi that means less than 96 by 48 pixels.
    bool small = br.h - tl.h < dpi && br.v - tl.v < dpi / 2;
    if (small || WorldInPolygon(c, segs, count, allRings)) {
      at = DrawScreenPoint(c.x, c.y);
      found = true;
    }
  }
  if (!found && ls.sumCount > 0) {
    Point avg;
    // Points (10,10), (30,10) and (20,40) sum to 60 and 60, so the average is (20,20). It can fall
    // in a hole or a bay, hence the test.
    QDSetPt(&avg, (i16)(ls.sumH / ls.sumCount), (i16)(ls.sumV / ls.sumCount));
    if (ScreenInPolygon(d, avg, segs, count, allRings)) {
      at = avg;
      found = true;
    }
  }
  // The first pass tries the 8 inner quarter points other than the centre; the second tries the 40
  // eighth points that are not also quarter points.
  for (i32 parts : {4, 8}) {
    for (i32 i = 1; i < parts && !found; ++i) {
      for (i32 j = 1; j < parts && !found; ++j) {
        if (parts == 4 && i == 2 && j == 2) continue;
        if (parts == 8 && i % 2 == 0 && j % 2 == 0) continue;
        WPoint w;
        // The products are taken in 64 bits because world coordinates times parts can exceed 32.
        // With xMin 0, xMax 800, parts 4 and i 1 this gives 200.
        w.x = (i32)(((i64)(parts - i) * bounds.xMin + (i64)i * bounds.xMax) / parts);
        w.y = (i32)(((i64)(parts - j) * bounds.yMax + (i64)j * bounds.yMin) / parts);
        if (WorldInPolygon(w, segs, count, allRings)) {
          at = DrawScreenPoint(w.x, w.y);
          found = true;
        }
      }
    }
  }
  if (found) {
    // Half an inch to each side is probed. At 96 dpi with at.h 200, the probes are 152 and 248. If
    // only 152 is inside, the label moves to 152 when 104 is inside as well, else only to 176.
    i16 f = (i16)(dpi / 2);
    Point right = at, left = at;
    right.h = (i16)(at.h + f);
    left.h = (i16)(at.h - f);
    bool rightIn = ScreenInPolygon(d, right, segs, count, allRings);
    bool leftIn = ScreenInPolygon(d, left, segs, count, allRings);
    if (leftIn && !rightIn) {
      Point beyond = at;
      beyond.h = (i16)(at.h - 2 * f);
      at.h = (i16)(at.h - (ScreenInPolygon(d, beyond, segs, count, allRings) ? f : f / 2));
    } else if (rightIn && !leftIn) {
      Point beyond = at;
      beyond.h = (i16)(at.h + 2 * f);
      at.h = (i16)(at.h + (ScreenInPolygon(d, beyond, segs, count, allRings) ? f : f / 2));
    }
    ApplyAllBlackOption(&d->colour);
    DrawLabelAt(d->file, d->position, at.h, at.v, d->colour);
  }
  DisposeHandle(segs);
}

}  // namespace

// Gives the rectangle, widened by n pixels at the current scale, as four segments that each start
// where the last ended. The caller disposes the handle; null means no memory.
Handle WRectSegments(WRect r, i16 n) {
  i32 grow = PixelsToWorldUnits(n);
  OutsetWRect(&r, grow, grow);
  Handle h = MyNewHandle(4 * (i32)sizeof(Segment));
  if (!h) {
    ReportTechError("WRectSegments()", "MyNewHandle()", 0);
    return nullptr;
  }
  Segment* s = SegmentsIn(h);
  s[0] = {r.xMin, r.yMin, r.xMax, r.yMin};
  s[1] = {r.xMax, r.yMin, r.xMax, r.yMax};
  s[2] = {r.xMax, r.yMax, r.xMin, r.yMax};
  s[3] = {r.xMin, r.yMax, r.xMin, r.yMin};
  return h;
}

i64 PolygonRingsClipped() { return gRingsClipped; }

// The margin must equal the one of clipRect in DrawPolygon, since both describe the same boundary
// to the clipper.
Handle ViewClipRing() { return WRectSegments(DrawingState.world, 20); }

i32 DrawPolygon(ObjectDrawing* d) {
  DrawingStateRec& s = EditDrawingState();
  PolylineState& ls = s.line;
  ls.sumH = ls.sumV = 0;
  ls.sumCount = 0;
  WRect labelBounds = EmptyWRect;
  bool allInside = true;
  i32 count = 0, cursor = 0;
  i32 err = FSGetObjectNumSegs(d->file, d->position, &count, &cursor);
  if (err) return err;
  ThinnedOutline thin;
  // A failed read of the vertices ends the fill as the part-by-part read's would.
  bool readFailed = MayDrawThinned(d) && FindThinnedOutline(d->file, d->position, &thin) != 0;
  const bool thinned = thin.v != nullptr;
  // From here on indexes count segments of the thinned outline, not of the file.
  if (thinned) count = thin.count;
  // Sized for the whole polygon, since a single ring may hold all its segments.
  Handle ring = MyTempNewHandle((count + 2) * (i32)sizeof(Segment));
  if (!ring) {
    ReportTechError(kMe, "MyNewHandle()", 0);
    return -1;
  }
  i16 fill = d->g.v[kGraphicsFill];
  PolygonRings rings;
  rings.direct = s.flags[kDrawVector] || d->penType == 2;
  Handle viewRing = nullptr;
  bool started = false, abandoned = false;
  WRect rb;
  SegmentRead read;
  read.cursor = cursor;
  read.endIndex = count;
  // Each read ends at a ring's end, and writes that ring's bounds to rb.
  read.stopAtNextPart = 1;
  read.closeParts = 1;
  read.bounds = &rb;
  read.reuse = ring;
  WRect clipRect = DrawingState.world;
  {
    i32 grow = PixelsToWorldUnits(20);
    OutsetWRect(&clipRect, grow, grow);
  }
  // Runs far beyond the view cost the fill's clip nothing but their ends.
  const bool shorten = thinned && thin.runs && !d->noAbort && ClipPolyBeforeIntersect;
  while (read.index < count && !readFailed) {
    bool shortened = false;
    if (shorten) {
      // Reading moves the index past the ring, so its start is kept for reading it again in full.
      const i32 at = read.index;
      i32 whole = 0;
      read.segCount = ThinnedPartSegmentsNear(thin, &read.index, SegmentsIn(ring), &rb, clipRect, &whole);
      shortened = read.segCount != whole;
      // A ring too short for the fast clip is intersected exactly, from all its vertices.
      if (shortened && whole < kFastClipMinSegments) {
        read.index = at;
        read.segCount = ThinnedPartSegments(thin, &read.index, SegmentsIn(ring), &rb);
        shortened = false;
      }
    } else if (thinned) {
      read.segCount = ThinnedPartSegments(thin, &read.index, SegmentsIn(ring), &rb);
    } else if (!FSGetObjectSegmentsPartial(d->file, &read)) {
      break;
    }
    const i32 segCount = read.segCount;
    // A ring reaching outside the layer's bounds gives up the whole object: no common fill, label
    // or change of type follows, and the result is still 0.
    if (!WRectInWRect(rb, s.layerBounds)) {
      abandoned = true;
      break;
    }
    if (!started) {
      // If the first read used up the segments, there is no hole to keep open and the ring is
      // filled directly. With a count of 5, an index of 4 or 5 does this, while 3 leaves more
      // rings to gather.
      if (read.index >= count - 1) rings.direct = true;
      started = true;
    }
    Segment* segs = SegmentsIn(ring);
    if (WRectInWRect(rb, d->world) || d->noAbort) {
      labelBounds = UnionWRect(labelBounds, rb);
      EmitRing(&rings, segs, segCount, fill);
    } else if (WRectsOverlap(rb, d->world)) {
      // Makes PlaceLabel skip the centre of the bounds and start from the average of the emitted
      // points.
      allInside = false;
      labelBounds = UnionWRect(labelBounds, IntersectWRect(rb, d->world));
      // A ring within the clip margin (an island on the view's edge) would
      // come back from the clipping as itself.
      if (WRectInWRect(rb, clipRect) && !s.names) {
        EmitRing(&rings, segs, segCount, fill);
        if (rings.failed) break;
        continue;
      }
      if (RingApartFromRect(segs, segCount, clipRect)) continue;
      // Built for the first ring that needs it and used again for later ones.
      if (!viewRing) viewRing = ViewClipRing();
      Handle piece = MyNewHandle(segCount * (i32)sizeof(Segment));
      if (!piece || !viewRing) {
        if (!piece) ReportTechError(kMe, "MyNewHandle()", 0);
        break;
      }
      // The clipper takes its handle by address, so it gets a copy; ring must remain the buffer
      // for the next read.
      std::memcpy(*piece, segs, (size_t)segCount * sizeof(Segment));
      ++gRingsClipped;
      Handle clipped =
          shortened ? ClipShortenedPolygonToRect(clipRect, &piece) : ClipPolygonToRing(clipRect, &viewRing, &piece);
      if (clipped) {
        EmitClipped(&rings, clipped, fill);
        DisposeHandle(clipped);
      }
      if (piece) DisposeHandle(piece);
    }
    if (rings.failed) break;
  }
  if (viewRing) DisposeHandle(viewRing);
  DisposeHandle(ring);
  if (abandoned) return 0;
  FinishRegion(&rings, fill);
  // The label comes after the fill, which would otherwise cover it.
  if (s.names && ls.sumCount > 0 && !rings.failed) {
    PlaceLabel(d, labelBounds, allInside);
    ForgetStrokes();
  }
  // With pen type 2 and fill 2 nothing would show, so a pen is set and the object still becomes a
  // polyline below. Pen type 2 with another fill keeps its type.
  if (d->penType == 2 && fill == 2) QDSetPenStyle(4, 1);
  if (d->penType != 2 || fill == 2) {
    d->type = kObjectPolyline;
    d->closedPieces = 1;
  }
  return 0;
}
