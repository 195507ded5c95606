/*
 * Lets dialog callbacks read and change items named by a dialog window and an item number. The
 * number is looked up with GetDlgItem on each call, and a missing item is passed over or read as
 * empty, 0 or hidden. Texts go through GetIText and SetIText, number fields build on GetItemText
 * and SetItemText, and check boxes and scroll bars share GetCtlValue and SetCtlValue. Item
 * rectangles also depend on the current drawing port, which must be the dialog when they are read
 * and written back.
 */
#include "toolbox/dialogs/dialog_items.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "toolbox/text/decimal_text.h"
#include "toolbox/drawing/drawing_port.h"
#include "toolbox/dialogs/number_fields.h"
#include "toolbox/text/text_copy.h"

namespace {

bool IsScrollBar(HWND control) {
  char cls[16];
  if (!GetClassNameA(control, cls, sizeof cls)) return false;
  return lstrcmpiA(cls, "ScrollBar") == 0;
}

// The current port as a window, or null when it is a device context or none.
HWND PortWindow() {
  GrafPtr port = nullptr;
  QDGetPort(&port);
  if (!port || !IsWindowHandle(port)) return nullptr;
  return (HWND)port;
}

}  // namespace

void GetDItem(HWND dialog, i16 item, i16* kind, HWND* itemWindow, Rect* box) {
  if (kind) *kind = 0;
  HWND window = GetDlgItem(dialog, item);
  if (itemWindow) *itemWindow = window;
  if (!box) return;
  *box = Rect{0, 0, 0, 0};
  HWND port = PortWindow();
  if (!window || !port) return;
  RECT r;
  GetWindowRect(window, &r);
  // The RECT goes in as two points, so both corners change from screen to port coordinates: with
  // the port's client origin at (300, 200), a corner at (310, 220) becomes (10, 20).
  MapWindowPoints(HWND_DESKTOP, port, (POINT*)&r, 2);
  WinRectToRect(&r, box);
}

void SetDItem(HWND dialog, i16 item, i16 kind, HWND itemWindow, const Rect* box) {
  HWND window = GetDlgItem(dialog, item);
  if (!window || !box) return;
  // MoveWindow takes coordinates of the item's parent, while GetDItem answers in those of the
  // port. The two agree only when the dialog is the current port.
  MoveWindow(window, box->left, box->top, box->right - box->left, box->bottom - box->top, TRUE);
}

HWND GetItemWindow(HWND dialog, i16 item) { return GetDlgItem(dialog, item); }

Rect GetItemRect(HWND dialog, i16 item) {
  Rect box;
  GetDItem(dialog, item, nullptr, nullptr, &box);
  return box;
}

void SetItemRect(HWND dialog, i16 item, const Rect* box) { SetDItem(dialog, item, 0, nullptr, box); }

void InstallUserItem(HWND dialog, i16 item, void (*drawProc)(HWND, i16)) {
  // The item is put back at the rectangle it already has, and drawProc is not kept. Without a
  // window port the rectangle read here is empty, so the port must be set first.
  Rect box = GetItemRect(dialog, item);
  SetItemRect(dialog, item, &box);
}

HWND GetDialogItemWindow(HWND dialog, i16 item) { return GetDlgItem(dialog, item); }

void EnableDialogItem(HWND dialog, i16 item, i32 enable) {
  HWND window = GetDlgItem(dialog, item);
  if (!window) return;
  // Read before the change, since only a switch from disabled to enabled makes item 1 the default
  // button.
  bool wasEnabled = IsWindowEnabled(window) != 0;
  EnableWindow(window, enable ? TRUE : FALSE);
  if (item == 1 && enable && !wasEnabled) SendMessageA(dialog, DM_SETDEFID, 1, 0);
}

i32 IsDialogItemEnabled(HWND dialog, i16 item) {
  HWND window = GetDlgItem(dialog, item);
  return window && IsWindowEnabled(window) ? 1 : 0;
}

