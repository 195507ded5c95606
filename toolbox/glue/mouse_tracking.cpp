/*
 * Polls the mouse and keys through the table gInput and draws outlines that a second identical
 * drawing removes. The TrackInput functions forward to the source SetTrackInput last installed, at
 * first the system's. DragGrayRgn and TrackRubberBand both save the pen, draw a first outline,
 * erase and redraw it on each change until the button is up, then erase the last one and restore
 * the pen. They draw in the current port, which must stay the same throughout a track.
 */
#include "toolbox/glue/mouse_tracking.h"

#include "toolbox/drawing/draw_shapes.h"
#include "toolbox/drawing/drawing_port.h"
#include "toolbox/drawing/port_pens.h"
#include "toolbox/glue/event_record.h"
#include "toolbox/glue/window_glue.h"

namespace {

// The high bit is the key's state at this moment, not as of the last message read; the loops read
// no messages, so they need this form.
i32 KeyIsDown(int vk) { return (GetAsyncKeyState(vk) & 0x8000) != 0; }

// GetAsyncKeyState reports physical buttons, so with swapped buttons the primary one is the right.
i32 SystemButton(void*) { return KeyIsDown(GetSystemMetrics(SM_SWAPBUTTON) ? VK_RBUTTON : VK_LBUTTON); }

void SystemGetMouse(Point* pt, void*) {
  GrafPtr port;
  QDGetPort(&port);
  *pt = GetMouseInPort(port);
}

i32 SystemShift(void*) { return KeyIsDown(VK_SHIFT); }

i32 SystemCmd(void*) { return KeyIsDown(VK_CONTROL); }

i32 SystemCancel(void*) { return KeyIsDown(VK_ESCAPE); }

i32 SystemSecondary(void*) { return KeyIsDown(GetSystemMetrics(SM_SWAPBUTTON) ? VK_LBUTTON : VK_RBUTTON); }

i32 SystemClickOrEnter(void*) { return PollClickOrEnter(); }

const TrackInput kSystemInput = {SystemButton, SystemGetMouse, SystemShift,     SystemCmd,
                                 SystemCancel, nullptr,        SystemSecondary, SystemClickOrEnter};
TrackInput gInput = kSystemInput;

void SetGrayPen() {
  QDPenNormal();
  // This mode inverts what is under the pen, so the same outline drawn twice leaves the picture as
  // it was.
  QDSetPenMode(R2_NOTXORPEN);
  QDPenPat(3);
  QDSetPenStyle(3, 2);
}

void SetBandPen(i32 dotted) {
  QDPenNormal();
  QDSetPenMode(R2_NOTXORPEN);
  if (dotted) QDSetPenStyle(4, 1);
}

void DrawBandShape(const Rect* shape, i32 oval) {
  if (oval)
    QDFrameOval(shape);
  else
    QDFrameRect(shape);
}

}  // namespace

void SetTrackInput(const TrackInput* input) {
  // The table is copied, so the caller's struct may go away, but what its user pointer refers to
  // must last. Only the last two functions may be null; the others are called without a test.
  gInput = input ? *input : kSystemInput;
  if (!gInput.secondaryButton) gInput.secondaryButton = SystemSecondary;
  if (!gInput.clickOrEnter) gInput.clickOrEnter = SystemClickOrEnter;
}

i32 TrackInputButton() { return gInput.button(gInput.user); }

void TrackInputGetMouse(Point* pt) { gInput.getMouse(pt, gInput.user); }

i32 TrackInputShiftDown() { return gInput.shiftDown(gInput.user); }

i32 TrackInputCmdDown() { return gInput.cmdDown(gInput.user); }

i32 TrackInputCancel() { return gInput.cancel(gInput.user); }

i32 TrackInputSecondaryButton() { return gInput.secondaryButton(gInput.user); }

i32 TrackInputClickOrEnter() { return gInput.clickOrEnter(gInput.user); }

