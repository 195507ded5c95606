/*
 * Runs modal dialogs and alerts through one window procedure that turns Windows messages into
 * calls of a dialog's init and hit callbacks. RunModalDialog and ShowAlert build a DialogFrame on
 * their own stack, which WM_INITDIALOG ties to the window as a property. Init runs first, a posted
 * message then brings the hit callback a call without an item, and commands and scrolling follow
 * until EndFrame fixes the result. A stack of template numbers and a current event record tell
 * other code which dialog is running and what message came last.
 */
#include "toolbox/dialogs/dialog_runner.h"

#include <cstring>

#include "resources/resource.h"
#include "toolbox/dialogs/abort_poll.h"
#include "toolbox/dialogs/answer_seam.h"
#include "toolbox/dialogs/dialog_help.h"
#include "toolbox/dialogs/dialog_items.h"
#include "toolbox/drawing/drawing_port.h"
#include "toolbox/dialogs/escape_key.h"
#include "toolbox/dialogs/modal_depth.h"
#include "toolbox/glue/event_record.h"
#include "toolbox/text/resource_strings.h"
#include "toolbox/glue/shell_hooks.h"
#include "toolbox/glue/system_glue.h"

namespace {

// One running dialog. Each dialog window keeps its own frame, so a message
// to an outer dialog while a nested one runs reaches the outer dialog's
// callbacks with the outer dialog's own data.
struct DialogFrame {
  i16 templateNumber;
  bool isAlert;
  void* data;
  DialogInitProc init;
  DialogHitProc hit;
  // Set by the first EndFrame. EndDialog only marks the dialog for closing, so messages can still
  // arrive, and this flag keeps them from the hit callback.
  bool ended;
};

const char kFrameProperty[] = "VeldranDialogFrame";

i32 gCallbackDepth = 0;
i16 gDialogIDStack[kDialogStackSize];
EventRecord gCurrentEvent;

DialogFrame* FrameOf(HWND dialog) { return (DialogFrame*)GetPropA(dialog, kFrameProperty); }

void EndFrame(HWND dialog, DialogFrame* frame, i32 code) {
  if (frame->ended) return;
  frame->ended = true;
  NoteDialogEnded(dialog, frame->templateNumber, code);
  EndDialog(dialog, code);
}

// Calls the hit callback; a result above 0 ends the dialog. true while the
// dialog goes on.
bool CallHit(HWND dialog, DialogFrame* frame, i32 itemWord, i32 extra) {
  // A hit callback may itself cause a message that ends the dialog and still return 0; this check
  // stops the calls that would follow.
  if (frame->ended) return false;
  if (!frame->hit) return true;
  i16 result = frame->hit(dialog, itemWord, extra, frame->data);
  if (result > 0) {
    EndFrame(dialog, frame, result);
    return false;
  }
  return true;
}

// The calls without an item around a control's hit: before it, so the
// dialog sees its items as they stand; after it, so it brings them up to
// date with what the hit changed.
bool CallHitBefore(HWND dialog, DialogFrame* frame) { return CallHit(dialog, frame, kNoItemHit, 0); }
bool CallHitAfter(HWND dialog, DialogFrame* frame) { return CallHit(dialog, frame, kNoItemHit, 0); }

// Ends the dialog with the cancel item's number, without asking the hit callback. When
// FindCancelItem gives 0 the dialog stays open.
void PressEscape(HWND dialog, DialogFrame* frame) {
  i16 item = FindCancelItem(dialog);
  if (item) EndFrame(dialog, frame, item);
}

void ForwardCommand(HWND dialog, DialogFrame* frame, WPARAM wParam, LPARAM lParam) {
  // The low word is the item and the high word the notification: item 5 losing the focus
  // (EN_KILLFOCUS, 0x0200) arrives as 0x02000005.
  i32 itemWord = (i32)(u32)wParam;
  WORD item = LOWORD(wParam);
  WORD code = HIWORD(wParam);
  HWND control = (HWND)lParam;
  if (!control) {
    if (code == 0 && item == IDCANCEL) {
      PressEscape(dialog, frame);
    } else {
      CallHit(dialog, frame, itemWord, 0);
    }
    return;
  }
  // Made for any notification of a control, even one that IsHitNotification then refuses. A click
  // on an ordinary button 5 thus gives three calls: no item, item 5, no item; the help button
  // gives only this first one.
  if (!CallHitBefore(dialog, frame)) return;
  if (code == BN_CLICKED && IsHelpButton(control)) {
    OpenDialogHelp(dialog);
    return;
  }
  if (!IsHitNotification(code, control)) return;
  if (CallHit(dialog, frame, itemWord, 0)) CallHitAfter(dialog, frame);
}

INT_PTR CALLBACK GenericDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  DialogFrame* frame = FrameOf(dialog);
  if (message == WM_INITDIALOG) {
    frame = (DialogFrame*)lParam;
    SetPropA(dialog, kFrameProperty, (HANDLE)frame);
    BeginEscapeWatch(dialog);
  }
  if (!frame) return FALSE;
  SetCurrentEvent(dialog, message, wParam, lParam);

