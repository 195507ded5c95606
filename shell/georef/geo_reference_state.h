// What one run of the Geo-Reference Picture dialog holds, shared by the
// dialog's routines and its controls' drawing (one dialog at a time).
#pragma once
#include <windows.h>

#include "geometry/world_coords.h"
#include "resources/resource.h"
#include "shell/georef/geo_reference_math.h"
#include "toolbox/files/file_types.h"
#include "toolbox/memory/status.h"

enum : i16 { kGeoToolPoint1 = 0, kGeoToolPoint2 = 1, kGeoToolZoomIn = 2, kGeoToolZoomOut = 3 };

struct GeoState {
  VolumeIndex volume;  // the picture's map folder and its bare name, for drawing
  DirRef folder;
  char name[MAX_PATH];
  WRect objectRect;
  i32 W, H;  // base pixels
  float zoom;
  i16 zoomLevel;
  i32 ZW, ZH;
  i32 h, v;        // scroll positions in zoomed pixels
  i32 hMax, vMax;  // their ranges' ends (from 0)
  GeoPixel position[2];
  WPoint world[2];
  i32 set[2];
  i16 tool;
  i16 markerPhase;
  u32 lastFrameTick;
  WRect result;  // the extrapolated rect once OK is valid
};

extern GeoState gGeo;

// The zoomed size from the zoom.
void UpdateGeoZoomedSize();
