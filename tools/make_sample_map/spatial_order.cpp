/*
 * Turns the centre of each object's bounds into a distance along a curve through a square grid,
 * sorts small pairs of distance and index, then moves the objects into that order.
 */
#include "tools/make_sample_map/spatial_order.h"

#include <algorithm>

namespace {

constexpr u32 kCurveCells = 1u << 16;

u32 CellOf(i32 v, i32 max) {
  if (v <= 0) return 0;
  if (v >= max) return kCurveCells - 1;
  // The product needs 64 bits, and dividing by max + 1 keeps the result below kCurveCells.
  return (u32)((u64)v * kCurveCells / ((u64)max + 1));
}

}  // namespace

u64 WorldCurveIndex(i32 x, i32 y) {
  u32 cx = CellOf(x, kWorldMaxX), cy = CellOf(y, kWorldMaxY);
  u64 d = 0;
  for (u32 s = kCurveCells / 2; s > 0; s /= 2) {
    u32 rx = (cx & s) ? 1 : 0, ry = (cy & s) ? 1 : 0;
    // The quadrants (0,0), (0,1), (1,1), (1,0) get the numbers 0, 1, 2, 3, each worth the s * s
    // cells of one quadrant.
    d += (u64)s * s * ((3 * rx) ^ ry);
    // Each quadrant is drawn rotated so that the curve runs on unbroken.
    if (ry == 0) {
      if (rx == 1) {
        cx = kCurveCells - 1 - cx;
        cy = kCurveCells - 1 - cy;
      }
      std::swap(cx, cy);
    }
  }
  return d;
}

void SortObjectsSpatially(std::vector<SampleObject>* objects) {
  std::vector<std::pair<u64, size_t>> keys;
  keys.reserve(objects->size());
  for (size_t i = 0; i < objects->size(); ++i) {
    const WRect& b = (*objects)[i].bounds;
    WPoint c = WRectCenter(b.xMin, b.yMin, b.xMax, b.yMax);
    keys.push_back({WorldCurveIndex(c.x, c.y), i});
  }
  std::stable_sort(keys.begin(), keys.end(),
                   [](const std::pair<u64, size_t>& a, const std::pair<u64, size_t>& b) { return a.first < b.first; });
  std::vector<SampleObject> sorted;
  sorted.reserve(objects->size());
  for (const auto& k : keys) sorted.push_back(std::move((*objects)[k.second]));
  objects->swap(sorted);
}
