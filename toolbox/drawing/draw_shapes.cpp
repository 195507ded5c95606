#include "toolbox/drawing/draw_shapes.h"

#include <cmath>

#include "toolbox/drawing/drawing_port.h"
#include "toolbox/drawing/port_pens.h"
#include "toolbox/drawing/printed_patterns.h"
#include "toolbox/drawing/stroke_memory.h"
#include "toolbox/drawing/wide_line_stencils.h"

static i32 gIsRecordingMetafile = 0;
const i32& IsRecordingMetafile = gIsRecordingMetafile;

MetafileRecordingScope::MetafileRecordingScope(i32 recording) : before_(gIsRecordingMetafile) {
  gIsRecordingMetafile = recording;
}
MetafileRecordingScope::~MetafileRecordingScope() { gIsRecordingMetafile = before_; }

namespace {

// After a port is set up the DC's clipping is not known: no rect, not
// even the no-clip one, equals this value.
constexpr i16 kClipUnknown = -32002;

Rect gClipCache = {kNoClip, kNoClip, kNoClip, kNoClip};

void StorePen(i32 h, i32 v) {
  PortRecord* p = QDCurrentPortRecord();
  p->penH = static_cast<i16>(h);
  p->penV = static_cast<i16>(v);
}

// Paints of the solid pattern use copy mode unless the pen is in
// NOT-XOR mode (the XOR outlines), and put the mode back after.
class PaintMode {
 public:
  explicit PaintMode(HDC dc) : dc_(dc), saved_(0) {
    if (QDCurrentPortRecord()->pattern == 1) {
      int rop = GetROP2(dc);
      if (rop != R2_NOTXORPEN && rop != R2_COPYPEN) {
        saved_ = rop;
        SetROP2(dc, R2_COPYPEN);
      }
    }
  }
  ~PaintMode() {
    if (saved_) SetROP2(dc_, saved_);
  }

 private:
  HDC dc_;
  int saved_;
};

class NullPen {
 public:
  explicit NullPen(HDC dc) : dc_(dc), old_(SelectObject(dc, GetStockObject(NULL_PEN))) {}
  ~NullPen() { SelectObject(dc_, old_); }

 private:
  HDC dc_;
  HGDIOBJ old_;
};

i32 RoundDown(double value) { return static_cast<i32>(std::floor(value + 0.5)); }

POINT ArcPoint(const Rect* r, i32 halfWidth, i32 halfHeight, i32 angle) {
  double radians = angle / 57.29578;
  POINT p;
  p.x = RoundDown(r->left + halfWidth * (1.0 + std::sin(radians)));
  p.y = RoundDown(r->top + halfHeight * (1.0 - std::cos(radians)));
  return p;
}

// A patterned fill of a printed page goes as a picture of the pattern;
// the region is the caller's to give up.
bool PaintedAsPicture(HDC dc, HRGN region) {
  if (!region) return false;
  i32 done = PaintPrintedPattern(dc, region);
  DeleteObject(region);
  return done != 0;
}

}  // namespace

namespace {

// Points a run of a pen wider than one pixel sends at a time. The device
// builds such a line as one region, joining each segment's shape and round
// joint to all the segments before it, so one long run costs the square of
// its length; the round ends of two shorter runs cover the same pixels as
// the joint between them, and a mode that paints a pixel twice as once
// (PaintsTwiceAsOnce) draws the same line.
const i32 kWideRunPoints = 8;

bool PaintsTwiceAsOnce(int rop) {
  switch (rop) {
    case R2_BLACK:
    case R2_WHITE:
    case R2_NOP:
    case R2_COPYPEN:
    case R2_NOTCOPYPEN:
    case R2_MASKPEN:
    case R2_MERGEPEN:
    case R2_MASKNOTPEN:
    case R2_MERGENOTPEN: return true;
    default: return false;
  }
}

// The lines of an open run not yet sent: each point is the end of one line,
// the first starting where the device's pen stands.
struct LineRun {
  bool open = false;
  HDC dc = nullptr;
  i32 count = 0;
  i32 limit = 0;  // points sent at a time
  bool shared = false;  // lines drawn before by the same pen are left out
  StrokePen pen = {};
  bool stencils = false;      // short lines painted into the bits
  bool deviceBehind = false;  // the device's pen is not where the port's is
  StencilTarget target;
  POINT points[1024];
};

LineRun gRun;
i32 gWideRunSplitting = 1;

void SendLineRun() {
  if (gRun.count > 0) PolylineTo(gRun.dc, gRun.points, (DWORD)gRun.count);
  gRun.count = 0;
}

}  // namespace