// IsWindowVisible also looks at the parents, so until the dialog itself is shown its items answer
// hidden, as a missing item does.
i32 IsDialogItemHidden(HWND dialog, i16 item) {
  HWND window = GetDlgItem(dialog, item);
  return window && IsWindowVisible(window) ? 0 : 1;
}

void ShowDItem(HWND dialog, i16 item) {
  HWND window = GetDlgItem(dialog, item);
  if (window) ShowWindow(window, SW_SHOW);
}

void HideDItem(HWND dialog, i16 item) {
  HWND window = GetDlgItem(dialog, item);
  if (window) ShowWindow(window, SW_HIDE);
}

void ShowHideItem(HWND dialog, i16 item, i32 show) {
  if (show) {
    ShowDItem(dialog, item);
  } else {
    HideDItem(dialog, item);
  }
}

void SelIText(HWND dialog, i16 item, i16 start, i16 end) {
  HWND window = GetDlgItem(dialog, item);
  if (!window) return;
  SetFocus(window);
  // The 16-bit ends are sign-extended, so start 0 with end -1 selects the whole text.
  SendMessageA(window, EM_SETSEL, (WPARAM)start, (LPARAM)end);
}

void DrawDialog(HWND window) {
  InvalidateRect(window, nullptr, TRUE);
  UpdateWindow(window);
}

void SetIText(HWND window, const char* text) {
  if (window) SetWindowTextA(window, text ? text : "");
}

void GetIText(HWND window, char* buffer) {
  // Emptied first, so a null window reads as an empty text. The buffer must hold 256 bytes.
  buffer[0] = 0;
  if (window) GetWindowTextA(window, buffer, 256);
}

void SetITextStr255(HWND window, StringPtr text) {
  PtoCstr(text);
  SetIText(window, (const char*)text);
  CtoPstr((char*)text);
}

void GetITextStr255(HWND window, StringPtr text) {
  GetIText(window, (char*)text);
  CtoPstr((char*)text);
}

void SetDialogItemCString(HWND dialog, i16 item, const char* text) { SetIText(GetDlgItem(dialog, item), text); }

void SetItemText(HWND dialog, i16 item, char* text) {
  // Through the length-prefixed form: a longer text of the caller's is cut
  // to 255 characters in place.
  CtoPstr(text);
  PtoCstr((StringPtr)text);
  SetIText(GetDlgItem(dialog, item), text);
}

char* GetItemText(HWND dialog, i16 item, char* buffer, i16 n) {
  char text[256];
  GetIText(GetDlgItem(dialog, item), text);
  i16 length = (i16)strlen(text);
  CopyNCharsTrimmed(buffer, text, n < length ? n : length);
  return buffer;
}

i32 SetItemTextIfChanged(HWND dialog, i16 item, char* text) {
  char shown[256];
  // GetItemText trims what it reads, so blanks around the shown text do not count as a change, but
  // a text passed in with such blanks is written each time.
  GetItemText(dialog, item, shown, 255);
  if (strcmp(shown, text) == 0) return 0;
  SetItemText(dialog, item, text);
  return 1;
}

void SetItemLong(HWND dialog, i16 item, i32 value) {
  char text[16];
  snprintf(text, sizeof text, "%ld", (long)value);
  SetItemText(dialog, item, text);
}

void SetItemFloat(HWND dialog, i16 item, float value, i16 decimals) {
  char format[16];
  char text[64];
  // The format is built first: 2 decimals give "%.2f", and 3.14159 becomes "3.14" before the local
  // separator goes in.
  snprintf(format, sizeof format, "%%.%df", (int)decimals);
  snprintf(text, sizeof text, format, (double)value);
  LocalizeDecimalPoints(text);
  SetItemText(dialog, item, text);
}

