// The layer samples: the shapes the layer dialogs draw, which the legend
// also shows beside each line or area layer.
#include <windows.h>

#include "render/boxes/legend.h"
#include "toolbox/drawing/draw_shapes.h"
#include "toolbox/drawing/drawing_port.h"
#include "toolbox/drawing/port_pens.h"

namespace {

// Line style 10 gives the railway line, any other style the zigzag. Without widthFlag the pen is 1
// wide whatever size the graphics hold.
void PolylineSample(Rect r, const ObjectGraphics* g, i32 widthFlag) {
  i16 penType = g->v[kGraphicsLineStyle];
  i32 w = r.right - r.left, h = r.bottom - r.top;
  if (penType == 10) {
    QDSetPenStyle(1, 1);
    i16 mid = (i16)(r.top + h / 2);
    QDMoveTo(r.left, mid);
    QDLineTo(r.right, mid);
    // Ticks stand 5 pixels apart from the left edge, and the right edge itself gets none: a rect
    // 20 wide has them at 0, 5, 10 and 15.
    for (i32 x = r.left; x < r.right; x += 5) {
      QDMoveTo((i16)x, (i16)(mid - 2));
      QDLineTo((i16)x, (i16)(mid + 3));
    }
  } else {
    QDPenPat(2);
    QDSetPenStyle(penType == 2 ? 4 : penType, widthFlag ? g->v[kGraphicsSize] : 1);
    // In a 30 by 30 rect at the origin the zigzag runs through (0,20), (10,10), (20,20) and
    // (30,10).
    QDMoveTo(r.left, (i16)(r.top + 2 * h / 3));
    QDLineTo((i16)(r.left + w / 3), (i16)(r.top + h / 3));
    QDLineTo((i16)(r.left + 2 * w / 3), (i16)(r.top + 2 * h / 3));
    QDLineTo(r.right, (i16)(r.top + h / 3));
  }
  QDPenNormal();
}

void PolygonSample(Rect r, const ObjectGraphics* g, i32 widthFlag) {
  i32 w = r.right - r.left, h = r.bottom - r.top;
  // The last point repeats the first, so the six lines drawn below close the outline.
  POINT pts[7] = {{r.left, r.bottom}, {r.right, r.bottom},     {r.left + 2 * w / 3, r.top + h / 2},
                  {r.right, r.top},   {r.left + w / 3, r.top}, {r.left, r.top + 3 * h / 8},
                  {r.left, r.bottom}};
  HDC dc = QDCurrentDC();
  // Leaves before any pen or pattern is changed, so there is nothing to restore.
  if (!dc) return;
  QDPenPat(g->v[kGraphicsFill]);
  // The null pen makes Polygon paint the interior alone; the outline follows in the layer's own
  // line style. The old pen must be selected back before the pen calls below.
  HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
  Polygon(dc, pts, 7);
  SelectObject(dc, oldPen);
  i16 penType = g->v[kGraphicsLineStyle];
  // Style 2 turns into 4 only when the fill is 2 as well; with another fill the outline keeps
  // style 2, unlike the zigzag, which always changes it.
  if (g->v[kGraphicsFill] == 2 && penType == 2) penType = 4;
  QDSetPenStyle(penType, widthFlag ? g->v[kGraphicsSize] : 1);
  QDMoveTo((i16)pts[0].x, (i16)pts[0].y);
  for (int i = 1; i < 7; ++i) QDLineTo((i16)pts[i].x, (i16)pts[i].y);
  QDPenNormal();
}

// These pointers are never null: they start at the built-in shapes, and installing a null proc
// brings the built-in one back. The drawing functions below therefore call them without a test.
LegendSampleProc gPolyline = PolylineSample;
LegendSampleProc gPolygon = PolygonSample;

}  // namespace

void InstallLegendSampleProcs(LegendSampleProc polyline, LegendSampleProc polygon) {
  gPolyline = polyline ? polyline : PolylineSample;
  gPolygon = polygon ? polygon : PolygonSample;
}

void DrawSamplePolyline(Rect r, const ObjectGraphics* graphics, i32 widthFlag) { gPolyline(r, graphics, widthFlag); }
void DrawSamplePolygon(Rect r, const ObjectGraphics* graphics, i32 widthFlag) { gPolygon(r, graphics, widthFlag); }
