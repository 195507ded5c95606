// Polylines: the vertex walk with clipping to the view, the label score of
// each segment, railroad ties, the vector arrows of "V00" objects and the
// tags on vertices.
#include <windows.h>

#include <cmath>
#include <cstring>

#include "geometry/handle_array.h"
#include "geometry/paper_scale.h"
#include "geometry/proximity.h"
#include "geometry/segment_intersect.h"
#include "render/draw_state.h"
#include "render/object_draw.h"
#include "render/object_labels.h"
#include "render/tag_squares.h"
#include "render/thinned_outlines.h"
#include "render/vector_field.h"
#include "render/view.h"
#include "store/records/object_file.h"
#include "store/records/vertex_file.h"
#include "toolbox/drawing/draw_shapes.h"
#include "toolbox/drawing/drawing_port.h"
#include "toolbox/drawing/port_pens.h"
#include "toolbox/drawing/stroke_memory.h"

namespace {

bool InWorld(i32 x, i32 y, WRect r) { return x >= r.xMin && x <= r.xMax && y >= r.yMin && y <= r.yMax; }

// Both ends beyond the same side of the screen rect.
bool BeyondOneSide(Point a, Point b, Rect s) {
  return (a.h < s.left && b.h < s.left) || (a.h > s.right && b.h > s.right) || (a.v < s.top && b.v < s.top) ||
         (a.v > s.bottom && b.v > s.bottom);
}

void ScoreSegment(Point a, Point b, bool aIn, bool bIn) {
  DrawingStateRec& s = EditDrawingState();
  i32 score = -5;
  if (aIn) score += 10;
  if (bIn) score += 10;
  i32 w = s.screen.right - s.screen.left, h = s.screen.bottom - s.screen.top;
  auto inBand = [&](Point p) { return p.h > w / 16 && p.h < w - w / 16 && p.v > h / 16 && p.v < h - h / 16; };
  if (inBand(a) || inBand(b)) score += 2;
  i32 dh = b.h - a.h, dv = b.v - a.v;
  if (std::abs(dh) + std::abs(dv) > GetOutputDPI()) score += 3;
  if (std::abs(dv) > std::abs(dh)) {
    Point left = a.h <= b.h ? a : b, other = a.h <= b.h ? b : a;
    if (left.v >= other.v) score -= 2;
  }
  if (score > s.line.bestScore) {
    s.line.bestScore = (i16)score;
    s.line.bestFrom = a;
    s.line.bestTo = b;
  }
}

const char kWalkOwner[] = "WalkPieceByPiece()";

i64 gOutlineLooked = 0;

struct WalkVertex {
  i32 x, y;
  i16 mask;
  u8 flag;
};

// The bounds of a piece's vertices, and whether the walk would take every
// one of them (none ignored, none beyond the layer bounds).
struct PieceExtent {
  WRect bounds = {kWorldMaxX, kWorldMaxY, 0, 0};
  bool plain = true;
  void Add(i32 x, i32 y) {
    if ((x == 0 && y == 0) || y < 0 || y > kWorldMaxY || x < 0 || x > kWorldMaxX ||
        !InWorld(x, y, DrawingState.layerBounds))
      plain = false;
    if (x < bounds.xMin) bounds.xMin = x;
    if (x > bounds.xMax) bounds.xMax = x;
    if (y < bounds.yMin) bounds.yMin = y;
    if (y > bounds.yMax) bounds.yMax = y;
  }
  // Every vertex inside the view (edges included) and none left out: no
  // segment of the run needs clipping.
  bool InsideOf(WRect view) const {
    return plain && bounds.xMin >= view.xMin && bounds.xMax <= view.xMax && bounds.yMin >= view.yMin &&
           bounds.yMax <= view.yMax;
  }
  // A run of a copy's vertices, all of them taken by the walk when the copy was made.
  void AddBounds(WRect b) {
    if (b.xMin < bounds.xMin) bounds.xMin = b.xMin;
    if (b.xMax > bounds.xMax) bounds.xMax = b.xMax;
    if (b.yMin < bounds.yMin) bounds.yMin = b.yMin;
    if (b.yMax > bounds.yMax) bounds.yMax = b.yMax;
  }
  // Strictly apart: not even a segment along the view's edge is drawn.
  bool ApartFrom(WRect view) const {
    return plain &&
           (bounds.xMax < view.xMin || bounds.xMin > view.xMax || bounds.yMax < view.yMin || bounds.yMin > view.yMax);
  }
};

// Pieces may be passed over only where every segment is clipped to the
// view: not for tags, dragged outlines, pixel offsets or vector objects
// (whose arrows reach beyond their vertices).
bool CanCullPieces(const ObjectDrawing* d, bool vector) {
  const DrawingStateRec& s = EditDrawingState();
  return PieceCulling && !d->tags && !d->outline && !vector && s.offsetH == 0 && s.offsetV == 0;
}

// The walk's state as a piece drawn wholly outside the view leaves it.
void PassOverPiece(const WalkVertex& last, bool single) {
  PolylineState& ls = EditDrawingState().line;
  Point p = DrawScreenPoint(last.x, last.y);
  ls.prevX = last.x;
  ls.prevY = last.y;
  ls.prevH = p.h;
  ls.prevV = p.v;
  ls.prevStart = single ? 1 : 0;
  QDMoveTo(p.h, p.v);
}

// Vertices a walk inside a piece tries to pass over at once: far from the
// view a run lies apart from it, near it the run is walked vertex by vertex.
const i32 kRunLength = 32;
static_assert(kRunLength == kThinnedRun, "a walk's runs are the copy's");

bool SameScreenPoint(Point a, Point b) { return a.h == b.h && a.v == b.v; }

// A screen point that was not cut to the coordinates' limits.
bool WithinDeviceRange(Point p) {
  return p.h > -kMaxCoordinate && p.h < kMaxCoordinate && p.v > -kMaxCoordinate && p.v < kMaxCoordinate;
}

// The walk's state after a run of vertices that, with the point the walk
// comes from, lies wholly apart from the view: each of its segments misses
// the view, so a vertex only becomes the previous one when its screen point
// differs from that of the previous one. That leaves the first vertex of the
// run's last stretch of one screen point, or, when the whole run repeats
// the point the walk comes from, the state as it was.
template <typename Vertex>
void PassOverRun(const Vertex* run, i32 n) {
  PolylineState& ls = EditDrawingState().line;
  Point last = DrawScreenPoint(run[n - 1].x, run[n - 1].y);
  i32 k = n - 1;
  while (k > 0 && SameScreenPoint(DrawScreenPoint(run[k - 1].x, run[k - 1].y), last)) --k;
  Point prev;
  QDSetPt(&prev, ls.prevH, ls.prevV);
  if (k == 0 && SameScreenPoint(prev, last) && !ls.prevStart) return;
  ls.prevX = run[k].x;
  ls.prevY = run[k].y;
  ls.prevH = last.h;
  ls.prevV = last.v;
  ls.prevStart = 0;
  QDMoveTo(last.h, last.v);
}

}  // namespace

