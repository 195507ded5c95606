/*
 * Runs the four box windows through one message handler; each window procedure only adds its own
 * BoxKind. A left press goes through StartBoxDrag to DragBox, which stores the new position in the
 * settings and then places the window from it. A double click centres the map for the Reference
 * View and runs the Settings command for the others. Mouse points and window rectangles are
 * converted to main window coordinates before a drag, so that they can be compared with the map
 * rectangle.
 */
#include "shell/boxes/box_windows.h"

#include "render/boxes/box_paint.h"
#include "render/map_images.h"
#include "render/set_view.h"
#include "render/view.h"
#include "render/world_screen.h"
#include "resources/resource.h"
#include "shell/boxes/box_commands.h"
#include "shell/boxes/box_geometry.h"
#include "shell/main_window.h"
#include "shell/shell_state.h"
#include "shell/boxes/box_commands.h"
#include "shell/boxes/box_geometry.h"
#include "shell/tools/tool_palette.h"
#include "shell/views/reference_view.h"
#include "shell/window_classes.h"
#include "store/tables/settings_block.h"
#include "toolbox/drawing/draw_shapes.h"
#include "toolbox/drawing/drawing_port.h"
#include "toolbox/glue/mouse_tracking.h"
#include "toolbox/glue/system_glue.h"