  switch (message) {
    case WM_INITDIALOG: {
      // Set before init runs, because GetItemRect answers in the coordinates of the current port.
      QDSetPort(dialog);
      CenterWindowOnScreen(dialog);
      HWND first = GetDlgItem(dialog, kDialogFirstItem);
      if (first) SetFocus(first);
      if (!frame->isAlert && frame->init) {
        i16 result = frame->init(dialog, frame->data);
        // Any result but 0 ends the dialog here, negative ones too, while a hit callback ends it
        // only with a result above 0.
        if (result != 0) {
          // The dialog never shows, but its code still sees the call after
          // set-up before it ends.
          if (frame->hit) frame->hit(dialog, kNoItemHit, 0, frame->data);
          EndFrame(dialog, frame, result);
          return FALSE;
        }
      }
      ApplyParamText(dialog);
      SettleDialogFocus(dialog);
      PostMessageA(dialog, kAfterSetupMessage, 0, 0);
      // FALSE keeps Windows from moving the focus to its own first choice after it was settled
      // above.
      return FALSE;
    }
    case kAfterSetupMessage:
      if (!frame->isAlert) CallHit(dialog, frame, kNoItemHit, 0);
      if (!frame->ended) BeginDialogSteps(dialog);
      return TRUE;
    case kDialogStepMessage: {
      i32 code = 0;
      if (!frame->ended && RunNextDialogStep(dialog, frame->templateNumber, &code)) EndFrame(dialog, frame, code);
      return TRUE;
    }
    case kEscapeKeyMessage: PressEscape(dialog, frame); return TRUE;
    case kHelpKeyMessage:
      if (!frame->ended) OpenDialogHelp(dialog);
      return TRUE;
    case WM_CLOSE:
      // The close box is Esc, never the command of whatever item 2 is.
      PressEscape(dialog, frame);
      return TRUE;
    case WM_COMMAND:
      // Changes that init makes to its items can send notifications too; while the dialog is still
      // hidden they are dropped.
      if (!IsWindowVisible(dialog) || frame->ended) return FALSE;
      if (frame->isAlert) {
        if (lParam == 0 && LOWORD(wParam) == IDCANCEL && HIWORD(wParam) == 0) {
          PressEscape(dialog, frame);
        } else if (lParam == 0 || HIWORD(wParam) == BN_CLICKED) {
          EndFrame(dialog, frame, LOWORD(wParam));
        }
        return TRUE;
      }
      ForwardCommand(dialog, frame, wParam, lParam);
      return TRUE;
    case WM_HSCROLL:
    case WM_VSCROLL:
      // The extra value holds the scroll code in its low word and, during a thumb drag, the
      // position in its high word. No calls without an item surround this one.
      if (lParam && !frame->isAlert) CallHit(dialog, frame, GetDlgCtrlID((HWND)lParam), (i32)wParam);
      return TRUE;
    case WM_DRAWITEM:
    case WM_MEASUREITEM: return ForwardItemDrawing(dialog, message, wParam, lParam);
    case WM_DESTROY:
      EndEscapeWatch(dialog);
      // The frame lives on the stack of the function that opened the dialog, so the window must
      // not keep a pointer to it.
      RemovePropA(dialog, kFrameProperty);
      QDSetPort(nullptr);
      return FALSE;
    default: return FALSE;
  }
}

i16 RunFrame(DialogFrame* frame, HWND owner) {
  INT_PTR result = DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA((u16)frame->templateNumber), owner,
                                   GenericDialogProc, (LPARAM)frame);
  return (i16)result;
}

}  // namespace

void* GetDialogData(HWND dialog) {
  DialogFrame* frame = dialog ? FrameOf(dialog) : nullptr;
  return frame ? frame->data : nullptr;
}

i16 RunModalDialog(i16 templateNumber, HWND parent, void* data, DialogInitProc init, DialogHitProc hit) {
  GrafPtr savedPort = nullptr;
  QDGetPort(&savedPort);
  CheckCancelKeys();
  // An eleventh nested dialog is not counted (the beep says so) but still
  // runs with its own callbacks, which its frame carries.
  bool counted = gCallbackDepth < kDialogStackSize;
  if (counted) {
    gCallbackDepth++;
  } else {
    SysBeep(1);
  }
  // Pushed even when the depth is not counted, so the top number is that of the innermost dialog.
  PushDialogID(templateNumber);

  DialogFrame frame = {templateNumber, false, data, init, hit, false};
  EnterModalStep();
  i16 result = RunFrame(&frame, parent);
  LeaveModalStep();

  PopDialogID();
  if (counted) gCallbackDepth--;
  QDSetPort(savedPort);
  return result;
}

