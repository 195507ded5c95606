// The Legend box: the picture legend.bmp (or a partner's legend2.bmp) of
// the program folder, or a titled list of layers, each with its name and a
// sample of its default graphics, drawn into the current port in the box's
// window or at its place on a printed page or picture.
#pragma once
#include "store/tables/layer_record.h"
#include "toolbox/drawing/qd_geometry.h"
#include "toolbox/memory/memory.h"
#include "toolbox/memory/status.h"

enum : i16 { kLegendFromPicture = 0, kLegendFromLayers = 1, kLegendFromPartnerPicture = 2, kLegendFromList = 3 };
constexpr i32 kNotInLegendFlag = 2;  // layer flag bit 1

// The layers a partner chose for the legend (a handle of LayerRecords, 0
// none); the partner legend command sets it with legend mode 3. legend.cpp
// owns it; ReplaceLegendLayerList is the one way to change it.
extern const Handle& LegendLayerList;
// Disposes the list held and keeps the given one (0: none), which the
// legend then owns.
void ReplaceLegendLayerList(Handle list);

// The layer rows a layer legend shows: in mode 3 the entries of
// LegendLayerList, else the layers shown at the current scale, by name;
// layers kept out of the legend are left out and leave no gap. A new
// handle of LayerRecords (the caller's) and their count, or 0 (count 0)
// when there are none or memory runs out.
Handle CollectLegendRows(i32* count);
// The number of rows CollectLegendRows gives.
i32 CountLegendRows();

// Draws the Legend box of the map (or page) rect into the current port.
void DrawLegend(Rect mapRect, i32 printing);

// The samples of line and area layers (symbols 33 and 34), drawn in the
// rect with the layer's graphics: a zigzag or a railway line, a
// seven-point area. The shell may install its own.
typedef void (*LegendSampleProc)(Rect r, const ObjectGraphics* graphics, i32 widthFlag);
void InstallLegendSampleProcs(LegendSampleProc polyline, LegendSampleProc polygon);
void DrawSamplePolyline(Rect r, const ObjectGraphics* graphics, i32 widthFlag);
void DrawSamplePolygon(Rect r, const ObjectGraphics* graphics, i32 widthFlag);
