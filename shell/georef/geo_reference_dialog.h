// "Geo-Reference Picture" (dialog 1900): the user marks two control points
// on a picture object's picture and gives their coordinates; the picture's
// world rect is extrapolated from them to its edges. The dialog's controls
// (QuickScroll, GeoPICT, GRPPallete) call the routines below.
#pragma once
#include <windows.h>

#include "geometry/world_coords.h"
#include "toolbox/drawing/qd_geometry.h"
#include "toolbox/memory/status.h"

// Runs dialog 1900 for the picture file of the map's folder over the
// object's world rect; on OK the rect takes the extrapolated one. 0 done or
// cancelled, -1 when the name is no bare file name of the map's folder or
// the dialog cannot run. The layer and position are not used.
i32 GeoReferencePicture(i32 mapID, i32 layerID, i32 position, const char* pictureName, WRect* rect);

// The picture view (item 9): the zoomed picture at its scroll position and
// the two markers.
void DrawGeoPicture(HWND dialog);
// The overview (item 8): the whole picture.
void DrawGeoOverview(HWND dialog);
// The four-tool palette (item 25) with the current tool inverted.
void DrawGeoPalette(HWND dialog);
// The overview's frame of the visible part: full, a repaint of the
// overview; else the frame's next phase, at most every 3 ticks.
void UpdateGeoOverviewFrame(HWND dialog, i32 full);
// The tool's cursor over the picture view (Ctrl swaps the zooms), else the arrow.
void SetGeoCursor(HWND dialog);
// A click in the picture view (dialog coordinates) by the current tool.
void GeoPictureClick(HWND dialog, POINT where);
// A click in the overview centres the view on that part of the picture.
void GeoOverviewClick(HWND dialog, POINT where);
// An item hit of dialog 1900, as the palette sends it for its cells.
void GeoClick(HWND dialog, i16 item);

// The same drawing of a run's state into rects of the current port.
struct GeoState;
void DrawGeoPictureInRect(GeoState& geo, Rect view);
void DrawGeoOverviewInRect(const GeoState& geo, Rect overview);
void DrawGeoPaletteInRect(Rect palette, Rect toolCell, i16 tool);
void DrawGeoOverviewFrameInRect(const GeoState& geo, Rect overview, Rect view);
