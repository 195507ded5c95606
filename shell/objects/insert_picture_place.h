// Where an inserted picture goes: its size in pixels, read from the
// chosen file, and the world rectangle that size covers around the focus
// point on the current view, kept inside the world.
#pragma once
#include "geometry/world_coords.h"
#include "toolbox/drawing/qd_geometry.h"
#include "toolbox/memory/status.h"

enum : i32 {
  kDefaultPictureSize = 100,  // a metafile, or a bitmap whose size cannot be read
  kMaxPicturePixels = 32000,  // the largest screen extent; larger bitmaps are scaled down
  kPictureMinPixels = 20      // shrinking stops once this many pixels cover the height
};

// (0, 0, width, height) of a ".bmp" file whose header can be read, scaled
// down in proportion so that neither side exceeds 32,000 (each at least 1);
// else (0, 0, 100, 100).
Rect GetPictureImportSize(const char* fullPath);
// The world rect of a picture of that pixel size centred on the focus
// point's screen position. While it is not wholly inside the world it is
// shrunk about its centre by a quarter of its width and height on each
// side, until 20 pixels cover its height; what still reaches past an
// edge is then moved (and at last cut) inside.
WRect PictureWorldRect(Rect pixelSize);
