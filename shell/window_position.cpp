#include "shell/window_position.h"

#include <cstdio>

#include "shell/shell_state.h"
#include "shell/window_classes.h"
#include "toolbox/files/profile_text.h"
#include "toolbox/glue/system_glue.h"
#include "toolbox/memory/tech_error.h"

namespace {

char gPositionFile[MAX_PATH] = "VELDRAN.INI";

// The rectangle a maximised window takes: the work area of its monitor with
// the sizing frame outside it.
RECT MaximisedRect(HWND window) {
  MONITORINFO monitor;
  monitor.cbSize = sizeof monitor;
  RECT r;
  GetWindowRect(GetDesktopWindow(), &r);
  if (GetMonitorInfoA(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY), &monitor)) r = monitor.rcWork;
  RECT frame = {0, 0, 0, 0};
  AdjustWindowRectEx(&frame, (DWORD)GetWindowLongA(window, GWL_STYLE), FALSE,
                     (DWORD)GetWindowLongA(window, GWL_EXSTYLE));
  // The frame's width on every side; the caption stays above the work area.
  InflateRect(&r, -frame.left, -frame.left);
  return r;
}

void ShowMaximisedLayout() {
  SizeWindowToMapRect(GetDefaultMapRect());
  RECT outer, desk;
  GetWindowRect(MainWindow, &outer);
  GetWindowRect(GetDesktopWindow(), &desk);
  int w = outer.right - outer.left, h = outer.bottom - outer.top;
  SetWindowPos(MainWindow, nullptr, desk.left + (desk.right - desk.left - w) / 2,
               desk.top + (desk.bottom - desk.top - h) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  // Wine leaves maximising a managed window to the window manager; with none
  // running the window keeps the size it had when it was first shown. It is
  // given the maximised size first, so that it fills the screen either way.
  RECT full = MaximisedRect(MainWindow);
  SetWindowPos(MainWindow, nullptr, full.left, full.top, full.right - full.left, full.bottom - full.top,
               SWP_NOZORDER | SWP_NOACTIVATE);
  ShowWindow(MainWindow, SW_SHOWMAXIMIZED);
}

}  // namespace

void SetWindowPositionFile(const char* fileName) {
  std::snprintf(gPositionFile, sizeof gPositionFile, "%s", fileName ? fileName : kPositionFile);
}

WindowPlacementChoice ChooseWindowPlacement(const char* stored, RECT desktop, i32 ctrlDown, RECT* out) {
  long l, t, r, b;
  if (ctrlDown || !stored || std::sscanf(stored, "%ld , %ld , %ld , %ld", &l, &t, &r, &b) != 4) return kPlaceMaximised;
  if (r <= l || b <= t) return kPlaceMaximised;  // a garbled value with no area
  RECT rect = {(LONG)l, (LONG)t, (LONG)r, (LONG)b};
  if (rect.right < desktop.left || rect.left > desktop.right) rect = desktop;
  if (rect.bottom < desktop.top || rect.top > desktop.bottom) rect = desktop;
  if (rect.left < desktop.left) return kPlaceMaximised;
  *out = rect;
  return kPlaceAtRect;
}

void FormatWindowPosition(RECT r, char* out, size_t outSize) {
  std::snprintf(out, outSize, "%ld, %ld, %ld, %ld", (long)r.left, (long)r.top, (long)r.right, (long)r.bottom);
}

void LoadSaveWindowPosition(i32 restore, int showCommand) {
  if (!MainWindow) return;
  if (!restore) {
    RECT r;
    GetWindowRect(MainWindow, &r);
    char value[100];
    FormatWindowPosition(r, value, sizeof value);
    i32 status = WriteProfileText("window", "position", value, gPositionFile);
    if (status != 0) ReportTechError("LoadSaveWindowPosition()", "WriteProfileText()", status);
    return;
  }
  char value[100] = "";
  DWORD got = GetPrivateProfileStringA("window", "position", "", value, 99, gPositionFile);
  RECT desktop, rect;
  GetWindowRect(GetDesktopWindow(), &desktop);
  if (ChooseWindowPlacement(got ? value : nullptr, desktop, ControlKeyDown(), &rect) == kPlaceMaximised) {
    ShowMaximisedLayout();
    return;
  }
  MoveWindow(MainWindow, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, FALSE);
  ShowWindow(MainWindow, showCommand);
}