void DrawVectorArrowhead(Point tip, Point tail) {
  double angle = std::atan2((double)tip.v - tail.v, (double)tip.h - tail.h) * 180.0 / 3.14159265359;
  Rect r;
  QDSetRect(&r, (i16)(tip.h - 8), (i16)(tip.v - 8), (i16)(tip.h + 8), (i16)(tip.v + 8));
  QDPaintArc(&r, (i16)(angle - 110), 40);
}

void DrawRailroadLine(i16 h, i16 v, Segment world) {
  Point from;
  QDGetPen(&from);
  if (!IsPrintMode() && !SegmentMeetsRect(world, CurrentView)) {
    QDMoveTo(h, v);
    return;
  }
  if (IsPrintMode() && DrawingState.allLinesThick) QDSetPenStyle(1, 10);
  QDLineTo(h, v);
  // Tie lengths in double: long segments overflow 16 bits.
  double dh = (double)h - from.h, dv = (double)v - from.v;
  double d = std::sqrt(dh * dh + dv * dv);
  if (d >= 10) {
    i32 th = (i32)(-dv / d * 5), tv = (i32)(dh / d * 5);
    for (double t = 0; t < d; t += 10) {
      i32 ph = from.h + (i32)(dh * t / d), pv = from.v + (i32)(dv * t / d);
      QDMoveTo(ClampCoordinate(ph - th), ClampCoordinate(pv - tv));
      QDLineTo(ClampCoordinate(ph + th), ClampCoordinate(pv + tv));
    }
  }
  QDMoveTo(h, v);
}