i32 ShowAlert(i16 templateNumber, const char* text) {
  if (text && text[0]) ParamText(text, "", "", "");
  PushDialogID(templateNumber);
  DialogFrame frame = {templateNumber, true, nullptr, nullptr, nullptr, false};
  EnterModalStep();
  i16 result = RunFrame(&frame, GetActiveWindow());
  LeaveModalStep();
  PopDialogID();
  return result == 1 ? 1 : 0;
}

void PushDialogID(i16 templateNumber) {
  // Index 0 is the top: pushing 800 onto 200 gives 800, 200. A push onto a full stack drops the
  // number at the far end, and popping fills that end with 0.
  memmove(&gDialogIDStack[1], &gDialogIDStack[0], sizeof(gDialogIDStack[0]) * (kDialogStackSize - 1));
  gDialogIDStack[0] = templateNumber;
}

void PopDialogID() {
  memmove(&gDialogIDStack[0], &gDialogIDStack[1], sizeof(gDialogIDStack[0]) * (kDialogStackSize - 1));
  gDialogIDStack[kDialogStackSize - 1] = 0;
}

i16 CurrentDialogID() { return gDialogIDStack[0]; }

void SetCurrentEvent(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  MakeEventRecord(&gCurrentEvent, window, message, wParam, lParam);
}

const EventRecord* GetCurrentEvent() { return &gCurrentEvent; }

void RestoreCurrentEvent(const EventRecord& event) { gCurrentEvent = event; }

i32 CallbackStackDepth() { return gCallbackDepth; }

void BracketNestedDialog(i32 flag) {}

void EmptyUserItemProc(HWND dialog, i16 item) {}

void EmptyCancelItemProc(HWND dialog, i16 item) {}

i32 IsHelpButtonText(const char* text) {
  if (!text) return 0;
  if (text[0] == '&') text++;
  char help[kResourceStringSize];
  GetIndStringQuiet(help, kDialogTextList, kHelpTextIndex);
  // Without the string nothing counts as help; otherwise a button with an empty text would match.
  if (!help[0]) return 0;
  if (strcmp(text, help) == 0) return 1;
  // Only the table's text is shortened: with "Help..." there, both "&Help" and "&Help..." match,
  // but "Help.." does not.
  size_t n = strlen(help);
  // An ellipsis character (the Macintosh one, or the Windows one that the
  // string table holds), then up to three full stops.
  if (n > 0 && ((unsigned char)help[n - 1] == 0xC9 || (unsigned char)help[n - 1] == 0x85)) help[--n] = 0;
  for (int i = 0; i < 3 && n > 0 && help[n - 1] == '.'; i++) help[--n] = 0;
  return strcmp(text, help) == 0 ? 1 : 0;
}

i32 IsHelpButton(HWND control) {
  char cls[16];
  if (!GetClassNameA(control, cls, sizeof cls) || lstrcmpiA(cls, "Button") != 0) return 0;
  char text[64];
  GetWindowTextA(control, text, sizeof text);
  return IsHelpButtonText(text);
}

void OpenDialogHelp(HWND dialog) {
  char title[256];
  GetWindowTextA(dialog, title, sizeof title);
  DialogHelp(title, 1);
}

void SettleDialogFocus(HWND dialog) {
  HWND focus = GetFocus();
  if (!focus || (focus != dialog && !IsChild(dialog, focus))) {
    HWND third = GetDlgItem(dialog, kDialogThirdItem);
    if (third) SetFocus(third);
  }
  SetArrowCursor();
}

i32 IsHitNotification(WORD code, HWND control) {
  // Code 0 is a click and 1 a new selection in a list or combo box. EN_CHANGE counts only for the
  // focused control, so text the program writes into another item does not come back as a hit.
  return code == 0 || code == 1 || code == EN_SETFOCUS || code == EN_KILLFOCUS ||
         (code == EN_CHANGE && GetFocus() == control);
}

INT_PTR ForwardItemDrawing(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND main = GetMainWindow();
  if (!main) return FALSE;
  // A dialog procedure's return value only says whether the message was handled, so the main
  // window's answer travels through DWLP_MSGRESULT.
  SetWindowLongPtrA(dialog, DWLP_MSGRESULT, SendMessageA(main, message, wParam, lParam));
  return TRUE;
}
