/*
 * Turns a centre point into a box, and a vertex pair into a vector drawn at paper scale.
 * ComputeVectorSegment takes half the pair's ground vector from ComputeVectorComponents, divides
 * it by the value of one inch and goes through output pixels to world units, so its length follows
 * the current map scale.
 */
#include "render/vector_field.h"

#include <stdlib.h>

#include "geometry/float_to_int.h"
#include "geometry/world_coords.h"
#include "render/view.h"
#include "toolbox/drawing/draw_shapes.h"

void MakeWBoxAroundPoint(WPoint* point, float a, float b, i32 size, WPoint* opposite) {
  i32 f = TruncToI32((double)size * a / CosLatitude(point->y));
  i32 g = TruncToI32((double)size * b);
  // The opposite corner is written before point moves, since both are measured from the old
  // centre.
  opposite->x = SaturateI32((i64)point->x + f);
  opposite->y = SaturateI32((i64)point->y + g);
  point->x = SaturateI32((i64)point->x - f);
  point->y = SaturateI32((i64)point->y - g);
}

void ComputeVectorComponents(Segment pair, i32 divisor, i32 factor, float* cx, float* cy) {
  const i32 x1 = pair.x1, y1 = pair.y1, x2 = pair.x2, y2 = pair.y2;
  i32 midY = (i32)(((i64)y1 + y2) / 2);
  i32 midX = (i32)(((i64)x1 + x2) / 2);
  // A damaged digitisation scale of 0 would divide by zero; it measures
  // nothing, so the vector is taken as none.
  if (divisor == 0) {
    *cx = 0.0f;
    *cy = 0.0f;
    return;
  }
  float x = (float)(CosLatitude(midY) * (double)((i64)x2 - midX) / divisor);
  float y = (float)((double)((i64)y2 - midY) / divisor);
  *cx = (float)(x * ((double)factor / 1000000.0));
  *cy = (float)(y * ((double)factor / 1000000.0));
}

i16 ComputeVectorSegment(Segment* pair, float paperValue, i32 divisor, i32 factor) {
  if (divisor == 0) return 0;  // no usable scale: the pair is drawn as it is
  float cx = 0.0f, cy = 0.0f;
  ComputeVectorComponents(*pair, divisor, factor, &cx, &cy);
  double dpi = GetOutputDPI();
  i32 dx = PixelsToWorldUnits(TruncToI16(dpi * (cx / paperValue)));
  i32 dy = PixelsToWorldUnits(TruncToI16(dpi * (cy / paperValue)));
  i32 midX = (i32)(((i64)pair->x1 + pair->x2) / 2);
  i32 midY = (i32)(((i64)pair->y1 + pair->y2) / 2);
  // Undoes the cosine that ComputeVectorComponents multiplied in: at latitude 60 a dx of 100
  // becomes about 200.
  dx = TruncToI32(dx / CosLatitude(midY));
  // Half extents are compared: for x from 0 to 100, midX is 50, so a dx of 50 passes and 51 leaves
  // the pair unchanged.
  if (llabs((i64)pair->x2 - midX) < llabs((i64)dx) || llabs((i64)pair->y2 - midY) < llabs((i64)dy)) return 0;
  pair->x1 = midX;
  pair->y1 = midY;
  pair->x2 = SaturateI32((i64)midX + dx);
  pair->y2 = SaturateI32((i64)midY + dy);
  return 1;
}
