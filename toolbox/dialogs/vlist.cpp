/*
 * Draws and runs a scrolling list of fixed-height rows as a window class of its own, with a scroll
 * bar as its child. A list's state sits in a VListRec that the caller provides; VLNew ties it to
 * the window and VListProc finds it again for each message. The record holds no row contents:
 * DrawRows calls the caller's drawRow with an index, and NotifyParent tells the parent about
 * selections. Row positions are computed from firstRow, so a scroll changes the record first and
 * draws afterwards. The functions at the end do the arithmetic without touching a window.
 */
#include "toolbox/dialogs/vlist.h"

#include "toolbox/dialogs/dialog_items.h"
#include "toolbox/drawing/draw_shapes.h"
#include "toolbox/drawing/drawing_port.h"
#include "toolbox/drawing/port_fonts.h"
#include "toolbox/drawing/port_pens.h"
#include "toolbox/glue/shell_hooks.h"
#include "toolbox/glue/system_glue.h"

const char kVListClassName[] = "VList";

namespace {

bool gClassRegistered = false;

i32 ScrollBarWidth() { return GetSystemMetrics(SM_CXVSCROLL); }

i32 ClampMax(i32 value) { return value < 0 ? 0 : value; }

// Row r occupies left + 1 to right - scroll-bar width, from top + 1 + 18 i.
Rect RowRect(const VListRec* list, i32 row) {
  // With a row height of 18, firstRow 10 and the list's top at 0, row 12 gives i = 2 and spans 37
  // to 55. Nothing is cut at the list's edges here; DrawRows clips instead.
  i32 i = row - list->firstRow;
  Rect r;
  r.left = (i16)(list->rect.left + 1);
  r.right = (i16)(list->rect.right - ScrollBarWidth());
  r.top = (i16)(list->rect.top + 1 + list->rowHeight * i);
  r.bottom = (i16)(r.top + list->rowHeight);
  return r;
}

// The part that rows may paint: inside the one-pixel frame and left of the scroll bar.
Rect ListArea(const VListRec* list) {
  Rect area = list->rect;
  area.left = (i16)(area.left + 1);
  area.top = (i16)(area.top + 1);
  area.bottom = (i16)(area.bottom - 1);
  area.right = (i16)(area.right - ScrollBarWidth());
  return area;
}

// Works from rowCount and visibleRows, which must be up to date: 30 rows with 10 visible give a
// scrollMax of 20. It pulls scrollPos back into range but leaves firstRow alone, so callers keep
// the two in step.
void UpdateScrollBar(VListRec* list) {
  list->scrollMax = ClampMax(list->rowCount - list->visibleRows);
  if (list->scrollPos > list->scrollMax) list->scrollPos = list->scrollMax;
  if (!list->scrollBar) return;
  // The bar works in capped units for long lists, and VLScrollBarValue converts the position to
  // the same units.
  i32 barMax = list->scrollMax > kVListScrollCap ? kVListScrollCap : list->scrollMax;
  // No redraw here; the SetScrollPos that follows redraws the bar once for both changes.
  SetScrollRange(list->scrollBar, SB_CTL, 0, barMax, FALSE);
  SetScrollPos(list->scrollBar, SB_CTL, VLScrollBarValue(list->scrollPos, list->scrollMax), TRUE);
  EnableWindow(list->scrollBar, list->rowCount > list->visibleRows ? TRUE : FALSE);
}

// Paints into the current port, so the list's window must have been made the port before the call.
void EraseArea(const Rect* r) {
  HDC dc = QDCurrentDC();
  if (!dc) return;
  RECT w;
  RectToWinRect(r, &w);
  FillRect(dc, &w, (HBRUSH)GetStockObject(WHITE_BRUSH));
}

// Draws the rows from..to (visible indexes cut at the last row).
void DrawRows(VListRec* list, i32 from, i32 to) {
  if (!list->list || !IsWindowVisible(list->list)) return;
  GrafPtr saved = nullptr;
  // The caller may be in the middle of drawing elsewhere, so its port is put back at the end.
  QDGetPort(&saved);
  QDSetPort(list->list);
  HDC dc = QDCurrentDC();
  Rect area = ListArea(list);
  RECT clip;
  RectToWinRect(&area, &clip);
  HRGN region = CreateRectRgnIndirect(&clip);
  // Clipping keeps a row that is only partly visible at the bottom off the frame. The DC takes a
  // copy of the region, so deleting the region later is up to this function.
  if (dc) SelectClipRgn(dc, region);
  i32 last = list->rowCount - 1;
  i32 end = to < last ? to : last;
  HWND parent = GetParent(list->list);
  for (i32 row = from; row <= end; row++) {
    Rect r = RowRect(list, row);
    EraseArea(&r);
    bool selected = row == list->selectedRow;
    if (selected) {
      Rect lit = r;
      // The callback gets a copy of the row's rectangle that it may change: what is left of it is
      // filled with the highlight colour, and an empty one turns the fill off.
      if (list->highlight) list->highlight(list->list, &lit, row);
      if (lit.left < lit.right && dc) {
        RECT w;
        RectToWinRect(&lit, &w);
        FillRect(dc, &w, GetSysColorBrush(COLOR_HIGHLIGHT));
      }
    }
    QDMoveTo((i16)(r.left + 4), (i16)(r.bottom - 5));
    QDTextMode(TRANSPARENT);
    // The text colour is saved for each row and put back after drawRow, so neither the highlight
    // colour nor one set by the callback stays in the port.
    u32 before = 0;
    QDGetForeColor(&before);
    u32 color = GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
    QDRGBForeColor(&color);
    // The callback is given the parent window, not the list, while the port is the list's.
    if (list->drawRow) list->drawRow(parent, &r, row);
    QDRGBForeColor(&before);
  }
  // Blanks the space under a short list. With 3 rows and 10 visible, drawing reaches row 2 and
  // everything from the top of row 3 down is erased. In an empty list last is -1, the loop does
  // nothing and the whole area is erased from row 0 on.
  if (end == last && end < list->firstRow + list->visibleRows - 1) {
    Rect below = area;
    below.top = (i16)(RowRect(list, last + 1).top);
    if (below.top < below.bottom) EraseArea(&below);
  }
  if (dc) SelectClipRgn(dc, nullptr);
  DeleteObject(region);
  QDSetPort(saved);
}

void DrawVisible(VListRec* list) { DrawRows(list, list->firstRow, list->firstRow + list->visibleRows - 1); }

bool IsVisibleRow(const VListRec* list, i32 row) {
  return row >= list->firstRow && row < list->firstRow + list->visibleRows && row < list->rowCount;
}

void Unhighlight(VListRec* list) {
  i32 old = list->selectedRow;
  // Cleared before drawing, because DrawRows highlights whichever row selectedRow names.
  list->selectedRow = -1;
  if (old >= 0 && IsVisibleRow(list, old)) DrawRows(list, old, old);
}

// Scrolls by n rows: n > 0 shows earlier rows.
void ScrollRows(VListRec* list, i32 n) {
  // Cut to what the list allows, so at either end n becomes 0 and nothing is redrawn.
  n = VLLimitScroll(list, n);
  if (n == 0) return;
  list->firstRow -= n;
  list->scrollPos = list->firstRow;
  UpdateScrollBar(list);
  if (!list->list || !IsWindowVisible(list->list)) return;
  Rect area = ListArea(list);
  RECT w;
  RectToWinRect(&area, &w);
  // Moves the pixels that stay visible; a positive n moves them down. Only the uncovered rows need
  // drawing, and firstRow already has its new value for that.
  ScrollWindowEx(list->list, 0, kVListRowHeight * n, &w, &w, nullptr, nullptr, 0);
  if (n > 0) {
    DrawRows(list, list->firstRow, list->firstRow + n - 1);
  } else {
    // With 10 rows visible, n = -3 takes firstRow from 0 to 3: shown is 13, fresh is 3, the band
    // starts 7 rows down and rows 10 to 12 are drawn.
    i32 shown = list->firstRow + list->visibleRows;
    i32 fresh = -n;
    if (fresh > list->visibleRows) fresh = list->visibleRows;
    // The band uncovered at the bottom.
    Rect band = area;
    band.top = (i16)(area.top + kVListRowHeight * (list->visibleRows - fresh));
    GrafPtr saved = nullptr;
    QDGetPort(&saved);
    QDSetPort(list->list);
    EraseArea(&band);
    QDSetPort(saved);
    DrawRows(list, shown - fresh, shown - 1);
  }
  // The rows are already on the screen, so the pending update is dropped and no second drawing
  // follows through WM_PAINT.
  ValidateRect(list->list, nullptr);
}

// Limits first by the stored scrollMax, which must therefore be current, and redraws all visible
// rows instead of moving pixels.
void ScrollTo(VListRec* list, i32 first) {
  if (first < 0) first = 0;
  if (first > list->scrollMax) first = list->scrollMax;
  list->firstRow = first;
  list->scrollPos = first;
  UpdateScrollBar(list);
  DrawVisible(list);
}

// Sent, not posted: the parent has dealt with the notice before this returns, and can read the
// record, clickMessage included, while it does.
void NotifyParent(VListRec* list) {
  HWND parent = GetParent(list->list);
  int id = GetDlgCtrlID(list->list);
  SendMessageA(parent, WM_COMMAND, MAKEWPARAM(id, kVListSelectionNotice), (LPARAM)list->list);
}

// The frame lies outside the list, on the parent's surface, so it is drawn with the parent's DC in
// the parent's coordinates. Two nested one-pixel frames make it two pixels wide; losing the focus
// paints the same frames in light grey.
void DrawFocusFrame(HWND list, bool focused) {
  HWND parent = GetParent(list);
  if (!parent) return;
  RECT r;
  GetWindowRect(list, &r);
  MapWindowPoints(HWND_DESKTOP, parent, (POINT*)&r, 2);
  if (r.top < 0 || r.left < 0) return;
  HDC dc = GetDC(parent);
  HBRUSH brush = (HBRUSH)GetStockObject(focused ? GRAY_BRUSH : LTGRAY_BRUSH);
  for (int out = 1; out <= 2; out++) {
    RECT frame = {r.left - out, r.top - out, r.right + out, r.bottom + out};
    FrameRect(dc, &frame, brush);
  }
  ReleaseDC(parent, dc);
}

// Keys do nothing without a selection. A known key notifies the parent even when the row stays the
// same, such as Up on row 0. VLAutoScroll comes after VLSetSelect because it works from the new
// selection.
void HandleKey(VListRec* list, UINT key) {
  if (list->selectedRow < 0) return;
  i32 target = VLKeyTarget(list, key);
  if (target < 0) return;
  if (target != list->selectedRow) VLSetSelect(target, list);
  VLAutoScroll(list);
  NotifyParent(list);
}

// Follows the mouse while the button is down, autoscrolling past the ends.
void TrackClick(VListRec* list, POINT pt) {
  SetFocus(list->list);
  SetCapture(list->list);
  bool first = true;
  do {
    // The first pass uses the point of the click itself, so even a very short click selects its
    // row; later passes ask for the cursor's position.
    if (!first) {
      GetCursorPos(&pt);
      ScreenToClient(list->list, &pt);
    }
    first = false;
    Rect area = ListArea(list);
    if (pt.y < area.top) {
      if (list->firstRow > 0) {
        // Scroll first, then select: firstRow is then the row that has just appeared. The bottom
        // edge works the same way with the last visible row.
        ScrollRows(list, 1);
        VLSetSelect(list->firstRow, list);
      } else {
        VLSetSelect(0, list);
      }
    } else if (pt.y >= area.bottom) {
      if (list->firstRow + list->visibleRows < list->rowCount) {
        ScrollRows(list, -1);
        VLSetSelect(list->firstRow + list->visibleRows - 1, list);
      } else {
        VLSetSelect(list->rowCount - 1, list);
      }
    } else {
      // With the area's top at 1 and rows of 18, a y of 40 gives (40 - 1) / 18 = 2, the third
      // visible row. A point below the last row clears the selection.
      i32 row = list->firstRow + (pt.y - area.top) / kVListRowHeight;
      if (row < list->rowCount) {
        VLSetSelect(row, list);
      } else {
        VLSetSelect(-1, list);
      }
    }
  } while (GetAsyncKeyState(GetSystemMetrics(SM_SWAPBUTTON) ? VK_RBUTTON : VK_LBUTTON) < 0);
  ReleaseCapture();
}

LRESULT CALLBACK VListProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  VListRec* list = VLFromWindow(window);
  // Before VLNew has tied a record to the window, and after VLDispose has cut it loose, messages
  // get the default handling.
  if (!list) return DefWindowProcA(window, message, wParam, lParam);
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(window, &paint);
      RECT client;
      GetClientRect(window, &client);
      FrameRect(dc, &client, (HBRUSH)GetStockObject(GRAY_BRUSH));
      EndPaint(window, &paint);
      // Drawn after EndPaint through the list's own port, so all visible rows are redrawn and not
      // just the damaged part.
      DrawVisible(list);
      if (GetFocus() == window) DrawFocusFrame(window, true);
      return 0;
    }
    case WM_SETFOCUS: DrawFocusFrame(window, true); return 0;
    case WM_KILLFOCUS: DrawFocusFrame(window, false); return 0;
    // Without this the dialog manager would keep the arrow keys for moving between controls.
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_KEYDOWN: HandleKey(list, (UINT)wParam); return 0;
    case WM_CHAR:
      // The parent sees the character first and may move the selection; the notice that follows
      // then finds the result.
      SendMessageA(GetParent(window), WM_CHAR, wParam, lParam);
      NotifyParent(list);
      return 0;
    case WM_VSCROLL: {
      SetFocus(window);
      switch (LOWORD(wParam)) {
        case SB_LINEUP: ScrollRows(list, 1); break;
        case SB_LINEDOWN: ScrollRows(list, -1); break;
        // One row less than a page, so a row from the old view stays visible.
        case SB_PAGEUP: ScrollRows(list, list->visibleRows - 1); break;
        case SB_PAGEDOWN: ScrollRows(list, 1 - list->visibleRows); break;
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK: ScrollTo(list, VLPositionFromThumb(HIWORD(wParam), list->scrollMax)); break;
        default: break;
      }
      return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      POINT pt = {(short)LOWORD(lParam), (short)HIWORD(lParam)};
      // Returns only when the button is up, so the parent hears of the click after the selection
      // is final.
      TrackClick(list, pt);
      HWND parent = GetParent(window);
      POINT inParent = pt;
      MapWindowPoints(window, parent, &inParent, 1);
      // The parent gets the click first, in its own coordinates and at the point where it began.
      // Only if it answers 0 does the ordinary notice follow, with clickMessage telling a double
      // click from a single one during that call.
      LRESULT handled = SendMessageA(parent, message, wParam, MAKELPARAM(inParent.x, inParent.y));
      if (!handled) {
        list->clickMessage = (i32)message;
        NotifyParent(list);
        list->clickMessage = 0;
      }
      return 0;
    }
    case WM_SETCURSOR:
      if (GetParent(window) == GetMainWindow() && GetMainWindow()) {
        InitCursor();
        return TRUE;
      }
      return DefWindowProcA(window, message, wParam, lParam);
    default: return DefWindowProcA(window, message, wParam, lParam);
  }
}

}  // namespace

