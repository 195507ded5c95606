/*
 * Paints the main window from an offscreen map image and draws the map anew only when that image
 * is out of date. PaintMainWindow wraps DrawMapWindow in a window update; DrawMapWindow copies a
 * current image or has DrawMapAgain make one. InvalMapAndBoxes marks both the window areas and the
 * image as out of date, which leads the next paint to a full drawing. PaintFromOffscreen only
 * copies what the image already holds.
 */
#include "shell/painting/map_painting.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "render/draw_map.h"
#include "render/draw_state.h"
#include "render/map_images.h"
#include "render/overlays.h"
#include "render/view.h"
#include "resources/message_numbers.h"
#include "shell/main_window.h"
#include "shell/message_bar.h"
#include "shell/shell_state.h"
#include "shell/window_classes.h"
#include "store/cdmaps/drive_scan.h"
#include "store/tables/map_table.h"
#include "store/tables/object_lists.h"
#include "store/tables/redraw_flags.h"
#include "store/tables/settings_block.h"
#include "toolbox/drawing/draw_shapes.h"
#include "toolbox/drawing/drawing_port.h"
#include "toolbox/glue/system_glue.h"
#include "toolbox/glue/window_glue.h"
#include "toolbox/text/resource_strings.h"

namespace {

// Runs at each paint, so the title is set only when it differs. Both buffers hold 96 bytes, which
// cuts long titles alike.
void SetTitleIfChanged(HWND window) {
  char title[96];
  GetMapWindowTitle(title, sizeof title);
  char shown[96] = "";
  GetWindowTextA(window, shown, sizeof shown);
  if (std::strcmp(shown, title) != 0) SetWindowTextA(window, title);
}

void DrawMapAgain(HWND window, Rect mapRect) {
  SetWatchCursor();
  ValidateObjectLists();
  MapDrawingPort port = BeginMapDrawing((GrafPtr)window, mapRect, 1);
  CheckForCDChange();
  EndMapDrawing(port);
  if (SaveTaglessImageFlag) InvalidateTaglessImage();
  DrawFlags flags = {};
  i32 result = DrawMap((GrafPtr)window, mapRect, CurrentView, flags);
  // Suspended, blocked or stopped before the first object: nothing was
  // drawn, so the image stays out of date and the next paint draws again.
  if (result != kMapDrawn) return;
  // Saved before the overlays are redrawn, so this copy is taken without them.
  if (SaveTaglessImageFlag) SaveTaglessImage();
  RedrawOverlays(1);
  RedrawOverlays(0);
  // Comes last, so the image counts as current only once the map and its overlays are drawn.
  ValidateMapImage();
}

}  // namespace

void GetMapWindowTitle(char* out, i32 outSize) {
  char name[64] = "";
  i32 id = 0;
  // The name is shown only when exactly one map meets the view; none or several give the plain
  // title.
  if (CountMapsInRect(name, &id, CurrentView, 0) == 1)
    std::snprintf(out, (size_t)outSize, "VELDRAN - %s", name);
  else
    std::snprintf(out, (size_t)outSize, "VELDRAN");
}

void DrawMapWindow(HWND window) {
  if (!window || window != MainWindow) return;
  Rect mapRect = GetMapRect();
  SetTitleIfChanged(window);
  if (BatchMode) return;
  DWORD start = GetTickCount();
  // When the image is out of date and map drawing is disabled, neither branch runs and the map is
  // left unpainted.
  i32 current = 0;
  GetMapImage(nullptr, &current);
  if (current)
    BlitMapImage(0, 1, 0);
  else if (MapDrawingEnabled)
    DrawMapAgain(window, mapRect);
  char format[256], text[300];
  GetMessageString(kMsgDrawTime, format);
  // Milliseconds are cut to whole sixtieths of a second, then shown as seconds: 510 ms gives 30
  // sixtieths, so 0.5.
  std::snprintf(text, sizeof text, format, (double)((GetTickCount() - start) * 60 / 1000) / 60.0);
  SetMessageText(SecondaryButtonDown() ? text : nullptr);
}

void PaintMainWindow() {
  if (!MainWindow) return;
  PAINTSTRUCT ps;
  // BeginPaint and EndPaint clear the update region without drawing; otherwise Windows would keep
  // sending paint messages.
  if (IsQuitting()) {
    BeginPaint(MainWindow, &ps);
    EndPaint(MainWindow, &ps);
    DeferMainWindowPaint();
    return;
  }
  GrafPtr saved;
  QDGetPort(&saved);
  QDSetPort((GrafPtr)MainWindow);
  BlinkFocusPoint(1);
  QDBeginUpdate(MainWindow, &ps);
  DrawMapWindow(MainWindow);
  QDEndUpdate(saved, &ps);
}

void PaintFromOffscreen(HDC dc) {
  if (!dc || BatchMode || !MapImages.mainExists || !MapImages.main.dc || !MainWindow || IsIconic(MainWindow)) return;
  Rect image = {MapImages.main.topLeft.v, MapImages.main.topLeft.h, MapImages.main.bottomRight.v,
                MapImages.main.bottomRight.h};
  Rect map = GetMapRect();
  // Rect is ordered top, left, bottom, right and RECT left, top, right, bottom, hence the
  // reordering. Image and window share coordinates, so the overlap serves as both source and
  // target of the copy.
  RECT a = {image.left, image.top, image.right, image.bottom}, b = {map.left, map.top, map.right, map.bottom}, overlap;
  if (!IntersectRect(&overlap, &a, &b)) return;
  if (overlap.right - overlap.left < 2 || overlap.bottom - overlap.top < 2) return;
  BitBlt(dc, overlap.left, overlap.top, overlap.right - overlap.left, overlap.bottom - overlap.top, MapImages.main.dc,
         overlap.left, overlap.top, SRCCOPY);
}

// A bit set in flags spares its box: with kRedrawSparesLegend alone, the legend is left and the
// other shown boxes are invalidated. The map area and the two bars have no such bit.
void InvalMapAndBoxes(i32 flags) {
  if (MainWindow) {
    Rect m = GetMapRect();
    RECT r = {m.left, m.top, m.right, m.bottom};
    InvalidateRect(MainWindow, &r, TRUE);
  }
  for (i32 id : {kInfoBarId, kMessageBarId})
    if (ChildWindows[id]) InvalidateRect(ChildWindows[id], nullptr, TRUE);
  const struct {
    i32 shown, bit, id;
  } boxes[] = {{gSettings.RefViewShown, kRedrawSparesRefView, kRefViewBoxId},
               {gSettings.LegendShown, kRedrawSparesLegend, kLegendBoxId},
               {gSettings.ScaleBarShown, kRedrawSparesScaleBar, kScaleBarBoxId},
               {gSettings.TimeStampShown, kRedrawSparesTimeStamp, kTimeStampBoxId}};
  for (const auto& b : boxes)
    if (b.shown && !(flags & b.bit) && ChildWindows[b.id]) InvalidateRect(ChildWindows[b.id], nullptr, TRUE);
  // Without this the next paint would copy the old image instead of drawing the map.
  InvalidateMapImage();
}
