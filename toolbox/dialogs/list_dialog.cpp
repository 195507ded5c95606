/*
 * Runs a modal dialog around one list, with its callbacks and live data in the single record
 * gState. ListDialog fills that record and blocks in DialogBoxParamA; WM_INITDIALOG then builds
 * the list, and ListDialogProc publishes each message as the current event before
 * HandleListDialogMessage acts on it. Keys, clicks and commands pass through HandleEvent
 * (type-ahead, hook, OK button), and item hits go on to the hit callback, whose non-zero answer
 * closes the dialog through EndList. Since a nested run overwrites gState, the outer dialog can go
 * on only after its saved state is put back.
 */
#include "toolbox/dialogs/list_dialog.h"

#include <cstring>

#include "resources/resource.h"
#include "toolbox/dialogs/answer_seam.h"
#include "toolbox/text/collation.h"
#include "toolbox/dialogs/dialog_items.h"
#include "toolbox/dialogs/dialog_runner.h"
#include "toolbox/drawing/drawing_port.h"
#include "toolbox/dialogs/escape_key.h"
#include "toolbox/dialogs/modal_depth.h"
#include "toolbox/drawing/port_fonts.h"

namespace {

ListDialogState gState;
char gTyped[kTypeAheadSize + 1];
// Time of the last letter or digit typed, also of one dropped because gTyped was full.
DWORD gLastKeyTime = 0;
const char kOldProcProperty[] = "VeldranListButtonProc";
// Kept on the window rather than in the state, so a nested list dialog
// leaves the data of the one below it alone.
const char kDataProperty[] = "VeldranListDialogData";

void EndList(HWND dialog, i16 item) {
  // The first ending wins: EndDialog only marks the dialog for closing, so further messages can
  // still arrive and must not change the out item.
  if (gState.ended) return;
  gState.ended = true;
  if (gState.outItem) *gState.outItem = item;
  NoteDialogEnded(dialog, gState.templateNumber, item);
  EndDialog(dialog, item);
}

// Adds the letter or digit to gTyped and selects the first row that does not collate before it, so
// the rows must be in collation order. A pause longer than the double-click time starts a new
// text; other characters neither extend it nor renew the time.
void TypeAhead(HWND dialog, const EventRecord* event) {
  char c = (char)event->wParam;
  if (!IsCharAlphaNumericA(c)) return;
  if (event->time - gLastKeyTime > GetDoubleClickTime()) gTyped[0] = 0;
  size_t n = strlen(gTyped);
  if (n < kTypeAheadSize) {
    gTyped[n] = c;
    gTyped[n + 1] = 0;
    // The last row is the fallback: with Anna, Berg and Dahl, "b" finds Berg, while "z" comes
    // after every row and selects Dahl. With no rows this is -1 and the selection is left alone.
    i32 found = gState.list.rowCount - 1;
    for (i32 row = 0; row < gState.list.rowCount; row++) {
      char text[256] = "";
      gState.rowText(dialog, row, text);
      if (CompareCollated(text, gTyped, (i16)(n + 1), 0) >= 0) {
        found = row;
        break;
      }
    }
    if (found >= 0) {
      VLSetSelect(found, &gState.list);
      VLAutoScroll(&gState.list);
    }
  }
  gLastKeyTime = event->time;
}

void HandleEvent(HWND dialog, const EventRecord* event, i16 item) {
  // Type-ahead runs before the hook, so the hook already finds the new letter in GetTypeAheadText.
  // A hook that consumes the event also skips the update of the OK button below.
  if (gState.rowText && event->message == WM_CHAR) TypeAhead(dialog, event);
  if (gState.hook && gState.hook(dialog, event, &item)) return;
  if (!gState.keepOK) EnableDialogItem(dialog, kDialogFirstItem, gState.list.selectedRow >= 0 ? 1 : 0);
}

void HandleCurrentEvent(HWND dialog, i16 item) {
  VLGetSelect(&gState.resultRow, &gState.list);
  HandleEvent(dialog, GetCurrentEvent(), item);
}

// The hit callback, then the empty event; false when the dialog ended.
bool Hit(HWND dialog, i16 item, i32 doubleClick) {
  gState.lastItem = item;
  if (gState.hit && gState.hit(dialog, &gState.list, item, &gState.resultRow, doubleClick)) {
    EndList(dialog, item);
    return false;
  }
  // An all-zero event has message 0, so it types nothing, but it lets the hook and the OK button
  // catch up with whatever the hit callback changed.
  EventRecord empty = {};
  HandleEvent(dialog, &empty, 0);
  return true;
}

// Esc comes as the system's Cancel command; the list's own Cancel is its
// third item.
void PressEscape(HWND dialog) {
  if (gState.outItem) *gState.outItem = kDialogThirdItem;
  gState.lastItem = IDCANCEL;
  // The callback cannot keep the dialog open here; its answer only decides whether the out item
  // becomes IDCANCEL or the third item.
  if (gState.hit && gState.hit(dialog, &gState.list, IDCANCEL, &gState.resultRow, 0)) {
    EndList(dialog, IDCANCEL);
    return;
  }
  EndList(dialog, kDialogThirdItem);
}

// Buttons drive the list while they have the focus.
LRESULT CALLBACK ListButtonProc(HWND button, UINT message, WPARAM wParam, LPARAM lParam) {
  WNDPROC old = (WNDPROC)GetPropA(button, kOldProcProperty);
  switch (message) {
    case WM_GETDLGCODE:
      // With Alt held the button gives its own answer, without asking for arrows and characters.
      if (GetKeyState(VK_MENU) < 0) break;
      return CallWindowProcA(old, button, message, wParam, lParam) | DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_KEYDOWN:
      switch (wParam) {
        case VK_PRIOR:
        case VK_NEXT:
        case VK_END:
        case VK_HOME:
        case VK_UP:
        case VK_DOWN:
          // Sent on to the list, so the selection can move while the focus stays on the button.
          // The button itself does not get these keys.
          if (gState.list.list) SendMessageA(gState.list.list, WM_KEYDOWN, wParam, lParam);
          return 0;
        default: break;
      }
      break;
    case WM_CHAR: {
      HWND dialog = GetParent(button);
      EventRecord event;
      // This message went to the button and not through ListDialogProc, so the event is built here
      // instead of being read from the current one.
      MakeEventRecord(&event, dialog, WM_CHAR, wParam, lParam);
      VLGetSelect(&gState.resultRow, &gState.list);
      HandleEvent(dialog, &event, 0);
      return 0;
    }
    case WM_NCDESTROY:
      // WM_NCDESTROY is the last message a window gets, so the old procedure and the property are
      // put back here; old was read before the property goes.
      SetWindowLongPtrA(button, GWLP_WNDPROC, (LONG_PTR)old);
      RemovePropA(button, kOldProcProperty);
      return CallWindowProcA(old, button, message, wParam, lParam);
    default: break;
  }
  return CallWindowProcA(old, button, message, wParam, lParam);
}

void SubclassButtons(HWND dialog) {
  for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    char cls[16];
    if (!GetClassNameA(child, cls, sizeof cls) || lstrcmpiA(cls, "Button") != 0) continue;
    LONG style = GetWindowLongA(child, GWL_STYLE) & BS_TYPEMASK;
    // Check boxes and radio buttons share the Button class and are subclassed too; a group box
    // takes no focus, so it needs no key handling.
    if (style == BS_GROUPBOX) continue;
    WNDPROC old = (WNDPROC)SetWindowLongPtrA(child, GWLP_WNDPROC, (LONG_PTR)ListButtonProc);
    SetPropA(child, kOldProcProperty, (HANDLE)old);
  }
}

