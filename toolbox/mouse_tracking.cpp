/*
 * Follows the mouse while the button is held, dragging a region's outline or stretching a
 * rectangle or oval from an anchor. Both loops poll gInput, a table of input functions that
 * SetTrackInput can replace, and draw with an XOR pen, so drawing the same shape twice removes it.
 * Each loop therefore has one outline on screen between passes, which is erased at the end before
 * the saved pen state is restored.
 */
#include "toolbox/mouse_tracking.h"

#include "toolbox/draw_shapes.h"
#include "toolbox/drawing_port.h"
#include "toolbox/port_pens.h"
#include "toolbox/window_glue.h"

namespace {

// The high bit says the key is down now; the other bits are masked off.
int32_t KeyIsDown(int vk) { return (GetAsyncKeyState(vk) & 0x8000) != 0; }

// GetAsyncKeyState reads the physical buttons, so with swapped buttons the primary one is the
// right.
int32_t SystemButton(void*) { return KeyIsDown(GetSystemMetrics(SM_SWAPBUTTON) ? VK_RBUTTON : VK_LBUTTON); }

void SystemGetMouse(Point* pt, void*) {
  GrafPtr port;
  QDGetPort(&port);
  *pt = GetMouseInPort(port);
}

int32_t SystemShift(void*) { return KeyIsDown(VK_SHIFT); }

int32_t SystemCmd(void*) { return KeyIsDown(VK_CONTROL); }

int32_t SystemCancel(void*) { return KeyIsDown(VK_ESCAPE); }

const TrackInput kSystemInput = {SystemButton, SystemGetMouse, SystemShift, SystemCmd, SystemCancel, nullptr};
TrackInput gInput = kSystemInput;

void SetGrayPen() {
  QDPenNormal();
  QDSetPenMode(R2_NOTXORPEN);
  QDPenPat(3);
  QDSetPenStyle(3, 2);
}

void SetBandPen(int32_t dotted) {
  QDPenNormal();
  QDSetPenMode(R2_NOTXORPEN);
  if (dotted) QDSetPenStyle(4, 1);
}

void DrawBandShape(const Rect* shape, int32_t oval) {
  if (oval) QDFrameOval(shape);
  else QDFrameRect(shape);
}

}  // namespace

void SetTrackInput(const TrackInput* input) { gInput = input ? *input : kSystemInput; }

int32_t TrackInputButton() { return gInput.button(gInput.user); }

void TrackInputGetMouse(Point* pt) { gInput.getMouse(pt, gInput.user); }

int32_t TrackInputShiftDown() { return gInput.shiftDown(gInput.user); }

int32_t TrackInputCmdDown() { return gInput.cmdDown(gInput.user); }

int32_t TrackInputCancel() { return gInput.cancel(gInput.user); }

void DragGrayRgn(HRGN region, Point start, DragGrayRgnProc callback, int16_t* dh, int16_t* dv,
                 const Rect* bounds, const Rect* limit) {
  PenState saved;
  QDGetPenState(&saved);
  SetGrayPen();
  QDFrameRgn(region);
  Point last = start;
  while (TrackInputButton()) {
    Point pt;
    TrackInputGetMouse(&pt);
    if (bounds && limit) {
      Rect moved = *bounds;
      QDOffsetRect(&moved, static_cast<int16_t>(pt.h - start.h), static_cast<int16_t>(pt.v - start.v));
      Rect pinned = moved;
      QDPinRect(&pinned, limit);
      // The point takes the same shift that pinning gave the bounds: if they were moved 5 to the
      // left, pt.h drops by 5, and the outline and the final offset follow.
      pt.h = static_cast<int16_t>(pt.h + (pinned.left - moved.left));
      pt.v = static_cast<int16_t>(pt.v + (pinned.top - moved.top));
    }
    if (QDEqualPt(pt, last)) continue;
    SetGrayPen();
    QDFrameRgn(region);
    // The caller's own region moves, so on return it lies at the dropped position.
    OffsetRgn(region, pt.h - last.h, pt.v - last.v);
    QDFrameRgn(region);
    last = pt;
    if (callback) callback(pt);
  }
  QDFrameRgn(region);
  *dh = static_cast<int16_t>(last.h - start.h);
  *dv = static_cast<int16_t>(last.v - start.v);
  QDSetPenState(&saved);
}

