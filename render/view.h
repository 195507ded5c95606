// The view: the world rectangle shown in the map rectangle, the view before
// it, the focus point and a fixed scale, and the 1:N map scale that follows
// from them and the screen resolution.
#pragma once

#include "toolbox/memory/status.h"

#include "geometry/world_coords.h"
#include "toolbox/drawing/qd_geometry.h"

extern WRect CurrentView;   // the world area shown in the map rectangle
extern WRect PreviousView;  // the view before the last SetViewWRect
extern WPoint FocusPoint;   // centre of scale changes; always inside the view after a change
extern i32 FixedScale;      // the scale last set by SetMapScale until the next SetViewWRect; -1 none

const i32 kNoFixedScale = -1;
const i32 kLargestScale = 500;         // 1:500
const i32 kSmallestScale = 262143999;  // 1:262,143,999
const i32 kTooSmallScale = 262144000;  // the first scale that counts as too small
const i32 kEmptyViewScale = 1000000;   // what an empty view reports

// World units covered by one screen pixel at 1:1 (69 miles a degree,
// 63,360 inches a mile, the screen's dots per inch).
double WorldUnitsPerPixel(void);
// The current scale denominator: the fixed scale when set, else the view's
// height over the map rectangle's, rounded to nearest; 1,000,000 for an empty view.
i32 GetMapScale(void);
// World units covered by n pixels at the current scale, truncated.
i32 PixelsToWorldUnits(i16 n);
// The scale at which r's height fills the given pixels, truncated.
i32 ScaleForPixelHeight(i32 pixels, WRect r);
// The scale at which r's height fills the screen rect's height, truncated.
i32 ScaleForRect(WRect r, Rect screen);
