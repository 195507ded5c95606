#include "render/draw_state.h"

#include <cstring>
#include <initializer_list>
#include <vector>

#include "store/tables/current_user.h"
#include "store/tables/settings_block.h"
#include "toolbox/drawing/drawing_port.h"
#include "toolbox/drawing/port_pens.h"
#include "toolbox/files/folder_items.h"

namespace {

DrawingStateRec gDrawing;

struct DrawHoldRec {
  i32 blocked;
  i16 suspendCount;
};

DrawHoldRec gHold = {0, 0};

i32 gAllLinesProbe = -1;  // -1 not probed yet

// Stretches one screen span to a power of two and the world span with it;
// the factor is single precision as the world-to-screen ratios are.
void StretchSpan(i32 wlo, i32* whi, i32 plo, i32* phi) {
  i64 span = (i64)*phi - plo;
  i64 d = 2;
  while (d < span) d *= 2;
  float f = span > 0 ? (float)((double)d / (double)span) : 2.0f;
  double grown = (double)((i64)*whi - wlo) * (double)f;
  i64 hi = (i64)wlo + (i64)grown;
  if (hi > 0x7FFFFFFF) hi = 0x7FFFFFFF;
  *whi = (i32)hi;
  *phi = (i32)(plo + d);
}

// The world value at which the bisection of WorldToScreenCoord splits each
// pixel of one axis of the transform: at[j] for j = 1 .. span - 1, between
// at[0] = w0 and at[span] = w1. The bisection only ever compares with these
// values, and they rise with j, so the pixel of a world value inside the
// interval is the number of them below it: found from an estimate and a
// step or two, where the bisection takes a step per halving.
struct AxisSplits {
  std::vector<i64> at;
  i64 w0 = 0, w1 = -1;
  i32 p0 = 0, span = 0;
  double perUnit = 0;  // pixels per world unit
};

AxisSplits gSplitsH, gSplitsV;

// Wide spans (a printed page) keep to the bisection itself.
constexpr i32 kMostSplitPixels = 1 << 16;

void SplitNode(AxisSplits* a, i64 w0, i64 w1, i32 lo, i32 hi) {
  if (hi - lo < 2) return;
  i64 wm = (w0 + w1) >> 1;
  i32 mid = (lo + hi) >> 1;
  a->at[(size_t)mid] = wm;
  SplitNode(a, w0, wm, lo, mid);
  SplitNode(a, wm, w1, mid, hi);
}

void BuildSplits(AxisSplits* a, i32 w0, i32 w1, i32 p0, i32 p1) {
  a->span = 0;
  i64 span = (i64)p1 - p0;
  if ((i64)w1 - w0 <= 0 || p0 < 0 || span < 1 || span > kMostSplitPixels || (span & (span - 1)) != 0) return;
  a->w0 = w0;
  a->w1 = w1;
  a->p0 = p0;
  a->span = (i32)span;
  a->perUnit = (double)span / (double)((i64)w1 - w0);
  a->at.assign((size_t)span + 1, 0);
  a->at[0] = w0;
  a->at[(size_t)span] = w1;
  SplitNode(a, w0, w1, 0, (i32)span);
}

// WorldToScreenCoord's answer for the axis, or the bisection itself outside
// the interval the table covers.
i32 AxisPixel(const AxisSplits& a, i32 lo, i32 hi, i32 x, i32 plo, i32 phi) {
  if (a.span == 0 || x < a.w0 || x > a.w1 || a.w0 != lo || a.w1 != hi || a.p0 != plo)
    return WorldToScreenCoord(lo, hi, x, plo, phi);
  i64 j = (i64)((double)((i64)x - a.w0) * a.perUnit);
  if (j > a.span - 1) j = a.span - 1;
  if (j < 0) j = 0;
  const i64* at = a.at.data();
  while (j > 0 && at[j] >= x) --j;
  while (j < a.span - 1 && at[j + 1] < x) ++j;
  i64 result = a.p0 + j;
  if (result > kMaxCoordinate) result = kMaxCoordinate;
  return (i32)result;
}

}  // namespace

const DrawingStateRec& DrawingState = gDrawing;

DrawingStateRec& EditDrawingState() { return gDrawing; }

void ClearLabelTable() { std::memset(gDrawing.labels, 0, sizeof gDrawing.labels); }

i32 IsDrawingHeld() { return gHold.blocked != 0 || gHold.suspendCount != 0; }

i32 IsDrawingBlocked() { return gHold.blocked; }

i32 SetDrawingBlocked(i32 blocked) {
  i32 previous = gHold.blocked;
  gHold.blocked = blocked;
  return previous;
}

i16 GetDrawSuspendCount() { return gHold.suspendCount; }

void SuspendDrawing() {
  if (gHold.suspendCount < kMostDrawSuspends) gHold.suspendCount++;
}

i32 ResumeDrawing() {
  if (gHold.suspendCount <= 0) return 0;
  gHold.suspendCount--;
  return gHold.suspendCount == 0 ? 1 : 0;
}

void SuspendDrawingUntilShown() { gHold.suspendCount = kImportSuspendCount; }

i32 EndShownSuspension() {
  if (gHold.suspendCount != kImportSuspendCount) return 0;
  gHold.suspendCount = 0;
  return 1;
}

void ResetDrawSuspension() { gHold.suspendCount = 0; }