i16 DrawPolylineVertex(ObjectDrawing* d, i16 pieceStart, i32 y, i32 x, i16 visible, i16 vector) {
  DrawingStateRec& s = EditDrawingState();
  PolylineState& ls = s.line;
  if ((x == 0 && y == 0) || y < 0 || y > kWorldMaxY || x < 0 || x > kWorldMaxX) return 0;
  if (!InWorld(x, y, s.layerBounds) && GetROP2(QDCurrentDC()) != R2_NOTXORPEN) {
    ls.outOfBounds = 1;
    return 0;
  }
  Point p = DrawScreenPoint(x, y);
  if (p.h == ls.prevH && p.v == ls.prevV && !pieceStart && !ls.prevStart) return 0;
  i16 steps = 0;
  Point target = p;
  bool clipped = false;
  if (!pieceStart && !d->tags && s.offsetH == 0 && s.offsetV == 0 &&
      (!InWorld(ls.prevX, ls.prevY, d->world) || !InWorld(x, y, d->world))) {
    Segment seg = {ls.prevX, ls.prevY, x, y};
    if (!SegmentMeetsRect(seg, d->reach)) {
      ls.prevX = x;
      ls.prevY = y;
      ls.prevH = p.h;
      ls.prevV = p.v;
      ls.prevStart = 0;
      QDMoveTo(p.h, p.v);
      return 0;
    }
    // A line whose ends the device can take whole is left to the device's
    // own clipping: an end moved onto the view's edge, and rounded there,
    // would turn the line and end it there, so a wide line would get a round
    // end and other pixels at the edge than the same line drawn whole.
    Point prev;
    QDSetPt(&prev, ls.prevH, ls.prevV);
    if (!d->deviceClips || !WithinDeviceRange(prev) || !WithinDeviceRange(p)) {
      i32 x1 = ls.prevX, y1 = ls.prevY, x2 = x, y2 = y;
      ClipSegmentToRect(&x1, &y1, &x2, &y2, d->reach);
      Point start = DrawScreenPoint(x1, y1);
      QDMoveTo(start.h, start.v);
      target = DrawScreenPoint(x2, y2);
      clipped = x2 != x || y2 != y;
    }
  }
  if (s.names && !pieceStart && d->type == kObjectPolyline && !d->tags) {
    Point prev;
    QDSetPt(&prev, ls.prevH, ls.prevV);
    ScoreSegment(prev, p, InWorld(ls.prevX, ls.prevY, d->world) != 0, InWorld(x, y, d->world) != 0);
  }
  if (d->tags) {
    // A vertex within a handle's width of one already tagged (the same
    // pixel, or the next one along a corner's short jog) gets no handle of its own.
    if (!(vector && pieceStart)) steps = (i16)(steps + DrawTagSquare(p));
  } else if (!pieceStart && visible) {
    Point prev;
    QDSetPt(&prev, ls.prevH, ls.prevV);
    if (d->type == kObjectPolyline && !IsRecordingMetafile && BeyondOneSide(prev, p, s.screen)) {
      QDMoveTo(target.h, target.v);
    } else if (ls.railroad) {
      Segment seg = {ls.prevX, ls.prevY, x, y};
      DrawRailroadLine(target.h, target.v, seg);
      ++steps;
    } else {
      QDLineTo(target.h, target.v);
      ++steps;
      if (vector) {
        Point tail;
        QDSetPt(&tail, ls.prevH, ls.prevV);
        DrawVectorArrowhead(target, tail);
        QDMoveTo(target.h, target.v);
      }
    }
    if (clipped) QDMoveTo(p.h, p.v);
  } else {
    QDMoveTo(p.h, p.v);
  }
  ls.prevX = x;
  ls.prevY = y;
  ls.prevH = p.h;
  ls.prevV = p.v;
  ls.prevStart = pieceStart;
  return steps;
}

