#include "toolbox/dialogs/progress_dialog.h"

#include <cstdio>

#include "toolbox/dialogs/dialog_items.h"
#include "toolbox/dialogs/dialog_runner.h"
#include "toolbox/drawing/draw_shapes.h"
#include "toolbox/drawing/drawing_port.h"
#include "toolbox/glue/shell_hooks.h"
#include "toolbox/glue/system_glue.h"

namespace {

struct ProgressState {
  bool open;
  bool stop;
  HWND dialog;
  GrafPtr savedPort;
  i16 percent;
  i32 draws;
  char lines[3][256];
};
ProgressState gProgress;
i32 gPollsOfTheWindow = 0;

// Under Wine making the dialog's windows and destroying them cost more than
// a short operation that shows it (10 to 15 ms, an import of a thousand
// points): the dialog is made once for its owner and hidden between uses.
struct KeptDialog {
  HWND dialog;
  HWND parent;  // the owner it was made for
};
KeptDialog gKept = {nullptr, nullptr};
i32 gDialogsMade = 0;

void SetLine(int line, const char* text) { snprintf(gProgress.lines[line], 256, "%s", text ? text : ""); }

// The template's text item holds two lines; the second shows under the first.
void ShowLines() {
  if (!gProgress.dialog) return;
  char text[520];
  if (gProgress.lines[2][0]) {
    snprintf(text, sizeof text, "%s\n%s", gProgress.lines[1], gProgress.lines[2]);
  } else {
    snprintf(text, sizeof text, "%s", gProgress.lines[1]);
  }
  SetDialogItemCString(gProgress.dialog, kProgressTextItem, text);
}

void Repaint() {
  if (gProgress.dialog) DrawDialog(gProgress.dialog);
}

Rect BarRect() {
  Rect bar = {0, 0, 0, 0};
  HWND item = GetDlgItem(gProgress.dialog, kProgressBarItem);
  if (!item) return bar;
  RECT r;
  GetWindowRect(item, &r);
  MapWindowPoints(HWND_DESKTOP, gProgress.dialog, (POINT*)&r, 2);
  WinRectToRect(&r, &bar);
  return bar;
}

// Frame and fill with the current pen and pattern of the current port,
// which is the dialog.
void DrawBar() {
  Rect bar = BarRect();
  QDFrameRect(&bar);
  Rect fill = bar;
  fill.bottom = (i16)(bar.bottom + 1);
  fill.right = (i16)(bar.left + ProgressFillWidth(bar.right - bar.left, gProgress.percent) + 1);
  QDPaintRect(&fill);
}

INT_PTR CALLBACK ProgressProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      CenterWindowOnScreen(dialog);
      SetFocus(GetDlgItem(dialog, kProgressStopItem));
      return FALSE;
    case WM_PAINT: {
      if (dialog != gProgress.dialog) return FALSE;
      GrafPtr saved = nullptr;
      QDGetPort(&saved);
      PAINTSTRUCT paint;
      QDBeginUpdate(dialog, &paint);
      DrawBar();
      QDEndUpdate(saved, &paint);
      return TRUE;
    }
    case WM_COMMAND:
      if (LOWORD(wParam) == kProgressStopItem) PressProgressStop();
      return TRUE;
    case WM_SETCURSOR:
      // The watch cursor stays.
      SetWindowLongPtrA(dialog, DWLP_MSGRESULT, TRUE);
      return TRUE;
    default: return FALSE;
  }
}

// The dialog kept for this owner, shown again as the template starts it:
// centred, its Stop shown, enabled and holding the focus (a caller may have
// hidden it). One kept for another owner, or gone with its owner, is not
// used again.
HWND TakeKeptDialog(HWND parent) {
  HWND dialog = gKept.dialog;
  gKept.dialog = nullptr;
  if (!dialog || !IsWindow(dialog)) return nullptr;
  if (gKept.parent != parent) {
    DestroyWindow(dialog);
    return nullptr;
  }
  HWND stop = GetDlgItem(dialog, kProgressStopItem);
  if (stop) {
    ShowWindow(stop, SW_SHOWNA);
    EnableWindow(stop, TRUE);
  }
  CenterWindowOnScreen(dialog);
  ShowWindow(dialog, SW_SHOW);
  if (stop) SetFocus(stop);
  return dialog;
}

// Hides the dialog for its next use; a click or key still queued for it
// goes with it, as it would with a destroyed window.
void KeepDialog(HWND dialog) {
  ShowWindow(dialog, SW_HIDE);
  MSG msg;
  while (PeekMessageA(&msg, dialog, 0, 0, PM_REMOVE | PM_NOYIELD)) {
  }
  gKept.dialog = dialog;
}

}  // namespace