void ResetDrawHold() { gHold = DrawHoldRec{0, 0}; }

void SetDrawTransform(Rect screen, WRect world, i16 offsetH, i16 offsetV) {
  const i32 xMin = world.xMin, yMin = world.yMin, xMax = world.xMax, yMax = world.yMax;
  DrawingStateRec& s = gDrawing;
  s.hlo = screen.left;
  s.hhi = screen.right;
  s.vlo = screen.top;
  s.vhi = screen.bottom;
  s.xlo = xMin;
  s.xhi = xMax;
  s.ylo = yMin;
  s.yhi = yMax;
  StretchSpan(s.xlo, &s.xhi, s.hlo, &s.hhi);
  StretchSpan(s.ylo, &s.yhi, s.vlo, &s.vhi);
  BuildSplits(&gSplitsH, s.xlo, s.xhi, s.hlo, s.hhi);
  BuildSplits(&gSplitsV, s.ylo, s.yhi, s.vlo, s.vhi);
  s.offsetH = offsetH;
  s.offsetV = offsetV;
  s.screen = screen;
  SetWRect(&s.world, xMin, yMin, xMax, yMax);
  for (i32 f : {kDrawAllLayers, kDrawDirect, kDrawVector, kDrawHatchedOnly, kDrawNotHatched}) s.flags[f] = 0;
  s.names = 0;
  s.dots = 0;
  ClearLabelTable();
  s.progress[0] = 0;
  s.stopProgress[0] = 0;
  s.userStopped = 0;
  s.codeReplaces = 0;
  s.codeIsRGB = 0;
  s.codeFill = -1;
  s.slotIndex = -1;
  std::memset(&s.line, 0, sizeof s.line);
  s.line.prevStart = 1;
}

void SetDrawOptions(i32 bufferHint, const DrawFlags& flags) {
  DrawingStateRec& s = gDrawing;
  s.bufferHint = bufferHint;
  std::memcpy(s.flags, flags.f, sizeof s.flags);
  s.allLinesThick = 0;
  if (gAllLinesProbe < 0) gAllLinesProbe = ItemExists(ProgramVolume(), ProgramFolder(), "ALLLINES.QOP") ? 1 : 0;
  if (IsPrintMode() && gAllLinesProbe == 1) s.allLinesThick = 1;
}

void ResetAllLinesProbe() { gAllLinesProbe = -1; }

i32 WorldToScreenCoord(i32 w0, i32 w1, i32 x, i32 p0, i32 p1) {
  // 64-bit throughout: widening by whole spans can leave the 32-bit range.
  i64 a = w0, b = w1, pa = p0, pb = p1;
  i64 W = b - a, P = pb - pa;
  if (W <= 0) return ClampCoordinate((i32)pa);
  if (x < a) {
    i64 k = (a - x + W - 1) / W;
    a -= k * W;
    pa -= k * P;
  }
  if (x > b) {
    i64 k = (x - b + W - 1) / W;
    b += k * W;
    pb += k * P;
  }
  i64 shift = 0;
  if (pa < 0) {
    shift = -pa;
    pa = 0;
    pb += shift;
  }
  i64 result;
  for (;;) {
    i64 wm = (a + b) >> 1, pm = (pa + pb) >> 1;
    if (pm == pa) {
      result = pa - shift;
      break;
    }
    if (pm == pb) {
      result = pb - shift;
      break;
    }
    if (x > wm) {
      a = wm;
      pa = pm;
    } else {
      b = wm;
      pb = pm;
    }
  }
  if (result < -kMaxCoordinate) result = -kMaxCoordinate;
  if (result > kMaxCoordinate) result = kMaxCoordinate;
  return (i32)result;
}

Point DrawScreenPoint(i32 x, i32 y) {
  const DrawingStateRec& s = DrawingState;
  Point p;
  p.h = ClampCoordinate(AxisPixel(gSplitsH, s.xlo, s.xhi, x, s.hlo, s.hhi) + s.offsetH);
  p.v = ClampCoordinate((i32)s.screen.top + s.screen.bottom - s.offsetV -
                        AxisPixel(gSplitsV, s.ylo, s.yhi, y, s.vlo, s.vhi));
  return p;
}

i32 IsPrintMode() {
  const i32* f = DrawingState.flags;
  if (IsPrinting && f[kDrawVector]) return 1;  // a printed page, drawn in one pass
  return f[kDrawVector] && (f[kDrawHatchedOnly] || f[kDrawNotHatched]) ? 1 : 0;
}

void ApplyAllBlackOption(i16* colour) {
  if (!IsPrintMode() || !DrawingState.flags[kDrawAllBlack]) return;
  u32 black = 0;
  QDRGBForeColor(&black);
  if (colour) *colour = 1;
}

i32 GetDrawBufferHint() {
  i64 w = ((i64)DrawingState.world.xMax - DrawingState.world.xMin) / 6;
  if (w < 1000) w = 1000;
  if (w > 1000000) w = 1000000;
  return (i32)((w * 10) & ~(i64)15);
}

u32 BackgroundRGB(i16 setting) {
  switch (setting) {
    case 2: return RGB(0, 0, 0);
    case 3: return RGB(192, 192, 192);
    case 4: return RGB(0, 0, 255);
    case 5: return RGB(1, 255, 1);
    default: return RGB(255, 255, 255);
  }
}

i16 DrawBackground() { return gSettings.backgroundColour; }
