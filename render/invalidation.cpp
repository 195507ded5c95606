#include "render/invalidation.h"

#include <windows.h>

#include "render/display_settings.h"
#include "render/view_shell.h"
#include "render/world_screen.h"
#include "store/tables/redraw_flags.h"
#include "toolbox/drawing/draw_shapes.h"
#include "toolbox/glue/shell_hooks.h"

void InvalidateWorldRect(WRect r, i16 margin) {
  Rect s = WorldToScreenRect(r);
  s.top = ClampCoordinate(s.top - margin);
  s.left = ClampCoordinate(s.left - margin);
  s.bottom = ClampCoordinate(s.bottom + margin);
  s.right = ClampCoordinate(s.right + margin);
  HWND main = GetMainWindow();
  if (main) InvalWindowRect(&s, main);
  // A stopped drawing would stop again at the same object: the whole map
  // and its bars are redrawn instead (no floating box).
  if (ShellDrawStopPosition() != -1) ShellInvalMapAndBoxes(kRedrawMapOnly);
  ShellInvalidateMapImage();
}

void InvalidateMapWindow(void) {
  HWND main = GetMainWindow();
  if (!main || !IsWindowVisible(main)) return;
  InvalidateRect(main, 0, FALSE);
  ShellInvalidateMapImage();
}

void InvalidateLegend(void) {
  if (!IsLegendBoxShown()) return;
  ShellLegendRect(ShellMapRect());
  HWND legend = ShellLegendWindow();
  if (legend) InvalidateRect(legend, 0, TRUE);
}
