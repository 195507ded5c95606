/*
 * Supplies the window classes for the dialog's tabs and for the frame with a gap in its top edge.
 * A tab turns a mouse press into a WM_COMMAND to its parent; the dialog answers with
 * ClickPreferencesTab, which changes the shared current tab and invalidates the old and new tabs,
 * and their painting picks a bitmap from that state. ResetPreferencesTabs must run before each
 * opening, or the tabs would show the state of the last one.
 */
#include "shell/preferences/preferences_tabs.h"

#include "render/boxes/box_frame.h"

namespace {

const char kTabClass[] = "PreferencesTab";
const char kFrameClass[] = "OpenTopFrame";

i16 gCurrentTab = kFirstPreferencesPage;
// The tab whose next paint uses the clicked bitmap, or 0 for none; that paint clears it.
i16 gJustClicked = 0;

void InvalidateTab(HWND dialog, i16 tab) {
  HWND w = GetDlgItem(dialog, tab);
  if (w) InvalidateRect(w, nullptr, FALSE);
}

LRESULT CALLBACK TabProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(window, &ps);
      RECT client;
      GetClientRect(window, &client);
      // The control ID is the tab's number, which lets one window procedure serve all tabs.
      DrawPreferencesTab(dc, client, (i16)GetDlgCtrlID(window));
      EndPaint(window, &ps);
      return 0;
    }
    // Claims the erase as done, because painting fills the whole client area; a separate erase
    // would only flicker.
    case WM_ERASEBKGND: return 1;
    case WM_LBUTTONDOWN:
    // With CS_DBLCLKS the second of two quick presses arrives as a double click, so it must count
    // as a click too.
    case WM_LBUTTONDBLCLK:
      if (IsWindowEnabled(window))
        SendMessageA(GetParent(window), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(window), BN_CLICKED), (LPARAM)window);
      return 0;
    default: return DefWindowProcA(window, message, wParam, lParam);
  }
}

LRESULT CALLBACK FrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NCHITTEST: return HTTRANSPARENT;  // the controls inside take their own clicks
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(window, &ps);
      RECT r;
      GetClientRect(window, &r);
      i32 gapLeft, gapRight;
      OpenTopFrameGap(r, &gapLeft, &gapRight);
      HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
      HGDIOBJ old = SelectObject(dc, pen);
      // One open line from the left end of the gap, round the left, bottom and right sides, to its
      // right end. The client's right and bottom lie just outside the window, hence the - 1.
      POINT edge[] = {{gapLeft, r.top},     {r.left, r.top},  {r.left, r.bottom - 1}, {r.right - 1, r.bottom - 1},
                      {r.right - 1, r.top}, {gapRight, r.top}};
      Polyline(dc, edge, 6);
      // The pen must leave the DC before it can be deleted.
      SelectObject(dc, old);
      DeleteObject(pen);
      EndPaint(window, &ps);
      return 0;
    }
    default: return DefWindowProcA(window, message, wParam, lParam);
  }
}

void RegisterControl(const char* name, WNDPROC proc, UINT style) {
  WNDCLASSA wc = {};
  // A class stays registered after the dialog closes, so later openings stop here.
  if (GetClassInfoA(GetModuleHandleA(nullptr), name, &wc)) return;
  wc.style = style;
  wc.lpfnWndProc = proc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.lpszClassName = name;
  RegisterClassA(&wc);
}

}  // namespace

i32 RegisterPreferencesControls() {
  RegisterControl(kTabClass, TabProc, CS_DBLCLKS);
  // The outline depends on the window's size, so any change of width or height repaints all of it.
  RegisterControl(kFrameClass, FrameProc, CS_HREDRAW | CS_VREDRAW);
  return 1;
}

void ResetPreferencesTabs(i16 current) {
  gCurrentTab = current;
  gJustClicked = 0;
}

i16 CurrentPreferencesTab() { return gCurrentTab; }

void ClickPreferencesTab(HWND dialog, i16 tab) {
  // A click on the tab already in front changes nothing and does not bring up the clicked bitmap.
  if (tab == gCurrentTab) return;
  InvalidateTab(dialog, gCurrentTab);
  gCurrentTab = tab;
  gJustClicked = tab;
  InvalidateTab(dialog, tab);
}

i16 TabBitmapNumber(i16 tab, i16 current, i16 justClicked) {
  // The bitmaps come in three runs, each in tab order. With pages starting at 9, current tab 11
  // has offset 2 and takes the third bitmap of the current or clicked run.
  const i16 offset = (i16)(tab - kFirstPreferencesPage);
  if (tab != current) return (i16)(kPrefsBackgroundTabBitmap + offset);
  return (i16)((tab == justClicked ? kPrefsBackgroundTabClickedBitmap : kPrefsBackgroundTabCurrentBitmap) + offset);
}

void DrawPreferencesTab(HDC dc, const RECT& client, i16 tab) {
  RECT band = client;
  // The picture sits at the bottom of the control, whatever its height.
  band.top = client.bottom - kTabPictureHeight;
  HBRUSH brush = CreateSolidBrush(GetBoxBackColor());
  FillRect(dc, &client, brush);
  DeleteObject(brush);
  i16 number = TabBitmapNumber(tab, gCurrentTab, gJustClicked);
  // Cleared only after the number is chosen, so the clicked bitmap lasts for one paint and the
  // next shows the current one.
  if (tab == gJustClicked) gJustClicked = 0;
  HBITMAP bitmap = LoadBitmapA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(number));
  if (bitmap) {
    HDC source = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(source, bitmap);
    BITMAP info;
    GetObjectA(bitmap, sizeof info, &info);
    // SRCAND lets white pixels of the bitmap show the background colour filled in above, while
    // black ones stay black.
    BitBlt(dc, band.left, band.top, info.bmWidth, info.bmHeight, source, 0, 0, SRCAND);
    SelectObject(source, old);
    DeleteDC(source);
    DeleteObject(bitmap);
  }
  HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
  MoveToEx(dc, client.left + kTabLineStart, client.bottom - 2, nullptr);
  LineTo(dc, client.right, client.bottom - 2);
  SelectObject(dc, oldPen);
}

void OpenTopFrameGap(const RECT& r, i32* gapLeft, i32* gapRight) {
  // The gap runs from 5 pixels inside the left edge to three quarters of the width: for 0 to 200,
  // from 5 to 150. In a frame only 4 wide the right end would be 3, so it is raised to 5 and the
  // gap closes.
  i32 width = r.right - r.left;
  *gapLeft = r.left + 5;
  *gapRight = r.right - width / 4;
  if (*gapRight < *gapLeft) *gapRight = *gapLeft;
}
