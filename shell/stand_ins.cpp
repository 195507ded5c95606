#include "shell/stand_ins.h"

#include <cstdio>
#include <initializer_list>

#include "render/drawing_engine_stub.h"
#include "render/set_view.h"
#include "render/view.h"
#include "shell/message_bar.h"
#include "shell/outline_painter_stub.h"
#include "shell/shell_state.h"
#include "shell/shutdown.h"
#include "shell/splash.h"
#include "shell/window_classes.h"
#include "store/tables/map_table.h"
#include "store/tables/settings_block.h"
#include "toolbox/memory/alerts.h"

// Menu dispatch: Exit quits, About greets; every command ends a drawing
// suspension.
i32 HandleMenuCommand(HWND, UINT, WPARAM wParam, LPARAM) {
  DrawSuspendCount = 0;
  switch (LOWORD(wParam)) {
    case 114: RunQuitPath(); break;
    case 705: GreetDialog(); break;
    default: break;
  }
  return 0;
}

// The idle step: only the alert flag is re-armed.
void RunIdleTasks() { SetUseAlertBox(1); }

// Map painting: the title names the one map in view; the map area shows
// outlines until the drawing engine paints it.
void PaintMainWindow() {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(MainWindow, &ps);
  char name[64] = "", title[96] = "VELDRAN";
  i32 id = 0;
  if (CountMapsInRect(name, &id, CurrentView, 0) == 1) std::snprintf(title, sizeof title, "VELDRAN - %s", name);
  char shown[96];
  GetWindowTextA(MainWindow, shown, sizeof shown);
  if (lstrcmpA(shown, title) != 0) SetWindowTextA(MainWindow, title);
  if (MapDrawingEnabled && !BatchMode) {
    Rect m = GetMapRect();
    DrawMapOutlines(dc, RECT{m.left, m.top, m.right, m.bottom});
  }
  EndPaint(MainWindow, &ps);
}
void PaintFromOffscreen(HDC) {}

void InvalMapAndBoxes(i32 flags) {
  if (!MainWindow) return;
  Rect m = GetMapRect();
  RECT r = {m.left, m.top, m.right, m.bottom};
  InvalidateRect(MainWindow, &r, TRUE);
  for (i32 id : {kInfoBarId, kMessageBarId}) {
    if (ChildWindows[id]) InvalidateRect(ChildWindows[id], nullptr, TRUE);
  }
  const struct {
    i32 shown, bit, id;
  } boxes[] = {{gSettings.RefViewShown, 2, kRefViewBoxId},
               {gSettings.LegendShown, 4, kLegendBoxId},
               {gSettings.ScaleBarShown, 8, kScaleBarBoxId},
               {gSettings.TimeStampShown, 16, kTimeStampBoxId}};
  for (const auto& b : boxes) {
    if (b.shown && !(flags & b.bit) && ChildWindows[b.id]) InvalidateRect(ChildWindows[b.id], nullptr, TRUE);
  }
}

// Owner-drawn items: the built-in colours and names stay; nothing is drawn.
void ReadColorsFile() {}
void MakeMenusOwnerDrawn() {}
LRESULT MeasureOwnerDrawnItem(WPARAM, LPARAM) { return 1; }
LRESULT DrawOwnerDrawnItem(WPARAM, LPARAM) { return 1; }

// Floating boxes: each sits in a corner of the map rectangle.
namespace {
Rect Corner(Rect map, bool right, bool bottom, i16 w, i16 h) {
  Rect r;
  r.left = right ? (i16)(map.right - w - 4) : (i16)(map.left + 4);
  r.top = bottom ? (i16)(map.bottom - h - 4) : (i16)(map.top + 4);
  r.right = (i16)(r.left + w);
  r.bottom = (i16)(r.top + h);
  return r;
}
}  // namespace
Rect GetRefViewRect(Rect mapRect) { return Corner(mapRect, true, false, 120, 90); }
void UpdateBoxMenus() {}

void ShowToolHelp(Point) {}
void HandleMapClick(EventRecord*) {}

// Go to View at start-up goes to the entry view; a start with none shows the world.
i16 GoToViewDialog(i16) {
  const SettingsView& entry = gSettings.EntryView;
  bool usable = entry.bitmapMarker != -1 && entry.rect.xMax > entry.rect.xMin && entry.rect.yMax > entry.rect.yMin;
  SetViewWRect(usable ? entry.rect : WorldWRect, 1, 1, 0);
  return 1;
}

LRESULT CALLBACK StandInWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(window, message, wParam, lParam);
}

LRESULT CALLBACK MessageBarStandInProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) {
    PAINTSTRUCT ps;
    BeginPaint(window, &ps);
    EndPaint(window, &ps);
    SetMessageText(nullptr);
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}