// A dialog template that uses the class needs this call before the dialog is created; the one in
// VLNew comes too late for that. A failed registration beeps and leaves the flag clear, so the
// next call tries again, and the result is 1 either way.
i32 RegisterToolboxClasses() {
  if (gClassRegistered) return 1;
  WNDCLASSA wc = {};
  // CS_DBLCLKS is what makes Windows send WM_LBUTTONDBLCLK to the list.
  wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = VListProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = (HBRUSH)GetStockObject(WHITE_BRUSH);
  wc.lpszClassName = kVListClassName;
  if (!RegisterClassA(&wc)) {
    SysBeep(1);
  } else {
    gClassRegistered = true;
  }
  return 1;
}

VListRec* VLFromWindow(HWND list) {
  char cls[16];
  // The class is checked first, because another kind of window may keep something other than a
  // VListRec in its reference value.
  if (!list || !GetClassNameA(list, cls, sizeof cls) || lstrcmpiA(cls, kVListClassName) != 0) return nullptr;
  return (VListRec*)GetWRefCon(list);
}

// Takes an existing control when item is non-zero, otherwise creates a window from box. The result
// is 0 in either case, so success shows in list->list, which is null when there is no window. The
// windows keep the pointer, so the record must outlive its use by them, until VLDispose.
i32 VLNew(HWND parent, i16 item, const Rect* box, i32 rowCount, VListDrawProc drawRow, VListRec* list) {
  RegisterToolboxClasses();
  *list = VListRec();
  SetWRefCon(parent, (LONG_PTR)list);
  list->rowCount = rowCount;
  list->drawRow = drawRow;
  list->rowHeight = kVListRowHeight;
  HWND window = nullptr;
  if (item) {
    window = GetDlgItem(parent, item);
  } else if (box) {
    window = CreateWindowA(kVListClassName, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, box->left, box->top,
                           box->right - box->left, box->bottom - box->top, parent, nullptr, GetModuleHandleA(nullptr),
                           nullptr);
  }
  list->list = window;
  if (!window) return 0;
  RECT client;
  GetClientRect(window, &client);
  i32 height = client.bottom - client.top;
  if (item) {
    list->visibleRows = height / kVListRowHeight;
    RECT frame;
    GetWindowRect(window, &frame);
    MapWindowPoints(HWND_DESKTOP, parent, (POINT*)&frame, 2);
    // A control is fitted to whole rows: a client height of 100 holds 5 rows of 18 and becomes 92,
    // with 2 pixels for the frame. The height of the control's borders is added back for
    // SetWindowPos.
    i32 newHeight = kVListRowHeight * list->visibleRows + 2;
    SetWindowPos(window, nullptr, 0, 0, frame.right - frame.left, newHeight + (frame.bottom - frame.top - height),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    GetClientRect(window, &client);
  } else {
    // A created window keeps its size and counts a partly visible last row: a height of 100 gives
    // 6.
    list->visibleRows = (height + kVListRowHeight - 1) / kVListRowHeight;
  }
  WinRectToRect(&client, &list->rect);
  list->scrollBar = CreateWindowA("SCROLLBAR", "", WS_CHILD | WS_VISIBLE | SBS_VERT, client.right - ScrollBarWidth(), 0,
                                  ScrollBarWidth(), client.bottom, window, nullptr, GetModuleHandleA(nullptr), nullptr);
  list->scrollPos = 0;
  list->selectedRow = rowCount > 0 ? 0 : -1;
  UpdateScrollBar(list);
  // Only now does VListProc start to use the record, when the rectangle, the counts and the scroll
  // bar are ready.
  SetWRefCon(window, (LONG_PTR)list);
  DrawVisible(list);
  return 0;
}

// Cuts the ties from the list and its parent to the record, so it must run while the windows still
// exist and before the record goes. It does not destroy the window.
void VLDispose(VListRec* list) {
  if (!list || !list->list) return;
  SetWRefCon(list->list, 0);
  HWND parent = GetParent(list->list);
  if (parent) SetWRefCon(parent, 0);
}

void VLUpdate(VListRec* list) { DrawVisible(list); }

void VLDrawSelection(VListRec* list) {
  if (list->selectedRow >= 0 && IsVisibleRow(list, list->selectedRow)) {
    DrawRows(list, list->selectedRow, list->selectedRow);
  }
}

// -1 clears the selection; a row outside the list changes nothing. It neither scrolls nor
// notifies, which callers do with VLAutoScroll and NotifyParent.
void VLSetSelect(i32 row, VListRec* list) {
  if (row < -1 || row >= list->rowCount) return;
  Unhighlight(list);
  list->selectedRow = row;
  VLDrawSelection(list);
}

i32 VLGetSelect(i32* row, VListRec* list) {
  if (row) *row = list->selectedRow;
  return list->selectedRow >= 0 ? 1 : 0;
}

// Checks the selection against the caller's own count, so the result can index data that is
// shorter than the list; -1 also covers a null list.
i32 VLSelectedRowBelow(const VListRec* list, i32 rowCount) {
  if (!list || list->selectedRow < 0 || list->selectedRow >= rowCount) return -1;
  return list->selectedRow;
}

void VLAutoScroll(VListRec* list) {
  i32 first = VLAutoScrollFirst(list);
  if (first == list->firstRow) return;
  ScrollTo(list, first);
}

i32 VLClick(Point where) { return 0; }

// Starts over at the top with the first row selected and redraws at once, so the caller's data
// must already match count.
void VLResetRows(VListRec* list, i32 count) {
  list->rowCount = count;
  list->firstRow = 0;
  list->scrollPos = 0;
  list->selectedRow = count > 0 ? 0 : -1;
  UpdateScrollBar(list);
  if (list->list) {
    GrafPtr saved = nullptr;
    QDGetPort(&saved);
    QDSetPort(list->list);
    Rect area = ListArea(list);
    EraseArea(&area);
    QDSetPort(saved);
  }
  DrawVisible(list);
}

void VLSetRowCount(VListRec* list, i32 count) {
  list->rowCount = count;
  list->selectedRow = count > 0 ? 0 : -1;
  // The view keeps its place only when rows remain below it: with firstRow 5 and 10 visible, a
  // count of 16 stays at 5 and 15 goes back to the top. Nothing but the scroll bar is redrawn.
  if (list->firstRow + list->visibleRows >= count) {
    list->firstRow = 0;
    list->scrollPos = 0;
  }
  UpdateScrollBar(list);
}

// The record knows only a count, so row plays no part; the caller removes the entry from its own
// data. The rows are repainted later by WM_PAINT, and the data must match the new count by then.
void VLDelRow(i32 row, VListRec* list) {
  if (list->rowCount <= 0) return;
  VLDeleteRowState(list);
  UpdateScrollBar(list);
  if (list->list) InvalidateRect(list->list, nullptr, TRUE);
}

// Raises the count and updates the bar; the selection stays and the rows are not redrawn.
void VLAddRow(i32 row, VListRec* list) {
  list->rowCount++;
  UpdateScrollBar(list);
}

void VLResize(VListRec* list, Point topLeft, Point bottomRight) {
  if (!list->list) return;
  i32 width = bottomRight.h - topLeft.h;
  i32 height = bottomRight.v - topLeft.v;
  list->visibleRows = height / kVListRowHeight;
  list->scrollMax = ClampMax(list->rowCount - list->visibleRows);
  // A taller list has a smaller scrollMax: with 30 rows, going from 10 to 15 visible moves
  // firstRow from 20 to 15, so no blank space opens at the end.
  if (list->firstRow > list->scrollMax) list->firstRow = list->scrollMax;
  list->scrollPos = list->firstRow;
  // Set before MoveWindow, which can repaint the list at once from this rectangle.
  list->rect = Rect{0, 0, (i16)height, (i16)width};
  MoveWindow(list->list, topLeft.h, topLeft.v, width, height, TRUE);
  if (list->scrollBar) MoveWindow(list->scrollBar, width - ScrollBarWidth(), 0, ScrollBarWidth(), height, TRUE);
  UpdateScrollBar(list);
  InvalidateRect(list->list, nullptr, TRUE);
}

// Does for the program what HandleKey does for the keyboard. The parent is notified even when row
// is out of range and the selection has not changed.
void VLSelectAndNotify(HWND window, i32 row) {
  VListRec* list = VLFromWindow(window);
  if (!list) return;
  VLSetSelect(row, list);
  VLAutoScroll(list);
  NotifyParent(list);
}

// Scales by multiplying before dividing, in 64 bits. With a scrollMax of twice the cap, position 7
// becomes 3, and VLPositionFromThumb turns 3 back into 6, so a thumb drag cannot reach each row of
// such a list.
i32 VLScrollBarValue(i32 position, i32 scrollMax) {
  if (scrollMax <= kVListScrollCap) return position;
  return (i32)((i64)position * kVListScrollCap / scrollMax);
}

i32 VLPositionFromThumb(i32 thumb, i32 scrollMax) {
  if (scrollMax <= kVListScrollCap) return thumb;
  // In 64 bits and multiplied first: the thumb at the bottom reaches the
  // last rows, and large lists do not overflow.
  return (i32)((i64)thumb * scrollMax / kVListScrollCap);
}

// Returns the part of n that can really be scrolled. With 30 rows, 10 visible and firstRow 18, n =
// -5 asks for 23, is held at 20 and comes back as -2.
i32 VLLimitScroll(const VListRec* list, i32 n) {
  i32 maxFirst = ClampMax(list->rowCount - list->visibleRows);
  i32 first = list->firstRow - n;
  if (first < 0) first = 0;
  if (first > maxFirst) first = list->firstRow > maxFirst ? list->firstRow : maxFirst;
  return list->firstRow - first;
}

// Keeps the view when the selection is visible, otherwise puts it near the middle: row 50 of 100
// with 10 visible gives 45, and row 98 gives 93, cut to 90.
i32 VLAutoScrollFirst(const VListRec* list) {
  i32 selected = list->selectedRow;
  if (selected >= list->firstRow && selected < list->firstRow + list->visibleRows) return list->firstRow;
  i32 first = selected - list->visibleRows / 2;
  i32 maxFirst = list->rowCount - list->visibleRows;
  if (first > maxFirst) first = maxFirst;
  // Must be the last limit, because maxFirst is negative when the list is shorter than its window.
  if (first < 0) first = 0;
  return first;
}

// Expects a selected row, which HandleKey makes sure of. Steps stop at the ends: Page Up from row
// 3 with 10 visible gives 0. -1 means the key is not one of the list's.
i32 VLKeyTarget(const VListRec* list, UINT key) {
  i32 selected = list->selectedRow;
  i32 last = list->rowCount - 1;
  switch (key) {
    case VK_HOME: return 0;
    case VK_END: return last;
    case VK_UP: return selected > 0 ? selected - 1 : selected;
    case VK_DOWN: return selected < last ? selected + 1 : selected;
    case VK_PRIOR: {
      i32 step = list->visibleRows < selected ? list->visibleRows : selected;
      return selected - step;
    }
    case VK_NEXT: {
      i32 below = last - selected;
      i32 step = list->visibleRows < below ? list->visibleRows : below;
      return selected + step;
    }
    default: return -1;
  }
}

// With 10 rows, 5 visible, firstRow 5 and row 9 selected, this leaves 9 rows, row 8 selected and
// firstRow 4. One step back is enough because one row goes at a time. Removing the only row leaves
// the selection at -1.
void VLDeleteRowState(VListRec* list) {
  if (list->rowCount <= 0) return;
  list->rowCount--;
  if (list->selectedRow >= list->rowCount) list->selectedRow = list->rowCount - 1;
  if (list->firstRow > 0 && list->rowCount - list->firstRow < list->visibleRows) list->firstRow--;
  list->scrollPos = list->firstRow;
  list->scrollMax = ClampMax(list->rowCount - list->visibleRows);
  if (list->scrollPos > list->scrollMax) list->scrollPos = list->scrollMax;
}
