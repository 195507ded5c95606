#include "toolbox/drawing/ring_fill.h"

#include <algorithm>
#include <cstring>

#include "toolbox/drawing/dib.h"
#include "toolbox/drawing/wide_line_stencils.h"

namespace {

// An edge's column on each of its rows, stepped in whole numbers: the
// column where the edge meets the row's pixel centres, moved to the first
// pixel centre at or right of it (a pixel whose centre lies on the edge is
// inside on the edge's left side of a run, outside on its right side).
struct FillEdge {
  i32 top, last;  // the first row and the last one
  i32 x;          // the column on the current row
  i32 step, bigStep, error, errorStep, bigErrorStep;
};

void StartEdge(FillEdge* e, POINT top, POINT bottom) {
  i32 dy = bottom.y - top.y, dx = bottom.x - top.x;
  e->top = top.y;
  e->last = bottom.y - 1;
  e->x = top.x;
  e->step = dx / dy;
  if (dx < 0) {
    e->bigStep = e->step - 1;
    e->bigErrorStep = -2 * dx + 2 * dy * e->bigStep;
    e->errorStep = -2 * dx + 2 * dy * e->step;
    e->error = 2 * e->step * dy - 2 * dx - 2 * dy;
  } else {
    e->bigStep = e->step + 1;
    e->bigErrorStep = 2 * dx - 2 * dy * e->bigStep;
    e->errorStep = 2 * dx - 2 * dy * e->step;
    e->error = -2 * e->step * dy + 2 * dx;
  }
}

// An edge moving right takes the larger step as soon as the error reaches
// past zero, one moving left only once it has crossed a whole pixel.
inline void StepEdge(FillEdge* e) {
  bool big = e->bigStep > 0 ? e->error > 0 : e->error >= 0;
  if (big) {
    e->x += e->bigStep;
    e->error += e->bigErrorStep;
  } else {
    e->x += e->step;
    e->error += e->errorStep;
  }
}

struct FillScratch {
  std::vector<FillEdge> edges, sorted, active;
  std::vector<i32> rowStarts;
};

FillScratch gScratch;

// Calls run(y, left, right) for each run, rows from the top.
template <typename Run>
void ScanEvenOdd(const POINT* points, const INT* counts, i32 rings, RECT clip, Run run) {
  if (clip.left >= clip.right || clip.top >= clip.bottom) return;
  std::vector<FillEdge>& edges = gScratch.edges;
  std::vector<FillEdge>& active = gScratch.active;
  edges.clear();
  active.clear();
  const POINT* p = points;
  for (i32 r = 0; r < rings; ++r) {
    i32 n = counts[r];
    if (n >= 2) {
      POINT prev = p[n - 1];
      for (i32 i = 0; i < n; ++i) {
        POINT cur = p[i];
        if (cur.y != prev.y) {
          POINT top = cur.y < prev.y ? cur : prev, bottom = cur.y < prev.y ? prev : cur;
          if (bottom.y > clip.top && top.y < clip.bottom) {
            FillEdge e;
            StartEdge(&e, top, bottom);
            edges.push_back(e);
          }
        }
        prev = cur;
      }
    }
    p += n > 0 ? n : 0;
  }
  if (edges.empty()) return;
  // The edges in order of the row each comes in at (one from above the
  // clip at its first row), counted out row by row.
  i32 first = (i32)clip.bottom;
  for (const FillEdge& e : edges) first = std::min(first, std::max(e.top, (i32)clip.top));
  std::vector<i32>& starts = gScratch.rowStarts;
  starts.assign((size_t)(clip.bottom - first) + 1, 0);
  for (const FillEdge& e : edges) ++starts[(size_t)(std::max(e.top, (i32)clip.top) - first) + 1];
  for (size_t i = 1; i < starts.size(); ++i) starts[i] += starts[i - 1];
  std::vector<FillEdge>& sorted = gScratch.sorted;
  sorted.resize(edges.size());
  for (const FillEdge& e : edges) sorted[(size_t)starts[(size_t)(std::max(e.top, (i32)clip.top) - first)]++] = e;
  edges.swap(sorted);
  size_t next = 0;
  i32 y = first;
  while (y < clip.bottom) {
    if (active.empty()) {
      if (next == edges.size()) break;
      y = std::max(y, edges[next].top);
      if (y >= clip.bottom) break;
    }
    for (; next < edges.size() && edges[next].top <= y; ++next) {
      FillEdge e = edges[next];
      // An edge from above the clip comes in at the clip's first row.
      for (i32 row = e.top; row < y; ++row) StepEdge(&e);
      active.push_back(e);
    }
    for (size_t i = 1; i < active.size(); ++i) {
      FillEdge e = active[i];
      size_t j = i;
      for (; j > 0 && active[j - 1].x > e.x; --j) active[j] = active[j - 1];
      if (j != i) active[j] = e;
    }
    for (size_t i = 0; i + 1 < active.size(); i += 2) {
      i32 left = std::max(active[i].x, (i32)clip.left), right = std::min(active[i + 1].x, (i32)clip.right);
      if (left < right) run(y, left, right);
    }
    size_t kept = 0;
    for (size_t i = 0; i < active.size(); ++i) {
      if (active[i].last == y) continue;
      StepEdge(&active[i]);
      active[kept++] = active[i];
    }
    active.resize(kept);
    ++y;
  }
}

// The device's fill of a few rings whose edges take every kind of step,
// against the rule's: rings of steep and shallow edges either way, level
// edges, a hole, a ring crossing itself, one touching itself at a point,
// and one beyond the bitmap's edges.
const i32 kTrialSide = 96;

const POINT kTrialPoints[] = {
    {3, 2},   {40, 9},  {31, 40}, {2, 33},  {3, 2},                                          //
    {50, 3},  {93, 5},  {90, 6},  {94, 30}, {52, 41}, {61, 20}, {50, 3},                      //
    {10, 50}, {40, 50}, {40, 80}, {10, 80}, {10, 50},                                        //
    {17, 57}, {33, 60}, {30, 72}, {16, 70}, {17, 57},                                        // a hole in the square
    {50, 50}, {90, 90}, {90, 50}, {50, 90}, {50, 50},                                        // crossing itself
    {45, 92}, {60, 99}, {75, 92}, {60, 85}, {45, 92}, {30, 85}, {15, 92}, {30, 99}, {45, 92},  // touching itself
    {-20, 44}, {7, 45}, {-5, 49},                                                            // open, beyond the left
    {88, 60}, {120, 61}, {92, 75},                                                           // and beyond the right
};
const INT kTrialCounts[] = {5, 7, 5, 5, 5, 9, 3, 3};
const i32 kTrialRings = (i32)(sizeof kTrialCounts / sizeof kTrialCounts[0]);

enum TrialState { kUntried, kAgrees, kDisagrees };

struct RingFillRec {
  i32 on = 1;
  TrialState trial = kUntried;
  i64 painted = 0;
};

RingFillRec gFills;

// Paints the runs in black into bits of kTrialSide square, top-down.
void PaintRunsBlack(u32* bits, const POINT* points, const INT* counts, i32 rings) {
  RECT all = {0, 0, kTrialSide, kTrialSide};
  ScanEvenOdd(points, counts, rings, all, [&](i32 y, i32 left, i32 right) {
    for (i32 x = left; x < right; ++x) bits[(size_t)y * kTrialSide + x] = 0;
  });
}

bool SameBits(const u32* a, const u32* b) {
  for (i32 i = 0; i < kTrialSide * kTrialSide; ++i)
    if ((a[i] & 0xFFFFFF) != (b[i] & 0xFFFFFF)) return false;
  return true;
}

// The device's region of the rings painted, then the device's polygons
// (ring by ring, each alone even-odd), each against the rule's pixels.
bool DeviceFillsByTheRule() {
  HDC dc = CreateCompatibleDC(nullptr);
  if (!dc) return false;
  void* scratch = nullptr;
  HBITMAP bitmap = NewDIBSection32(dc, kTrialSide, kTrialSide, true, &scratch);
  u32* bits = static_cast<u32*>(scratch);
  bool agrees = false;
  if (bitmap && bits) {
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(BLACK_BRUSH));
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
    SetROP2(dc, R2_COPYPEN);
    SetPolyFillMode(dc, ALTERNATE);
    const size_t n = (size_t)kTrialSide * kTrialSide;
    std::vector<u32> rule(n, 0xFFFFFFFF);
    PaintRunsBlack(rule.data(), kTrialPoints, kTrialCounts, kTrialRings);
    std::memset(bits, 0xFF, n * 4);
    HRGN region = CreatePolyPolygonRgn(kTrialPoints, kTrialCounts, kTrialRings, ALTERNATE);
    if (region) {
      PaintRgn(dc, region);
      DeleteObject(region);
      GdiFlush();
      agrees = SameBits(bits, rule.data());
    }
    const POINT* p = kTrialPoints;
    for (i32 r = 0; r < kTrialRings && agrees; p += kTrialCounts[r], ++r) {
      std::fill(rule.begin(), rule.end(), 0xFFFFFFFF);
      PaintRunsBlack(rule.data(), p, &kTrialCounts[r], 1);
      std::memset(bits, 0xFF, n * 4);
      Polygon(dc, p, kTrialCounts[r]);
      GdiFlush();
      agrees = SameBits(bits, rule.data());
    }
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldBitmap);
  }
  if (bitmap) DeleteObject(bitmap);
  DeleteDC(dc);
  return agrees;
}

}  // namespace