float GetItemFloat(HWND dialog, i16 item) {
  char text[256];
  GetItemText(dialog, item, text, 255);
  DelocalizeDecimalPoints(text);
  float value = 0;
  // sscanf stops at the first character that does not fit, so "12abc" gives 12.
  if (sscanf(text, "%f", &value) != 1) return 0;
  return value;
}

i32 ValidateNumberItem(HWND dialog, i16 item, i32 decimal) {
  char text[256];
  GetItemText(dialog, item, text, 255);
  if (!text[0]) return 0;
  i32 valid = decimal ? CheckDecimalField(text) : CheckIntegerField(text);
  // Only a cleaned text goes back: writing the same text again would tell
  // the dialog of a change, whose update step validates again, for ever.
  SetItemTextIfChanged(dialog, item, text);
  return valid;
}

i16 GetCtlValue(HWND control) {
  if (!control) return 0;
  if (IsScrollBar(control)) return (i16)GetScrollPos(control, SB_CTL);
  return (i16)SendMessageA(control, BM_GETCHECK, 0, 0);
}

void SetCtlValue(HWND control, i16 value) {
  if (!control) return;
  if (IsScrollBar(control)) SetScrollPos(control, SB_CTL, value, TRUE);
  SendMessageA(control, BM_SETCHECK, (WPARAM)value, 0);
}

i16 GetCtlMin(HWND scrollBar) {
  int low = 0, high = 0;
  GetScrollRange(scrollBar, SB_CTL, &low, &high);
  return (i16)low;
}

i16 GetCtlMax(HWND scrollBar) {
  int low = 0, high = 0;
  GetScrollRange(scrollBar, SB_CTL, &low, &high);
  return (i16)high;
}

// SetScrollRange takes both ends, so the other one is read back first. It passes through 16 bits,
// where a maximum of 40000 would turn into -25536, so both ends must stay within -32768 to 32767.
void SetCtlMin(HWND scrollBar, i16 value) { SetScrollRange(scrollBar, SB_CTL, value, GetCtlMax(scrollBar), FALSE); }

void SetCtlMax(HWND scrollBar, i16 value) { SetScrollRange(scrollBar, SB_CTL, GetCtlMin(scrollBar), value, FALSE); }

void ToggleItemValue(HWND dialog, i16 item) { SetItemValue(dialog, item, GetItemValue(dialog, item) == 0 ? 1 : 0); }

void SetItemValue(HWND dialog, i16 item, i16 value) { SetCtlValue(GetDlgItem(dialog, item), value); }

i16 GetItemValue(HWND dialog, i16 item) { return GetCtlValue(GetDlgItem(dialog, item)); }

void SetWRefCon(HWND window, LONG_PTR value) { SetWindowLongPtrA(window, GWLP_USERDATA, value); }

LONG_PTR GetWRefCon(HWND window) { return GetWindowLongPtrA(window, GWLP_USERDATA); }

void InitCursor() {
  HWND port = PortWindow();
  HCURSOR cursor = port ? (HCURSOR)GetClassLongPtrA(port, GCLP_HCURSOR) : nullptr;
  SetCursor(cursor ? cursor : LoadCursor(nullptr, IDC_ARROW));
}

// On a screen from 0 to 1920, a window 400 wide gets 960 + 0 - 200 = 760. Adding left and top
// allows for a screen that does not start at 0.
POINT CenteredOrigin(const RECT* screen, i32 width, i32 height) {
  POINT origin;
  origin.x = (screen->right - screen->left) / 2 + screen->left - width / 2;
  origin.y = (screen->bottom - screen->top) / 2 + screen->top - height / 2;
  return origin;
}

void CenterWindowOnScreen(HWND window) {
  RECT screen, r;
  GetWindowRect(GetDesktopWindow(), &screen);
  GetWindowRect(window, &r);
  i32 width = r.right - r.left;
  i32 height = r.bottom - r.top;
  POINT origin = CenteredOrigin(&screen, width, height);
  SetWindowPos(window, nullptr, origin.x, origin.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