void OpenProgressDialog(const char* caption, HWND parent) {
  if (gProgress.open) CloseProgressDialog(nullptr);
  gProgress = ProgressState();
  gProgress.open = true;
  SetLine(0, caption);
  QDGetPort(&gProgress.savedPort);
  gProgress.dialog = TakeKeptDialog(parent);
  if (!gProgress.dialog) {
    gProgress.dialog =
        CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(kProgressTemplate), parent, ProgressProc, 0);
    if (gProgress.dialog) {
      ++gDialogsMade;
      gKept.parent = parent;
    }
  }
  if (!gProgress.dialog) return;
  QDSetPort(gProgress.dialog);
  SetWindowTextA(gProgress.dialog, gProgress.lines[0]);
  ShowLines();
}

void SetProgressText(const char* text, i16 mode) {
  switch (mode) {
    case 0:
      SetLine(0, text);
      if (gProgress.dialog) SetWindowTextA(gProgress.dialog, gProgress.lines[0]);
      break;
    case 1:
      SetLine(1, text);
      SetLine(2, "");
      gProgress.percent = 0;
      ShowLines();
      Repaint();
      break;
    case 2:
      SetLine(2, text);
      ShowLines();
      break;
    case 3:
      SetLine(2, text);
      gProgress.percent = 0;
      ShowLines();
      Repaint();
      break;
    default: break;
  }
}

void ShowProgressStatus(const char* text) { SetProgressText(text, 3); }

void SetProgressPercent(i16 percent) {
  if (percent == gProgress.percent) return;
  gProgress.percent = percent;
  gProgress.draws++;
  if (!gProgress.dialog) return;
  SetWatchCursor();
  GrafPtr saved = nullptr;
  QDGetPort(&saved);
  QDSetPort(gProgress.dialog);
  DrawBar();
  QDSetPort(saved);
}

i32 PollProgressDialog(i16 alertTemplate, i16 percent) {
  if (!gProgress.open) return 0;
  HWND dialog = gProgress.dialog;
  if (!dialog) {
    SetProgressPercent(percent);
    return gProgress.stop ? 1 : 0;
  }
  ++gPollsOfTheWindow;
  HWND stop = GetDlgItem(dialog, kProgressStopItem);
  if (stop && !IsWindowVisible(stop)) {
    ShowWindow(stop, SW_SHOW);
    DrawDialog(dialog);
  }
  if (stop) EnableWindow(stop, TRUE);
  SetProgressPercent(percent);

  gProgress.stop = false;
  MSG msg;
  while (IsWindow(dialog) && PeekMessageA(&msg, dialog, 0, 0, PM_REMOVE)) {
    if (!IsDialogMessageA(dialog, &msg)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }
  HWND main = GetMainWindow();
  if (main) {
    if (PeekMessageA(&msg, main, WM_LBUTTONDOWN, WM_LBUTTONDOWN, PM_NOREMOVE)) SysBeep(1);
    while (PeekMessageA(&msg, main, WM_LBUTTONDOWN, WM_MBUTTONDBLCLK, PM_REMOVE)) {
    }
    if (PeekMessageA(&msg, main, WM_PAINT, WM_PAINT, PM_REMOVE)) DispatchMessageA(&msg);
  }
  if (GetActiveWindow() != dialog) SetActiveWindow(dialog);
  if (!gProgress.stop) return 0;

  if (main) SetActiveWindow(main);
  ShowWindow(dialog, SW_HIDE);
  SysBeep(1);
  i32 takenBack = ShowAlert(alertTemplate, nullptr);
  ShowWindow(dialog, SW_SHOW);
  SetActiveWindow(dialog);
  DrawDialog(dialog);
  if (takenBack) {
    gProgress.stop = false;
    return 0;
  }
  return 1;
}

void CloseProgressDialog(HWND activate) {
  if (!gProgress.open) return;
  if (gProgress.dialog) QDSetPort(gProgress.savedPort);
  if (activate) SetActiveWindow(activate);
  if (gProgress.dialog) KeepDialog(gProgress.dialog);
  gProgress = ProgressState();
}

i32 ProgressStopRequested() { return gProgress.open && gProgress.stop ? 1 : 0; }

void PressProgressStop() {
  if (gProgress.open) gProgress.stop = true;
}

i32 IsProgressDialogOpen() { return gProgress.open ? 1 : 0; }
HWND GetProgressDialogWindow() { return gProgress.open ? gProgress.dialog : nullptr; }
i16 GetProgressPercent() { return gProgress.percent; }
const char* GetProgressText(i16 line) { return line >= 0 && line < 3 ? gProgress.lines[line] : ""; }
i32 CountProgressDraws() { return gProgress.draws; }
i32 CountProgressPolls() { return gPollsOfTheWindow; }
i32 CountProgressDialogsMade() { return gDialogsMade; }

i32 ProgressFillWidth(i32 width, i16 percent) {
  if (width <= 0 || percent <= 0) return 0;
  return (width * percent * 2 + 100) / 200;
}