const i32& OwnRingFills = gFills.on;

void SetOwnRingFills(i32 on) { gFills.on = on; }

i64 RingFillsPainted() { return gFills.painted; }

void EvenOddRuns(const POINT* points, const INT* counts, i32 rings, RECT clip, std::vector<FillRun>* runs) {
  runs->clear();
  ScanEvenOdd(points, counts, rings, clip, [&](i32 y, i32 left, i32 right) { runs->push_back(FillRun{y, left, right}); });
}

bool PaintEvenOddRings(HDC dc, const POINT* points, const INT* counts, i32 rings) {
  if (!gFills.on || !dc || !points || !counts || rings <= 0) return false;
  HGDIOBJ brush = GetCurrentObject(dc, OBJ_BRUSH);
  LOGBRUSH lb;
  if (!brush || GetObject(brush, sizeof lb, &lb) != (int)sizeof lb || lb.lbStyle != BS_SOLID) return false;
  // Palette and DIB indexes are the device's to resolve.
  if (lb.lbColor >> 24) return false;
  if (gFills.trial == kUntried) gFills.trial = DeviceFillsByTheRule() ? kAgrees : kDisagrees;
  if (gFills.trial != kAgrees) return false;
  StencilTarget t;
  if (!FindPaintTarget(dc, lb.lbColor, GetROP2(dc), &t)) return false;
  const u32 andMask = t.andMask, xorMask = t.xorMask;
  ScanEvenOdd(points, counts, rings, t.clip, [&](i32 y, i32 left, i32 right) {
    u32* row = reinterpret_cast<u32*>(t.bits + (ptrdiff_t)y * t.rowBytes);
    if (andMask == 0) {
      std::fill(row + left, row + right, xorMask);
    } else {
      for (i32 x = left; x < right; ++x) row[x] = (row[x] & andMask) ^ xorMask;
    }
  });
  ++gFills.painted;
  return true;
}