const i32& WideRunSplitting = gWideRunSplitting;

void SetWideRunSplitting(i32 on) { gWideRunSplitting = on; }

void QDBeginLineRun(i32 mayShare) {
  PortRecord* p = QDCurrentPortRecord();
  gRun.count = 0;
  gRun.dc = p->dc;
  // Printed pages and pictures keep their line-by-line records.
  gRun.open = p->dc && p->penType == 1 && !IsRecordingMetafile &&
              GetObjectType(p->dc) == OBJ_MEMDC;
  gRun.limit = (i32)(sizeof gRun.points / sizeof gRun.points[0]);
  if (gRun.open && gWideRunSplitting && p->penWidth > 1 && PaintsTwiceAsOnce(GetROP2(p->dc)))
    gRun.limit = kWideRunPoints;
  // A one-pixel line leaves out its end pixel, which differs with the way
  // round; it costs the device too little to be worth remembering.
  gRun.shared = gRun.open && mayShare && SharedStrokesOn() && p->penWidth > 1 && PaintsTwiceAsOnce(GetROP2(p->dc));
  gRun.deviceBehind = false;
  gRun.stencils = gRun.open && BeginStencilLines(p->dc, p->foreColor, p->penWidth, &gRun.target);
  if (gRun.shared) {
    gRun.pen = StrokePen{p->dc, p->foreColor, p->penType, p->penWidth, GetROP2(p->dc), gClipCache};
  } else if (SharedStrokesOn()) {
    // Lines the memory does not hold may paint over those it does.
    ForgetStrokes();
  }
}

void QDEndLineRun() {
  if (gRun.open) SendLineRun();
  if (gRun.deviceBehind) {
    PortRecord* p = QDCurrentPortRecord();
    MoveToEx(gRun.dc, p->penH, p->penV, nullptr);
  }
  gRun.open = false;
  gRun.shared = false;
  gRun.stencils = false;
  gRun.deviceBehind = false;
}

void QDMoveTo(i16 h, i16 v) {
  HDC dc = QDCurrentDC();
  if (gRun.open) SendLineRun();
  gRun.deviceBehind = false;
  if (dc) MoveToEx(dc, h, v, nullptr);
  StorePen(h, v);
}

void QDLineTo(i16 h, i16 v) {
  HDC dc = QDCurrentDC();
  if (gRun.open && dc == gRun.dc) {
    PortRecord* p = QDCurrentPortRecord();
    Point from = {p->penV, p->penH}, to = {v, h};
    // A short line painted again costs less than looking it up: only the
    // lines that go to the device are remembered, and a shared short line
    // paints its own pixels a second time.
    if (gRun.stencils && PaintStencilLine(gRun.target, from, to)) {
      // What waits is sent from where the device's pen stands.
      SendLineRun();
      gRun.deviceBehind = true;
      StorePen(h, v);
      return;
    }
    if (gRun.shared && (from.h != h || from.v != v) && StrokeDrawnBefore(gRun.pen, from, to)) {
      // The run goes on from the far end, as a new run.
      SendLineRun();
      MoveToEx(dc, h, v, nullptr);
      gRun.deviceBehind = false;
      StorePen(h, v);
      return;
    }
    if (gRun.deviceBehind) {
      SendLineRun();
      MoveToEx(dc, from.h, from.v, nullptr);
      gRun.deviceBehind = false;
    }
    if (gRun.count == gRun.limit) SendLineRun();
    gRun.points[gRun.count++] = POINT{h, v};
  } else if (dc) {
    if (SharedStrokesOn()) ForgetStrokes();
    LineTo(dc, h, v);
  }
  StorePen(h, v);
}

void QDMove(i16 dh, i16 dv) {
  PortRecord* p = QDCurrentPortRecord();
  QDMoveTo(static_cast<i16>(p->penH + dh), static_cast<i16>(p->penV + dv));
}

