#include "toolbox/dialogs/answer_seam.h"

#include <cstring>

#include "toolbox/dialogs/dialog_runner.h"
#include "toolbox/text/resource_strings.h"
#include "toolbox/glue/shell_hooks.h"
#include "toolbox/dialogs/vlist.h"

namespace {

AnswerSeam gSeam = {nullptr, nullptr, nullptr, nullptr};

// Steps are paced by a timer: the system delivers a timer only when the
// thread has nothing else to do, so every message an earlier step caused
// (a key becomes a character, a click a command) is handled first, and the
// system's dialog loop shows the dialog before the first step. A dialog
// that stays hidden gets its steps after a while all the same.
const UINT_PTR kStepTimer = 0x7F01;
const UINT kStepPace = 10;  // milliseconds, the system's shortest timer
const int kMaxHiddenWaits = 20;
const char kWaitProperty[] = "VeldranStepWaits";

void CALLBACK StepTimerProc(HWND dialog, UINT, UINT_PTR id, DWORD) {
  KillTimer(dialog, id);
  SendMessageA(dialog, kDialogStepMessage, 0, 0);
}

void ArmStepTimer(HWND dialog) { SetTimer(dialog, kStepTimer, kStepPace, StepTimerProc); }

bool IsClass(HWND window, const char* name) {
  char cls[32];
  if (!GetClassNameA(window, cls, sizeof cls)) return false;
  return lstrcmpiA(cls, name) == 0;
}

void ClickItem(HWND dialog, HWND item) {
  if (!IsWindowVisible(item) || !IsWindowEnabled(item)) return;
  if (IsClass(item, "Button")) {
    // The button's own click: check boxes toggle and the command comes from
    // the button itself, as under the mouse.
    SendMessageA(item, BM_CLICK, 0, 0);
    return;
  }
  int id = GetDlgCtrlID(item);
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, 0), (LPARAM)item);
}

void TypeIntoItem(HWND dialog, HWND item, const char* text) {
  if (!IsWindowVisible(item) || !IsWindowEnabled(item)) return;
  SetFocus(item);
  // As typing over the whole field: the edit control reports the change.
  SendMessageA(item, EM_SETSEL, 0, -1);
  SendMessageA(item, EM_REPLACESEL, TRUE, (LPARAM)(text ? text : ""));
}

void SelectInItem(HWND dialog, HWND item, i32 value) {
  int id = GetDlgCtrlID(item);
  if (IsClass(item, "ComboBox")) {
    SendMessageA(item, CB_SETCURSEL, (WPARAM)value, 0);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), (LPARAM)item);
  } else if (IsClass(item, "ListBox")) {
    SendMessageA(item, LB_SETCURSEL, (WPARAM)value, 0);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, LBN_SELCHANGE), (LPARAM)item);
  } else if (IsClass(item, kVListClassName)) {
    VLSelectAndNotify(item, value);
  }
}

// The focused item of the dialog being answered. Another program's window
// may hold the focus meanwhile; the keys are still meant for this dialog.
HWND KeyTarget(HWND dialog) {
  HWND focus = GetFocus();
  if (focus && (focus == dialog || IsChild(dialog, focus))) return focus;
  SetActiveWindow(dialog);
  focus = GetFocus();
  if (focus && (focus == dialog || IsChild(dialog, focus))) return focus;
  HWND first = GetNextDlgTabItem(dialog, nullptr, FALSE);
  return first ? first : dialog;
}

void PressKey(HWND dialog, i32 key, bool character) {
  HWND target = KeyTarget(dialog);
  if (character) {
    PostMessageA(target, WM_CHAR, (WPARAM)key, 1);
    return;
  }
  UINT scan = MapVirtualKeyA((UINT)key, 0);
  PostMessageA(target, WM_KEYDOWN, (WPARAM)key, 1 | (scan << 16));
  PostMessageA(target, WM_KEYUP, (WPARAM)key, 1 | (scan << 16) | 0xC0000000u);
}

