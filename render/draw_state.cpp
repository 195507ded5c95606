#include "render/draw_state.h"

#include <cstring>
#include <initializer_list>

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

void SetDrawTransform(Rect screen, i32 xMin, i32 yMin, i32 xMax, i32 yMax, i16 offsetH, i16 offsetV) {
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
  p.h = ClampCoordinate(WorldToScreenCoord(s.xlo, s.xhi, x, s.hlo, s.hhi) + s.offsetH);
  p.v = ClampCoordinate((i32)s.screen.top + s.screen.bottom - s.offsetV -
                        WorldToScreenCoord(s.ylo, s.yhi, y, s.vlo, s.vhi));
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