void QDLine(i16 dh, i16 dv) {
  PortRecord* p = QDCurrentPortRecord();
  i16 h = p->penH, v = p->penV;
  if (dh == 0 && dv == 0) {
    if (p->penWidth <= 1) {
      QDLineTo(static_cast<i16>(h + 1), v);
      QDMoveTo(h, v);
    } else {
      Rect dot;
      QDSetRect(&dot, h, v, static_cast<i16>(h + p->penWidth), static_cast<i16>(v + p->penWidth));
      QDPaintRect(&dot);
    }
    return;
  }
  QDLineTo(static_cast<i16>(h + dh), static_cast<i16>(v + dv));
}

void DrawLine(Point from, Point to) {
  QDMoveTo(from.h, from.v);
  QDLineTo(to.h, to.v);
}

void QDFrameRect(const Rect* r) {
  QDMoveTo(r->left, r->top);
  QDLineTo(r->right, r->top);
  QDLineTo(r->right, r->bottom);
  QDLineTo(r->left, r->bottom);
  QDLineTo(r->left, r->top);
}

void QDPaintRect(const Rect* r) {
  HDC dc = QDCurrentDC();
  if (!dc) return;
  if (IsPrinting && QDCurrentPortRecord()->pattern != 1 && PaintedAsPicture(dc, CreateRectRgn(r->left, r->top, r->right + 1, r->bottom + 1))) return;
  PaintMode mode(dc);
  NullPen pen(dc);
  // With the null pen Rectangle leaves out the right column and bottom row.
  Rectangle(dc, r->left, r->top, r->right + 1, r->bottom + 1);
}

void QDFillRect(const Rect* r, i32 pattern) {
  PortRecord* p = QDCurrentPortRecord();
  i32 savedPattern = p->pattern;
  QDPenPat(pattern);
  QDPaintRect(r);
  QDPenPat(savedPattern);
}

void QDEraseRect(const Rect* r) {
  HDC dc = QDCurrentDC();
  if (!dc) return;
  RECT rc;
  RectToWinRect(r, &rc);
  FillRect(dc, &rc, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
}

void QDInvertRect(const Rect* r) {
  HDC dc = QDCurrentDC();
  if (!dc) return;
  RECT rc;
  RectToWinRect(r, &rc);
  InvertRect(dc, &rc);
}

void QDFrameOval(const Rect* r) { QDFrameArc(r, 0, 360); }

void QDPaintOval(const Rect* r) {
  HDC dc = QDCurrentDC();
  if (!dc) return;
  if (IsPrinting && QDCurrentPortRecord()->pattern != 1 && PaintedAsPicture(dc, CreateEllipticRgn(r->left, r->top, r->right, r->bottom))) return;
  PaintMode mode(dc);
  NullPen pen(dc);
  Ellipse(dc, r->left, r->top, r->right, r->bottom);
}

void ArcRadialPoints(const Rect* r, i16 startAngle, i16 arcAngle, POINT* first, POINT* second) {
  i32 start = startAngle;
  if (start < -360 || start > 360) start %= 360;
  i32 arc = arcAngle;
  if (arc > 360) arc = 360;
  if (arc < -360) arc = -360;
  i32 halfWidth = (r->right - r->left) / 2;
  i32 halfHeight = (r->bottom - r->top) / 2;
  POINT a = ArcPoint(r, halfWidth, halfHeight, start);
  POINT b = ArcPoint(r, halfWidth, halfHeight, start + arc);
  // Windows draws counter-clockwise from the first radial to the second.
  if (arc >= 0) {
    *first = b;
    *second = a;
  } else {
    *first = a;
    *second = b;
  }
  if (arc == 0) {
    first->x += (halfHeight >= first->y) ? 1 : -1;
    first->y += (halfWidth >= first->x) ? -1 : 1;
  }
}

void QDFrameArc(const Rect* r, i16 startAngle, i16 arcAngle) {
  HDC dc = QDCurrentDC();
  if (!dc) return;
  POINT first, second;
  ArcRadialPoints(r, startAngle, arcAngle, &first, &second);
  Arc(dc, r->left, r->top, r->right, r->bottom, first.x, first.y, second.x, second.y);
}

void QDPaintArc(const Rect* r, i16 startAngle, i16 arcAngle) {
  HDC dc = QDCurrentDC();
  if (!dc) return;
  POINT first, second;
  ArcRadialPoints(r, startAngle, arcAngle, &first, &second);
  Pie(dc, r->left, r->top, r->right, r->bottom, first.x, first.y, second.x, second.y);
}

void QDDrawBitmap(HBITMAP bitmap, i16 h, i16 v, DWORD rop) {
  HDC dc = QDCurrentDC();
  if (!dc || !bitmap) return;
  HDC mem = CreateCompatibleDC(dc);
  if (!mem) return;
  BITMAP info = {};
  GetObject(bitmap, sizeof info, &info);
  HGDIOBJ old = SelectObject(mem, bitmap);
  POINT size[2] = {{0, 0}, {info.bmWidth, info.bmHeight}};
  DPtoLP(dc, size, 2);
  BitBlt(dc, h, v, size[1].x - size[0].x, size[1].y - size[0].y, mem, 0, 0, rop);
  SelectObject(mem, old);
  DeleteDC(mem);
}

void DrawBitmapResource(i16 resourceNumber, const Rect* r, DWORD rop) {
  HBITMAP bitmap = LoadBitmapA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(resourceNumber));
  if (!bitmap) {
    QDFillRect(r, 4);
    return;
  }
  QDDrawBitmap(bitmap, r->left, r->top, rop);
  DeleteObject(bitmap);
}