namespace {

// What one polyline's vertex walk carries from vertex to vertex.
struct PolylineWalk {
  ObjectDrawing* d;
  i32 count = 0, cursor = 0;
  bool vector = false;
  // A vector object's paper scale, digitisation divisor and state factor,
  // and the vertex count its name promises (-1: none).
  float paper = 0;
  i32 divisor = 0, factor = 0;
  i32 expected = 0;
  bool incomplete = false;
  i32 walked = 0;
  i32 pieceX = 0, pieceY = 0;
  bool havePiece = false;
  // The thinned copy the walk reads instead of the file, when it has one.
  ThinnedOutline thin;
  i32 thinAt = 0;
};

// The pen of the line's pen type; the pen mode to restore after it, or 0.
i32 SetPolylinePen(const ObjectDrawing* d) {
  DrawingStateRec& s = EditDrawingState();
  s.line.railroad = 0;
  if (d->tags || d->outline) return 0;
  if (d->penType == 10) {
    QDSetPenStyle(1, s.allLinesThick ? 2 : 1);
    s.line.railroad = 1;
  } else if (d->penType == 2) {
    QDSetPenStyle(4, 1);
  } else if (d->penType == 1) {
    i32 restoreMode = GetROP2(QDCurrentDC());
    QDSetPenMode(R2_COPYPEN);
    return restoreMode;
  }
  return 0;
}

// The vertex count and cursor, and for a "V00" object the figures its
// arrows are computed from; 1 in *skip when the object is not drawn.
i32 BeginPolylineWalk(PolylineWalk* w, bool* skip) {
  ObjectDrawing* d = w->d;
  *skip = false;
  u8 cfcc[4];
  i32 err = FSGetObjectCFCC(d->file, d->position, cfcc);
  if (!err) err = FSGetObjectNumSegs(d->file, d->position, &w->count, &w->cursor);
  if (err) return err;
  char cfccText[4];
  CFCCToText(cfcc, cfccText);
  w->vector = std::strcmp(cfccText, "V00") == 0;
  w->expected = w->count;
  if (!w->vector) return 0;
  char prefix[kObjectNameBufferSize], bare[kObjectNameBufferSize];
  err = FSGetObjectName(d->file, d->position, prefix, bare, nullptr);
  if (err) return err;
  if (!ParsePaperScale(bare, &w->paper)) w->expected = -1;
  err = FSGetObjectDigitizationScale(d->file, d->position, &w->divisor);
  if (err) return err;
  if (FSGetObjectNoLongerStateCounty(d->file, d->position, &w->factor)) *skip = true;
  return 0;
}

// Closes the piece drawn so far back to its first vertex.
void ClosePolylinePiece(PolylineWalk* w) { DrawPolylineVertex(w->d, 0, w->pieceY, w->pieceX, 1, 0); }

// One vertex of the walk; false when the walk ends (a vertex out of bounds).
bool WalkPolylineVertex(PolylineWalk* w, i32 i, const WalkVertex& v) {
  ObjectDrawing* d = w->d;
  bool start = v.flag != 0 || i == 0;
  bool visible = (v.mask & 0x8000) == 0;
  if (d->closedPieces && start && w->havePiece && i > 0) ClosePolylinePiece(w);
  if (start) {
    w->pieceX = v.x;
    w->pieceY = v.y;
    w->havePiece = true;
  }
  if (!w->vector) {
    DrawPolylineVertex(d, start ? 1 : 0, v.y, v.x, visible ? 1 : 0, 0);
    if (DrawingState.line.outOfBounds) return false;
  } else if (start) {
    DrawPolylineVertex(d, 1, v.y, v.x, visible ? 1 : 0, 0);
  } else if (w->expected >= 0) {
    Segment pair = {w->pieceX, w->pieceY, v.x, v.y};
    if (ComputeVectorSegment(&pair, w->paper, w->divisor, w->factor)) {
      DrawPolylineVertex(d, 1, pair.y1, pair.x1, 1, 0);
      DrawPolylineVertex(d, 0, pair.y2, pair.x2, 1, 1);
    } else {
      w->incomplete = true;
    }
  }
  return true;
}

// The vertices of a run inside the view after a piece's first: what
// DrawPolylineVertex does for them, none being a piece's start, outside
// the layer's bounds or in need of clipping, and no segment scored for a
// label.
void WalkRunInside(PolylineWalk* w, const WalkVertex* run, i32 n) {
  DrawingStateRec& s = EditDrawingState();
  PolylineState& ls = s.line;
  const bool polyline = w->d->type == kObjectPolyline && !IsRecordingMetafile;
  for (i32 i = 0; i < n; ++i) {
    const WalkVertex& v = run[i];
    Point p = DrawScreenPoint(v.x, v.y);
    if (p.h == ls.prevH && p.v == ls.prevV && !ls.prevStart) continue;
    if ((v.mask & 0x8000) == 0) {
      Point prev;
      QDSetPt(&prev, ls.prevH, ls.prevV);
      if (polyline && BeyondOneSide(prev, p, s.screen)) {
        QDMoveTo(p.h, p.v);
      } else {
        QDLineTo(p.h, p.v);
      }
    } else {
      QDMoveTo(p.h, p.v);
    }
    ls.prevX = v.x;
    ls.prevY = v.y;
    ls.prevH = p.h;
    ls.prevV = p.v;
    ls.prevStart = 0;
  }
}

// The copy's run that starts at vertex g and lies within [g, end), or null.
const ThinnedRun* CopyRunAt(const ThinnedOutline& t, i32 g, i32 end) {
  if (!t.runs || g % kThinnedRun != 0 || g / kThinnedRun >= t.count / kThinnedRun || g + kThinnedRun > end)
    return nullptr;
  const ThinnedRun* r = &t.runs[g / kThinnedRun];
  return r->withinPart ? r : nullptr;
}

// A piece that reaches the view, its runs apart from the view passed over.
void WalkPieceInRuns(PolylineWalk* w, i32 first, const HandleArray<WalkVertex>& piece) {
  PolylineState& ls = EditDrawingState().line;
  if (!WalkPolylineVertex(w, first, piece[0])) return;
  const bool lean = !DrawingState.names && !ls.railroad;
  for (i32 k = 1; k < piece.count;) {
    i32 n = piece.count - k < kRunLength ? piece.count - k : kRunLength;
    PieceExtent run;
    run.Add(ls.prevX, ls.prevY);
    for (i32 j = 0; j < n; ++j) run.Add(piece[k + j].x, piece[k + j].y);
    if (run.ApartFrom(w->d->reach)) {
      PassOverRun(&piece[k], n);
      k += n;
      continue;
    }
    if (lean && run.InsideOf(w->d->world)) {
      WalkRunInside(w, &piece[k], n);
      k += n;
      continue;
    }
    for (i32 end = k + n; k < end; ++k)
      if (!WalkPolylineVertex(w, first + k, piece[k])) return;
  }
}

i32 ReadWalkVertex(PolylineWalk* w, WalkVertex* v) {
  ++gOutlineLooked;
  if (w->thin.v) {
    const ThinnedVertex& t = w->thin.v[w->thinAt++];
    *v = {t.x, t.y, 0, t.flag};
    ++w->walked;
    return 0;
  }
  i32 status = FSGetObjectSegWithMask(w->d->file, &w->cursor, &v->flag, &v->y, &v->x, &v->mask);
  if (status == 0) ++w->walked;
  return status;
}

i32 WalkEveryVertex(PolylineWalk* w) {
  for (i32 i = 0; i < w->count; ++i) {
    WalkVertex v;
    i32 err = ReadWalkVertex(w, &v);
    if (err) return err;
    if (!WalkPolylineVertex(w, i, v)) break;
  }
  return 0;
}

WalkVertex FromCopy(const ThinnedVertex& t) { return WalkVertex{t.x, t.y, 0, t.flag}; }

// WalkPieceInRuns for a piece of the copy, [first, end): its vertices are
// looked at one by one only in runs the view's reach meets.
void WalkCopyPieceInRuns(PolylineWalk* w, i32 first, i32 end) {
  PolylineState& ls = EditDrawingState().line;
  const ThinnedVertex* v = w->thin.v;
  if (!WalkPolylineVertex(w, first, FromCopy(v[first]))) return;
  const bool lean = !DrawingState.names && !ls.railroad;
  WalkVertex run[kRunLength];
  for (i32 g = first + 1; g < end;) {
    i32 n = kRunLength - g % kRunLength;
    if (end - g < n) n = end - g;
    PieceExtent extent;
    extent.Add(ls.prevX, ls.prevY);
    const ThinnedRun* r = n == kRunLength ? CopyRunAt(w->thin, g, end) : nullptr;
    if (r)
      extent.AddBounds(r->bounds);
    else
      for (i32 j = 0; j < n; ++j) extent.Add(v[g + j].x, v[g + j].y);
    const bool apart = extent.ApartFrom(w->d->reach);
    if (!r || !apart) gOutlineLooked += n;
    if (apart) {
      PassOverRun(&v[g], n);
      g += n;
      continue;
    }
    for (i32 j = 0; j < n; ++j) run[j] = FromCopy(v[g + j]);
    if (lean && extent.InsideOf(w->d->world)) {
      WalkRunInside(w, run, n);
      g += n;
      continue;
    }
    for (i32 j = 0; j < n; ++j, ++g)
      if (!WalkPolylineVertex(w, g, run[j])) return;
  }
}

// WalkPieceByPiece for a copy that holds its runs' bounds: a piece's
// extent from them, and no vertex read that the view's reach misses.
void WalkCopyPieceByPiece(PolylineWalk* w) {
  ObjectDrawing* d = w->d;
  const ThinnedOutline& t = w->thin;
  for (i32 i = 0; i < t.count && !DrawingState.line.outOfBounds;) {
    PieceExtent extent;
    extent.Add(t.v[i].x, t.v[i].y);
    // The vertices looked at one by one: the piece's own when it is passed
    // over, else those of its runs the reach meets.
    i32 end = i + 1, looked = 1;
    while (end < t.count) {
      if (const ThinnedRun* r = CopyRunAt(t, end, t.count)) {
        extent.AddBounds(r->bounds);
        end += kThinnedRun;
        continue;
      }
      if (t.v[end].flag != 0) break;
      extent.Add(t.v[end].x, t.v[end].y);
      ++looked;
      ++end;
    }
    w->walked += end - i;
    if (extent.ApartFrom(d->reach)) {
      gOutlineLooked += looked;
      if (d->closedPieces && w->havePiece && i > 0) ClosePolylinePiece(w);
      w->pieceX = t.v[i].x;
      w->pieceY = t.v[i].y;
      w->havePiece = true;
      PassOverPiece(FromCopy(t.v[end - 1]), end - i == 1);
    } else {
      WalkCopyPieceInRuns(w, i, end);
    }
    i = end;
  }
}

// Piece by piece: a piece that lies wholly apart from the view is passed
// over (it would draw nothing), and so are the runs apart from the view of
// a piece that reaches it, which keeps a zoomed view from paying for every
// vertex of a large object whose bounds reach it.
i32 WalkPieceByPiece(PolylineWalk* w) {
  ObjectDrawing* d = w->d;
  HandleArray<WalkVertex> piece(kWalkOwner);
  WalkVertex next = {};
  bool haveNext = false;
  i32 err = 0;
  for (i32 i = 0; i < w->count && !DrawingState.line.outOfBounds;) {
    piece.count = 0;
    PieceExtent extent;
    while (i + piece.count < w->count) {
      WalkVertex v = next;
      if (haveNext) {
        haveNext = false;
      } else if ((err = ReadWalkVertex(w, &v)) != 0) {
        break;
      }
      if (piece.count > 0 && v.flag != 0) {
        next = v;
        haveNext = true;
        break;
      }
      if (!piece.Add(v)) return -1;
      extent.Add(v.x, v.y);
    }
    if (!err && extent.ApartFrom(d->reach)) {
      if (d->closedPieces && w->havePiece && i > 0) ClosePolylinePiece(w);
      w->pieceX = piece[0].x;
      w->pieceY = piece[0].y;
      w->havePiece = true;
      PassOverPiece(piece[piece.count - 1], piece.count == 1);
    } else if (!err) {
      WalkPieceInRuns(w, i, piece);
    } else {
      for (i32 k = 0; k < piece.count; ++k)
        if (!WalkPolylineVertex(w, i + k, piece[k])) break;
    }
    if (err) return err;
    i += piece.count;
  }
  return 0;
}

// A vector object whose arrows could not all be drawn is covered by a box,
// so that the user sees it is incomplete.
void MarkIncompleteVectors(const PolylineWalk& w) {
  ObjectDrawing* d = w.d;
  if (!w.incomplete && w.walked == w.expected) return;
  WRect r;
  if (FSGetObjectWorldRect(d->file, d->position, &r) != 0) return;
  Point tl = DrawScreenPoint(r.xMin, r.yMax), br = DrawScreenPoint(r.xMax, r.yMin);
  Rect box;
  QDSetRect(&box, tl.h, tl.v, br.h, br.v);
  QDFillRect(&box, 8);
}

}  // namespace

