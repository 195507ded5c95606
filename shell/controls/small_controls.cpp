/*
 * Paints small custom controls and passes mouse presses on to their dialogs. SymbolWindowProc
 * draws its character itself; the other procedures validate or fill the control and then call a
 * drawing function with the parent dialog. Controls that only paint share PaintThenHandOn, which a
 * PaintOnly record tells what to call. The one piece of shared state is the timer of GeoPICTProc,
 * started when its window is created and stopped when it is destroyed.
 */
#include "shell/controls/small_controls.h"

#include "render/text_metrics.h"
#include "shell/bars/bar_drawing.h"
#include "shell/georef/geo_reference_dialog.h"
#include "shell/objects/object_picture.h"
#include "shell/preferences/legend_picture.h"
#include "shell/boxes/box_commands.h"
#include "shell/boxes/box_geometry.h"
#include "shell/tools/tool_palette.h"
#include "shell/views/views_dialog.h"
#include "toolbox/drawing/port_fonts.h"

namespace {

// 0 while no timer runs. There is a single variable, so it serves one GeoPICTProc window at a
// time.
UINT_PTR gGeoTimer = 0;

void FillClient(HWND window, HDC dc) {
  RECT r;
  GetClientRect(window, &r);
  HBRUSH brush = CreateSolidBrush(BarBackgroundColor());
  FillRect(dc, &r, brush);
  DeleteObject(brush);
}

// Validates at once: these controls draw outside the paint, with their dialog as port.
void ValidateNow(HWND window) {
  // BeginPaint empties the update region; without this pair Windows would keep sending WM_PAINT.
  PAINTSTRUCT ps;
  BeginPaint(window, &ps);
  EndPaint(window, &ps);
}

void PaintBackground(HWND window) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window, &ps);
  FillClient(window, dc);
  EndPaint(window, &ps);
}

}  // namespace

// Integer division can leave a remainder at the right edge: for width 90 a cell is 22 wide, and an
// offset of 89 gives 89 / 22 = 4, which is brought back to 3. Widths under 4 are turned away
// first, since width / 4 would be 0 and the division would fail.
i32 PaletteCellAt(i32 x, i32 left, i32 width) {
  if (width < 4) return -1;
  i32 cell = (x - left) / (width / 4);
  return cell < 0 ? 0 : cell > 3 ? 3 : cell;
}

LRESULT CALLBACK SymbolWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_PAINT) return DefWindowProcA(window, message, wParam, lParam);
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window, &ps);
  FillClient(window, dc);
  RECT r;
  GetClientRect(window, &r);
  const char* face = SymbolFontName[0] ? SymbolFontName : kSymbolFontScreenFace;
  HFONT font = CreateFontA(24, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                           DEFAULT_QUALITY, DEFAULT_PITCH, face);
  HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
  char c = (char)GetWindowLongPtrA(window, kSymbolCodeSlot);
  SetBkMode(dc, TRANSPARENT);
  SetTextAlign(dc, TA_BASELINE | TA_LEFT);
  // With TA_BASELINE the y given is the baseline, here 6 pixels above the bottom edge, which
  // leaves room for descenders.
  TextOutA(dc, r.left, r.bottom - 6, &c, 1);
  // A font must be out of the device context before DeleteObject can free it. If CreateFontA
  // failed, the text was drawn in the context's current font and there is nothing to put back.
  if (old) SelectObject(dc, old);
  if (font) DeleteObject(font);
  EndPaint(window, &ps);
  return 0;
}

// How a control that only paints is painted: its background or an at-once
// validation, then its dialog draws the item.
struct PaintOnly {
  bool background = false;
  // Has to be set by the procedure that fills the record: PaintThenHandOn calls it without a null
  // test.
  void (*draw)(HWND dialog, i16 item) = nullptr;
  i16 item = 0;
};

static LRESULT PaintThenHandOn(HWND window, UINT message, WPARAM wParam, LPARAM lParam, const PaintOnly& how) {
  if (message != WM_PAINT) return DefWindowProcA(window, message, wParam, lParam);
  // Both branches come before the drawing, because each runs BeginPaint, which may erase the
  // window and with it anything drawn earlier.
  if (how.background)
    PaintBackground(window);
  else
    ValidateNow(window);
  how.draw(GetParent(window), how.item);
  return 0;
}

LRESULT CALLBACK MiniViewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  PaintOnly how;
  how.background = true;
  how.draw = DrawViewsMiniView;
  how.item = 7;
  return PaintThenHandOn(window, message, wParam, lParam, how);
}

LRESULT CALLBACK LegendPreviewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  PaintOnly how;
  how.background = true;
  how.draw = DrawLegendPreview;
  how.item = 505;
  return PaintThenHandOn(window, message, wParam, lParam, how);
}

LRESULT CALLBACK MiniPICTProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  PaintOnly how;
  how.draw = DrawObjectPicture;
  how.item = 23;
  return PaintThenHandOn(window, message, wParam, lParam, how);
}

LRESULT CALLBACK QuickScrollProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      ValidateNow(window);
      DrawGeoOverview(GetParent(window));
      return 0;
    case WM_LBUTTONDOWN: {
      HWND dialog = GetParent(window);
      // The casts to short keep the sign: LOWORD is unsigned, so a coordinate of -1 would
      // otherwise read as 65535.
      POINT p = {(short)LOWORD(lParam), (short)HIWORD(lParam)};
      MapWindowPoints(window, dialog, &p, 1);
      UpdateGeoOverviewFrame(dialog, 1);
      GeoOverviewClick(dialog, p);
      UpdateGeoOverviewFrame(dialog, 1);
      return 0;
    }
    default: return DefWindowProcA(window, message, wParam, lParam);
  }
}

LRESULT CALLBACK GeoPICTProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND dialog = GetParent(window);
  switch (message) {
    case WM_CREATE: gGeoTimer = SetTimer(window, 1, 250, nullptr); return 0;
    case WM_DESTROY:
      if (gGeoTimer) KillTimer(window, gGeoTimer);
      gGeoTimer = 0;
      return 0;
    case WM_TIMER:
      if (GetActiveWindow() == dialog) {
        UpdateGeoOverviewFrame(dialog, 0);
        SetGeoCursor(dialog);
      }
      return 0;
    // TRUE ends the message here; DefWindowProcA could put the class cursor back.
    case WM_SETCURSOR: SetGeoCursor(dialog); return TRUE;
    case WM_PAINT:
      ValidateNow(window);
      DrawGeoPicture(dialog);
      return 0;
    case WM_LBUTTONDOWN: {
      POINT p = {(short)LOWORD(lParam), (short)HIWORD(lParam)};
      MapWindowPoints(window, dialog, &p, 1);
      GeoPictureClick(dialog, p);
      return 0;
    }
    default: return DefWindowProcA(window, message, wParam, lParam);
  }
}

LRESULT CALLBACK GRPPalleteProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      ValidateNow(window);
      DrawGeoPalette(GetParent(window));
      return 0;
    case WM_LBUTTONDOWN: {
      RECT r;
      GetWindowRect(window, &r);
      POINT p = {(short)LOWORD(lParam), (short)HIWORD(lParam)};
      ClientToScreen(window, &p);
      // The press was turned into screen coordinates to match GetWindowRect. With left 400 and
      // width 80, a press at 450 gives 50 / 20 = cell 2, and the dialog gets item 23.
      i32 cell = PaletteCellAt(p.x, r.left, r.right - r.left);
      if (cell >= 0) GeoClick(GetParent(window), (i16)(21 + cell));
      return 0;
    }
    default: return DefWindowProcA(window, message, wParam, lParam);
  }
}
