// The flags of a full redraw (InvalMapAndBoxes and the lower layers' ways
// to it): the map, both bars and every shown floating box are redrawn but
// for the boxes whose bits are set. Bit 1 means nothing.
#pragma once
#include "toolbox/memory/status.h"

enum RedrawFlags : i32 {
  kRedrawEverything = 0,
  kRedrawSparesRefView = 2,
  kRedrawSparesLegend = 4,
  kRedrawSparesScaleBar = 8,
  kRedrawSparesTimeStamp = 16,
  // The usual sets: the map and bars alone; with the legend; with the scale bar.
  kRedrawMapOnly = kRedrawSparesRefView | kRedrawSparesLegend | kRedrawSparesScaleBar | kRedrawSparesTimeStamp,
  kRedrawMapAndLegend = kRedrawSparesRefView | kRedrawSparesScaleBar | kRedrawSparesTimeStamp,
  kRedrawMapAndScaleBar = kRedrawSparesRefView | kRedrawSparesLegend | kRedrawSparesTimeStamp,
};
