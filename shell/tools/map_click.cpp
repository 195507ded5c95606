/*
 * Routes a press in the map by the current tool in the settings. Tools that follow the mouse run
 * as callbacks between the begin and end of map drawing, so their feedback goes to the main
 * window, while zooming out needs no tracking and goes straight to ZoomAtPoint. The remaining
 * tools pass on to PlaceNewObject, but only once a layer can be edited and the old selection is
 * gone.
 */
#include "shell/tools/map_click.h"

#include "render/draw_state.h"
#include "render/map_images.h"
#include "shell/tools/arrow_tool.h"
#include "shell/tools/drawing_tools.h"
#include "shell/tools/measure_tool.h"
#include "shell/tools/navigation_tools.h"
#include "shell/tools/tool_palette.h"
#include "render/view_shell.h"
#include "resources/resource.h"
#include "store/tables/layer_table.h"
#include "store/tables/object_lists.h"
#include "store/tables/settings_block.h"
#include "toolbox/drawing/drawing_port.h"
#include "toolbox/glue/shell_hooks.h"
#include "toolbox/glue/system_glue.h"

namespace {

Rect TrackZoomRectOnly(Point pt, u32 time) { return TrackZoomRect(pt, time, 0); }
Rect TrackZoomIn(Point pt, u32 time) { return TrackZoomRect(pt, time, 1); }

}  // namespace

Rect TrackInMapWindow(MapTrackProc routine, Point pt, u32 time) {
  GrafPtr port;
  QDGetPort(&port);
  HWND main = GetMainWindow();
  if (main) port = (GrafPtr)main;
  MapDrawingPort saved = BeginMapDrawing(port, ShellMapRect(), 1);
  Rect r = routine(pt, time);
  EndMapDrawing(saved);
  return r;
}

void HandleMapClick(EventRecord* event) {
  Point pt = GetEventWhere(*event);
  u32 time = GetEventWhen(*event);
  ResetDrawSuspension();
  i16 tool = gSettings.CurrentTool;
  switch (tool) {
    case ToolArrow: TrackInMapWindow(TrackArrowTool, pt, time); return;
    case ToolSlide: TrackInMapWindow(TrackSlide, pt, time); return;
    case ToolZoomRect: TrackInMapWindow(TrackZoomRectOnly, pt, time); return;
    case ToolZoomIn: TrackInMapWindow(TrackZoomIn, pt, time); return;
    case ToolZoomOut: ZoomAtPoint(pt, -ToolZoomOut); return;
    case ToolMeasure: TrackInMapWindow(TrackMeasure, pt, time); return;
    default: break;
  }
  if (tool < ToolSymbol || tool > ToolText) return;
  if (ChooseEditLayer() < 0) return;  // it has alerted
  // A new object starts from an empty selection. The cursor is set again afterwards, its resource
  // number being kCursorTool plus the tool's number.
  if (CountSelectedObjects() > 0) {
    RemoveAllSelectedObjects();
    ValidateMapImage();
    SetResourceCursor((i16)(kCursorTool + tool));
  }
  PlaceNewObject(tool, pt, time);
}
