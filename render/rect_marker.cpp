#include "render/rect_marker.h"

#include "toolbox/draw_shapes.h"

namespace {

void FillBar(int32_t top, int32_t left, int32_t bottom, int32_t right, const Rect& clip, int32_t pattern) {
    Rect bar;
    bar.top = ClampCoordinate(top);
    bar.left = ClampCoordinate(left);
    bar.bottom = ClampCoordinate(bottom);
    bar.right = ClampCoordinate(right);
    Rect cut;
    if (QDSectRect(&bar, &clip, &cut)) QDFillRect(&cut, pattern);
}

}  // namespace

void DrawRectMarker(Rect rect, int32_t patternBase, Rect clip, int16_t before, int16_t after) {
    int32_t horizontal = patternBase + 13;
    int32_t vertical = patternBase + 21;
    if (rect.right - rect.left > 4 || rect.bottom - rect.top > 4) {
        FillBar(rect.top - before, rect.left, rect.top + after, rect.right, clip, horizontal);
        FillBar(rect.bottom - before, rect.left, rect.bottom + after, rect.right, clip, horizontal);
        FillBar(rect.top, rect.left - before, rect.bottom, rect.left + after, clip, vertical);
        FillBar(rect.top, rect.right - before, rect.bottom, rect.right + after, clip, vertical);
        return;
    }
    Point centre;
    centre.h = (int16_t)((rect.left + rect.right) / 2);
    centre.v = (int16_t)((rect.top + rect.bottom) / 2);
    if (!QDPtInRect(centre, &clip)) return;
    FillBar(centre.v - before, clip.left, centre.v + after, clip.right, clip, horizontal);
    FillBar(clip.top, centre.h - before, clip.bottom, centre.h + after, clip, vertical);
}