i32 BatchAlert(i32 kind, const char* text, u32 buttons) {
  ShowInMessageBar(text);
  // The box type is a number, not a set of bits: MB_RETRYCANCEL shares
  // MB_YESNO's bit and MB_YESNOCANCEL lacks it.
  u32 type = buttons & MB_TYPEMASK;
  if (type == MB_YESNO || type == MB_YESNOCANCEL) return IDYES;
  return IDOK;
}

i32 BatchStep(HWND dialog, i16 templateNumber, DialogStep* step) { return 0; }

}  // namespace

AnswerSeam InstallAnswerSeam(const AnswerSeam* seam) {
  AnswerSeam previous = gSeam;
  previous.alert = InstallAlertSink(seam ? seam->alert : nullptr);
  if (seam) {
    gSeam = *seam;
  } else {
    gSeam = AnswerSeam{nullptr, nullptr, nullptr, nullptr};
  }
  return previous;
}

i32 IsDialogScripted() { return gSeam.nextStep ? 1 : 0; }

i32 AnswerFileDialog(const FileDialogRequest* request, char* path, i32* filterIndex, i32* typeIndex) {
  if (!gSeam.nextStep) return -1;
  if (!gSeam.fileDialog) return 0;
  return gSeam.fileDialog(request, path, filterIndex, typeIndex) ? 1 : 0;
}

void BeginDialogSteps(HWND dialog) {
  if (!gSeam.nextStep) return;
  SetPropA(dialog, kWaitProperty, (HANDLE)0);
  ArmStepTimer(dialog);
}

i32 RunNextDialogStep(HWND dialog, i16 templateNumber, i32* endCode) {
  if (!gSeam.nextStep) return 0;
  intptr_t waits = (intptr_t)GetPropA(dialog, kWaitProperty);
  if (!IsWindowVisible(dialog) && waits < kMaxHiddenWaits) {
    SetPropA(dialog, kWaitProperty, (HANDLE)(waits + 1));
    ArmStepTimer(dialog);
    return 0;
  }

  DialogStep step = {};
  if (!gSeam.nextStep(dialog, templateNumber, &step)) {
    i16 cancel = FindCancelItem(dialog);
    *endCode = cancel ? cancel : -1;
    return 1;
  }
  HWND item = GetDlgItem(dialog, step.item);
  switch (step.kind) {
    case kStepClick:
      if (item) ClickItem(dialog, item);
      break;
    case kStepType:
      if (item) TypeIntoItem(dialog, item, step.text);
      break;
    case kStepKey: PressKey(dialog, step.value, false); break;
    case kStepChar: PressKey(dialog, step.value, true); break;
    case kStepSelect:
      if (item) SelectInItem(dialog, item, step.value);
      break;
    case kStepEnd: *endCode = step.value; return 1;
    case kStepCall:
      if (step.call) step.call(dialog, step.context);
      break;
    default: break;
  }
  // The step may have ended or destroyed the dialog; a live one asks again.
  if (IsWindow(dialog)) ArmStepTimer(dialog);
  return 0;
}

void NoteDialogEnded(HWND dialog, i16 templateNumber, i32 endCode) {
  KillTimer(dialog, kStepTimer);
  RemovePropA(dialog, kWaitProperty);
  if (gSeam.ended) gSeam.ended(dialog, templateNumber, endCode);
}

void InstallBatchAnswers() {
  AnswerSeam batch = {BatchAlert, BatchStep, nullptr, nullptr};
  InstallAnswerSeam(&batch);
}

i16 FindCancelItem(HWND dialog) {
  char cancel[kResourceStringSize];
  char close[kResourceStringSize];
  GetIndStringQuiet(cancel, kDialogTextList, kCancelTextIndex);
  GetIndStringQuiet(close, kDialogTextList, kCloseTextIndex);
  for (i16 item = 1; item <= 4; item++) {
    HWND window = GetDlgItem(dialog, item);
    if (!window) continue;
    char text[100];
    GetWindowTextA(window, text, sizeof text);
    if ((cancel[0] && strcmp(text, cancel) == 0) || (close[0] && strcmp(text, close) == 0)) return item;
  }
  return 0;
}
