/*
 * Follows the mouse from the press and draws a line with its ground circle in an inverting pen, so
 * that drawing a figure a second time removes it. TrackMeasure keeps the last point drawn, repeats
 * that figure before each new one and once more at the end. MeasureCircle's result decides both
 * whether the oval is drawn and which word the text begins with.
 */
#include "shell/tools/measure_tool.h"

#include <cstring>

#include "geometry/float_to_int.h"
#include "geometry/great_circle.h"
#include "render/world_screen.h"
#include "shell/bars/bar_windows.h"
#include "shell/message_bar.h"
#include "shell/tools/distance_texts.h"
#include "toolbox/drawing/draw_shapes.h"
#include "toolbox/drawing/port_pens.h"
#include "toolbox/glue/mouse_tracking.h"
#include "toolbox/text/resource_strings.h"

i32 MeasureCircle(Point start, Point end, WRect* circle) {
  WPoint a = ScreenToWorldPoint(start);
  WPoint b = ScreenToWorldPoint(end);
  double r = GreatCircleDistance(a.x, a.y, b.x, b.y);
  // The sums are made in 64 bits and then saturated, so a circle far beyond the world cannot wrap
  // round to coordinates that pass the test below.
  i64 halfH = DistanceToWorldDY(r);
  i64 halfW = DistanceToWorldDX(r, a.x, a.y);
  WRect c;
  SetWRect(&c, SaturateI32(a.x - halfW), SaturateI32(a.y - halfH), SaturateI32(a.x + halfW), SaturateI32(a.y + halfH));
  c = MakeGroundSquare(c);
  if (circle) *circle = c;
  return c.xMin >= 0 && c.yMin >= 0 && c.xMax <= kWorldMaxX && c.yMax <= kWorldMaxY;
}

void FormatMeasureText(Point start, Point end, char* out) {
  char label[256];
  i32 inside = MeasureCircle(start, end, nullptr);
  FormatNamedDistance(out, GetMessageString(inside ? kMsgRadius : kMsgLength, label), ScreenDistance(start, end));
  if (!QDEqualPt(start, end)) {
    char bearing[32];
    FormatBearing(start, end, bearing);
    std::strcat(out, ",    ");
    std::strcat(out, bearing);
  }
}

void DrawMeasureFeedback(Point start, Point end, i32 message) {
  QDPenNormal();
  QDSetPenMode(R2_NOTXORPEN);
  QDSetPenStyle(4, 1);
  WRect circle;
  if (MeasureCircle(start, end, &circle)) {
    Rect oval = WorldToScreenRect(circle);
    QDFrameOval(&oval);
  }
  DrawLine(start, end);
  if (message) {
    char text[512];
    FormatMeasureText(start, end, text);
    SetMessageText(text);
  }
}

Rect TrackMeasure(Point pt, u32) {
  PenState saved;
  QDGetPenState(&saved);
  Point last = pt;
  bool drawn = false;
  while (TrackInputButton()) {
    Point mouse;
    TrackInputGetMouse(&mouse);
    // A still mouse is skipped only once a figure is on the screen, so a press without movement
    // also draws and shows its text.
    if (drawn && QDEqualPt(mouse, last)) continue;
    if (drawn) DrawMeasureFeedback(pt, last, 0);
    DrawMeasureFeedback(pt, mouse, 1);
    DrawInfoPoint(&mouse);
    last = mouse;
    drawn = true;
  }
  if (drawn) DrawMeasureFeedback(pt, last, 0);
  DrawInfoPoint(nullptr);
  QDSetPenState(&saved);
  Rect r;
  QDSetRect(&r, pt.h, pt.v, last.h, last.v);
  return r;
}