HRGN QDNewRgn() { return CreateRectRgn(0, 0, 0, 0); }

void QDDisposeRgn(HRGN region) {
  if (region) DeleteObject(region);
}

HRGN QDRectRgn(HRGN region, const Rect* r) {
  QDDisposeRgn(region);
  return CreateRectRgn(r->left, r->top, r->right, r->bottom);
}

void QDPaintRgn(HRGN region) {
  HDC dc = QDCurrentDC();
  if (!dc || !region) return;
  if (PaintPrintedPattern(dc, region)) return;
  PaintMode mode(dc);
  PaintRgn(dc, region);
}

void QDPaintPolygon(const POINT* points, i32 count) {
  HDC dc = QDCurrentDC();
  if (!dc || !points || count < 3) return;
  if (IsPrinting && QDCurrentPortRecord()->pattern != 1 && PaintedAsPicture(dc, CreatePolygonRgn(points, count, GetPolyFillMode(dc)))) return;
  PaintMode mode(dc);
  NullPen pen(dc);
  Polygon(dc, points, count);
}

void QDFrameRgn(HRGN region) {
  PortRecord* p = QDCurrentPortRecord();
  if (!p->dc || !region) return;
  HBRUSH brush = p->brush ? p->brush : static_cast<HBRUSH>(GetCurrentObject(p->dc, OBJ_BRUSH));
  FrameRgn(p->dc, region, brush, p->penWidth, p->penWidth);
}

Rect QDClipRect(const Rect* r) {
  Rect previous = gClipCache;
  if (QDEqualRect(*r, gClipCache)) return previous;
  HDC dc = QDCurrentDC();
  if (dc) {
    if (r->left < -kMaxCoordinate) {
      SelectClipRgn(dc, nullptr);
    } else {
      HRGN clip = CreateRectRgn(r->left, r->top, r->right, r->bottom);
      if (clip) {
        SelectClipRgn(dc, clip);
        DeleteObject(clip);
      }
    }
  }
  gClipCache = *r;
  // Handing back the unknown state would let a caller restore it; it
  // means no clip of ours, so restoring it removes clipping.
  if (previous.left == kClipUnknown) QDSetRect(&previous, kNoClip, kNoClip, kNoClip, kNoClip);
  return previous;
}

void QDResetClipCache() { QDSetRect(&gClipCache, kClipUnknown, kClipUnknown, kClipUnknown, kClipUnknown); }

void InvalWindowRect(const Rect* r, HWND window) {
  if (!IsWindowVisible(window)) return;
  RECT rc;
  RectToWinRect(r, &rc);
  InvalidateRect(window, &rc, TRUE);
}

void ValidWindowRect(const Rect* r, HWND window) {
  if (!IsWindowVisible(window)) return;
  RECT rc;
  RectToWinRect(r, &rc);
  ValidateRect(window, &rc);
}

i32 GetScreenDPI() {
  HDC screen = GetDC(nullptr);
  i32 dpi = screen ? GetDeviceCaps(screen, LOGPIXELSX) : 96;
  if (screen) ReleaseDC(nullptr, screen);
  return dpi;
}

i32 GetOutputDPI() {
  HDC dc = QDCurrentDC();
  if (IsRecordingMetafile || !dc) return GetScreenDPI();
  return GetDeviceCaps(dc, LOGPIXELSX);
}
