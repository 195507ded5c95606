// The view: the world rectangle shown in the map rectangle, the view before
// it, the focus point and a fixed scale, and the 1:N map scale that follows
// from them and the screen resolution.
#pragma once

#include "toolbox/memory/status.h"

#include "geometry/world_coords.h"
#include "toolbox/drawing/qd_geometry.h"

// The view's state is one record owned by view.cpp. These names read it;
// the setter named beside each is the one way to change it (SetViewWRect
// and SetMapScale in set_view.cpp go through them too).
extern const WRect& CurrentView;   // SetCurrentView: the world area shown in the map rectangle
extern const WRect& PreviousView;  // SetPreviousView: the view before the last SetViewWRect
extern const WPoint& FocusPoint;   // SetFocusPoint: centre of scale changes; inside the view after a change
extern const i32& FixedScale;      // SetFixedScale: the scale SetMapScale set until the next SetViewWRect; -1 none

// Each stores its value as given: no fitting, no redraw.
void SetCurrentView(WRect view);
void SetPreviousView(WRect view);
void SetFocusPoint(WPoint point);
void SetFixedScale(i32 scale);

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
