/*
 * Takes a new object from the first press with a drawing tool to its settings dialog.
 * PlaceNewObject tracks a band or a series of clicked points, or keeps just the press point, then
 * has the user choose a layer and map and runs the dialog. The point handle is created by
 * AddPolyQDPoint, filled during TrackNewPolyPoints and disposed of by PlaceNewObject; a null
 * handle after tracking means that memory ran out. The tracked shape stays registered while the
 * dialog is open, and has to be unregistered before its points are freed.
 */
#include "shell/tools/drawing_tools.h"

#include <cstdlib>
#include <cstring>

#include "render/hit_test/edit_permission.h"
#include "render/invalidation.h"
#include "render/map_images.h"
#include "render/overlays.h"
#include "shell/bars/bar_windows.h"
#include "shell/message_bar.h"
#include "shell/tools/band_feedback.h"
#include "shell/tools/distance_texts.h"
#include "shell/tools/map_click.h"
#include "exchange/search/show_on_map.h"
#include "shell/tools/object_message.h"
#include "shell/tools/tool_dialogs.h"
#include "shell/tools/tool_palette.h"
#include "render/view_shell.h"
#include "store/records/object_types.h"
#include "store/tables/file_cache.h"
#include "store/tables/layer_table.h"
#include "store/tables/map_table.h"
#include "store/tables/settings_block.h"
#include "toolbox/drawing/draw_shapes.h"
#include "toolbox/drawing/drawing_port.h"
#include "toolbox/drawing/port_pens.h"
#include "toolbox/glue/mouse_tracking.h"
#include "toolbox/glue/shell_hooks.h"
#include "toolbox/memory/tech_error.h"
#include "toolbox/text/program_time.h"
#include "toolbox/text/resource_strings.h"

namespace {

struct ToolType {
  i16 tool, type;
};
const ToolType kToolTypes[] = {{ToolSymbol, kObjectPoint},    {ToolRectangle, kObjectRect},
                               {ToolCircle, kObjectCircle},   {ToolPolyline, kObjectPolyline},
                               {ToolPolygon, kObjectPolygon}, {ToolText, kObjectText}};

void ShowFocusInInfoBar() { DrawInfoPoint(nullptr); }

// The map that takes the new object, when the user may edit it there; -1
// after the chooser's or the refusal's alert.
i32 ChooseMapForNewObject() {
  // Layer, map and permission are settled in this order because the permission check needs both
  // IDs. The result is a map index, not a map ID.
  i32 layerIndex = ChooseEditLayer();
  if (layerIndex < 0) return -1;
  i32 mapIndex = ChooseEditMap();
  if (mapIndex < 0) return -1;
  if (!CanEditLayer(MapAt(mapIndex)->mapID, LayerAt(layerIndex)->layerID, 1)) return -1;
  return mapIndex;
}

Rect EmptyRectAt(Point pt) { return Rect{pt.v, pt.h, pt.v, pt.h}; }

// The rubber line from the last point to the mouse.
void DrawRubberLine(Point from, Point to) { DrawLine(from, to); }

}  // namespace

// Returns 0 for a tool that draws no object.
i16 ToolObjectType(i16 tool) {
  for (const ToolType& t : kToolTypes)
    if (t.tool == tool) return t.type;
  return 0;
}

// Near means at most 2 pixels apart on each axis.
i32 PointsNear(Point a, Point b) { return std::abs(a.h - b.h) < 3 && std::abs(a.v - b.v) < 3; }

// Returns 0 when the point was added or skipped as too near the last one, and -1 when memory
// failed, with *points then null. The caller starts with a count of 0 and with bounds that already
// hold the first point, since bounds are only ever widened.
i32 AddPolyQDPoint(Point pt, Handle* points, i32* count, Rect* bounds) {
  if (*count == 0) {
    *points = MyNewHandle(0);
    if (!*points) {
      ReportTechError("AddPolyQDPoint()", "MyNewHandle()", 0);
      return -1;
    }
  } else {
    Point last;
    std::memcpy(&last, *(*points) + (*count - 1) * (i32)sizeof(Point), sizeof last);
    if (PointsNear(pt, last)) return 0;
  }
  MySetHandleSize(*points, (*count + 1) * (i32)sizeof(Point));
  if (MemError() != noErr) {
    DisposeHandle(*points);
    *points = nullptr;
    ReportTechError("AddPolyQDPoint()", "MySetHandleSize()", 0);
    return -1;
  }
  // The handle is dereferenced afresh, because resizing may have moved its block.
  std::memcpy(*(*points) + *count * (i32)sizeof(Point), &pt, sizeof pt);
  ++*count;
  if (pt.h < bounds->left) bounds->left = pt.h;
  if (pt.h > bounds->right) bounds->right = pt.h;
  if (pt.v < bounds->top) bounds->top = pt.v;
  if (pt.v > bounds->bottom) bounds->bottom = pt.v;
  return 0;
}

Rect TrackNewRect(Point pt, u32) {
  RubberBand look;
  look.feedback = RectBandFeedback;
  look.centred = !gSettings.rectFromCorner;
  look.ctrlTogglesCentring = 1;
  return TrackRubberBand(pt, look);
}

