// The dialog's state without its window: callers can already report texts
// and percentages and honour Stop, and the window can come later without
// changing them.
#include "toolbox/progress_dialog.h"

#include <cstdio>

namespace {

struct ProgressState {
  bool open;
  bool stop;
  i16 percent;
  i32 draws;
  char lines[3][256];
};
ProgressState gProgress;

void SetLine(int line, const char* text) { snprintf(gProgress.lines[line], 256, "%s", text ? text : ""); }

}  // namespace

void OpenProgressDialog(const char* caption, HWND) {
  gProgress = ProgressState();
  gProgress.open = true;
  SetLine(0, caption);
}

void SetProgressText(const char* text, i16 mode) {
  switch (mode) {
    case 0: SetLine(0, text); break;
    case 1:
      SetLine(1, text);
      SetLine(2, "");
      gProgress.percent = 0;
      break;
    case 2: SetLine(2, text); break;
    case 3:
      SetLine(2, text);
      gProgress.percent = 0;
      break;
    default: break;
  }
}

void ShowProgressStatus(const char* text) { SetProgressText(text, 3); }

void SetProgressPercent(i16 percent) {
  if (percent == gProgress.percent) return;
  gProgress.percent = percent;
  gProgress.draws++;
}

i32 PollProgressDialog(i16, i16 percent) {
  SetProgressPercent(percent);
  // Without the window there is no confirmation to ask: a pressed Stop stands.
  return gProgress.open && gProgress.stop ? 1 : 0;
}

void CloseProgressDialog(HWND activate) {
  if (!gProgress.open) return;
  if (activate) SetActiveWindow(activate);
  gProgress = ProgressState();
}

i32 ProgressStopRequested() { return gProgress.open && gProgress.stop ? 1 : 0; }

void PressProgressStop() {
  if (gProgress.open) gProgress.stop = true;
}

i32 IsProgressDialogOpen() { return gProgress.open ? 1 : 0; }
i16 GetProgressPercent() { return gProgress.percent; }
const char* GetProgressText(i16 line) { return line >= 0 && line < 3 ? gProgress.lines[line] : ""; }
i32 CountProgressDraws() { return gProgress.draws; }