namespace {

// What tells one box from another: its drawing, its place and its Settings command.
struct BoxKind {
  i32 childId;
  i32 paintKind;  // the drawing engine's box kind, 0 the Reference View
  // Points into the settings block, so a drag changes the setting itself.
  Point* position;
  // Computes the place from the stored position; used to refit the Legend before painting and to
  // place a box after a drag.
  BoxRectProc rect;
  // settingsCommand is 0 for the Reference View, whose double click never uses it.
  i32 submenu, settingsCommand;
};

// EditSettings() is called during static initialisation and these addresses are kept for the whole
// run, so the settings block must exist by then and must not move.
const BoxKind kRefView = {kRefViewBoxId, 0, &EditSettings().RefViewPosition, GetRefViewRect, kMenuReferenceView, 0};
const BoxKind kLegend = {kLegendBoxId,  kLegendBox,  &EditSettings().LegendPosition,
                         GetLegendRect, kMenuLegend, kCmdLegendSettings};
const BoxKind kScaleBar = {kScaleBarBoxId,  kScaleBarBox,  &EditSettings().ScaleBarPosition,
                           GetScaleBarRect, kMenuScaleBar, kCmdScaleBarSettings};
// The wrapper is needed because GetTimeStampRect takes a second argument, which BoxRectProc has no
// room for.
const BoxKind kTimeStamp = {kTimeStampBoxId,         kTimeStampBox,  &EditSettings().TimeStampPosition,
                            GetTimeStampRectForDrag, kMenuTimeStamp, kCmdTimeStampSettings};

// The Legend's size follows its rows: a layer added or hidden since the
// last layout makes the box taller or shorter before it draws.
void FitBoxWindow(HWND window, Rect wanted) {
  HWND parent = GetParent(window);
  if (!parent) return;
  RECT now;
  GetWindowRect(window, &now);
  // GetWindowRect answers in screen coordinates; both corners are mapped to the parent's client
  // area, the space of wanted.
  MapWindowPoints(nullptr, parent, (POINT*)&now, 2);
  if (now.left == wanted.left && now.top == wanted.top && now.right == wanted.right && now.bottom == wanted.bottom)
    return;
  // The flags keep the box's stacking order and leave the active window alone.
  SetWindowPos(window, nullptr, wanted.left, wanted.top, wanted.right - wanted.left, wanted.bottom - wanted.top,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

void PaintBox(HWND window, const BoxKind& box) {
  // Windows keeps sending WM_PAINT while an update region remains, so even a skipped paint has to
  // validate the window.
  if (gMainWindowFlags.inSizeMove) {
    // Nothing is drawn while the main window moves; the paint comes again after.
    ValidateRect(window, nullptr);
    NoteSkippedChildPaint();
    return;
  }
  // The resize comes before the update begins, so that the Legend is drawn at its final size.
  if (box.paintKind == kLegendBox && MapDrawingEnabled && MainWindow) FitBoxWindow(window, box.rect(GetMapRect()));
  GrafPtr saved = nullptr;
  QDGetPort(&saved);
  PAINTSTRUCT paint;
  QDBeginUpdate(window, &paint);
  // With map drawing off, the update is still begun and ended, which also gives the saved port
  // back.
  if (MapDrawingEnabled) {
    if (box.paintKind == 0)
      DrawReferenceView(GetMapRect(), 1, 0);
    else
      PaintFloatingBox((GrafPtr)window, box.paintKind, GetMapRect());
  }
  QDEndUpdate(saved, &paint);
}

Point MessagePointIn(HWND target, HWND from, LPARAM lParam) {
  // The casts to short keep the sign of points left of or above the window: a low word of 0xFFFB
  // is -5, not 65531.
  POINT p = {(short)LOWORD(lParam), (short)HIWORD(lParam)};
  MapWindowPoints(from, target, &p, 1);
  // Point holds the vertical coordinate first, so y comes before x.
  return Point{(i16)p.y, (i16)p.x};
}

void StartBoxDrag(HWND window, const BoxKind& box, LPARAM lParam) {
  if (!MainWindow) return;
  RECT r;
  GetWindowRect(window, &r);
  // The outline and the start point must share one coordinate space, so the box's rectangle is
  // mapped to the main window as well.
  MapWindowPoints(nullptr, MainWindow, (POINT*)&r, 2);
  Rect boxRect;
  QDSetRect(&boxRect, (i16)r.left, (i16)r.top, (i16)r.right, (i16)r.bottom);
  DragBox(MessagePointIn(MainWindow, window, lParam), window, boxRect, box.position, box.rect);
}

// A double click on the Reference View centres the map at that place of it.
void CentreOnReferencePoint(HWND window, LPARAM lParam) {
  RECT client;
  GetClientRect(window, &client);
  Rect screen;
  QDSetRect(&screen, 0, 0, (i16)client.right, (i16)client.bottom);
  // A double click at x 40, y 30 gives a vertical 29 and a horizontal 41.
  Point at = {(i16)((short)HIWORD(lParam) - 1), (i16)((short)LOWORD(lParam) + 1)};
  // CenterViewOnFocus takes no point, so the focus must be set first.
  SetFocusPoint(ScreenToWorldPointInRect(at, screen, gSettings.ReferenceView.rect));
  CenterViewOnFocus();
}

LRESULT HandleBoxMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, const BoxKind& box) {
  switch (message) {
    case WM_PAINT: PaintBox(window, box); return 0;
    // TRUE ends the cursor handling, and the default procedure does not put the class cursor back.
    case WM_SETCURSOR: SetResourceCursor(box.paintKind == 0 ? kCursorCrosshair : kCursorOpenHand); return TRUE;
    case WM_LBUTTONDOWN: StartBoxDrag(window, box, lParam); return 0;
    // The first press of a double click has already gone through StartBoxDrag; if the mouse hardly
    // moved, MoveBoxPosition took it for a click and the box stayed.
    case WM_LBUTTONDBLCLK:
      if (box.paintKind == 0)
        CentreOnReferencePoint(window, lParam);
      else
        HandleBoxMenuCommand(box.submenu, box.settingsCommand);
      return 0;
    default: break;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

HWND GetRefViewWindow() { return ChildWindows[kRefViewBoxId]; }
HWND GetLegendWindow() { return ChildWindows[kLegendBoxId]; }
HWND GetScaleBarWindow() { return ChildWindows[kScaleBarBoxId]; }
HWND GetTimeStampWindow() { return ChildWindows[kTimeStampBoxId]; }

void DragBox(Point start, HWND box, Rect boxRect, Point* position, BoxRectProc rectProc) {
  Rect map = GetMapRect();
  // The Reference View keeps its crosshair, while the other boxes show a closed hand during the
  // drag and an open one after it.
  bool hand = box != GetRefViewWindow();
  MapDrawingPort saved = BeginMapDrawing((GrafPtr)MainWindow, map, 1);
  // The old clip is kept and set back before EndMapDrawing, undoing the two steps in reverse
  // order.
  Rect unclipped = QDClipRect(&map);
  if (hand) SetResourceCursor(kCursorClosedHand);
  HRGN outline = CreateRectRgn(boxRect.left, boxRect.top, boxRect.right, boxRect.bottom);
  i16 dh = 0, dv = 0;
  // If no region could be created, dh and dv stay 0, and MoveBoxPosition then reports no move.
  if (outline) DragGrayRgn(outline, start, GrayDrag{}, &dh, &dv);
  if (outline) DeleteObject(outline);
  if (hand) SetResourceCursor(kCursorOpenHand);
  QDClipRect(&unclipped);
  EndMapDrawing(saved);
  if (!MoveBoxPosition(position, dh, dv, map)) return;
  // rectProc reads the stored position, so it must run after MoveBoxPosition and belong to the
  // same box. Only its left and top are used; the size comes from boxRect.
  Rect moved = rectProc(map);
  MoveWindow(box, moved.left, moved.top, boxRect.right - boxRect.left, boxRect.bottom - boxRect.top, TRUE);
}

LRESULT CALLBACK ViewWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return HandleBoxMessage(window, message, wParam, lParam, kRefView);
}
LRESULT CALLBACK LegendWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return HandleBoxMessage(window, message, wParam, lParam, kLegend);
}
LRESULT CALLBACK ScaleWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return HandleBoxMessage(window, message, wParam, lParam, kScaleBar);
}
LRESULT CALLBACK DateWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return HandleBoxMessage(window, message, wParam, lParam, kTimeStamp);
}
