/*
 * Rescales a view in proportion to the map rectangle, so that a pixel goes on covering the same
 * stretch of the world.
 */
#include "shell/resize_view.h"

#include <cstdint>

i32 ResizedView(WRect view, Rect oldMap, Rect newMap, WRect* out) {
  int oldWidth = oldMap.right - oldMap.left, oldHeight = oldMap.bottom - oldMap.top;
  int newWidth = newMap.right - newMap.left, newHeight = newMap.bottom - newMap.top;
  *out = view;
  if (oldWidth <= 0 || oldHeight <= 0 || newWidth <= 0 || newHeight <= 0) return -1;
  if (view.xMax <= view.xMin || view.yMax <= view.yMin) return -1;
  double fx = (double)newWidth / oldWidth, fy = (double)newHeight / oldHeight;
  // Going from 400 to 800 pixels wide gives fx 2, so a view from 1000 to 3000 ends at 5000.
  int64_t xMax = (int64_t)view.xMin + (int64_t)((double)((int64_t)view.xMax - view.xMin) * fx);
  int64_t yMin = (int64_t)view.yMax - (int64_t)((double)((int64_t)view.yMax - view.yMin) * fy);
  if (xMax > WorldWRect.xMax) xMax = WorldWRect.xMax;
  if (yMin < WorldWRect.yMin) yMin = WorldWRect.yMin;
  out->xMax = (i32)xMax;
  out->yMin = (i32)yMin;
  PinWRectToWorld(out);
  return 0;
}
