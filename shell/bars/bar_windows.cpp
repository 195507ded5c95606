/*
 * Handles the window messages of the two bars through one shared procedure, with a BarKind record
 * supplying what differs. Painting goes to the bar drawing code and a left press to the pop-up
 * menus. DrawInfoPoint works outside WM_PAINT and writes the point line straight into the info
 * bar.
 */
#include "shell/bars/bar_windows.h"

#include "shell/bars/bar_drawing.h"
#include "shell/bars/bar_menus.h"
#include "shell/main_window.h"
#include "shell/message_bar.h"
#include "shell/shell_state.h"

namespace {

POINT BarTopLeft(HWND bar) {
  RECT r;
  GetWindowRect(bar, &r);
  POINT p = {r.left, r.top};
  // Without a main window the result stays in screen coordinates, but PopInfoMenu then opens
  // nothing.
  if (MainWindow) ScreenToClient(MainWindow, &p);
  return p;
}

void PopBarMenu(HWND bar, i32 inMessageBar, LPARAM lParam) {
  RECT client;
  GetClientRect(bar, &client);
  // The casts to short keep the sign: a coordinate of -1 would otherwise read as 65535.
  POINT click = {(short)LOWORD(lParam), (short)HIWORD(lParam)};
  PopInfoMenu(inMessageBar, click, BarTopLeft(bar), (i16)client.bottom);
}

}  // namespace

void DrawInfoPoint(const Point* where) {
  HWND bar = ChildWindows[kInfoBarId];
  if (!bar) return;
  HDC dc = GetDC(bar);
  if (!dc) return;
  int saved = SaveDC(dc);
  SetTextAlign(dc, TA_BASELINE | TA_LEFT | TA_NOUPDATECP);
  i32 x = 5;
  // The same start as in DrawInfoBarFields, x = 5 and baseline 14, so the opaque text lands on the
  // line painted there. The noted separators do not change.
  DrawInfoPointAt(dc, &x, 14, where);
  RestoreDC(dc, saved);
  ReleaseDC(bar, dc);
}

namespace {

// What tells the two bars apart: which bar's menu a press opens and how it paints.
struct BarKind {
  i32 inMessageBar;
  void (*paint)(HDC dc, RECT area);
};

const BarKind kInfoBar = {0, PaintInfoBar};
const BarKind kMessageBar = {1, PaintMessageBar};

}  // namespace

// Both bars: paint (nothing during a size-move) and a press opens the field's menu.
static LRESULT HandleBarMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, const BarKind& bar) {
  switch (message) {
    case WM_PAINT: {
      if (gMainWindowFlags.inSizeMove) {
        // Without this the update region would remain and Windows would keep sending WM_PAINT.
        ValidateRect(window, nullptr);  // painted again once the move ends
        NoteSkippedChildPaint();
        return 0;
      }
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(window, &ps);
      RECT area;
      GetClientRect(window, &area);
      bar.paint(dc, area);
      EndPaint(window, &ps);
      return 0;
    }
    case WM_LBUTTONDOWN: PopBarMenu(window, bar.inMessageBar, lParam); return 0;
    default: break;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

// A window procedure has no argument for the kind of bar, so each class gets its own thin wrapper.
LRESULT CALLBACK InfoWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return HandleBarMessage(window, message, wParam, lParam, kInfoBar);
}

LRESULT CALLBACK MessageWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return HandleBarMessage(window, message, wParam, lParam, kMessageBar);
}