Rect TrackNewCircle(Point pt, u32) {
  RubberBand look;
  look.feedback = CircleBandFeedback;
  look.centred = !gSettings.circleFromCorner;
  look.ctrlTogglesCentring = 1;
  look.oval = 1;
  return TrackRubberBand(pt, look);
}

Rect TrackNewPolyPoints(Point pt, Handle* points, i16 type) {
  PenState saved;
  QDGetPenState(&saved);
  QDPenNormal();
  // In this mode drawing the same line a second time restores what was beneath it, so each rubber
  // line must be erased with exactly the end points it was drawn with.
  QDSetPenMode(R2_NOTXORPEN);
  char label[256];
  GetMessageString(kMsgLength, label);
  Rect map = ShellMapRect();
  Rect bounds = EmptyRectAt(pt);
  double total = 0;
  u32 start = TickCount();
  i32 count = 0;
  *points = nullptr;
  if (AddPolyQDPoint(pt, points, &count, &bounds)) {
    QDSetPenState(&saved);
    return bounds;
  }
  // The fewest points that may end the drawing: three corners for a polygon, two ends for a line.
  i32 needed = type == kObjectPolygon ? 3 : 2;
  Point last = pt;
  for (;;) {
    Point m;
    TrackInputGetMouse(&m);
    DrawRubberLine(last, m);
    DrawInfoPoint(&m);
    while (!TrackInputClickOrEnter()) {
      Point now;
      TrackInputGetMouse(&now);
      // A mouse at rest is skipped, which spares the line from flickering.
      if (QDEqualPt(now, m)) continue;
      DrawInfoPoint(&now);
      DrawRubberLine(last, m);
      m = now;
      DrawRubberLine(last, m);
      ShowSegmentLengthMessage(last, m, total, label, 1);
    }
    // Takes the rubber line away whatever the click means; a segment that is kept is drawn again
    // further down.
    DrawRubberLine(last, m);
    bool outside = !QDPtInRect(m, &map);
    // Drawing ends with a second click close to the last point within the double-click time, or
    // with a click outside the map. Neither click is stored as a point.
    bool quickAgain = TickCount() - start < GetDblTime() && PointsNear(m, last);
    if (outside || quickAgain) {
      if (count < needed) continue;  // too few points: drawing goes on
      if (type == kObjectPolygon) {
        // The first point is added again to close the polygon, so three corners are stored as four
        // points. When the last corner is already within 2 pixels of the first, nothing is added
        // and no closing line is drawn.
        if (AddPolyQDPoint(pt, points, &count, &bounds)) break;
        if (!PointsNear(pt, last)) {
          DrawRubberLine(last, pt);
          ShowSegmentLengthMessage(last, pt, total, label, 1);
        }
      }
      break;
    }
    if (AddPolyQDPoint(m, points, &count, &bounds)) break;
    if (!PointsNear(m, last)) {
      DrawRubberLine(last, m);
      // Only finished segments are added, since the message adds the length of the one being
      // drawn.
      total += ScreenDistance(last, m);
    }
    last = m;
    start = TickCount();
  }
  QDSetPenState(&saved);
  return bounds;
}

void PlaceNewObject(i16 tool, Point pt, u32 time) {
  i16 type = ToolObjectType(tool);
  Rect shape = EmptyRectAt(pt);
  Handle points = nullptr;
  if (tool == ToolRectangle || tool == ToolCircle) {
    shape = TrackInMapWindow(tool == ToolRectangle ? TrackNewRect : TrackNewCircle, pt, time);
    ShowFocusInInfoBar();
  } else if (tool == ToolPolyline || tool == ToolPolygon) {
    GrafPtr port;
    QDGetPort(&port);
    if (GetMainWindow()) port = (GrafPtr)GetMainWindow();
    MapDrawingPort saved = BeginMapDrawing(port, ShellMapRect(), 1);
    shape = TrackNewPolyPoints(pt, &points, type);
    EndMapDrawing(saved);
    ShowFocusInInfoBar();
    // The drawing port is already restored at this point, so this early return needs no more
    // cleanup than the redraw.
    if (!points) {
      // The rubber lines stay on the screen until the map is drawn again.
      InvalidateMapWindow();
      return;
    }
  }
  i32 mapIndex = ChooseMapForNewObject();
  // Set even when no map was chosen, so that both outcomes share the same cleanup at the end.
  SetTrackingShape(type, shape, points);
  // Lines and polygons are skipped because tracking has left their segments on the screen.
  if (tool != ToolPolyline && tool != ToolPolygon) DrawTrackingShape();
  if (mapIndex < 0) {
    SetMessageText("");
  } else {
    CloseBufferedFiles();
    ObjectRef ref = {-1, -1, -1};
    // The ref goes in as -1s and is used only when the dialog returns 1; the tool then goes back
    // to the arrow, so each press of a drawing tool makes at most one object.
    if (RunObjectSettingsDialog(&ref, true, type, shape, points) == 1) {
      ShowObjectMessage(ref.mapID, ref.layerID, ref.position);
      EditSettings().CurrentTool = ToolArrow;
      RedrawToolPalette();
    } else {
      SetMessageText("");
    }
  }
  DrawTrackingShape();
  // Comes before the handle is disposed of, so the tracking shape is not left pointing at freed
  // points.
  SetTrackingShape(-1, shape, nullptr);
  if (points) DisposeHandle(points);
}