// Tells whether a click, given in the dialog's coordinates, falls on the rows. A strip as wide as
// a vertical scroll bar is cut from the right: with a client width of 200 and a bar of 17, x from
// 0 to 182 counts.
bool ClickInList(HWND dialog, LPARAM lParam) {
  if (!gState.list.list) return false;
  POINT pt = {(short)LOWORD(lParam), (short)HIWORD(lParam)};
  MapWindowPoints(dialog, gState.list.list, &pt, 1);
  RECT client;
  GetClientRect(gState.list.list, &client);
  client.right -= GetSystemMetrics(SM_CXVSCROLL);
  return PtInRect(&client, pt) != 0;
}

INT_PTR HandleListDialogMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      // Set first, because ListDialogProc turns away messages of any window other than this one.
      gState.dialog = dialog;
      SetPropA(dialog, kDataProperty, (HANDLE)gState.data);
      BeginEscapeWatch(dialog);
      QDSetPort(dialog);
      CenterWindowOnScreen(dialog);
      HWND first = GetDlgItem(dialog, kDialogFirstItem);
      if (first) SetFocus(first);
      QDTextFont(3);
      QDTextSize(9);
      VLNew(dialog, gState.listItem, nullptr, gState.rowCount, gState.drawRow, &gState.list);
      SubclassButtons(dialog);
      if (gState.init) gState.init(dialog, &gState.list);
      ApplyParamText(dialog);
      // Runs after the init callback, so the OK button matches a row that init may have selected.
      HandleCurrentEvent(dialog, 0);
      SettleDialogFocus(dialog);
      BeginDialogSteps(dialog);
      // FALSE keeps the system from moving the focus that was set above.
      return FALSE;
    }
    case kDialogStepMessage: {
      i32 code = 0;
      if (!gState.ended && RunNextDialogStep(dialog, gState.templateNumber, &code)) EndList(dialog, (i16)code);
      return TRUE;
    }
    case kEscapeKeyMessage:
    case WM_CLOSE:
      if (!gState.ended) PressEscape(dialog);
      return TRUE;
    case kHelpKeyMessage:
      if (!gState.ended) OpenDialogHelp(dialog);
      return TRUE;
    case WM_CHAR: HandleCurrentEvent(dialog, 0); return TRUE;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      if (gState.ended || !ClickInList(dialog, lParam)) return FALSE;
      HandleCurrentEvent(dialog, gState.listItem);
      // A double click counts only when a row is selected, so one on empty space is passed on as a
      // single click.
      i32 doubleClick = message == WM_LBUTTONDBLCLK && gState.list.selectedRow >= 0 ? 1 : 0;
      Hit(dialog, gState.listItem, doubleClick);
      SetWindowLongPtrA(dialog, DWLP_MSGRESULT, 1);
      return TRUE;
    }
    case WM_COMMAND: {
      if (gState.ended) return TRUE;
      i16 item = (i16)LOWORD(wParam);
      WORD code = HIWORD(wParam);
      HWND control = (HWND)lParam;
      HandleCurrentEvent(dialog, item);
      if (!control) {
        // Esc arrives without a control handle. A real button numbered IDCANCEL brings its handle
        // and goes to Hit below like other buttons.
        if (item == IDCANCEL && code == 0) {
          PressEscape(dialog);
          return TRUE;
        }
        gState.lastItem = item;
        if (gState.hit && gState.hit(dialog, &gState.list, item, &gState.resultRow, 0)) EndList(dialog, item);
        return TRUE;
      }
      if (!IsHitNotification(code, control)) return TRUE;
      if (code == BN_CLICKED && IsHelpButton(control)) {
        OpenDialogHelp(dialog);
        return TRUE;
      }
      Hit(dialog, item, 0);
      return TRUE;
    }
    case WM_DRAWITEM:
    case WM_MEASUREITEM: return ForwardItemDrawing(dialog, message, wParam, lParam);
    case WM_DESTROY:
      EndEscapeWatch(dialog);
      VLDispose(&gState.list);
      RemovePropA(dialog, kDataProperty);
      QDSetPort(nullptr);
      return FALSE;
    default: return FALSE;
  }
}

