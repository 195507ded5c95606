// Short forms for the points and rects the tests build.
#pragma once
#include "toolbox/drawing/qd_geometry.h"

inline Point P(int16_t h, int16_t v) {
  Point p;
  QDSetPt(&p, h, v);
  return p;
}
inline Rect R(int16_t left, int16_t top, int16_t right, int16_t bottom) {
  Rect r;
  QDSetRect(&r, left, top, right, bottom);
  return r;
}