void DragGrayRgn(HRGN region, Point start, const GrayDrag& drag, i16* dh, i16* dv) {
  const DragGrayRgnProc callback = drag.callback;
  const Rect* bounds = drag.bounds;
  const Rect* limit = drag.limit;
  PenState saved;
  QDGetPenState(&saved);
  SetGrayPen();
  QDFrameRgn(region);
  Point last = start;
  while (TrackInputButton()) {
    Point pt;
    TrackInputGetMouse(&pt);
    // Pins the moved bounds and shifts the mouse point by the same correction. With bounds.left
    // 10, start.h 50 and pt.h 30, moved.left is -10; if pinning brings it to 0, pt.h becomes 40
    // and the total move is -10.
    if (bounds && limit) {
      Rect moved = *bounds;
      QDOffsetRect(&moved, static_cast<i16>(pt.h - start.h), static_cast<i16>(pt.v - start.v));
      Rect pinned = moved;
      QDPinRect(&pinned, limit);
      pt.h = static_cast<i16>(pt.h + (pinned.left - moved.left));
      pt.v = static_cast<i16>(pt.v + (pinned.top - moved.top));
    }
    // Compares the pinned point, so pushing the mouse further past the limit neither redraws nor
    // calls the callback.
    if (QDEqualPt(pt, last)) continue;
    SetGrayPen();
    QDFrameRgn(region);
    // The region must move between the two drawings: the first erases it at the old place, the
    // second shows it at the new one.
    OffsetRgn(region, pt.h - last.h, pt.v - last.v);
    QDFrameRgn(region);
    last = pt;
    if (callback) callback(pt);
  }
  QDFrameRgn(region);
  *dh = static_cast<i16>(last.h - start.h);
  *dv = static_cast<i16>(last.v - start.v);
  QDSetPenState(&saved);
}

// Centred, the band's size becomes the reach on each side: anchor (100, 100) with a band 30 wide
// and 20 high gives 70 to 130 across and 80 to 120 down.
Rect RubberBandShape(Point anchor, Rect band, i32 centred) {
  NormalizeRect(&band);
  if (!centred) return band;
  i16 w = static_cast<i16>(band.right - band.left);
  i16 h = static_cast<i16>(band.bottom - band.top);
  Rect shape;
  QDSetRect(&shape, static_cast<i16>(anchor.h - w), static_cast<i16>(anchor.v - h), static_cast<i16>(anchor.h + w),
            static_cast<i16>(anchor.v + h));
  return shape;
}

Rect TrackRubberBand(Point anchor, const RubberBand& look) {
  const RubberBandProc callback = look.feedback;
  const i32 dotted = look.dotted, centred = look.centred, ctrlTogglesCentring = look.ctrlTogglesCentring;
  const i32 oval = look.oval, ctrlTogglesShape = look.ctrlTogglesShape, abortable = look.abortable;
  PenState saved;
  QDGetPenState(&saved);
  i32 shift = TrackInputShiftDown();
  i32 ctrl = TrackInputCmdDown();
  SetBandPen(dotted);
  Rect band;
  // Starts one pixel wide and high, so an uncentred click without movement or key change returns a
  // 1 by 1 rect.
  QDSetRect(&band, anchor.h, anchor.v, static_cast<i16>(anchor.h + 1), static_cast<i16>(anchor.v + 1));
  auto effectiveCentred = [&](i32 ctrlDown) { return (ctrlTogglesCentring && ctrlDown) ? !centred : centred; };
  auto effectiveOval = [&](i32 ctrlDown) { return (ctrlTogglesShape && ctrlDown) ? !oval : oval; };

  Rect shape = RubberBandShape(anchor, band, effectiveCentred(ctrl));
  i32 shapeOval = effectiveOval(ctrl);
  DrawBandShape(&shape, shapeOval);
  Point last = anchor;
  bool aborted = false;
  while (TrackInputButton()) {
    if (abortable && TrackInputCancel()) {
      aborted = true;
      break;
    }
    Point pt;
    TrackInputGetMouse(&pt);
    i32 newShift = TrackInputShiftDown();
    i32 newCtrl = TrackInputCmdDown();
    // A change of Shift or Ctrl alone also goes on, so the shape and the callback follow the keys
    // while the mouse rests.
    if (QDEqualPt(pt, last) && newShift == shift && newCtrl == ctrl) continue;
    // Erasing must repeat the old drawing exactly, so both its rect and its kind are kept before
    // Ctrl or the band changes.
    Rect previousShape = shape;
    i32 previousOval = shapeOval;
    last = pt;
    shift = newShift;
    ctrl = newCtrl;
    QDSetRect(&band, anchor.h, anchor.v, pt.h, pt.v);
    i32 nowCentred = effectiveCentred(ctrl);
    // The callback gets the band itself, not yet normalised: right may be less than left, and a
    // change it makes carries into the drawn shape and the result.
    if (callback) callback(&band, nowCentred);
    // Set after the callback, so that a pen it leaves behind cannot spoil the erasing.
    SetBandPen(dotted);
    DrawBandShape(&previousShape, previousOval);
    shape = RubberBandShape(anchor, band, nowCentred);
    shapeOval = effectiveOval(ctrl);
    DrawBandShape(&shape, shapeOval);
  }
  DrawBandShape(&shape, shapeOval);
  Rect result = RubberBandShape(anchor, band, effectiveCentred(ctrl));
  if (aborted) result = Rect{0, 0, 0, 0};
  QDSetPenState(&saved);
  return result;
}
