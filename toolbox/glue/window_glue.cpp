/*
 * Wraps window titles, placement and point conversion around Win32 calls, converting between
 * 16-bit Toolbox points and Win32 ones. A port may be a window or a device context; PortWindow
 * reduces either to a window for the conversions. QDGlobalToLocal and QDLocalToGlobal depend on
 * the current port, so callers set it first. GetMouse and the button calls go through the
 * installed tracking source, whereas GetMouseInPort reads the real cursor.
 */
#include "toolbox/glue/window_glue.h"

#include "toolbox/glue/mouse_tracking.h"

namespace {
// The window behind a port: the window itself, or the window of a window DC.
HWND PortWindow(GrafPtr port) {
  if (!port) return nullptr;
  if (IsWindowHandle(port)) return static_cast<HWND>(port);
  // A memory DC belongs to no window and gives null; the two point conversions then leave the
  // point unchanged.
  return WindowFromDC(static_cast<HDC>(port));
}

}  // namespace

void GetWTitle(HWND window, char* out, size_t outSize) {
  if (outSize == 0) return;
  // The limit counts the terminating zero: a 300-byte buffer gives 255, hence 254 characters.
  int limit = outSize > 255 ? 255 : static_cast<int>(outSize);
  out[0] = 0;
  GetWindowTextA(window, out, limit);
}

void SetWTitle(HWND window, const char* text) { SetWindowTextA(window, text); }

void MoveWindowTo(HWND window, i16 x, i16 y) {
  POINT p = {x, y};
  HWND parent = GetAncestor(window, GA_PARENT);
  // SetWindowPos places a child in its parent's client coordinates but a top-level window in
  // screen coordinates, so only a child's point is converted.
  if (parent && (GetWindowLongPtrA(window, GWL_STYLE) & WS_CHILD)) ScreenToClient(parent, &p);
  SetWindowPos(window, nullptr, p.x, p.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  InvalidateRect(window, nullptr, TRUE);
}

// A window 200 wide over a rect from 100 to 500 gets x = 100 + (400 - 200) / 2 = 200; if the
// screen ends at 350, the overhang of 50 brings x back to 150.
POINT CenterRectOver(const RECT* window, const RECT* over, const RECT* screen) {
  LONG w = window->right - window->left, h = window->bottom - window->top;
  POINT p;
  p.x = over->left + ((over->right - over->left) - w) / 2;
  p.y = over->top + ((over->bottom - over->top) - h) / 2;
  if (p.x < 0) p.x = 0;
  if (p.y < 0) p.y = 0;
  if (p.x + w > screen->right) p.x -= p.x + w - screen->right;
  if (p.y + h > screen->bottom) p.y -= p.y + h - screen->bottom;
  return p;
}

void CenterWindowOver(HWND window, HWND other) {
  RECT win, over, screen;
  GetWindowRect(window, &win);
  GetWindowRect(other, &over);
  GetWindowRect(GetDesktopWindow(), &screen);
  POINT p = CenterRectOver(&win, &over, &screen);
  SetWindowPos(window, nullptr, p.x, p.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

Rect GetPortRect(GrafPtr port) {
  Rect r = {0, 0, 0, 0};
  if (IsWindowHandle(port)) {
    RECT rc;
    GetClientRect(static_cast<HWND>(port), &rc);
    WinRectToRect(&rc, &r);
  } else if (port) {
    HDC dc = static_cast<HDC>(port);
    QDSetRect(&r, 0, 0, ClampCoordinate(GetDeviceCaps(dc, HORZRES)), ClampCoordinate(GetDeviceCaps(dc, VERTRES)));
  }
  return r;
}

Rect GetScreenRect() {
  RECT rc;
  GetWindowRect(GetDesktopWindow(), &rc);
  Rect r;
  WinRectToRect(&rc, &r);
  return r;
}

i32 IsRectOffScreen(HWND window, Point topLeft, Point bottomRight) {
  if (IsZoomed(window)) return 0;
  GrafPtr saved;
  QDGetPort(&saved);
  // QDLocalToGlobal converts from the current port, so the window is made current for the loop and
  // the caller's port is put back afterwards.
  QDSetPort(window);
  Rect screen = GetScreenRect();
  // Points are written v first, so the mixed pairs are the top right and bottom left corners.
  Point corners[4] = {topLeft, bottomRight, {topLeft.v, bottomRight.h}, {bottomRight.v, topLeft.h}};
  i32 off = 0;
  for (Point& c : corners) {
    QDLocalToGlobal(&c);
    if (!QDPtInRect(c, &screen)) off = 1;
  }
  QDSetPort(saved);
  return off;
}

HWND FrontWindow() { return GetActiveWindow(); }

void SizeWindow(HWND window, i16 width, i16 height, i32 repaint) {
  RECT rc = {0, 0, width, height};
  DWORD style = static_cast<DWORD>(GetWindowLongPtrA(window, GWL_STYLE));
  DWORD exStyle = static_cast<DWORD>(GetWindowLongPtrA(window, GWL_EXSTYLE));
  // For a child window GetMenu does not give a menu, so the style is tested first; otherwise room
  // could be added for a menu bar that is not there.
  BOOL menu = !(style & WS_CHILD) && GetMenu(window) != nullptr;
  AdjustWindowRectEx(&rc, style, menu, exStyle);
  UINT flags = SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE;
  if (!repaint) flags |= SWP_NOREDRAW;
  // The adjusted rect has a negative left and top, so the outer size is a difference: with 8-pixel
  // side borders, width 300 gives -8 to 308, or 316.
  SetWindowPos(window, nullptr, 0, 0, rc.right - rc.left, rc.bottom - rc.top, flags);
}

void QDGlobalToLocal(Point* pt) {
  GrafPtr port;
  QDGetPort(&port);
  HWND window = PortWindow(port);
  if (!window) return;
  POINT p = PointToWinPoint(*pt);
  ScreenToClient(window, &p);
  *pt = WinPointToPoint(p);
}

void QDLocalToGlobal(Point* pt) {
  GrafPtr port;
  QDGetPort(&port);
  HWND window = PortWindow(port);
  if (!window) return;
  POINT p = PointToWinPoint(*pt);
  ClientToScreen(window, &p);
  *pt = WinPointToPoint(p);
}

Point GetMouseInPort(GrafPtr port) {
  POINT p = {0, 0};
  GetCursorPos(&p);
  HWND window = PortWindow(port);
  if (window) ScreenToClient(window, &p);
  // Without a window behind the port the point stays in screen coordinates.
  return WinPointToPoint(p);
}

void GetMouse(Point* pt) { TrackInputGetMouse(pt); }

i32 Button() { return TrackInputButton(); }

i32 StillDown() { return Button(); }

i32 SecondaryButtonDown() { return TrackInputSecondaryButton(); }