Rect RubberBandShape(Point anchor, Rect band, int32_t centred) {
  NormalizeRect(&band);
  if (!centred) return band;
  int16_t w = static_cast<int16_t>(band.right - band.left);
  int16_t h = static_cast<int16_t>(band.bottom - band.top);
  Rect shape;
  // The band's full size is laid off on each side of the anchor: anchor (50, 50) and mouse (60,
  // 70) give w 10 and h 20, so the shape runs from (40, 30) to (60, 70).
  QDSetRect(&shape, static_cast<int16_t>(anchor.h - w), static_cast<int16_t>(anchor.v - h),
            static_cast<int16_t>(anchor.h + w), static_cast<int16_t>(anchor.v + h));
  return shape;
}

Rect TrackRubberBand(Point anchor, RubberBandProc callback, int32_t dotted, int32_t centred,
                     int32_t ctrlTogglesCentring, int32_t oval, int32_t ctrlTogglesShape,
                     int32_t abortable) {
  PenState saved;
  QDGetPenState(&saved);
  int32_t shift = TrackInputShiftDown();
  int32_t ctrl = TrackInputCmdDown();
  SetBandPen(dotted);
  Rect band;
  QDSetRect(&band, anchor.h, anchor.v, static_cast<int16_t>(anchor.h + 1), static_cast<int16_t>(anchor.v + 1));
  // Ctrl inverts the caller's choice rather than forcing it on, and is looked up again on each
  // change during the drag.
  auto effectiveCentred = [&](int32_t ctrlDown) { return (ctrlTogglesCentring && ctrlDown) ? !centred : centred; };
  auto effectiveOval = [&](int32_t ctrlDown) { return (ctrlTogglesShape && ctrlDown) ? !oval : oval; };

  Rect shape = RubberBandShape(anchor, band, effectiveCentred(ctrl));
  int32_t shapeOval = effectiveOval(ctrl);
  DrawBandShape(&shape, shapeOval);
  // A click that neither moves nor changes a modifier makes no callback and returns the shape of
  // the starting 1 by 1 band.
  Point last = anchor;
  bool aborted = false;
  while (TrackInputButton()) {
    if (abortable && TrackInputCancel()) {
      aborted = true;
      break;
    }
    Point pt;
    TrackInputGetMouse(&pt);
    int32_t newShift = TrackInputShiftDown();
    int32_t newCtrl = TrackInputCmdDown();
    // The modifiers are compared too, so pressing Ctrl with the mouse still redraws the shape.
    if (QDEqualPt(pt, last) && newShift == shift && newCtrl == ctrl) continue;
    // The erase must repeat exactly what was drawn, and Ctrl may just have switched centring or
    // oval.
    Rect previousShape = shape;
    int32_t previousOval = shapeOval;
    last = pt;
    shift = newShift;
    ctrl = newCtrl;
    QDSetRect(&band, anchor.h, anchor.v, pt.h, pt.v);
    int32_t nowCentred = effectiveCentred(ctrl);
    // The callback gets the band before its corners are ordered or centring is applied, and runs
    // before the pen is set for the erase and redraw.
    if (callback) callback(&band, nowCentred);
    SetBandPen(dotted);
    DrawBandShape(&previousShape, previousOval);
    shape = RubberBandShape(anchor, band, nowCentred);
    shapeOval = effectiveOval(ctrl);
    DrawBandShape(&shape, shapeOval);
  }
  DrawBandShape(&shape, shapeOval);
  Rect result = RubberBandShape(anchor, band, effectiveCentred(ctrl));
  // An aborted drag returns an empty rectangle, after its outline has been erased like any other.
  if (aborted) result = Rect{0, 0, 0, 0};
  QDSetPenState(&saved);
  return result;
}