// The message is the current event while it is handled; the messages sent
// to the dialog meanwhile (the notifications of a row selected by a click)
// give it back when they are done, so that the click's hooks still see the
// click.
INT_PTR CALLBACK ListDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  // While a nested list dialog runs, gState belongs to the inner window, so messages of the outer
  // one get the default handling instead of acting on the wrong list.
  if (message != WM_INITDIALOG && dialog != gState.dialog) return FALSE;
  const EventRecord outer = *GetCurrentEvent();
  SetCurrentEvent(dialog, message, wParam, lParam);
  INT_PTR result = HandleListDialogMessage(dialog, message, wParam, lParam);
  RestoreCurrentEvent(outer);
  return result;
}

}  // namespace

i32 ListDialog(const ListDialogSetup& setup) {
  const i16 templateNumber = setup.templateNumber;
  i16* const outItem = setup.outItem;
  RegisterToolboxClasses();
  GrafPtr savedPort = nullptr;
  QDGetPort(&savedPort);
  i32 previousResult = gState.resultRow;
  i16* previousOut = gState.outItem;
  // Setting up the new dialog may write through the same pointer, so the value is read before
  // that.
  i16 previousOutValue = previousOut ? *previousOut : -1;
  gState.init = setup.init;
  gState.rowText = setup.rowText;
  gState.hook = setup.hook;
  gState.drawRow = setup.drawRow;
  gState.hit = setup.hit;
  gState.keepOK = setup.keepOK;
  gState.listItem = setup.listItem;
  gState.outItem = outItem;
  gState.rowCount = setup.rowCount;
  gState.resultRow = -1;
  gState.lastItem = -1;
  gState.templateNumber = templateNumber;
  gState.dialog = nullptr;
  gState.data = setup.data;
  gState.ended = false;
  // If the dialog cannot be created, both the out item and the result row stay -1.
  if (outItem) *outItem = -1;
  PushDialogID(templateNumber);
  EnterModalStep();
  DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA((u16)templateNumber), GetActiveWindow(), ListDialogProc,
                  0);
  LeaveModalStep();
  PopDialogID();
  QDSetPort(savedPort);
  i32 result = gState.resultRow;
  gState.resultRow = previousResult;
  gState.outItem = previousOut;
  // The outer dialog's out item gets its value back, unless both dialogs share the variable; then
  // the inner answer stays.
  if (previousOut && previousOut != outItem) *previousOut = previousOutValue;
  return result;
}

// A plain copy: handles and pointers are shared, so it is of use only while the saved dialog's
// windows exist.
void SaveListDialogState(ListDialogState* state) { *state = gState; }

void RestoreListDialogState(const ListDialogState* state) {
  // This brings back the dialog handle too, which makes ListDialogProc accept the outer window's
  // messages again.
  gState = *state;
  // The list's windows keep the address of the record they belong to.
  if (gState.list.list && IsWindow(gState.list.list)) {
    SetWRefCon(gState.list.list, (LONG_PTR)&gState.list);
    SetWRefCon(GetParent(gState.list.list), (LONG_PTR)&gState.list);
  }
}

void* GetListDialogData(HWND dialog) { return dialog ? (void*)GetPropA(dialog, kDataProperty) : nullptr; }

// Points to the live buffer, which changes with the next key.
const char* GetTypeAheadText() { return gTyped; }
