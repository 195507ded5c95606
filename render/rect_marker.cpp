/*
 * Draws a rectangle's outline as four pattern-filled bars, or a cross when the rectangle is too
 * small, with each bar cut to the clip rect. The edge sums are made in 32 bits and brought into
 * coordinate range only when a bar is filled. The frame form wraps the same drawing in its own pen
 * and colour.
 */
#include "render/rect_marker.h"

#include "toolbox/drawing/draw_shapes.h"
#include "toolbox/drawing/port_pens.h"

namespace {

constexpr i32 kFrameColour = 15;  // red in the colour table

void FillBar(i32 top, i32 left, i32 bottom, i32 right, const Rect& clip, i32 pattern) {
  Rect bar;
  bar.top = ClampCoordinate(top);
  bar.left = ClampCoordinate(left);
  bar.bottom = ClampCoordinate(bottom);
  bar.right = ClampCoordinate(right);
  Rect cut;
  if (QDSectRect(&bar, &clip, &cut)) QDFillRect(&cut, pattern);
}

}  // namespace

void DrawRectMarker(Rect rect, i32 patternBase, Rect clip, i16 before, i16 after) {
  i32 horizontal = patternBase + 13;
  i32 vertical = patternBase + 21;
  // One side over 4 pixels is enough for bars: 5 by 1 gets them, 4 by 4 gets the cross.
  if (rect.right - rect.left > 4 || rect.bottom - rect.top > 4) {
    FillBar(rect.top - before, rect.left, rect.top + after, rect.right, clip, horizontal);
    FillBar(rect.bottom - before, rect.left, rect.bottom + after, rect.right, clip, horizontal);
    FillBar(rect.top, rect.left - before, rect.bottom, rect.left + after, clip, vertical);
    FillBar(rect.top, rect.right - before, rect.bottom, rect.right + after, clip, vertical);
    return;
  }
  Point centre;
  centre.h = (i16)((rect.left + rect.right) / 2);
  centre.v = (i16)((rect.top + rect.bottom) / 2);
  if (!QDPtInRect(centre, &clip)) return;
  // The cross runs the whole width and height of the clip, not of the rect.
  FillBar(centre.v - before, clip.left, centre.v + after, clip.right, clip, horizontal);
  FillBar(clip.top, centre.h - before, clip.bottom, centre.h + after, clip, vertical);
}

void DrawFrameMarker(Rect rect, i32 patternBase, Rect clip, i16 before, i16 after) {
  PenState pen;
  QDGetPenState(&pen);
  u32 colour = 0;
  QDGetForeColor(&colour);
  QDPenNormal();
  QDRGBForeColor(&ColorTable[kFrameColour]);
  DrawRectMarker(rect, patternBase, clip, before, after);
  QDRGBForeColor(&colour);
  QDSetPenState(&pen);
}
