#include "render/vector_field.h"

#include <stdlib.h>

#include "render/geometry/float_to_int.h"
#include "render/geometry/world_coords.h"
#include "render/view.h"
#include "toolbox/draw_shapes.h"

void MakeWBoxAroundPoint(int32_t* x, int32_t* y, float a, float b, int32_t size, int32_t* x2, int32_t* y2) {
    int32_t f = TruncToI32((double)size * a / CosLatitude(*y));
    int32_t g = TruncToI32((double)size * b);
    *x2 = SaturateI32((int64_t)*x + f);
    *y2 = SaturateI32((int64_t)*y + g);
    *x = SaturateI32((int64_t)*x - f);
    *y = SaturateI32((int64_t)*y - g);
}

void ComputeVectorComponents(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t divisor, int32_t factor,
                             float* cx, float* cy) {
    int32_t midY = (int32_t)(((int64_t)y1 + y2) / 2);
    int32_t midX = (int32_t)(((int64_t)x1 + x2) / 2);
    // A damaged digitisation scale of 0 would divide by zero; it measures
    // nothing, so the vector is taken as none.
    if (divisor == 0) {
        *cx = 0.0f;
        *cy = 0.0f;
        return;
    }
    float x = (float)(CosLatitude(midY) * (double)((int64_t)x2 - midX) / divisor);
    float y = (float)((double)((int64_t)y2 - midY) / divisor);
    *cx = (float)(x * ((double)factor / 1000000.0));
    *cy = (float)(y * ((double)factor / 1000000.0));
}

int16_t ComputeVectorSegment(int32_t* x1, int32_t* y1, int32_t* x2, int32_t* y2, float paperValue,
                             int32_t divisor, int32_t factor) {
    if (divisor == 0) return 0;  // no usable scale: the pair is drawn as it is
    float cx = 0.0f, cy = 0.0f;
    ComputeVectorComponents(*x1, *y1, *x2, *y2, divisor, factor, &cx, &cy);
    double dpi = GetOutputDPI();
    int32_t dx = PixelsToWorldUnits(TruncToI16(dpi * (cx / paperValue)));
    int32_t dy = PixelsToWorldUnits(TruncToI16(dpi * (cy / paperValue)));
    int32_t midX = (int32_t)(((int64_t)*x1 + *x2) / 2);
    int32_t midY = (int32_t)(((int64_t)*y1 + *y2) / 2);
    dx = TruncToI32(dx / CosLatitude(midY));
    if (llabs((int64_t)*x2 - midX) < llabs((int64_t)dx) || llabs((int64_t)*y2 - midY) < llabs((int64_t)dy)) return 0;
    *x1 = midX;
    *y1 = midY;
    *x2 = SaturateI32((int64_t)midX + dx);
    *y2 = SaturateI32((int64_t)midY + dy);
    return 1;
}