i64 OutlineVerticesLookedAt() { return gOutlineLooked; }

i32 DrawPolylineObject(ObjectDrawing* d) {
  DrawingStateRec& s = EditDrawingState();
  PolylineState& ls = s.line;
  bool normal = !d->tags && !d->outline;
  i32 restoreMode = SetPolylinePen(d);
  ls.bestScore = -10;
  ls.outOfBounds = 0;
  // A line just beyond the view still paints its edge with half its width.
  HDC dc = QDCurrentDC();
  d->deviceClips = (i16)(!IsRecordingMetafile && !IsPrinting && dc && GetObjectType(dc) == OBJ_MEMDC);
  d->reach = d->world;
  if (d->deviceClips) {
    i32 reach = PixelsToWorldUnits((i16)(d->penWidth / 2 + 2));
    OutsetWRect(&d->reach, reach, reach);
  }
  PolylineWalk w;
  w.d = d;
  bool skip = false;
  i32 err = BeginPolylineWalk(&w, &skip);
  if (err) return err;
  if (skip) return 0;
  ls.prevStart = 1;
  bool run = normal && !ls.railroad && !w.vector;
  // Arrows and ties are more than lines.
  if (!run) ForgetStrokes();
  if (run) QDBeginLineRun(1);
  const bool cull = CanCullPieces(d, w.vector);
  if (cull && MayDrawThinned(d)) err = FindThinnedOutline(d->file, d->position, &w.thin);
  if (w.thin.v) w.count = w.thin.count;
  if (!err && cull && w.thin.runs)
    WalkCopyPieceByPiece(&w);
  else if (!err)
    err = cull ? WalkPieceByPiece(&w) : WalkEveryVertex(&w);
  if (!err && d->closedPieces && w.havePiece && !ls.outOfBounds) ClosePolylinePiece(&w);
  if (run) QDEndLineRun();
  if (!run) ForgetStrokes();
  if (err) return err;
  if (restoreMode) QDSetPenMode(restoreMode);
  if (w.vector && normal) MarkIncompleteVectors(w);
  if (s.names && normal && !d->closedPieces && !ls.outOfBounds && ls.bestScore >= 1) {
    ApplyAllBlackOption(&d->colour);
    DrawSegmentLabel(d->file, d->position, ls.bestFrom, ls.bestTo, d->colour);
    ForgetStrokes();
  }
  return 0;
}
